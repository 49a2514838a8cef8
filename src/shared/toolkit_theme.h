// The toolkit looks built from the palette: colour roles and the default looks of text fields,
// buttons, cards, dialogs, sheets, popup menus, dividers, scrollbars and icons.
#pragma once

#include <QColor>
#include <QObject>
#include <QQmlEngine>

namespace tavoro {

struct ThemeColorRoles {
    Q_GADGET
    Q_PROPERTY(QColor primary MEMBER primary)
    Q_PROPERTY(QColor onPrimary MEMBER onPrimary)
    Q_PROPERTY(QColor secondary MEMBER secondary)
    Q_PROPERTY(QColor onSecondary MEMBER onSecondary)
    Q_PROPERTY(QColor surface MEMBER surface)
    Q_PROPERTY(QColor onSurface MEMBER onSurface)
    Q_PROPERTY(QColor error MEMBER error)
    Q_PROPERTY(QColor onError MEMBER onError)
    Q_PROPERTY(QColor background MEMBER background)
    Q_PROPERTY(QColor onBackground MEMBER onBackground)
public:
    bool operator==(const ThemeColorRoles &) const = default;
    QColor primary, onPrimary, secondary, onSecondary, surface, onSurface, error, onError, background, onBackground;
};

struct ThemeTextFieldLook {
    Q_GADGET
    Q_PROPERTY(QColor fill MEMBER fill)
    Q_PROPERTY(QColor idleBorder MEMBER idleBorder)
    Q_PROPERTY(QColor focusedBorder MEMBER focusedBorder)
    Q_PROPERTY(QColor errorBorder MEMBER errorBorder)
    Q_PROPERTY(qreal radius MEMBER radius)
    Q_PROPERTY(qreal borderWidth MEMBER borderWidth)
    Q_PROPERTY(qreal horizontalInset MEMBER horizontalInset)
    Q_PROPERTY(qreal verticalInset MEMBER verticalInset)
    Q_PROPERTY(QColor labelColor MEMBER labelColor)
    Q_PROPERTY(QColor floatingLabelColor MEMBER floatingLabelColor)
    Q_PROPERTY(QColor hintColor MEMBER hintColor)
    Q_PROPERTY(qreal textSize MEMBER textSize)
public:
    bool operator==(const ThemeTextFieldLook &) const = default;
    QColor fill, idleBorder, focusedBorder, errorBorder;
    qreal radius{0}, borderWidth{1}, horizontalInset{18}, verticalInset{16};
    QColor labelColor, floatingLabelColor, hintColor;
    qreal textSize{13};
};

struct ThemeButtonLook {
    Q_GADGET
    Q_PROPERTY(QColor background MEMBER background)
    Q_PROPERTY(QColor foreground MEMBER foreground)
    Q_PROPERTY(qreal radius MEMBER radius)
    Q_PROPERTY(qreal horizontalInset MEMBER horizontalInset)
    Q_PROPERTY(qreal verticalInset MEMBER verticalInset)
    Q_PROPERTY(qreal labelSize MEMBER labelSize)
    Q_PROPERTY(int labelWeight MEMBER labelWeight)
public:
    bool operator==(const ThemeButtonLook &) const = default;
    QColor background, foreground;
    qreal radius{0}, horizontalInset{0}, verticalInset{0}, labelSize{14};
    int labelWeight{500};
};

struct ThemeLineLook {
    Q_GADGET
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(qreal thickness MEMBER thickness)
    Q_PROPERTY(qreal radius MEMBER radius)
public:
    bool operator==(const ThemeLineLook &) const = default;
    QColor color;
    qreal thickness{0}, radius{0};
};

struct ThemeSurfaceLook {
    Q_GADGET
    Q_PROPERTY(QColor fill MEMBER fill)
    Q_PROPERTY(qreal radius MEMBER radius)
    Q_PROPERTY(QColor sideColor MEMBER sideColor)
    Q_PROPERTY(qreal sideWidth MEMBER sideWidth)
    Q_PROPERTY(qreal elevation MEMBER elevation)
    Q_PROPERTY(QColor shadowColor MEMBER shadowColor)
    Q_PROPERTY(QColor textColor MEMBER textColor)
    Q_PROPERTY(qreal textSize MEMBER textSize)
    Q_PROPERTY(int textWeight MEMBER textWeight)
public:
    bool operator==(const ThemeSurfaceLook &) const = default;
    QColor fill;
    qreal radius{0};
    QColor sideColor{Qt::transparent};
    qreal sideWidth{0}, elevation{0};
    QColor shadowColor{Qt::transparent}, textColor;
    qreal textSize{0};
    int textWeight{400};
};

struct ToolkitTheme {
    Q_GADGET
    Q_PROPERTY(bool dark MEMBER dark)
    Q_PROPERTY(QColor pageBackground MEMBER pageBackground)
    Q_PROPERTY(tavoro::ThemeColorRoles colors MEMBER colors)
    Q_PROPERTY(tavoro::ThemeTextFieldLook textField MEMBER textField)
    Q_PROPERTY(tavoro::ThemeButtonLook filledButton MEMBER filledButton)
    Q_PROPERTY(tavoro::ThemeButtonLook textButton MEMBER textButton)
    Q_PROPERTY(tavoro::ThemeLineLook icon MEMBER icon)
    Q_PROPERTY(tavoro::ThemeLineLook divider MEMBER divider)
    Q_PROPERTY(tavoro::ThemeLineLook scrollbar MEMBER scrollbar)
    Q_PROPERTY(tavoro::ThemeSurfaceLook card MEMBER card)
    Q_PROPERTY(tavoro::ThemeSurfaceLook dialog MEMBER dialog)
    Q_PROPERTY(tavoro::ThemeSurfaceLook bottomSheet MEMBER bottomSheet)
    Q_PROPERTY(tavoro::ThemeSurfaceLook popupMenu MEMBER popupMenu)
    Q_PROPERTY(QColor appBarIcon MEMBER appBarIcon)
public:
    bool operator==(const ToolkitTheme &) const = default;
    bool dark{true};
    QColor pageBackground;
    ThemeColorRoles colors;
    ThemeTextFieldLook textField;
    ThemeButtonLook filledButton;
    ThemeButtonLook textButton;
    ThemeLineLook icon;      // thickness: icon size
    ThemeLineLook divider;
    ThemeLineLook scrollbar; // radius: thumb corner radius
    ThemeSurfaceLook card, dialog, bottomSheet, popupMenu;
    QColor appBarIcon;
};

} // namespace tavoro
