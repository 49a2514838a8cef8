// AppTheme: the one source of colours, tints, corner radii and text roles, for the light and the
// dark appearance. The appearance is one process-wide flag that the root view sets.
#pragma once

#include "toolkit_theme.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QQmlEngine>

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
inline constexpr qreal kSm = 16;
inline constexpr qreal kMd = 22;
inline constexpr qreal kLg = 30;
inline constexpr qreal kXl = 44;
} // namespace themeradius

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
    Q_PROPERTY(qreal borderRadiusSm READ borderRadiusSm CONSTANT)
    Q_PROPERTY(qreal borderRadius READ borderRadius CONSTANT)
    Q_PROPERTY(qreal borderRadiusLg READ borderRadiusLg CONSTANT)
    Q_PROPERTY(qreal borderRadiusXl READ borderRadiusXl CONSTANT)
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

    Q_INVOKABLE static QColor monoOverlay(qreal opacity);
    Q_INVOKABLE static QColor monoUnderlay(qreal opacity);
    Q_INVOKABLE static QColor mediaOverlay(qreal opacity);
    Q_INVOKABLE static QColor shadow(qreal opacity);
    Q_INVOKABLE static QColor chromeSurface(qreal darkOpacity, qreal lightOpacity);
    // The colour at opacity (alpha multiplied), for QML callers.
    Q_INVOKABLE static QColor withAlpha(const QColor &color, qreal opacity);

    static qreal borderRadiusSm() { return themeradius::kSm; }
    static qreal borderRadius() { return themeradius::kMd; }
    static qreal borderRadiusLg() { return themeradius::kLg; }
    static qreal borderRadiusXl() { return themeradius::kXl; }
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
