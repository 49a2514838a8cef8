import QtQuick
import QtQuick.Controls
import TavoroTV.Shared
import TavoroTV.Detail
import TavoroTV.L10n

// A trailer in a 16:9 black frame: the video site's player in a web view that plays by itself.
// A player error, a page that cannot load or a web engine that cannot start closes the dialog and
// opens the watch page in the browser (finished(true); a toast says so when no browser opens it);
// closing it otherwise ends quietly (finished(false)). The view only ever goes to the player's
// own origin; an id not of the site's form shows the error state and loads nothing.
Popup {
    id: root

    property string videoId
    property bool loading: true
    property bool openExternally: false
    // the web view could not be made: the trailer goes to the browser once the dialog is up
    property bool engineFailed: false
    readonly property bool validId: TrailerPlayer.isValidId(videoId)
    // a page that would ask a host off the machine while the app is kept to it is not loaded
    readonly property bool pageAllowed: validId && TrailerPlayer.pageAllowed()
    readonly property Item webView: player.item

    signal finished(bool openExternally)

    function requestOpenExternally() {
        if (openExternally || !opened)
            return
        openExternally = true
        close()
    }
    function engineCannotStart() {
        engineFailed = true
        loading = false
        requestOpenExternally()
    }

    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Overlay.modal: Rectangle { color: Theme.scrim(0.867) }
    readonly property real roomWidth: (parent ? parent.width : 1132) - 32
    readonly property real roomHeight: (parent ? parent.height : 652) - 32
    width: Math.min(1100, roomWidth, roomHeight * 16 / 9)
    height: width * 9 / 16
    anchors.centerIn: Overlay.overlay
    onOpened: if (engineFailed) requestOpenExternally()
    onClosed: {
        if (openExternally)
            TrailerPlayer.openInBrowser(videoId)
        finished(openExternally)
    }
    readonly property DialogFocusReturn focusReturn: DialogFocusReturn { popup: root }

    background: Rectangle { color: Theme.videoBackground; radius: Theme.borderRadiusDot; antialiasing: true }

    contentItem: Item {
        clip: true
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true
        focus: true
        Keys.onBackPressed: root.close()

        Loader {
            id: player
            anchors.fill: parent
            Component.onCompleted: {
                if (!root.pageAllowed)
                    return
                // Qt ends the process when the engine's helper program is missing
                if (!TrailerPlayer.webEngineStartable()) {
                    root.engineCannotStart()
                    return
                }
                setSource(Qt.resolvedUrl("TrailerWebView.qml"), { videoId: root.videoId })
            }
            onStatusChanged: {
                if (status === Loader.Error)
                    root.engineCannotStart()
            }
        }
        Connections {
            target: player.item
            ignoreUnknownSignals: true
            function onReady() { root.loading = false }
            function onFailed() { root.requestOpenExternally() }
        }
        Rectangle {
            objectName: "trailerLoading"
            anchors.fill: parent
            visible: root.pageAllowed && root.loading
            color: Theme.videoBackground
            SpinnerArc { anchors.centerIn: parent; width: 36; height: 36; strokeWidth: 2; color: Theme.mediaTextBright }
        }
        Column {
            objectName: "trailerError"
            visible: !root.pageAllowed || root.engineFailed
            anchors.centerIn: parent
            spacing: 10
            MaterialIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "error_outline"; size: 32; color: Theme.mediaTextBright }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: L10n.tr("couldNotOpenTrailer")
                font: Theme.inter(Theme.fontSizeBody, 500)
                color: Theme.mediaTextBright
            }
        }
        Item {
            objectName: "trailerClose"
            width: 36; height: 36
            anchors { top: parent.top; right: parent.right; topMargin: 4; rightMargin: 4 }
            Rectangle { anchors.fill: parent; radius: width / 2; color: Theme.scrim(0.54) }
            MaterialIcon { anchors.centerIn: parent; name: "close"; size: 22; color: Theme.mediaTextBright }
            HoverHandler { id: closeHover; cursorShape: Qt.PointingHandCursor }
            TapHandler { onTapped: root.close() }
            AppToolTip {
                visible: closeHover.hovered
                text: L10n.tr("closeAction")
            }
        }
    }
}
