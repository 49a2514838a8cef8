/*
 * Computes the application's colours, fonts and toolkit theme from fixed values and one
 * process-wide light flag. Getters that depend on the appearance read the flag on each call, so
 * nothing has to be rebuilt when it flips; setLight() changes it and signals through the singleton
 * so QML bindings read again. Translucent tints go through themeRgbAt(), and text roles go through
 * textStyle(), which font(), textColor() and lineHeight() each query for their part. buildTheme()
 * reuses the same getters by switching the flag for a while.
 */
#include "app_theme.h"

#include <QGuiApplication>
#include <QJSEngine>
#include <QScreen>

#include <algorithm>

namespace tavoro {
namespace {

bool g_themeLight = false;

// The light value comes first in every pair. fromRgba() keeps the alpha byte, which fromRgb()
// would ignore.
QColor themePick(QRgb light, QRgb dark)
{
    return QColor::fromRgba(g_themeLight ? light : dark);
}

// The alpha byte of rgb is dropped and opacity takes its place, clamped because setAlphaF()
// accepts only 0 to 1.
QColor themeRgbAt(QRgb rgb, qreal opacity)
{
    QColor c = QColor::fromRgb(rgb);
    c.setAlphaF(std::clamp(opacity, 0.0, 1.0));
    return c;
}

constexpr QRgb kThemeWhite = 0xFFFFFFFF;
constexpr QRgb kThemeBlack = 0xFF000000;

} // namespace

AppTheme::AppTheme(QObject *parent) : QObject(parent) {}

AppTheme *AppTheme::instance()
{
    // Created on first use and kept for the life of the process; it has no parent to delete it.
    static AppTheme *theme = new AppTheme;
    return theme;
}

AppTheme *AppTheme::create(QQmlEngine *, QJSEngine *)
{
    AppTheme *theme = instance();
    // C++ code uses the same object, so the QML engine must not delete it.
    QJSEngine::setObjectOwnership(theme, QJSEngine::CppOwnership);
    return theme;
}

bool AppTheme::light()
{
    return g_themeLight;
}

void AppTheme::setLight(bool light)
{
    // Setting the current value again emits nothing, which spares every bound colour a needless
    // update.
    if (light == g_themeLight)
        return;
    // The flag changes before the signal, because the bindings it wakes read the flag straight
    // away.
    g_themeLight = light;
    Q_EMIT instance()->appearanceChanged();
}

QColor AppTheme::background() { return themePick(0xFFF5F6F8, 0xFF0A0A0A); }
QColor AppTheme::surface() { return themePick(0xFFFFFFFF, 0xFF141414); }
QColor AppTheme::surface2() { return themePick(0xFFECEFF3, 0xFF1E1E1E); }
QColor AppTheme::text() { return themePick(0xFF101418, 0xFFF0F0F0); }
QColor AppTheme::textMuted() { return themePick(0xFF535B65, 0xFFA0A0A0); }
QColor AppTheme::textDim() { return themePick(0xFF7D8792, 0xFF858585); }
QColor AppTheme::accent() { return themePick(0xFF242A31, 0xFFD0D0D0); }
QColor AppTheme::border() { return themePick(0xFFD7DCE3, 0xFF2A2A2A); }
QColor AppTheme::selectedFill() { return themePick(0xFF101418, 0xFFFFFFFF); }
QColor AppTheme::onSelectedFill() { return themePick(0xFFFFFFFF, 0xFF000000); }

QColor AppTheme::dialogSurface() { return themePick(0xFFFFFFFF, 0xFF14161B); }
QColor AppTheme::accountBackground() { return themePick(0xFFF5F6F8, 0xFF000000); }
QColor AppTheme::logoTint() { return themePick(0xFF101418, 0xFFF9F9F9); }
QColor AppTheme::shellGlow() { return themePick(0xFFEEF0F5, 0xFF161A24); }
QColor AppTheme::placeholderGlow() { return themePick(0xFFE9ECF3, 0xFF161A24); }
QColor AppTheme::dangerText() { return themePick(0xFFB4232A, 0xFFFF8A8E); }
// the snack bar is drawn inverted against the page
QColor AppTheme::snackBarSurface() { return themePick(0xFF23262B, 0xFFEDEEF0); }
QColor AppTheme::snackBarText() { return themePick(0xFFFFFFFF, 0xFF101418); }
QColor AppTheme::snackBarAction() { return themePick(0xFFB8A6FF, 0xFF5B3CC4); }
QColor AppTheme::playerErrorSurface() { return themePick(0xFFF5F6F8, 0xFF1A1B1F); }

QColor AppTheme::danger() { return QColor::fromRgba(0xFFE5484D); }
QColor AppTheme::dangerBright() { return QColor::fromRgba(0xFFFF5252); }
QColor AppTheme::success() { return QColor::fromRgba(0xFF4CAF50); }
QColor AppTheme::warning() { return QColor::fromRgba(0xFFE8A33D); }
QColor AppTheme::liveBadge() { return QColor::fromRgba(0xFFE5252A); }
QColor AppTheme::liveDot() { return QColor::fromRgba(0xFFFF3B30); }
QColor AppTheme::aiGradientStart() { return QColor::fromRgba(0xFF7B61FF); }
QColor AppTheme::aiGradientEnd() { return QColor::fromRgba(0xFF22C1C3); }
QColor AppTheme::platformsGlow() { return QColor::fromRgba(0xFFD783FF); }
QVariantList AppTheme::platformsTitleGradient()
{
    return {QColor::fromRgba(0xFFFFB27A), QColor::fromRgba(0xFFFF7FA6), QColor::fromRgba(0xFFD783FF), QColor::fromRgba(0xFF8E94FF)};
}
QColor AppTheme::toastSurface() { return QColor::fromRgba(0xFF1C1F26); }
QColor AppTheme::toastText() { return QColor::fromRgba(0xFFF2F3F5); }
QColor AppTheme::profileAccent() { return QColor::fromRgba(0xFF7E57C2); }
QColor AppTheme::videoBackground() { return QColor::fromRgba(kThemeBlack); }
QColor AppTheme::mediaBackground() { return QColor::fromRgba(0xFF0D0D0D); }
// Slightly see-through: an alpha of 0xF7 is 247 of 255, about 97 percent.
QColor AppTheme::mediaPanelSurface() { return QColor::fromRgba(0xF7141416); }
QColor AppTheme::mediaSurface() { return QColor::fromRgba(0xFF141414); }
QColor AppTheme::mediaSurface2() { return QColor::fromRgba(0xFF1E1E1E); }
QColor AppTheme::mediaChrome() { return QColor::fromRgba(0xFF101010); }
QColor AppTheme::mediaText() { return QColor::fromRgba(0xFFF0F0F0); }
QColor AppTheme::mediaTextBright() { return QColor::fromRgba(kThemeWhite); }
QColor AppTheme::mediaTitle() { return QColor::fromRgba(0xFFF5F5F5); }
QColor AppTheme::mediaTextMuted() { return QColor::fromRgba(0xFFA0A0A0); }
QColor AppTheme::mediaTextDim() { return QColor::fromRgba(0xFF858585); }
QColor AppTheme::mediaAccent() { return QColor::fromRgba(0xFFD0D0D0); }
QColor AppTheme::mediaSelectedContent() { return QColor::fromRgba(0xFF111111); }

QVariantList AppTheme::accountGlowColors()
{
    QVariantList colors;
    // Each literal is too large for int and so has an unsigned type. One small enough for int,
    // with a zero alpha byte for instance, would break the type deduction of this list.
    for (const QRgb rgb : {0xFFF2A7B8, 0xFFD9BEED, 0xFFA9C8F2, 0xFF9EDDD2, 0xFFF1D2AD})
        colors.append(QColor::fromRgba(rgb));
    return colors;
}

QVariantList AppTheme::releaseNoteColors()
{
    static constexpr QRgb kLight[] = {0xFFB8860B, 0xFFC8642A, 0xFFC2417A, 0xFF7A5CC2};
    static constexpr QRgb kDark[] = {0xFFF3D98B, 0xFFFFB98A, 0xFFFF9EC6, 0xFFC7B3FF};
    QVariantList colors;
    // Both arrays must have the same length. With different lengths the conditional would yield a
    // pointer, which a range-for cannot walk.
    for (const QRgb rgb : g_themeLight ? kLight : kDark)
        colors.append(QColor::fromRgba(rgb));
    return colors;
}

QColor AppTheme::tvChromeSurface()
{
    // In the light appearance chromeSurface() uses only its second argument, giving white at 0.88;
    // the dark appearance takes a solid colour instead.
    return g_themeLight ? chromeSurface(0.86, 0.88) : QColor::fromRgba(0xFF101010);
}

// Overlay tints away from the page, black on light and white on dark, so one call suits both
// appearances. Underlay does the opposite and tints towards the page.
QColor AppTheme::monoOverlay(qreal opacity) { return themeRgbAt(g_themeLight ? kThemeBlack : kThemeWhite, opacity); }
QColor AppTheme::monoUnderlay(qreal opacity) { return themeRgbAt(g_themeLight ? kThemeWhite : kThemeBlack, opacity); }
QColor AppTheme::mediaOverlay(qreal opacity) { return themeRgbAt(kThemeWhite, opacity); }
QColor AppTheme::scrim(qreal opacity) { return themeRgbAt(kThemeBlack, opacity); }

// The comparison is exact and case-sensitive, so "4K" or an empty kind gets the grey at the end.
QColor AppTheme::sourceTagFill(const QString &kind)
{
    // the classes stay apart in both appearances: quality, then language, then mixed
    if (kind == u"4k")
        return QColor(0x63, 0x66, 0xF1);
    if (kind == u"fhd")
        return QColor(0x3B, 0x82, 0xF6);
    if (kind == u"sd")
        return QColor(0x6B, 0x72, 0x80);
    if (kind == u"fr")
        return QColor(0x25, 0x63, 0xEB);
    if (kind == u"en")
        return QColor(0xDC, 0x26, 0x26);
    if (kind == u"multi")
        return QColor(0x05, 0x96, 0x69);
    return QColor(0x4B, 0x55, 0x63);
}

QColor AppTheme::shadow(qreal opacity)
{
    // light shadows are weaker
    return themeRgbAt(kThemeBlack, g_themeLight ? opacity * 0.58 : opacity);
}

// The dark opacity comes first here, the reverse of themePick(), so swapped arguments compile but
// give the wrong strength.
QColor AppTheme::chromeSurface(qreal darkOpacity, qreal lightOpacity)
{
    return g_themeLight ? themeRgbAt(kThemeWhite, lightOpacity) : themeRgbAt(kThemeBlack, darkOpacity);
}

QColor AppTheme::withAlpha(const QColor &color, qreal opacity)
{
    QColor c = color;
    // Multiplies instead of replacing, unlike themeRgbAt(): a colour at alpha 0.5 with opacity 0.5
    // ends at 0.25. The clamp catches an opacity above 1 or below 0.
    c.setAlphaF(std::clamp(color.alphaF() * opacity, 0.0, 1.0));
    return c;
}

// Values follow the field order of TextRoleStyle: size, weight, line height, letter spacing,
// colour. The colour is picked for the appearance at the time of the call, so a stored style goes
// stale when the appearance changes.
TextRoleStyle AppTheme::textStyle(ThemeTextRole role)
{
    switch (role) {
    case ThemeTextRole::displayLarge: return {44, 500, 1.1, -1.5, text()};
    case ThemeTextRole::displayMedium: return {32, 500, 1.15, -1.0, text()};
    case ThemeTextRole::displaySmall: return {26, 500, 0, -0.5, text()};
    case ThemeTextRole::titleLarge: return {20, 500, 0, 0, text()};
    case ThemeTextRole::titleMedium: return {15, 500, 0, 0, text()};
    case ThemeTextRole::bodyLarge: return {15, 400, 1.6, 0, textMuted()};
    case ThemeTextRole::bodyMedium: return {13, 400, 0, 0, textMuted()};
    case ThemeTextRole::labelLarge: return {13, 500, 0, 0.2, text()};
    case ThemeTextRole::labelSmall: return {10, 500, 0, 1.5, textDim()};
    }
    // Reached when an int cast to the enum matches no role; the result is size 14, weight 400 and
    // an invalid colour.
    return {};
}

QFont AppTheme::interFont(qreal pixelSize, int weight, qreal letterSpacing)
{
    QFont font(fontFamily());
    // The fuzzy comparison lets a size that is whole but for rounding error take the pixel path. A
    // size of 0 also lands here and is raised to 1, as setPixelSize() needs a positive number.
    if (qFuzzyCompare(pixelSize, qreal(qRound(pixelSize)))) {
        font.setPixelSize(qMax(1, qRound(pixelSize)));
    } else {
        // pixel sizes are whole numbers: a size such as 12.5 goes as points at the screen's dpi
        const QScreen *screen = QGuiApplication::primaryScreen();
        // Without a screen 96 dpi is assumed, where 12.5 pixels become 9.375 points.
        const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
        font.setPointSizeF(pixelSize * 72.0 / dpi);
    }
    font.setWeight(QFont::Weight(weight));
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

// QML passes a TextRole value, which is cast to ThemeTextRole by number. The two enums must
// therefore list the roles in the same order.
QFont AppTheme::font(int role)
{
    const TextRoleStyle style = textStyle(ThemeTextRole(role));
    return interFont(style.size, style.weight, style.letterSpacing);
}

QColor AppTheme::textColor(int role)
{
    return textStyle(ThemeTextRole(role)).color;
}

qreal AppTheme::lineHeight(int role)
{
    const qreal height = textStyle(ThemeTextRole(role)).lineHeight;
    // Turns the 0 that means "the font's own" into a usable multiple: titleLarge gives 1.0,
    // bodyLarge keeps 1.6.
    return height > 0 ? height : 1.0;
}

ToolkitTheme AppTheme::buildTheme(bool light)
{
    // The getters below take no appearance argument, so the flag itself is switched. It is written
    // directly because setLight() would emit appearanceChanged, and a toolkit binding reacting to
    // that would build the theme again.
    const bool remembered = g_themeLight;
    g_themeLight = light;
    ToolkitTheme t;
    t.dark = !light;
    t.pageBackground = background();
    auto rgb = [](QRgb v) { return QColor::fromRgba(v); };
    if (light) {
        // Filled by position, so both branches must keep the same order of colours.
        t.colors = {text(), rgb(kThemeWhite), rgb(0xFF242A31), rgb(kThemeBlack), rgb(kThemeWhite), rgb(0xFF101418),
                    rgb(0xFFB00020), rgb(kThemeWhite), rgb(kThemeWhite), rgb(kThemeBlack)};
    } else {
        t.colors = {rgb(0xFFF0F0F0), rgb(0xFF0A0A0A), rgb(0xFFD0D0D0), rgb(kThemeBlack), rgb(0xFF141414),
                    rgb(0xFFF0F0F0), rgb(0xFFCF6679), rgb(kThemeBlack), rgb(0xFF121212), rgb(kThemeWhite)};
    }
    t.appBarIcon = text();

    // monoOverlay() already follows the switched flag, so this is black at 0.045 in light and
    // white at 0.06 in dark. The choice by light only adjusts the strength.
    t.textField.fill = monoOverlay(light ? 0.045 : 0.06);
    t.textField.idleBorder = monoOverlay(light ? 0.12 : 0.10);
    t.textField.focusedBorder = monoOverlay(light ? 0.26 : 0.30);
    t.textField.errorBorder = dangerBright();
    t.textField.radius = borderRadius();
    t.textField.labelColor = textMuted();
    t.textField.floatingLabelColor = text();
    t.textField.hintColor = textDim();

    // The label contrasts with the fill because text() is near black in light and near white in
    // dark.
    t.filledButton = {text(), light ? rgb(kThemeWhite) : background(), borderRadius(), 32, 16, 14, 500};
    t.textButton = {QColor(Qt::transparent), textMuted(), borderRadiusSm(), 0, 0, 13, 400};
    t.icon = {textMuted(), 20, 0};
    t.divider = {monoOverlay(light ? 0.10 : 0.08), 0.5, 0};
    t.scrollbar = {monoOverlay(light ? 0.20 : 0.15), 4, 4};

    t.card.fill = surface();
    t.card.radius = borderRadius();
    t.dialog.fill = surface();
    t.dialog.radius = borderRadiusXl();
    t.bottomSheet.fill = surface();
    t.bottomSheet.radius = borderRadiusXl();
    // surface2() is opaque, so the multiplied alpha is exactly the 0.96 or 0.90 given here.
    t.popupMenu.fill = withAlpha(surface2(), light ? 0.96 : 0.90);
    t.popupMenu.radius = borderRadius();
    t.popupMenu.sideColor = monoOverlay(light ? 0.13 : 0.12);
    t.popupMenu.sideWidth = 1.0;
    t.popupMenu.elevation = 14;
    // Stays 0.35 in dark and drops to about 0.2 in light, through the factor in shadow().
    t.popupMenu.shadowColor = shadow(0.35);
    t.popupMenu.textColor = text();
    t.popupMenu.textSize = 13;
    t.popupMenu.textWeight = 500;
    // Every path must reach this line: an early return above would leave the whole application in
    // the appearance being built.
    g_themeLight = remembered;
    return t;
}

} // namespace tavoro
