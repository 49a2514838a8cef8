import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Shell

// The column of status pills below the bar: the playlist refresh pill (running with a cancel
// button, done, incomplete or failed with a retry button) and the update pill (a click installs
// the published version); the others join as their states land.
Column {
    id: pills

    required property var model
    property ShellUpdatePill updatePill: ShellUpdatePill {}
    signal navigate(string location)
    spacing: 8

    Connections {
        target: pills.updatePill
        function onNavigate(location) { pills.navigate(location) }
    }
    Component.onCompleted: Qt.callLater(() => pills.updatePill.start())

    Item {
        id: refreshHost
        width: refresh.width
        height: pills.model.refreshPillKind === "none" ? 0 : refresh.height
        Behavior on height { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }

        ShellStatusBubble {
            id: refresh
            objectName: "refreshPill-" + pills.model.refreshPillKind
            readonly property string kind: pills.model.refreshPillKind
            opacity: kind === "none" ? 0 : 1
            x: kind === "none" ? width * 0.06 : 0
            Behavior on opacity { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
            Behavior on x { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }

            busy: kind === "running"
            progress: pills.model.refreshProgress
            icon: kind === "done" ? "check" : "error_outline"
            accent: kind === "failed" || kind === "incomplete" ? "#e5484d" : Theme.text
            title: pills.model.refreshTitleKey.length > 0 ? L10n.tr(pills.model.refreshTitleKey) : ""
            detail: {
                L10n.revision
                if (pills.model.refreshDetailKey.length > 0)
                    return L10n.tr(pills.model.refreshDetailKey)
                if (pills.model.refreshKindKeys.length > 0)
                    return pills.model.refreshKindKeys.map(k => L10n.tr(k)).join(", ")
                return pills.model.refreshDetailText
            }
            buttonIcon: kind === "running" ? "close" : (kind === "failed" || kind === "incomplete" ? "refresh" : "")
            buttonTip: kind === "running" ? L10n.tr("playlistRefreshCancel") : L10n.tr("catalogRetry")
        }
    }

    Item {
        id: updateHost
        width: update.width
        height: pills.updatePill.shown ? update.height : 0
        Behavior on height { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }

        ShellStatusBubble {
            id: update
            objectName: pills.updatePill.shown ? "app-update-available" : "app-update-idle"
            opacity: pills.updatePill.shown ? 1 : 0
            x: pills.updatePill.shown ? 0 : width * 0.06
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
            Behavior on x { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }

            icon: "system_update"
            accent: Theme.isLight ? "#242a31" : "#d0d0d0"
            title: L10n.tr("appUpdateAvailableTitle")
            detail: L10n.tr("appUpdateAvailableInstallDetail", [pills.updatePill.version])
            tappable: pills.updatePill.shown
            onTapped: pills.updatePill.startInAppUpdate()
        }
    }
}
