import QtQuick
import TavoroTV.Shared

// The round icon button over artwork and in list rows. On the TV layout it also takes focus
// and runs its action on Select, Enter or Space.
Item {
    id: root

    property string icon
    property url iconAsset
    property real iconSize: 16
    property real diameter: 30
    property real iconAssetOffset: 0
    property color backgroundColor: "transparent"
    property bool blur: true
    property bool tvLayout: false

    readonly property bool hovered: hover.hovered
    readonly property bool highlighted: hoveredLate || (tvLayout && activeFocus)
    readonly property color iconColor: highlighted ? Theme.mediaText : Theme.withAlpha(Theme.mediaText, 0.85)

    signal tapped()
    signal highlightChanged(bool on)

    implicitWidth: diameter
    implicitHeight: diameter
    activeFocusOnTab: tvLayout
    Accessible.role: Accessible.Button

    property bool hoveredLate: false
    onHoveredChanged: Qt.callLater(function() {
        if (root.hoveredLate === root.hovered)
            return
        root.hoveredLate = root.hovered
        root.highlightChanged(root.hovered)
    })
    onActiveFocusChanged: if (tvLayout) highlightChanged(activeFocus)

    Keys.onPressed: function(event) {
        if (!root.tvLayout || event.isAutoRepeat)
            return
        if (event.key === Qt.Key_Select || event.key === Qt.Key_Enter || event.key === Qt.Key_Return
                || event.key === Qt.Key_Space) {
            root.tapped()
            event.accepted = true
        }
    }

    // made only when asked for: rows and tiles carry many buttons without it
    Loader {
        anchors.fill: parent
        active: root.blur
        sourceComponent: TvAwareBackdropBlur {
            sigma: 16
            radius: root.diameter / 2
            squircle: false
        }
    }
    ShapeSurface {
        anchors.fill: parent
        squircle: false
        radius: root.diameter / 2
        color: root.backgroundColor.a > 0
               ? Qt.tint(root.backgroundColor, root.highlighted ? Theme.mediaOverlay(0.14) : "transparent")
               : Theme.mediaOverlay(root.tvLayout ? (root.highlighted ? 0.26 : 0.16) : (root.highlighted ? 0.20 : 0.10))
        borderWidth: root.tvLayout && root.activeFocus ? 2.5 : 0
        borderColor: Theme.withAlpha(Theme.mediaText, 0.95)
        Behavior on color { ColorAnimation { duration: 200 } }
    }
    MaterialIcon {
        anchors.centerIn: parent
        visible: root.iconAsset.toString().length === 0
        name: root.icon
        size: root.iconSize
        color: root.iconColor
    }
    Loader {
        active: root.iconAsset.toString().length > 0
        width: root.iconSize
        height: root.iconSize
        anchors.centerIn: parent
        anchors.verticalCenterOffset: root.iconAssetOffset
        sourceComponent: TintedIcon {
            source: root.iconAsset
            color: root.iconColor
        }
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler { onTapped: root.tapped() }
}
