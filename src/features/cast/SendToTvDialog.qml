import QtQuick
import QtQuick.Controls
import TavoroTV.Cast
import TavoroTV.L10n
import TavoroTV.Shared

// The send-to-TV flow over the window: nothing for the first 200 ms of the lookup, then the
// "Searching for devices..." panel at the top right (which turns into the list when several
// devices answer), the list of devices, the confirmation, or the help when nobody can receive.
// Closes with {sent, message}; anything else is a cancel.
Popup {
    id: flow

    property alias location: vm.location
    property alias mediaTitle: vm.mediaTitle
    property alias posterUrl: vm.posterUrl
    property var result: undefined

    readonly property bool panelPhase: vm.phase === "searching" || vm.phase === "choose"
    readonly property bool cardPhase: vm.phase === "confirm" || vm.phase === "help" || vm.phase === "sending"
    readonly property real edge: parent && parent.height >= 500 ? 16 : 10

    objectName: "sendToTvFlow"
    parent: Overlay.overlay
    modal: true
    dim: vm.phase !== "waiting"
    focus: true
    padding: 0
    background: null
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: panelPhase ? Math.min(380, (parent ? parent.width : 380) - 2 * edge) : Math.min(420, (parent ? parent.width : 420) - 32)
    height: contentItem.implicitHeight
    x: panelPhase ? (parent ? parent.width : width) - width - edge : ((parent ? parent.width : width) - width) / 2
    y: panelPhase ? edge : ((parent ? parent.height : height) - height) / 2
    Overlay.modal: Rectangle { color: Theme.scrim(0.35) }

    onAboutToShow: vm.start()
    // Escape, a tap outside and every way out but "Send" end the flow unsent
    onClosed: vm.cancel()

    SendToTvViewModel {
        id: vm
        onFinished: (sent, message) => {
            flow.result = sent ? { "sent": true, "message": message } : undefined
            flow.close()
        }
    }

    component ActionButton: Rectangle {
        id: button
        property string label
        property bool filled: false
        signal triggered()
        activeFocusOnTab: true
        implicitHeight: 40
        implicitWidth: Math.max(88, buttonText.implicitWidth + 32)
        radius: height / 2
        color: filled ? Theme.text : (buttonHover.hovered || activeFocus ? Theme.withAlpha(Theme.text, 0.1) : "transparent")
        DialogActionFocusRing { control: button }
        Text {
            id: buttonText
            anchors.centerIn: parent
            text: button.label
            font: Theme.inter(Theme.fontSizeBody, Font.DemiBold)
            color: button.filled ? Theme.dialogSurface : Theme.text
        }
        HoverHandler { id: buttonHover; cursorShape: Qt.PointingHandCursor }
        TapHandler { onTapped: button.triggered() }
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space || event.key === Qt.Key_Select) {
                button.triggered()
                event.accepted = true
            }
        }
    }

    contentItem: FocusScope {
        implicitHeight: flow.panelPhase ? panel.implicitHeight : (flow.cardPhase ? card.implicitHeight : 0)
        focus: true
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true

        MediaPanel {
            id: panel
            objectName: "sendToTvPanel"
            visible: flow.panelPhase
            width: flow.width
            title: L10n.tr("playerSendToTv")
            maximumHeight: flow.parent ? flow.parent.height - 2 * flow.edge : 10000
            onCloseRequested: flow.close()
            Behavior on implicitHeight {
                enabled: !VisualEffects.reducedMotion
                NumberAnimation { duration: Theme.durationBase; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOutCubic }
            }

            MediaPanelLoadingRow {
                objectName: "sendToTvSearching"
                visible: vm.phase === "searching"
                label: L10n.tr("castSearchingDevices")
            }
            Item { width: 1; height: 4; visible: vm.phase === "choose" }
            Repeater {
                model: vm.phase === "choose" ? vm.targets : []
                delegate: MediaPanelRow {
                    required property var modelData
                    required property int index
                    objectName: "sendToTvTarget_" + index
                    title: modelData.name
                    autofocus: index === 0
                    leading: Component { DeviceIconTile { icon: "tv" } }
                    onActivated: vm.choose(index)
                }
            }
        }

        Rectangle {
            id: card
            objectName: "sendToTvCard"
            visible: flow.cardPhase
            width: flow.width
            implicitHeight: cardColumn.implicitHeight + 48
            radius: Theme.borderRadiusDialog
            color: Theme.dialogSurface

            Column {
                id: cardColumn
                x: 24
                y: 24
                width: parent.width - 48
                spacing: 12
                Text {
                    objectName: "sendToTvCardTitle"
                    width: parent.width
                    wrapMode: Text.Wrap
                    // follows the reading direction, whatever script the device name is in
                    horizontalAlignment: Text.AlignLeft
                    text: vm.phase === "help" ? L10n.tr(vm.helpTitleKey) : L10n.tr("sendToTvConfirmTitle")
                    font: Theme.inter(Theme.fontSizeTitleSmall, Font.DemiBold)
                    color: Theme.text
                }
                Text {
                    objectName: "sendToTvCardMessage"
                    width: parent.width
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    text: vm.phase === "help" ? L10n.tr(vm.helpMessageKey) : L10n.tr("sendToTvConfirmMessage", [vm.targetName])
                    font: Theme.inter(Theme.fontSizeBody)
                    color: Theme.withAlpha(Theme.text, 0.78)
                }
                Item { width: 1; height: 4 }
                Row {
                    anchors.right: parent.right
                    spacing: 8
                    ActionButton {
                        objectName: "sendToTvCancel"
                        visible: vm.phase !== "help"
                        label: L10n.tr("favoriteFolderCancel")
                        onTriggered: flow.close()
                    }
                    ActionButton {
                        objectName: vm.phase === "help" ? "sendToTvHelpDismiss" : "sendToTvSend"
                        filled: true
                        focus: flow.cardPhase
                        enabled: vm.phase !== "sending"
                        opacity: enabled ? 1 : 0.6
                        label: vm.phase === "help" ? L10n.tr("sendToTvHelpDismiss") : L10n.tr("sendToTvConfirmAction")
                        onTriggered: vm.phase === "help" ? flow.close() : vm.confirm()
                    }
                }
            }
        }
    }
}
