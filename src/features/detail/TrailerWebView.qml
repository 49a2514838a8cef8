import QtQuick
import QtWebEngine
import TavoroTV.Detail

// The trailer dialog's web view, in a file of its own: where the web engine's QML module is
// missing only this file fails to load, and the dialog sends the trailer to the browser instead.
// It runs the player page for one video and only ever goes to the player's own origin.
WebEngineView {
    id: view

    property string videoId

    // the player page has loaded
    signal ready()
    // the page, the player or the engine's page process failed
    signal failed()

    objectName: "trailerWebView"
    settings.javascriptEnabled: true
    settings.playbackRequiresUserGesture: false
    settings.localContentCanAccessRemoteUrls: false
    Component.onCompleted: loadHtml(TrailerPlayer.page(videoId), TrailerPlayer.baseUrl())
    onLoadingChanged: function(info) {
        if (info.status === WebEngineView.LoadSucceededStatus)
            view.ready()
        else if (info.status === WebEngineView.LoadFailedStatus)
            view.failed()
    }
    onNavigationRequested: function(request) {
        if (request.url.toString().startsWith("data:") || TrailerPlayer.allows(request.url))
            return
        request.reject()
    }
    onNewWindowRequested: function(request) { /* links never open windows of their own */ }
    onJavaScriptConsoleMessage: function(level, message) {
        if (TrailerPlayer.isErrorMessage(message))
            view.failed()
    }
    onRenderProcessTerminated: function(status, exitCode) {
        if (status !== WebEngineView.NormalTerminationStatus)
            view.failed()
    }
}
