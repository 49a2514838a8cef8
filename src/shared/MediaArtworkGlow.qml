import QtQuick
import TavoroTV.Shared

// The coloured glow around a poster or channel logo while its card is hovered or focused, in
// the artwork's own colour; the artwork (the content) is clipped to the squircle.
Item {
    id: root

    property alias url: controller.url
    property real radius: Theme.borderRadius
    property bool liveLogo: false
    property string channelName
    property bool tvLayout: false
    default property alias content: holder.data

    readonly property bool active: CardInteractionScope.active && VisualEffects.effectsEnabled
    readonly property color glow: controller.hasColor ? controller.color : "transparent"

    ArtworkGlow {
        id: controller
        liveLogo: root.liveLogo
        channelName: root.channelName
        active: root.active
        tvLayout: root.tvLayout
    }

    // two shadows, made as the card turns active and clear while the colour is still on its
    // way, so it fades in; a grid's resting tiles never make them
    LazyItem {
        anchors.fill: parent
        active: root.active
        sourceComponent: Item {
            ShapeShadow {
                anchors.fill: parent
                radius: root.radius
                spread: root.tvLayout ? 6 : 8
                blur: root.tvLayout ? 42 : 52
                color: Theme.withAlpha(root.glow, root.tvLayout ? 0.20 : 0.24)
                Behavior on color { enabled: !root.tvLayout; ColorAnimation { duration: 220; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOutCubic } }
            }
            ShapeShadow {
                anchors.fill: parent
                radius: root.radius
                spread: root.tvLayout ? 1.5 : 2
                blur: root.tvLayout ? 24 : 28
                color: Theme.withAlpha(root.glow, root.tvLayout ? 0.64 : 0.54)
                Behavior on color { enabled: !root.tvLayout; ColorAnimation { duration: 220; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOutCubic } }
            }
        }
    }
    Item {
        id: holder
        anchors.fill: parent
    }
}
