import QtQuick
import QtQuick.Controls
import QtWebEngine
import TavoroTV.Shared
import TavoroTV.Detail
import TavoroTV.L10n

// A trailer in a 16:9 black frame: the video site's player in a web view that plays by itself.
// A player error or a page that cannot load closes the dialog and asks for the watch page in the
// browser (finished(true)); closing it otherwise ends quietly (finished(false)). The view only
// ever goes to the player's own origin; an id not of the site's form shows the error state and
// loads nothing.
Popup {
    id: root

    property string videoId
    property bool loading: true
    property bool openExternally: false
    readonly property bool validId: TrailerPlayer.isValidId(videoId)
    readonly property Item webView: player.item

    signal finished(bool openExternally)

    function requestOpenExternally() {
        if (openExternally || !opened)
            return
        openExternally = true
        close()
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
    onClosed: finished(openExternally)
    readonly property DialogFocusReturn focusReturn: DialogFocusReturn { popup: root }

    background: Rectangle { color: "black"; radius: 4; antialiasing: true }

    contentItem: Item {
        clip: true
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true
        focus: true
        Keys.onBackPressed: root.close()

        Loader {
            id: player
            anchors.fill: parent
            active: root.validId
            sourceComponent: WebEngineView {
                objectName: "trailerWebView"
                settings.javascriptEnabled: true
                settings.playbackRequiresUserGesture: false
                settings.localContentCanAccessRemoteUrls: false
                Component.onCompleted: loadHtml(TrailerPlayer.page(root.videoId), TrailerPlayer.baseUrl())
                onLoadingChanged: function(info) {
                    if (info.status === WebEngineView.LoadSucceededStatus)
                        root.loading = false
                    else if (info.status === WebEngineView.LoadFailedStatus)
                        root.requestOpenExternally()
                }
                onNavigationRequested: function(request) {
                    if (request.url.toString().startsWith("data:") || TrailerPlayer.allows(request.url))
                        return
                    request.reject()
                }
                onNewWindowRequested: function(request) { /* links never open windows of their own */ }
                onJavaScriptConsoleMessage: function(level, message) {
                    if (TrailerPlayer.isErrorMessage(message))
                        root.requestOpenExternally()
                }
            }
        }
        Rectangle {
            objectName: "trailerLoading"
            anchors.fill: parent
            visible: root.validId && root.loading
            color: "black"
            SpinnerArc { anchors.centerIn: parent; width: 36; height: 36; strokeWidth: 2; color: "white" }
        }
        Column {
            objectName: "trailerError"
            visible: !root.validId
            anchors.centerIn: parent
            spacing: 10
            MaterialIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "error_outline"; size: 32; color: "white" }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: L10n.tr("couldNotOpenTrailer")
                font: Theme.inter(14, 500)
                color: "white"
            }
        }
        Item {
            objectName: "trailerClose"
            width: 36; height: 36
            anchors { top: parent.top; right: parent.right; topMargin: 4; rightMargin: 4 }
            Rectangle { anchors.fill: parent; radius: width / 2; color: Theme.scrim(0.54) }
            MaterialIcon { anchors.centerIn: parent; name: "close"; size: 22; color: "white" }
            HoverHandler { id: closeHover; cursorShape: Qt.PointingHandCursor }
            TapHandler { onTapped: root.close() }
            ToolTip.visible: closeHover.hovered
            ToolTip.text: L10n.tr("closeAction")
        }
    }
}
