import QtQuick
import QtQuick.Window
import TavoroTV.Framework
import TavoroTV.L10n

Window {
    id: root

    required property Router router

    width: 1280
    height: 800
    visible: true
    title: "TavoroTV"
    color: "#0b0d12"

    RouterView {
        objectName: "routerView"
        anchors.fill: parent
        router: root.router
        focus: true
        // Right-to-left languages mirror every view below.
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true
    }
}
