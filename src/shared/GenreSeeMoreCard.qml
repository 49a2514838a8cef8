import QtQuick
import TavoroTV.Shared
import TavoroTV.L10n

// The card that closes a rail and opens its full list: a circle with a forward arrow, "See
// more" and the rail's label in a translucent panel that brightens under the pointer.
Item {
    id: root

    property string label
    property bool current: false
    readonly property bool hovered: hover.hovered

    signal tapped()

    Item {
        id: card
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        width: parent.width
        height: parent.height
        scale: root.hovered ? 1.045 : 1
        Behavior on scale { NumberAnimation { duration: Theme.durationShort; easing.type: Easing.OutCubic } }

        Rectangle {
            anchors.fill: parent
            radius: Theme.borderRadiusSm
            color: Theme.monoOverlay(root.hovered ? 0.12 : 0.06)
            border.width: root.current ? 2 : 1
            border.color: root.current ? Theme.accent : Theme.monoOverlay(0.12)
        }

        Column {
            anchors.centerIn: parent
            width: parent.width - 32
            spacing: 10

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 52
                height: 52
                radius: 26
                color: Theme.monoOverlay(0.14)
                MaterialIcon {
                    anchors.centerIn: parent
                    name: "arrow_forward"
                    size: 26
                    color: Theme.text
                    rotation: root.LayoutMirroring.enabled ? 180 : 0
                }
            }
            Text {
                width: parent.width
                text: L10n.tr("genreSeeMore")
                color: Theme.text
                font: Theme.inter(15, Font.DemiBold)
                horizontalAlignment: Text.AlignHCenter
            }
            Text {
                width: parent.width
                text: root.label
                color: Theme.textMuted
                font: Theme.inter(13)
                horizontalAlignment: Text.AlignHCenter
                maximumLineCount: 2
                wrapMode: Text.WordWrap
                elide: Text.ElideRight
            }
        }
    }

    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: root.tapped() }
}
