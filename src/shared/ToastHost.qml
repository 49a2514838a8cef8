import QtQuick
import QtQuick.Controls
import TavoroTV.L10n
import TavoroTV.Shared

// The window's one toast host, placed once over every route: shows the toast queue's current
// toast in its look. The bar slides in at the bottom centre and may carry an action; the card
// (television layout) fades in 48 above the bottom; the note sits plainly 24 above it.
Item {
    id: host

    readonly property string look: Toasts.showing ? Toasts.look : ""
    // the bar keeps its last words while it slides away
    property string barText
    property string barActionText
    // a failure: white on the theme's danger colour
    property bool barDanger: false
    readonly property color barTextColor: barDanger ? Theme.mediaTextBright : Theme.snackBarText

    function present() {
        // read from the queue itself: the look binding may not have caught up yet
        const look = Toasts.showing ? Toasts.look : ""
        if (look === "bar") {
            host.barText = Toasts.text.length > 0 ? Toasts.text : L10n.tr(Toasts.messageKey)
            host.barActionText = Toasts.actionText
            host.barDanger = Toasts.danger
        }
        bar.shown = look === "bar"
        if (look === "card") {
            card.close()
            card.open()
        } else {
            card.close()
        }
    }

    Connections {
        target: Toasts
        function onCurrentChanged() { host.present() }
    }
    Component.onCompleted: present()

    Popup {
        id: card
        readonly property string shownText: Toasts.messageKey.length > 0 ? L10n.tr(Toasts.messageKey) : Toasts.text

        modal: false
        focus: false
        closePolicy: Popup.NoAutoClose
        x: (host.width - width) / 2
        y: host.height - height - 48
        leftPadding: 20; rightPadding: 20; topPadding: 12; bottomPadding: 12
        enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Theme.durationShort } }
        exit: null

        background: Item {
            ShapeShadow { anchors.fill: parent; radius: 24; squircle: false; color: Theme.scrim(0.3); blur: 16; offsetY: 4 }
            ShapeSurface { anchors.fill: parent; radius: 24; squircle: false; color: Theme.surface2 }
        }
        contentItem: Text {
            objectName: "tvToastText"
            text: card.shownText
            font: Theme.inter(13)
            color: Theme.text
        }
    }

    Rectangle {
        id: bar
        objectName: "profileSnackBar"
        property bool shown: false
        anchors.horizontalCenter: parent.horizontalCenter
        y: shown ? parent.height - height - 24 : parent.height + 8
        Behavior on y { NumberAnimation { duration: Theme.durationMedium; easing.type: Easing.OutCubic } }
        visible: y < parent.height
        width: Math.min(parent.width - 48, content.implicitWidth + 32)
        height: content.implicitHeight + 24
        radius: Theme.borderRadiusXs
        color: host.barDanger ? Theme.withAlpha(Theme.danger, 0.8) : Theme.snackBarSurface

        Row {
            id: content
            anchors.centerIn: parent
            spacing: 16
            Text {
                objectName: "profileSnackText"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, host.width - 48 - 32 - (action.visible ? action.width + 16 : 0) - (close.visible ? 40 : 0))
                text: host.barText
                color: host.barTextColor
                font.family: "Inter"
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
            Text {
                id: action
                objectName: "profileSnackAction"
                anchors.verticalCenter: parent.verticalCenter
                visible: host.barActionText.length > 0
                text: host.barActionText
                color: host.barDanger ? Theme.mediaTextBright : Theme.snackBarAction
                font.family: "Inter"
                font.pixelSize: 14
                font.weight: Font.DemiBold
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -8
                    cursorShape: Qt.PointingHandCursor
                    onClicked: Toasts.runAction()
                }
            }
            MaterialIcon {
                id: close
                anchors.verticalCenter: parent.verticalCenter
                visible: host.barActionText.length > 0
                name: "close"
                size: 18
                color: host.barTextColor
                MouseArea { anchors.fill: parent; anchors.margins: -8; onClicked: Toasts.dismiss() }
            }
        }
    }

    Rectangle {
        id: note
        objectName: "toast"
        visible: host.look === "note"
        z: 100
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: Math.min(parent.width - 32, noteLabel.implicitWidth + 32)
        height: noteLabel.implicitHeight + 24
        radius: Theme.borderRadiusXs
        color: Theme.toastSurface

        Text {
            id: noteLabel
            objectName: "toastText"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, host.width - 64)
            text: host.look === "note" ? Toasts.text : ""
            color: Theme.toastText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
    }
}
