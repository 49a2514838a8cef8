import QtQuick
import TavoroTV.Shared

// A control's focus highlight in the television layout (inside a desktop-hosted detail): a
// tinted, outlined frame while the keyboard is anywhere inside it. Elsewhere the child shows
// unchanged.
FocusScope {
    id: root

    property real radius: Theme.borderRadiusSm
    // opacity of the white tint and of the white outline while focused
    property real tintStrength: 0.12
    property real borderStrength: 0.9
    default property alias content: holder.data
    readonly property bool tvLayout: TvDetailScope.contains(root)
    readonly property bool highlighted: tvLayout && activeFocus

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
    }
    Rectangle {
        objectName: "tvFocusHighlight"
        anchors.fill: parent
        anchors.margins: -4
        radius: root.radius + 4
        visible: root.highlighted
        color: Theme.mediaOverlay(root.tintStrength)
        border.width: 2
        border.color: Theme.mediaOverlay(root.borderStrength)
    }
}
