import QtQuick
import QtQuick.Controls
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Updates

// Shows the release-notes dialogs over the window: the one-time prompt after an update (asked
// for by the shell) and the history (opened from the settings).
Item {
    id: host

    property ReleaseNotesModel model: ReleaseNotesModel {}
    // nothing covers the shell
    property bool routeIsCurrent: true
    Binding { target: host.model; property: "routeIsCurrent"; value: host.routeIsCurrent }

    // one open of each at a time; the model says when each is wanted and when it has gone
    property bool updateShown: false
    property bool historyShown: false

    function follow() {
        if (host.model.updateOpen && !host.updateShown) {
            host.updateShown = true
            Dialogs.open("Updates/ReleaseNotesUpdateDialog.qml", {model: host.model}, function() {
                host.updateShown = false
                host.model.closeUpdate()
            })
        }
        if (host.model.historyOpen && !host.historyShown) {
            host.historyShown = true
            Dialogs.open("Updates/ReleaseNotesHistoryDialog.qml", {model: host.model}, function() {
                host.historyShown = false
                host.model.closeHistory()
            })
        }
    }

    Connections {
        target: host.model
        function onUpdateChanged() { host.follow() }
        function onHistoryChanged() { host.follow() }
    }
    Component.onCompleted: host.follow()
}
