import QtQuick
import QtQuick.Controls
import TavoroTV.Cast
import TavoroTV.L10n
import TavoroTV.Shared

// The panel in which the user chooses the television a stream is cast to: the search, the devices
// found (the connected one first in focus), and a manual address. Choosing closes the panel first;
// the cast's progress and errors show elsewhere from the cast state.
MediaPanelDialog {
    id: picker

    property alias streamUrl: vm.streamUrl
    property alias mediaTitle: vm.title
    property alias posterUrl: vm.posterUrl
    property alias startPositionMs: vm.startPositionMs

    objectName: "castDevicePicker"
    requestedWidth: 380
    onAboutToShow: vm.search()

    CastPickerViewModel {
        id: vm
        onCloseRequested: picker.close()
    }

    component Pill: Rectangle {
        id: pill
        property string label
        property bool primary: false
        signal triggered()
        readonly property bool lit: pillHover.hovered || activeFocus
        activeFocusOnTab: true
        implicitHeight: 40
        implicitWidth: pillText.implicitWidth + 40
        radius: height / 2
        color: primary ? Theme.mediaOverlay(lit ? 1 : 0.92) : Theme.mediaOverlay(activeFocus ? 1 : (pillHover.hovered ? 0.16 : 0.1))
        scale: activeFocus ? 1.05 : 1
        Behavior on scale { NumberAnimation { duration: Theme.durationSnap; easing.type: Easing.OutCubic } }
        Behavior on color { ColorAnimation { duration: Theme.durationSnap; easing.type: Easing.OutCubic } }
        Text {
            id: pillText
            anchors.centerIn: parent
            text: pill.label
            font.pixelSize: Theme.fontSizeBody
            font.weight: Font.DemiBold
            color: pill.primary || pill.activeFocus ? Theme.scrim(1) : Theme.mediaTextBright
        }
        HoverHandler { id: pillHover; cursorShape: Qt.PointingHandCursor }
        TapHandler { onTapped: pill.triggered() }
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space || event.key === Qt.Key_Select) {
                pill.triggered()
                event.accepted = true
            }
        }
    }

    component ManualField: TvGatedTextFormField {
        color: Theme.mediaTextBright
        placeholderTextColor: Theme.mediaOverlay(0.45)
        font.pixelSize: Theme.fontSizeBody
        leftPadding: 12
        rightPadding: 12
        topPadding: 6
        bottomPadding: 6
        background: Rectangle {
            radius: Theme.borderRadiusTile
            color: Theme.mediaOverlay(0.08)
            border.width: parent.activeFocus ? 1 : 0
            border.color: Theme.mediaOverlay(0.35)
        }
    }

    MediaPanel {
        width: picker.width
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true
        title: L10n.tr("castToTv")
        maximumHeight: picker.parent ? picker.parent.height - 2 * picker.edge : 10000
        onCloseRequested: picker.close()

        MediaPanelLoadingRow {
            objectName: "castSearching"
            visible: vm.content === "searching"
            label: L10n.tr("castSearchingDevices")
        }

        Column {
            objectName: "castMessage"
            visible: vm.content === "failed" || vm.content === "empty" || vm.content === "denied"
            width: parent ? parent.width : picker.width
            topPadding: 16
            bottomPadding: 16
            spacing: 8
            DeviceIconTile {
                anchors.horizontalCenter: parent.horizontalCenter
                icon: vm.content === "empty" ? "devices_other" : "wifi_off"
            }
            Text {
                width: parent.width - 40
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: Theme.mediaTextBright
                font.pixelSize: Theme.fontSizeBodyLarge
                font.bold: true
                text: vm.content === "denied" ? L10n.tr("castLocalNetworkDenied")
                    : vm.content === "failed" ? L10n.tr("castDiscoveryFailed") : L10n.tr("castNoDevicesFound")
            }
            Text {
                width: parent.width - 40
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: Theme.mediaOverlay(0.7)
                font.pixelSize: Theme.fontSizeBodySmall
                text: vm.content === "denied" ? L10n.tr("castLocalNetworkDeniedMessage")
                    : vm.content === "failed" ? L10n.tr("castDiscoveryFailedMessage") : L10n.tr("castNoDevicesFoundMessage")
            }
            Pill {
                objectName: "castRetry"
                anchors.horizontalCenter: parent.horizontalCenter
                label: L10n.tr("catalogRetry")
                focus: parent.visible
                onTriggered: vm.search()
            }
        }

        Repeater {
            model: vm.content === "devices" ? vm.devices : []
            delegate: MediaPanelRow {
                required property var modelData
                required property int index
                objectName: "castDevice_" + index
                title: modelData.name
                secondaryText: modelData.connected ? L10n.tr("castCastingNow") : modelData.address
                selected: modelData.connected
                autofocus: index === vm.focusRow
                leading: Component {
                    DeviceIconTile { icon: "cast"; selected: false }
                }
                onActivated: vm.connectDevice(index)
            }
        }

        Rectangle {
            visible: vm.content !== "searching"
            width: parent ? parent.width : picker.width
            height: 1
            color: Theme.mediaOverlay(0.08)
        }

        MediaPanelRow {
            objectName: "castEnterManually"
            visible: vm.content !== "searching" && !vm.manualOpen
            title: L10n.tr("castEnterIpManually")
            onActivated: vm.openManual()
        }

        Column {
            objectName: "castManualForm"
            visible: vm.content !== "searching" && vm.manualOpen
            width: parent ? parent.width : picker.width
            spacing: 10
            bottomPadding: 16
            MediaPanelSection { label: L10n.tr("castManualConnection") }
            Row {
                x: 20
                width: parent.width - 40
                spacing: 8
                ManualField {
                    id: addressField
                    objectName: "castManualAddress"
                    width: parent.width - 88
                    placeholderText: "192.168.1.xxx"
                }
                ManualField {
                    id: portField
                    objectName: "castManualPort"
                    width: 80
                    text: "8009"
                    placeholderText: L10n.tr("castManualPortHint")
                    inputMethodHints: Qt.ImhDigitsOnly
                }
            }
            Text {
                objectName: "castManualError"
                x: L10n.mirrored ? parent.width - width - 20 : 20
                visible: vm.manualErrorKey.length > 0
                text: vm.manualErrorKey.length > 0 ? L10n.tr(vm.manualErrorKey) : ""
                color: Theme.dangerBright
                font.pixelSize: Theme.fontSizeLabel
            }
            Pill {
                objectName: "castManualConnect"
                x: L10n.mirrored ? parent.width - width - 20 : 20
                primary: true
                label: L10n.tr("castConnectDevice")
                onTriggered: vm.connectManual(addressField.text, portField.text)
            }
        }
    }
}
