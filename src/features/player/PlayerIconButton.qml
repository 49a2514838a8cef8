import QtQuick
import TavoroTV.Shared

// Every round control of the player chrome: artwork when it loads (the glyph until then, or
// for good when it is missing), a light hover disc, a label beside the glyph when given (then
// no tooltip), dimmed and inert without an action, and in its on-look (dark on white) when active.
Item {
    id: root

    property string glyph
    property url artwork
    property real iconSize: 24
    property real buttonSize: iconSize
    property string tooltip
    property string label
    property bool active: false
    property bool enabled: true
    // the chrome fading out closes an open tooltip
    property bool chromeVisible: true

    readonly property bool hovered: hover.hovered
    readonly property bool artworkReady: probe.item !== null && probe.item.status === Image.Ready
    readonly property color foreground: active ? Theme.videoBackground : Theme.mediaTextBright

    signal tapped()

    implicitHeight: buttonSize
    implicitWidth: label.length > 0 ? row.implicitWidth + 28 : buttonSize
    opacity: 1
    Accessible.role: Accessible.Button
    Accessible.name: tooltip.length > 0 ? tooltip : label

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: root.active ? Theme.mediaTextBright : Theme.mediaOverlay(root.hovered && root.enabled ? 0.12 : 0)
        Behavior on color { ColorAnimation { duration: Theme.durationQuick; easing.type: Easing.OutCubic } }
    }

    // probes the artwork once per path; the glyph stands in until it has loaded (most buttons
    // have none, and make neither the probe nor the tinted picture)
    LazyItem {
        id: probe
        active: root.artwork.toString().length > 0
        sourceComponent: Image {
            visible: false
            source: root.artwork
            sourceSize: Qt.size(8, 8)
            asynchronous: true
        }
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 7
        opacity: !root.enabled ? 0.3 : (root.hovered || root.active ? 1.0 : 0.86)
        Behavior on opacity { NumberAnimation { duration: Theme.durationQuick } }
        Item {
            width: root.iconSize
            height: root.iconSize
            anchors.verticalCenter: parent.verticalCenter
            LazyItem {
                anchors.centerIn: parent
                width: root.iconSize * 0.82
                height: width
                active: root.artworkReady
                sourceComponent: TintedIcon {
                    source: root.artwork
                    color: root.foreground
                }
            }
            MaterialIcon {
                visible: !root.artworkReady
                anchors.centerIn: parent
                name: root.glyph
                size: root.iconSize
                color: root.foreground
            }
        }
        Text {
            visible: root.label.length > 0
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            color: root.foreground
            font: Theme.inter(Theme.fontSizeBody, Font.Medium)
        }
    }

    HoverHandler {
        id: hover
        cursorShape: root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
    TapHandler {
        enabled: root.enabled
        onTapped: root.tapped()
    }
    ToolTipArea {
        delay: 400
        text: root.label.length > 0 ? "" : root.tooltip
        hovered: root.hovered && root.chromeVisible
    }
}
