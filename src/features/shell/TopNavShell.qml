import QtQuick
import TavoroTV.Framework
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Shell

// The navigation shell: the current branch under a floating top bar (home logo, the four
// tabs, search and AI search, settings and the profile avatar), the status pills below the
// bar at the right, and the profile drawer sliding in from the right edge.
FocusScope {
    id: shell

    required property Router router
    property TopNavShellModel model: TopNavShellModel {}
    readonly property bool wide: width >= 860
    readonly property real sideInset: 20

    readonly property var tabs: [
        { key: "navHome", icon: "home", index: 0 },
        { key: "navLive", icon: "live_tv", index: 1 },
        { key: "navMovies", icon: "movie", index: 2 },
        { key: "navSeries", icon: "video_library", index: 3 }
    ]

    // Enter or Space runs a bar button's action, as a click does
    function activationKey(event) {
        return event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space
    }

    Connections {
        target: shell.model
        function onNavigate(location) { shell.router.push(location) }
        // a keyboard user who closed the drawer goes on from the avatar that opened it
        function onDrawerChanged() {
            if (!shell.model.drawerOpen && drawer.holdsFocus && barLoader.item && barLoader.item.avatarButton)
                barLoader.item.avatarButton.forceActiveFocus()
        }
    }
    Component.onCompleted: shell.model.shellShown()

    // the ambient layer the glass of the bar and the pills blurs
    AppShellAmbientBackgroundLayer {
        id: ambient
        anchors.fill: parent
        Component.onCompleted: GlassBackdrop.layer = ambient
    }

    // the first branch's page comes a frame after the shell: made with it, both held one frame
    ShellBranchContainer {
        objectName: "shellBranches"
        anchors.fill: parent
        router: shell.router
        building: shellDrawn.open
        focus: true
    }

    // The top bar and the status pills come after the shell's first frame, a frame apart: the
    // bar's type is read, then the bar made (in parts of its own, a frame apart), then the pills
    // read and made. Made with the shell, their few hundred objects and their glass's first draw
    // held the home page's first frame for two. Each part is made at once by a plain Loader, so
    // a part that shows is whole and takes its keys.
    FrameGate { id: shellDrawn; visible: false; apart: true }
    TypesInTurns {
        id: barType
        sources: shellDrawn.open ? ["TopNavBar.qml"] : []
    }
    FrameGate {
        visible: false
        apart: true
        ready: barType.readCount > 0
        onOpenChanged: barLoader.setSource("TopNavBar.qml", { shell: shell })
    }
    FrameGate {
        visible: false
        apart: true
        ready: barLoader.status === Loader.Ready && barLoader.item.whole
        onOpenChanged: pillsLoader.setSource("ShellStatusPills.qml", { objectName: "shellStatusPills", model: shell.model })
    }

    Loader {
        id: barLoader
        anchors { left: parent.left; right: parent.right; top: parent.top
                  leftMargin: shell.sideInset; rightMargin: shell.sideInset; topMargin: 12 }
        height: 56
    }

    Loader {
        id: pillsLoader
        anchors { right: parent.right; rightMargin: shell.sideInset; top: parent.top; topMargin: 74 }
    }
    Connections {
        target: pillsLoader.item
        function onNavigate(location) { shell.router.push(location) }
    }

    // made on the first open and then kept: the shell's first frame has no hidden drawer
    Loader {
        id: drawer
        readonly property bool mounted: shell.model.drawerMounted
        readonly property bool holdsFocus: item !== null && item.holdsFocus
        anchors.fill: parent
        active: false
        onMountedChanged: if (mounted) active = true
        Component.onCompleted: if (mounted) active = true
        sourceComponent: ProfileDrawer { model: shell.model }
    }
}
