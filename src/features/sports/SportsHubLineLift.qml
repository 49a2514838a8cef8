import QtQuick
import TavoroTV.Shared

// A programme line's lift: the shadow under its focused body, shown with an ease.
ShapeShadow {
    radius: Theme.borderRadiusControl
    color: Theme.shadow(0.4)
    offsetY: 10
    blur: 22
    opacity: 0
    Behavior on opacity { NumberAnimation { duration: Theme.durationPress; easing.type: Easing.OutCubic } }
}
