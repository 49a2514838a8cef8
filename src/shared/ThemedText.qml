import QtQuick
import TavoroTV.Shared

// Text in one of the theme's roles: size, weight, spacing, line height and colour.
Text {
    property int role: AppTheme.BodyMedium

    font: Theme.font(role)
    color: Theme.textColor(role)
    lineHeightMode: Text.ProportionalHeight
    lineHeight: Theme.lineHeight(role)
}
