import QtQuick
import TavoroTV.Framework

// Shows what the router says: the root stack's top page (a full-screen page or the shell frame)
// and, above it, the dialogs opened over that page. Escape closes the top dialog.
FocusScope {
    id: view

    required property Router router

    RouterStackView {
        anchors.fill: parent
        router: view.router
        stack: view.router.pages
        focus: !view.router.dialogShown
    }

    Repeater {
        model: view.router.dialogs

        delegate: FocusScope {
            id: dialog

            required property int dialogId
            required property url source
            required property var pageProperties
            required property bool shown
            required property bool active

            objectName: "routerDialog-" + dialogId
            width: view.width
            height: view.height
            visible: shown
            focus: active

            Keys.onEscapePressed: view.router.closeDialog(dialog.dialogId)

            Rectangle {
                anchors.fill: parent
                color: "#99000000"
            }
            // Nothing below a dialog takes clicks, hovers or wheel turns.
            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.AllButtons
                onWheel: wheel => wheel.accepted = true
            }
            RouterPageLoader {
                anchors.fill: parent
                focus: true
                source: dialog.source
                pageProperties: dialog.pageProperties
                router: view.router
            }
        }
    }
}
