import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// The amber "HDR" mark of the bars while a high-dynamic-range picture plays on a display not
// known to lack HDR; otherwise it takes no room.
Item {
    id: badge

    property bool shown: false
    property real leadingGap: 0
    property bool chromeVisible: true

    objectName: "playerHdrBadge"
    visible: shown
    implicitWidth: shown ? leadingGap + pillShape.width : 0
    implicitHeight: shown ? pillShape.height : 0

    Rectangle {
        id: pillShape
        x: badge.leadingGap
        anchors.verticalCenter: parent.verticalCenter
        width: hdrText.implicitWidth + 16
        height: hdrText.implicitHeight + 6
        radius: height / 2
        color: Theme.withAlpha(Theme.warning, 0.18)
        border.width: 1
        border.color: Theme.withAlpha(Theme.warning, 0.5)
        Text {
            id: hdrText
            anchors.centerIn: parent
            text: L10n.tr("playerHdrBadge")
            color: Theme.warning
            font: Theme.inter(Theme.fontSizeTiny, Font.DemiBold)
        }
        HoverHandler { id: hover }
        ToolTipArea {
            delay: 450
            text: L10n.tr("playerHdrBadge")
            hovered: hover.hovered && badge.chromeVisible
        }
    }
}
