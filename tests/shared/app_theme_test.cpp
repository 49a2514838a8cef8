/*
 * Pins the values AppTheme hands out: palette colours, tints, radii, durations, text roles and the
 * two toolkit themes. Most colours depend on a process-wide light flag, so the tests set it
 * through a guard object, read the theme by property name or static call, and let the guard put
 * the old value back. That restoring keeps the tests independent of their order, which matters to
 * the last one, as it expects the flag never to have been set.
 */
#include "shared/app_theme.h"

#include <QMetaProperty>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Sets the appearance for one scope. The old value is saved in the initializer list, before the
// constructor body changes the flag, and the destructor restores it even when a failed assertion
// leaves the test early.
struct AppearanceFlag {
    explicit AppearanceFlag(bool light) : previous(tavoro::AppTheme::light()) { tavoro::AppTheme::setLight(light); }
    ~AppearanceFlag() { tavoro::AppTheme::setLight(previous); }
    bool previous;
};

// Reads through the meta-object, so the name must be a declared property. An unknown name gives an
// invalid colour, which reads as opaque black and not as an error.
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
    // Values are in 0xAARRGGBB order. Just tvChromeSurface in light is translucent, with alpha
    // 0xE0; the other entries are opaque.
    const Row rows[] = {
        {"background", 0xFFF5F6F8, 0xFF0A0A0A},     {"surface", 0xFFFFFFFF, 0xFF141414},
        {"surface2", 0xFFECEFF3, 0xFF1E1E1E},       {"text", 0xFF101418, 0xFFF0F0F0},
        {"textMuted", 0xFF535B65, 0xFFA0A0A0},      {"textDim", 0xFF7D8792, 0xFF858585},
        {"accent", 0xFF242A31, 0xFFD0D0D0},         {"border", 0xFFD7DCE3, 0xFF2A2A2A},
        {"selectedFill", 0xFF101418, 0xFFFFFFFF},   {"onSelectedFill", 0xFFFFFFFF, 0xFF000000},
        {"tvChromeSurface", 0xE0FFFFFF, 0xFF101010},
        {"dialogSurface", 0xFFFFFFFF, 0xFF14161B},  {"accountBackground", 0xFFF5F6F8, 0xFF000000},
        {"logoTint", 0xFF101418, 0xFFF9F9F9},       {"shellGlow", 0xFFEEF0F5, 0xFF161A24},
        {"placeholderGlow", 0xFFE9ECF3, 0xFF161A24}, {"dangerText", 0xFFB4232A, 0xFFFF8A8E},
        {"snackBarSurface", 0xFF23262B, 0xFFEDEEF0}, {"snackBarText", 0xFFFFFFFF, 0xFF101418},
        {"snackBarAction", 0xFFB8A6FF, 0xFF5B3CC4}, {"playerErrorSurface", 0xFFF5F6F8, 0xFF1A1B1F},
    };
    for (const bool light : {true, false}) {
        // Lives for one pass of the loop, so the flag is restored before the next appearance is
        // set.
        AppearanceFlag flag(light);
        for (const Row &row : rows)
            EXPECT_EQ(themeProperty(row.member), light ? row.light : row.dark) << row.member << " light=" << light;
    }
}

// Status colours, brand marks and colours drawn over video or artwork do not follow the appearance.
TEST(AppTheme, FixedColoursAreTheSameInBothAppearances)
{
    struct Row {
        const char *member;
        QRgb rgba;
    };
    const Row rows[] = {
        {"danger", 0xFFE5484D},         {"dangerBright", 0xFFFF5252},      {"success", 0xFF4CAF50},
        {"warning", 0xFFE8A33D},        {"liveBadge", 0xFFE5252A},         {"liveDot", 0xFFFF3B30},
        {"aiGradientStart", 0xFF7B61FF}, {"aiGradientEnd", 0xFF22C1C3},    {"toastSurface", 0xFF1C1F26},
        {"toastText", 0xFFF2F3F5},      {"profileAccent", 0xFF7E57C2},     {"videoBackground", 0xFF000000},
        {"mediaBackground", 0xFF0D0D0D}, {"mediaPanelSurface", 0xF7141416}, {"mediaSurface", 0xFF141414},
        {"mediaSurface2", 0xFF1E1E1E},  {"mediaChrome", 0xFF101010},       {"mediaText", 0xFFF0F0F0},
        {"mediaTextBright", 0xFFFFFFFF}, {"mediaTitle", 0xFFF5F5F5},       {"mediaTextMuted", 0xFFA0A0A0},
        {"mediaTextDim", 0xFF858585},   {"mediaAccent", 0xFFD0D0D0},       {"mediaSelectedContent", 0xFF111111},
    };
    for (const bool light : {true, false}) {
        AppearanceFlag flag(light);
        for (const Row &row : rows)
            EXPECT_EQ(themeProperty(row.member), row.rgba) << row.member << " light=" << light;
        // The alpha is the opacity times 255: 0.4 gives 102. The scrim stays black in light as
        // well.
        EXPECT_EQ(tavoro::AppTheme::scrim(0.4).rgba(), qRgba(0, 0, 0, 102)) << light;
        // the field error border of the toolkit is the bright danger colour
        EXPECT_EQ(tavoro::AppTheme::currentTheme().textField.errorBorder.rgba(), 0xFFFF5252u) << light;
    }
}

TEST(AppTheme, ColourListsFollowTheAppearanceWhereTheyShould)
{
    // Reads a list property as plain numbers, so that order and length are compared along with the
    // colours.
    const auto rgbs = [](const char *member) {
        std::vector<QRgb> out;
        for (const QVariant &v : tavoro::AppTheme::instance()->property(member).toList())
            out.push_back(v.value<QColor>().rgba());
        return out;
    };
    const std::vector<QRgb> glow{0xFFF2A7B8, 0xFFD9BEED, 0xFFA9C8F2, 0xFF9EDDD2, 0xFFF1D2AD};
    AppearanceFlag flag(true);
    EXPECT_EQ(rgbs("accountGlowColors"), glow);
    EXPECT_EQ(rgbs("releaseNoteColors"), (std::vector<QRgb>{0xFFB8860B, 0xFFC8642A, 0xFFC2417A, 0xFF7A5CC2}));
    // Changes the flag inside the guard's scope; the guard still restores the value from before
    // the test. The glow list must stay the same here, while the release note list switches to
    // paler colours.
    tavoro::AppTheme::setLight(false);
    EXPECT_EQ(rgbs("accountGlowColors"), glow);
    EXPECT_EQ(rgbs("releaseNoteColors"), (std::vector<QRgb>{0xFFF3D98B, 0xFFFFB98A, 0xFFFF9EC6, 0xFFC7B3FF}));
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
    // Alpha is rounded to the nearest step: 0.12 * 255 = 30.6 gives 31, and 0.5 * 255 = 127.5
    // gives 128. The overlay is black on light and white on dark, the underlay is the reverse, and
    // the media overlay is white in both because it does not follow the appearance. For the light
    // shadow, 0.29 * 255 = 73.95 gives 74.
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
    // The first argument is the dark opacity and the second the light one. Light uses 0.66 * 255 =
    // 168.3, so 168 on white; dark uses 0.48 * 255 = 122.4, so 122 on black.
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
    EXPECT_EQ(AppTheme::instance()->property("borderRadiusXs").toReal(), 12);
    EXPECT_EQ(AppTheme::instance()->property("borderRadiusControl").toReal(), 14);
    EXPECT_EQ(AppTheme::instance()->property("borderRadiusDialog").toReal(), 20);
    EXPECT_EQ(AppTheme::instance()->property("durationQuick").toInt(), 160);
    EXPECT_EQ(AppTheme::instance()->property("durationShort").toInt(), 180);
    EXPECT_EQ(AppTheme::instance()->property("durationMedium").toInt(), 220);
    EXPECT_EQ(AppTheme::instance()->property("durationLong").toInt(), 320);
    // a detail page glides after a sideways drag; the neighbour's preview fades faster
    EXPECT_EQ(AppTheme::instance()->property("durationSwipeSettle").toInt(), 190);
    EXPECT_EQ(AppTheme::instance()->property("durationSwipePreview").toInt(), 140);
    EXPECT_EQ(AppTheme::instance()->property("durationStillFade").toInt(), 250);

    struct Role {
        AppTheme::TextRole role;
        int size;
        int weight;
        qreal lineHeight;
        qreal letterSpacing;
        // Name of a theme property, not a colour value, so the expected colour is looked up under
        // the appearance being tested.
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
            // Of the spacings in the table, 0.2 is the one that is not a multiple of 1/64. Its
            // neighbours 12/64 = 0.1875 and 13/64 = 0.203 both lie within the tolerance, so the
            // check holds whichever way it is rounded.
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
    // Built while the flag is dark, so the light values below show that the builder does not
    // depend on the current appearance. The flag is read again right after, since a builder that
    // switched it and left it so would change the running theme.
    const tavoro::ToolkitTheme light = AppTheme::lightTheme();
    EXPECT_FALSE(AppTheme::light());
    EXPECT_FALSE(light.dark);
    EXPECT_EQ(light.pageBackground.rgba(), 0xFFF5F6F8u);
    EXPECT_EQ(light.colors.error.rgba(), 0xFFB00020u);
    EXPECT_EQ(light.textField.fill.rgba(), qRgba(0, 0, 0, 11));
    // The colour is the light surface2 from the palette table, here with alpha 245 instead of
    // opaque.
    EXPECT_EQ(light.popupMenu.fill.rgba(), qRgba(0xEC, 0xEF, 0xF3, 245));

    // Repeats the check in the other direction: the dark theme is built while the appearance is
    // light, and light must still be set afterwards.
    AppearanceFlag flag(true);
    const tavoro::ToolkitTheme dark = AppTheme::darkTheme();
    EXPECT_TRUE(AppTheme::light());
    EXPECT_TRUE(dark.dark);
    EXPECT_EQ(dark.colors.background.rgba(), 0xFF121212u);
    EXPECT_EQ(dark.filledButton.foreground.rgba(), 0xFF0A0A0Au);
    EXPECT_EQ(dark.divider.color.rgba(), qRgba(255, 255, 255, 20));
    EXPECT_DOUBLE_EQ(dark.divider.thickness, 0.5);
    EXPECT_EQ(dark.scrollbar.color.rgba(), qRgba(255, 255, 255, 38));
    // The same 44 as borderRadiusXl, not the 20 of borderRadiusDialog.
    EXPECT_DOUBLE_EQ(dark.dialog.radius, 44);
}
