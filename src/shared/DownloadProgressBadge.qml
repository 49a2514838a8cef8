import QtQuick
import TavoroTV.Shared
import TavoroTV.L10n

// Download progress along the bottom of a poster: the percentage (or "Downloading…" while
// unknown) and a bar, over a gradient from black at 85 % at the bottom.
Item {
    id: root

    property real progress: 0
    // the corners of the artwork it lies on (its top is clear, so only the bottom ones show)
    property real radius: 0

    readonly property int percent: DisplayText.percent(progress)

    implicitHeight: column.implicitHeight + 16 + 7

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Theme.scrim(0.85) }
        }
    }
    Column {
        id: column
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 8; rightMargin: 8; bottomMargin: 7 }
        spacing: 5
        Row {
            width: parent.width
            spacing: 5
            MaterialIcon { name: "downloading"; size: 14; color: "white"; anchors.verticalCenter: parent.verticalCenter }
            Text {
                width: parent.width - 19
                anchors.verticalCenter: parent.verticalCenter
                text: root.percent >= 0 ? root.percent + "%" : L10n.tr("downloadInProgress")
                font: Theme.inter(11, Font.DemiBold)
                color: "white"
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        ProgressLine {
            width: parent.width
            height: 3
            radius: 3
            color: Theme.mediaOverlay(0.24)
            indeterminate: root.percent < 0
            value: Math.max(0, Math.min(1, root.progress))
        }
    }
}
