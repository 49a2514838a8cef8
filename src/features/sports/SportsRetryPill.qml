import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// The "Retry" pill of a sports status message: Tab or the arrows reach it, Enter or a click
// retries.
SportsHubFocusable {
    id: pill
    signal retry()

    readonly property color content: focused ? Theme.contentOnSelectedFill : Theme.text

    implicitWidth: row.implicitWidth + 36
    implicitHeight: 44
    semanticLabel: L10n.tr("catalogRetry")
    onActivated: pill.retry()

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: pill.focused ? Theme.selectedFill : Theme.monoOverlay(pill.hovered ? 0.1 : 0.07)
        Behavior on color { ColorAnimation { duration: Theme.durationPress; easing.type: Easing.OutCubic } }
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "refresh"
            size: 19
            color: pill.content
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: L10n.tr("catalogRetry")
            color: pill.content
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSizeBodyLarge
            font.weight: Font.DemiBold
            Accessible.ignored: true
        }
    }
}
