import QtQuick
import TavoroTV.Framework
import TavoroTV.Shared

// The updates family's layer over every route: the release-notes dialogs (only while the
// routed page is the one on top) and, above them, the gate of a required update, which takes
// the keys while it blocks.
Item {
    id: overlay

    property Router router

    ReleaseNotesHost {
        objectName: "releaseNotesHost"
        anchors.fill: parent
        routeIsCurrent: overlay.router !== null && !overlay.router.canPop && Dialogs.openCount === 0 && !updateGate.visible
    }
    FocusScope {
        id: gateScope
        anchors.fill: parent
        z: 8

        AppUpdateGate {
            id: updateGate
            objectName: "appUpdateGate"
            anchors.fill: parent
            onVisibleChanged: if (visible) gateScope.forceActiveFocus()
            Component.onCompleted: if (visible) gateScope.forceActiveFocus()
        }
    }
}
