import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Sports

// A programme line's replay pill, in the colours of the line's focus.
Rectangle {
    id: pill
    // SportsHubSpecs.line(scale)
    property var spec: SportsHubSpecs.line(1)
    property bool focused: false

    objectName: "sportsLineReplay"
    height: pill.spec.pillHeight
    width: pillRow.implicitWidth + 2 * pill.spec.pillPadding
    radius: Theme.borderRadiusXs
    color: pill.focused ? Theme.withAlpha(Theme.contentOnSelectedFill, 0.1) : Theme.monoOverlay(0.12)
    Row {
        id: pillRow
        anchors.centerIn: parent
        spacing: 4
        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "replay"
            size: pill.spec.pillIcon
            color: pill.focused ? Theme.contentOnSelectedFill : Theme.text
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: L10n.tr("sportsHubReplay")
            color: pill.focused ? Theme.contentOnSelectedFill : Theme.text
            font.family: Theme.fontFamily
            font.weight: Font.DemiBold
            font.pixelSize: pill.spec.pillText
        }
    }
}
