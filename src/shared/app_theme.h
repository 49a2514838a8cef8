// AppTheme: the one source of colours, tints, corner radii and text roles, for the light and the
// dark appearance. The appearance is one process-wide flag that the root view sets.
#pragma once

#include "toolkit_theme.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

#include <array>

namespace tavoro {

// The theme's text roles; other text keeps the toolkit's defaults, set in Inter.
enum class ThemeTextRole { displayLarge, displayMedium, displaySmall, titleLarge, titleMedium, bodyLarge,
                           bodyMedium, labelLarge, labelSmall };

struct TextRoleStyle {
    qreal size{14};
    int weight{400};
    qreal lineHeight{0}; // multiple of the size; 0: the font's own
    qreal letterSpacing{0};
    QColor color;
};

namespace themeradius {
inline constexpr qreal kXs = 12;
inline constexpr qreal kControl = 14; // text fields and the buttons beside them
inline constexpr qreal kDialog = 20;  // the account and release-notes dialogs
inline constexpr qreal kSm = 16;
inline constexpr qreal kMd = 22;
inline constexpr qreal kLg = 30;
inline constexpr qreal kXl = 44;
} // namespace themeradius

// Animation lengths in milliseconds, shortest first.
namespace thememotion {
inline constexpr int kQuick = 160;  // hover and focus colours
inline constexpr int kShort = 180;  // selection and small state changes
inline constexpr int kLift = 200;   // a dragged row lifting off its list
inline constexpr int kMedium = 220; // bars and dialogs coming and going
inline constexpr int kLong = 320;   // page and backdrop cross-fades
inline constexpr int kToastShown = 4000; // a toast without an action, from its start
inline constexpr int kHeroBackdrop = 700;  // the home hero's backdrops crossing
inline constexpr int kHeroCopy = 420;      // its title and text coming in; the strip scrolling
inline constexpr int kHeroThumb = 220;     // a thumbnail lighting up
inline constexpr int kHeroZoom = 12000;    // the slow zoom of a shown backdrop
inline constexpr int kHeroPreload = 3000;  // longest wait for the next backdrop before showing it anyway
inline constexpr int kSwipeSettle = 190;   // a detail page gliding back or on after a sideways drag
inline constexpr int kSwipePreview = 140;  // the neighbouring title's preview fading
inline constexpr int kStillFade = 250;     // an episode's TMDB still fading in over the provider's picture
} // namespace thememotion

// The AI search's identity: the halo palette that cycles (its last stop is its first) and the
// pastel palette of rims and sheens, as 0xAARRGGBB.
namespace themeai {
inline constexpr std::array<quint32, 8> kHaloPalette{0xFFFFB27A, 0xFFFF7FA6, 0xFFD783FF, 0xFF8E94FF,
                                                     0xFF72C6FF, 0xFFB8A4FF, 0xFFFF93BE, 0xFFFFB27A};
inline constexpr std::array<quint32, 6> kPastelPalette{0xFFF2A7B8, 0xFFD9BEED, 0xFFA9C8F2, 0xFF9EDDD2, 0xFFF1D2AD, 0xFFF2A7B8};
} // namespace themeai

inline constexpr auto kThemeFontFamily = "Inter";
inline constexpr auto kThemeIconFontFamily = "Material Icons Round";

class AppTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isLight READ isLight WRITE setIsLight NOTIFY appearanceChanged)
    Q_PROPERTY(QColor background READ background NOTIFY appearanceChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY appearanceChanged)
    Q_PROPERTY(QColor surface2 READ surface2 NOTIFY appearanceChanged)
    Q_PROPERTY(QColor text READ text NOTIFY appearanceChanged)
    Q_PROPERTY(QColor textMuted READ textMuted NOTIFY appearanceChanged)
    Q_PROPERTY(QColor textDim READ textDim NOTIFY appearanceChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY appearanceChanged)
    Q_PROPERTY(QColor border READ border NOTIFY appearanceChanged)
    Q_PROPERTY(QColor selectedFill READ selectedFill NOTIFY appearanceChanged)
    Q_PROPERTY(QColor onSelectedFill READ onSelectedFill NOTIFY appearanceChanged)
    // the same colour for QML, where a name starting with "on" reads as a signal handler
    Q_PROPERTY(QColor contentOnSelectedFill READ onSelectedFill NOTIFY appearanceChanged)
    Q_PROPERTY(QColor tvChromeSurface READ tvChromeSurface NOTIFY appearanceChanged)
    Q_PROPERTY(QColor dialogSurface READ dialogSurface NOTIFY appearanceChanged)
    Q_PROPERTY(QColor accountBackground READ accountBackground NOTIFY appearanceChanged)
    Q_PROPERTY(QColor logoTint READ logoTint NOTIFY appearanceChanged)
    Q_PROPERTY(QColor shellGlow READ shellGlow NOTIFY appearanceChanged)
    Q_PROPERTY(QColor placeholderGlow READ placeholderGlow NOTIFY appearanceChanged)
    Q_PROPERTY(QColor dangerText READ dangerText NOTIFY appearanceChanged)
    Q_PROPERTY(QColor snackBarSurface READ snackBarSurface NOTIFY appearanceChanged)
    Q_PROPERTY(QColor snackBarText READ snackBarText NOTIFY appearanceChanged)
    Q_PROPERTY(QColor snackBarAction READ snackBarAction NOTIFY appearanceChanged)
    Q_PROPERTY(QColor playerErrorSurface READ playerErrorSurface NOTIFY appearanceChanged)
    // the same in both appearances: status colours, brand marks and colours drawn over video or artwork
    Q_PROPERTY(QColor danger READ danger CONSTANT)
    Q_PROPERTY(QColor dangerBright READ dangerBright CONSTANT)
    Q_PROPERTY(QColor success READ success CONSTANT)
    Q_PROPERTY(QColor warning READ warning CONSTANT)
    Q_PROPERTY(QColor liveBadge READ liveBadge CONSTANT)
    Q_PROPERTY(QColor liveDot READ liveDot CONSTANT)
    Q_PROPERTY(QColor aiGradientStart READ aiGradientStart CONSTANT)
    Q_PROPERTY(QColor aiGradientEnd READ aiGradientEnd CONSTANT)
    // the platforms banner: its violet glow and the colours of its title's first word
    Q_PROPERTY(QColor platformsGlow READ platformsGlow CONSTANT)
    Q_PROPERTY(QVariantList platformsTitleGradient READ platformsTitleGradient CONSTANT)
    Q_PROPERTY(QColor toastSurface READ toastSurface CONSTANT)
    Q_PROPERTY(QColor toastText READ toastText CONSTANT)
    Q_PROPERTY(QColor profileAccent READ profileAccent CONSTANT)
    Q_PROPERTY(QColor videoBackground READ videoBackground CONSTANT)
    Q_PROPERTY(QColor mediaBackground READ mediaBackground CONSTANT)
    Q_PROPERTY(QColor mediaPanelSurface READ mediaPanelSurface CONSTANT)
    Q_PROPERTY(QColor mediaSurface READ mediaSurface CONSTANT)
    Q_PROPERTY(QColor mediaSurface2 READ mediaSurface2 CONSTANT)
    Q_PROPERTY(QColor mediaChrome READ mediaChrome CONSTANT)
    Q_PROPERTY(QColor mediaText READ mediaText CONSTANT)
    Q_PROPERTY(QColor mediaTextBright READ mediaTextBright CONSTANT)
    Q_PROPERTY(QColor mediaTitle READ mediaTitle CONSTANT)
    Q_PROPERTY(QColor mediaTextMuted READ mediaTextMuted CONSTANT)
    Q_PROPERTY(QColor mediaTextDim READ mediaTextDim CONSTANT)
    Q_PROPERTY(QColor mediaAccent READ mediaAccent CONSTANT)
    Q_PROPERTY(QColor mediaSelectedContent READ mediaSelectedContent CONSTANT)
    // the two colour lists are theme values, not rows of a screen
    Q_PROPERTY(QVariantList accountGlowColors READ accountGlowColors CONSTANT)
    Q_PROPERTY(QVariantList releaseNoteColors READ releaseNoteColors NOTIFY appearanceChanged)
    Q_PROPERTY(qreal borderRadiusXs READ borderRadiusXs CONSTANT)
    Q_PROPERTY(qreal borderRadiusControl READ borderRadiusControl CONSTANT)
    Q_PROPERTY(qreal borderRadiusDialog READ borderRadiusDialog CONSTANT)
    Q_PROPERTY(qreal borderRadiusSm READ borderRadiusSm CONSTANT)
    Q_PROPERTY(qreal borderRadius READ borderRadius CONSTANT)
    Q_PROPERTY(qreal borderRadiusLg READ borderRadiusLg CONSTANT)
    Q_PROPERTY(qreal borderRadiusXl READ borderRadiusXl CONSTANT)
    Q_PROPERTY(int durationQuick READ durationQuick CONSTANT)
    Q_PROPERTY(int durationShort READ durationShort CONSTANT)
    Q_PROPERTY(int durationMedium READ durationMedium CONSTANT)
    Q_PROPERTY(int durationLift READ durationLift CONSTANT)
    Q_PROPERTY(int durationLong READ durationLong CONSTANT)
    Q_PROPERTY(int durationToast READ durationToast CONSTANT)
    Q_PROPERTY(int durationHeroBackdrop READ durationHeroBackdrop CONSTANT)
    Q_PROPERTY(int durationHeroCopy READ durationHeroCopy CONSTANT)
    Q_PROPERTY(int durationHeroThumb READ durationHeroThumb CONSTANT)
    Q_PROPERTY(int durationHeroZoom READ durationHeroZoom CONSTANT)
    Q_PROPERTY(int durationHeroPreload READ durationHeroPreload CONSTANT)
    Q_PROPERTY(int durationSwipeSettle READ durationSwipeSettle CONSTANT)
    Q_PROPERTY(int durationSwipePreview READ durationSwipePreview CONSTANT)
    Q_PROPERTY(int durationStillFade READ durationStillFade CONSTANT)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily CONSTANT)
    Q_PROPERTY(tavoro::ToolkitTheme toolkit READ toolkit NOTIFY appearanceChanged)

public:
    enum TextRole { DisplayLarge, DisplayMedium, DisplaySmall, TitleLarge, TitleMedium, BodyLarge, BodyMedium,
                    LabelLarge, LabelSmall };
    Q_ENUM(TextRole)

    static AppTheme *instance();
    static AppTheme *create(QQmlEngine *, QJSEngine *);

    // The process-wide appearance: false (dark) until something sets it.
    static bool light();
    static void setLight(bool light);

    bool isLight() const { return light(); }
    void setIsLight(bool light) { setLight(light); }

    static QColor background();
    static QColor surface();
    static QColor surface2();
    static QColor text();
    static QColor textMuted();
    static QColor textDim();
    static QColor accent();
    static QColor border();
    static QColor selectedFill();
    static QColor onSelectedFill();
    static QColor tvChromeSurface();

    static QColor dialogSurface();
    static QColor accountBackground();
    static QColor logoTint();
    static QColor shellGlow();
    static QColor placeholderGlow();
    static QColor dangerText();
    static QColor snackBarSurface();
    static QColor snackBarText();
    static QColor snackBarAction();
    static QColor playerErrorSurface();
    static QColor danger();
    static QColor dangerBright();
    static QColor success();
    static QColor warning();
    static QColor liveBadge();
    static QColor liveDot();
    static QColor aiGradientStart();
    static QColor aiGradientEnd();
    static QColor platformsGlow();
    static QVariantList platformsTitleGradient();
    static QColor toastSurface();
    static QColor toastText();
    static QColor profileAccent();
    static QColor videoBackground();
    static QColor mediaBackground();
    static QColor mediaPanelSurface();
    static QColor mediaSurface();
    static QColor mediaSurface2();
    static QColor mediaChrome();
    static QColor mediaText();
    static QColor mediaTextBright();
    static QColor mediaTitle();
    static QColor mediaTextMuted();
    static QColor mediaTextDim();
    static QColor mediaAccent();
    static QColor mediaSelectedContent();
    // the halo of the account pages, drawn in this order
    static QVariantList accountGlowColors();
    // one colour per release-note slot
    static QVariantList releaseNoteColors();

    Q_INVOKABLE static QColor monoOverlay(qreal opacity);
    Q_INVOKABLE static QColor monoUnderlay(qreal opacity);
    Q_INVOKABLE static QColor mediaOverlay(qreal opacity);
    // The fill of a source tag by its class ("4k", "fhd", "sd", "fr", "en", "multi", other).
    Q_INVOKABLE static QColor sourceTagFill(const QString &kind);
    // black at opacity in both appearances: the veil behind modal layers and under text on artwork
    Q_INVOKABLE static QColor scrim(qreal opacity);
    Q_INVOKABLE static QColor shadow(qreal opacity);
    Q_INVOKABLE static QColor chromeSurface(qreal darkOpacity, qreal lightOpacity);
    // The colour at opacity (alpha multiplied), for QML callers.
    Q_INVOKABLE static QColor withAlpha(const QColor &color, qreal opacity);

    static qreal borderRadiusXs() { return themeradius::kXs; }
    static qreal borderRadiusControl() { return themeradius::kControl; }
    static qreal borderRadiusDialog() { return themeradius::kDialog; }
    static qreal borderRadiusSm() { return themeradius::kSm; }
    static qreal borderRadius() { return themeradius::kMd; }
    static qreal borderRadiusLg() { return themeradius::kLg; }
    static qreal borderRadiusXl() { return themeradius::kXl; }
    static int durationQuick() { return thememotion::kQuick; }
    static int durationShort() { return thememotion::kShort; }
    static int durationMedium() { return thememotion::kMedium; }
    static int durationLift() { return thememotion::kLift; }
    static int durationLong() { return thememotion::kLong; }
    static int durationToast() { return thememotion::kToastShown; }
    static int durationHeroBackdrop() { return thememotion::kHeroBackdrop; }
    static int durationHeroCopy() { return thememotion::kHeroCopy; }
    static int durationHeroThumb() { return thememotion::kHeroThumb; }
    static int durationHeroZoom() { return thememotion::kHeroZoom; }
    static int durationHeroPreload() { return thememotion::kHeroPreload; }
    static int durationSwipeSettle() { return thememotion::kSwipeSettle; }
    static int durationSwipePreview() { return thememotion::kSwipePreview; }
    static int durationStillFade() { return thememotion::kStillFade; }
    static QString fontFamily() { return QString::fromLatin1(kThemeFontFamily); }
    static QString iconFontFamily() { return QString::fromLatin1(kThemeIconFontFamily); }

    static TextRoleStyle textStyle(ThemeTextRole role);
    // A role's font (family, pixel size, weight, letter spacing) and colour, for QML.
    Q_INVOKABLE static QFont font(int role);
    Q_INVOKABLE static QColor textColor(int role);
    // The role's line height as a multiple, 1.0 where the role keeps the font's own.
    Q_INVOKABLE static qreal lineHeight(int role);
    // An Inter font of any size and weight, for components with their own text sizes.
    Q_INVOKABLE static QFont interFont(qreal pixelSize, int weight = 400, qreal letterSpacing = 0);

    // The toolkit theme built for an appearance; building swaps the flag only for its duration.
    static ToolkitTheme buildTheme(bool light);
    static ToolkitTheme lightTheme() { return buildTheme(true); }
    static ToolkitTheme darkTheme() { return buildTheme(false); }
    static ToolkitTheme currentTheme() { return buildTheme(light()); }
    ToolkitTheme toolkit() const { return currentTheme(); }

Q_SIGNALS:
    void appearanceChanged();

private:
    explicit AppTheme(QObject *parent = nullptr);
};

} // namespace tavoro
