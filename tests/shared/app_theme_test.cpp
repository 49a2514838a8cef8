#include "shared/app_theme.h"

#include <QMetaProperty>

#include <gtest/gtest.h>

namespace {

struct AppearanceFlag {
    explicit AppearanceFlag(bool light) : previous(tavoro::AppTheme::light()) { tavoro::AppTheme::setLight(light); }
    ~AppearanceFlag() { tavoro::AppTheme::setLight(previous); }
    bool previous;
};

QRgb themeProperty(const char *name)
{
    return tavoro::AppTheme::instance()->property(name).value<QColor>().rgba();
}

} // namespace

TEST(AppTheme, PaletteMatchesTheTableInBothAppearances)
{
    struct Row {
        const char *member;
        QRgb light;
        QRgb dark;
    };
    const Row rows[] = {
        {"background", 0xFFF5F6F8, 0xFF0A0A0A},     {"surface", 0xFFFFFFFF, 0xFF141414},
        {"surface2", 0xFFECEFF3, 0xFF1E1E1E},       {"text", 0xFF101418, 0xFFF0F0F0},
        {"textMuted", 0xFF535B65, 0xFFA0A0A0},      {"textDim", 0xFF7D8792, 0xFF858585},
        {"accent", 0xFF242A31, 0xFFD0D0D0},         {"border", 0xFFD7DCE3, 0xFF2A2A2A},
        {"selectedFill", 0xFF101418, 0xFFFFFFFF},   {"onSelectedFill", 0xFFFFFFFF, 0xFF000000},
        {"tvChromeSurface", 0xE0FFFFFF, 0xFF101010},
    };
    for (const bool light : {true, false}) {
        AppearanceFlag flag(light);
        for (const Row &row : rows)
            EXPECT_EQ(themeProperty(row.member), light ? row.light : row.dark) << row.member << " light=" << light;
    }
}

TEST(AppTheme, TintsSetOnlyTheAlpha)
{
    using tavoro::AppTheme;
    struct Case {
        bool light;
        QColor (*tint)(qreal);
        qreal opacity;
        QRgb expected;
    };
    const Case cases[] = {
        {true, AppTheme::monoOverlay, 0.12, qRgba(0, 0, 0, 31)},    {false, AppTheme::monoOverlay, 0.12, qRgba(255, 255, 255, 31)},
        {true, AppTheme::monoUnderlay, 0.5, qRgba(255, 255, 255, 128)}, {false, AppTheme::monoUnderlay, 0.5, qRgba(0, 0, 0, 128)},
        {true, AppTheme::mediaOverlay, 0.2, qRgba(255, 255, 255, 51)}, {false, AppTheme::mediaOverlay, 0.2, qRgba(255, 255, 255, 51)},
        // light shadows are weaker by 0.58: 0.5 gives 0.29
        {true, AppTheme::shadow, 0.5, qRgba(0, 0, 0, 74)},          {false, AppTheme::shadow, 0.5, qRgba(0, 0, 0, 128)},
    };
    for (const Case &c : cases) {
        AppearanceFlag flag(c.light);
        EXPECT_EQ(c.tint(c.opacity).rgba(), c.expected) << c.light << " " << c.opacity;
    }
    AppearanceFlag light(true);
    EXPECT_EQ(AppTheme::chromeSurface(0.48, 0.66).rgba(), qRgba(255, 255, 255, 168));
    AppTheme::setLight(false);
    EXPECT_EQ(AppTheme::chromeSurface(0.48, 0.66).rgba(), qRgba(0, 0, 0, 122));
}

TEST(AppTheme, RadiiAndTextRoles)
{
    using tavoro::AppTheme;
    EXPECT_EQ(AppTheme::instance()->property("borderRadiusSm").toReal(), 16);
    EXPECT_EQ(AppTheme::instance()->property("borderRadius").toReal(), 22);
    EXPECT_EQ(AppTheme::instance()->property("borderRadiusLg").toReal(), 30);
    EXPECT_EQ(AppTheme::instance()->property("borderRadiusXl").toReal(), 44);

    struct Role {
        AppTheme::TextRole role;
        int size;
        int weight;
        qreal lineHeight;
        qreal letterSpacing;
        const char *color;
    };
    const Role roles[] = {
        {AppTheme::DisplayLarge, 44, 500, 1.1, -1.5, "text"},  {AppTheme::DisplayMedium, 32, 500, 1.15, -1.0, "text"},
        {AppTheme::DisplaySmall, 26, 500, 1.0, -0.5, "text"},  {AppTheme::TitleLarge, 20, 500, 1.0, 0, "text"},
        {AppTheme::TitleMedium, 15, 500, 1.0, 0, "text"},      {AppTheme::BodyLarge, 15, 400, 1.6, 0, "textMuted"},
        {AppTheme::BodyMedium, 13, 400, 1.0, 0, "textMuted"},  {AppTheme::LabelLarge, 13, 500, 1.0, 0.2, "text"},
        {AppTheme::LabelSmall, 10, 500, 1.0, 1.5, "textDim"},
    };
    for (const bool light : {true, false}) {
        AppearanceFlag flag(light);
        for (const Role &r : roles) {
            const QFont font = AppTheme::font(r.role);
            EXPECT_EQ(font.family(), QStringLiteral("Inter"));
            EXPECT_EQ(font.pixelSize(), r.size) << r.role;
            EXPECT_EQ(font.weight(), r.weight) << r.role;
            EXPECT_NEAR(font.letterSpacing(), r.letterSpacing, 1.0 / 64) << r.role; // QFont keeps 1/64 px
            EXPECT_DOUBLE_EQ(AppTheme::lineHeight(r.role), r.lineHeight) << r.role;
            EXPECT_EQ(AppTheme::textColor(r.role).rgba(), themeProperty(r.color)) << r.role;
        }
    }
}

TEST(AppTheme, DarkUntilSetAndBuildingAThemeLeavesTheFlag)
{
    using tavoro::AppTheme;
    EXPECT_FALSE(AppTheme::light()); // nothing has set it in this process
    const tavoro::ToolkitTheme light = AppTheme::lightTheme();
    EXPECT_FALSE(AppTheme::light());
    EXPECT_FALSE(light.dark);
    EXPECT_EQ(light.pageBackground.rgba(), 0xFFF5F6F8u);
    EXPECT_EQ(light.colors.error.rgba(), 0xFFB00020u);
    EXPECT_EQ(light.textField.fill.rgba(), qRgba(0, 0, 0, 11));
    EXPECT_EQ(light.popupMenu.fill.rgba(), qRgba(0xEC, 0xEF, 0xF3, 245));

    AppearanceFlag flag(true);
    const tavoro::ToolkitTheme dark = AppTheme::darkTheme();
    EXPECT_TRUE(AppTheme::light());
    EXPECT_TRUE(dark.dark);
    EXPECT_EQ(dark.colors.background.rgba(), 0xFF121212u);
    EXPECT_EQ(dark.filledButton.foreground.rgba(), 0xFF0A0A0Au);
    EXPECT_EQ(dark.divider.color.rgba(), qRgba(255, 255, 255, 20));
    EXPECT_DOUBLE_EQ(dark.divider.thickness, 0.5);
    EXPECT_EQ(dark.scrollbar.color.rgba(), qRgba(255, 255, 255, 38));
    EXPECT_DOUBLE_EQ(dark.dialog.radius, 44);
}
