import QtQuick
import TavoroTV.Framework

// Shows what the router says: the root stack's top page (a full-screen page or the shell frame).
FocusScope {
    id: view

    required property Router router

    RouterStackView {
        anchors.fill: parent
        router: view.router
        stack: view.router.pages
        focus: true
    }
}
