import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// The connection type: two equal segments (Xtream Codes, M3U link). A press on the other segment
// asks for it; the view model ignores it while the dialog is busy.
Item {
    id: selector

    property int mode: 0
    property bool busy: false

    signal chosen(int mode)

    implicitHeight: 52
    opacity: busy ? 0.46 : 1
    Behavior on opacity { NumberAnimation { duration: Theme.durationQuick; easing.type: Easing.OutCubic } }

    Rectangle {
        anchors.fill: parent
        radius: Theme.borderRadiusControl
        color: Theme.monoOverlay(0.06)
    }

    Row {
        anchors.fill: parent
        anchors.margins: 4
        spacing: 4

        Repeater {
            model: [
                { mode: 0, key: "playlistInputModeXtream", name: "providerModeXtream" },
                { mode: 1, key: "playlistInputModeM3u", name: "providerModeM3u" }
            ]
            delegate: Item {
                id: segment
                required property var modelData
                readonly property bool selected: selector.mode === modelData.mode
                objectName: modelData.name
                width: (parent.width - 4) / 2
                height: parent.height
                activeFocusOnTab: !selector.busy
                Accessible.role: Accessible.RadioButton
                Accessible.checked: selected
                Accessible.name: caption.text
                scale: press.pressed && !selector.busy ? 0.97 : 1
                Behavior on scale { NumberAnimation { duration: Theme.durationPress; easing.type: Easing.OutCubic } }

                function activate() {
                    if (!selector.busy && !selected)
                        selector.chosen(modelData.mode)
                }
                Keys.onPressed: function(event) {
                    if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                        event.accepted = true
                        segment.activate()
                    }
                }

                Rectangle {
                    anchors.fill: parent
                    radius: Theme.borderRadiusTilePlus
                    color: Theme.isLight ? Theme.surface : Theme.monoOverlay(0.14)
                    opacity: segment.selected ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: Theme.durationShort; easing.type: Easing.OutCubic } }
                }
                Rectangle {
                    // keyboard focus ring just outside the segment
                    anchors.fill: parent
                    anchors.margins: -3
                    radius: Theme.borderRadiusControl
                    color: "transparent"
                    border.width: 2
                    border.color: Theme.withAlpha(Theme.text, 0.6)
                    opacity: segment.activeFocus ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: Theme.durationSnap } }
                }
                Text {
                    id: caption
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    text: L10n.tr(segment.modelData.key)
                    color: segment.selected || segment.activeFocus ? Theme.text : Theme.textMuted
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSizeBodyLarge
                    font.weight: segment.selected ? Font.DemiBold : Font.Medium
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                MouseArea {
                    id: press
                    anchors.fill: parent
                    enabled: !selector.busy
                    cursorShape: selector.busy ? Qt.ArrowCursor : Qt.PointingHandCursor
                    onClicked: segment.activate()
                }
            }
        }
    }
}
