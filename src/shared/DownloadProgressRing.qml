import QtQuick
import TavoroTV.Shared

// A ring around a download button: determinate above 0, spinning at 0, absent without progress.
Item {
    id: root

    property var progress: undefined
    property real size: 28
    default property alias content: holder.data

    readonly property bool hasProgress: progress !== undefined && progress !== null

    implicitWidth: hasProgress ? size : holder.childrenRect.width
    implicitHeight: hasProgress ? size : holder.childrenRect.height

    Item {
        id: holder
        anchors.centerIn: parent
        width: childrenRect.width
        height: childrenRect.height
    }
    SpinnerArc {
        anchors.centerIn: parent
        visible: root.hasProgress
        width: root.size
        height: root.size
        strokeWidth: 2.5
        trackColor: Theme.mediaOverlay(0.18)
        color: Theme.mediaAccent
        indeterminate: !(root.progress > 0)
        progress: root.hasProgress ? Math.max(0, Math.min(1, root.progress)) : 0
        enabled: false
    }
}
