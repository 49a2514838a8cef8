import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Shell

// The column of status pills below the bar: the playlist refresh pill (running with a cancel
// button, done, incomplete or failed with a retry button), the catalogue rebuild pill (only while
// no refresh shows), the provider health pill and the update pill (a click installs the
// published version).
Column {
    id: pills

    required property var model
    property ShellUpdatePill updatePill: ShellUpdatePill {}
    property ShellHealthPill healthPill: ShellHealthPill {}
    property ShellRebuildPill rebuildPill: ShellRebuildPill {}
    readonly property color neutralAccent: Theme.accent
    signal navigate(string location)
    spacing: 8

    Connections {
        target: pills.updatePill
        function onNavigate(location) { pills.navigate(location) }
    }
    Component.onCompleted: Qt.callLater(() => {
        pills.updatePill.start()
        pills.healthPill.start()
    })

    // one pill per refresh run and phase: a new phase or run replaces the pill that was there
    ShellPillSwitch {
        id: refreshHost
        objectName: "refreshPillSwitch"
        anchors.right: parent.right // the pills keep to the window edge
        content: {
            L10n.revision
            const m = pills.model
            const kind = m.refreshPillKind
            if (kind === "none")
                return null
            let detail = m.refreshDetailText
            if (m.refreshDetailKey.length > 0)
                detail = L10n.tr(m.refreshDetailKey)
            else if (m.refreshKindKeys.length > 0)
                detail = m.refreshKindKeys.map(k => L10n.tr(k)).join(", ")
            const failed = kind === "failed" || kind === "incomplete"
            return {
                key: "refreshPill-" + kind + "-" + (m.refreshRunId || 0),
                statusStyle: false,
                busy: kind === "running",
                progress: m.refreshProgress,
                icon: kind === "done" ? "check" : "error_outline",
                accent: failed ? Theme.danger : Theme.text,
                title: m.refreshTitleKey.length > 0 ? L10n.tr(m.refreshTitleKey) : "",
                detail: detail,
                buttonIcon: kind === "running" ? "close" : (failed ? "refresh" : ""),
                buttonTip: kind === "running" ? L10n.tr("playlistRefreshCancel") : L10n.tr("catalogRetry")
            }
        }
        onButtonClicked: key => {
            if (key.startsWith("refreshPill-running-"))
                pills.model.cancelRefresh()
            else
                pills.model.retryRefresh()
        }
    }

    // only while no refresh pill shows; it only cross-fades
    ShellPillSwitch {
        id: rebuildHost
        objectName: "rebuildPillSwitch"
        anchors.right: parent.right
        slide: false
        readonly property string phase: pills.model.refreshPillKind === "none" ? pills.rebuildPill.phase : "idle"
        content: {
            L10n.revision
            if (phase === "idle")
                return null
            return {
                key: "rebuildPill-" + phase,
                busy: phase === "running",
                icon: "check",
                accent: pills.neutralAccent,
                title: L10n.tr(phase === "done" ? "catalogRebuildDone" : "catalogRebuildRunning")
            }
        }
    }

    // the full outage notice, its badge and the "reachable again" notice are distinct pills
    ShellPillSwitch {
        id: healthHost
        objectName: "healthPillSwitch"
        anchors.right: parent.right
        readonly property string form: pills.healthPill.form
        content: {
            L10n.revision
            if (form === "health-idle")
                return null
            const down = form !== "health-back"
            return {
                key: form,
                icon: down ? "cloud_off" : "check_circle",
                accent: down ? Theme.dangerBright : Theme.success,
                title: L10n.tr(down ? "playlistUnreachableTitle" : "playlistReachableAgainTitle"),
                detail: form === "health-outage" ? L10n.tr("playlistUnreachableDetail") : "",
                tappable: form === "health-outage" || form === "health-back"
            }
        }
        onTapped: pills.healthPill.hideNotice()
    }

    ShellPillSwitch {
        id: updateHost
        objectName: "updatePillSwitch"
        anchors.right: parent.right
        content: {
            L10n.revision
            if (!pills.updatePill.shown)
                return null
            return {
                key: "app-update-available",
                icon: "system_update",
                accent: pills.neutralAccent,
                title: L10n.tr("appUpdateAvailableTitle"),
                detail: L10n.tr("appUpdateAvailableInstallDetail", [pills.updatePill.version]),
                tappable: true
            }
        }
        onTapped: pills.updatePill.startInAppUpdate()
    }
}
