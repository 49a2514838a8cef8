import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// The "Retry" pill of a sports status message: Tab reaches it, Enter, Space or a click retries.
Rectangle {
    id: pill
    signal retry()

    readonly property bool hovered: mouse.containsMouse
    readonly property color content: activeFocus ? Theme.contentOnSelectedFill : Theme.text

    implicitWidth: row.implicitWidth + 36
    implicitHeight: 44
    radius: height / 2
    color: activeFocus ? Theme.selectedFill : Theme.monoOverlay(hovered ? 0.1 : 0.07)
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: L10n.tr("catalogRetry")
    Accessible.onPressAction: pill.retry()
    Keys.onReturnPressed: pill.retry()
    Keys.onEnterPressed: pill.retry()
    Keys.onSpacePressed: pill.retry()
    Behavior on color { ColorAnimation { duration: Theme.durationPress; easing.type: Easing.OutCubic } }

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
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: pill.retry()
    }
}
