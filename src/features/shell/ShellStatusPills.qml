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
    readonly property color neutralAccent: Theme.isLight ? "#242a31" : "#d0d0d0"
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

    Item {
        id: refreshHost
        anchors.right: parent.right // the pills keep to the window edge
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
        id: rebuildHost
        anchors.right: parent.right
        readonly property string phase: pills.model.refreshPillKind === "none" ? pills.rebuildPill.phase : "idle"
        // keeps the last shown phase while it fades out
        property string shownPhase: "idle"
        onPhaseChanged: if (phase !== "idle") shownPhase = phase
        width: rebuild.width
        height: phase === "idle" ? 0 : rebuild.height
        Behavior on height { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }

        ShellStatusBubble {
            id: rebuild
            objectName: "rebuildPill-" + rebuildHost.phase
            anchors.right: parent.right
            opacity: rebuildHost.phase === "idle" ? 0 : 1
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 220; easing.type: rebuild.opacity > 0.5 ? Easing.InCubic : Easing.OutCubic } }

            statusStyle: true
            busy: rebuildHost.shownPhase === "running"
            icon: "check"
            accent: pills.neutralAccent
            title: L10n.tr(rebuildHost.shownPhase === "done" ? "catalogRebuildDone" : "catalogRebuildRunning")
        }
    }

    Item {
        id: healthHost
        anchors.right: parent.right
        readonly property string form: pills.healthPill.form
        // the form last shown, kept while the pill fades out
        property string shownForm: "health-idle"
        onFormChanged: {
            if (form === "health-idle")
                return
            shownForm = form
            healthIn.restart()
        }
        width: health.width
        height: form === "health-idle" ? 0 : health.height
        Behavior on height { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }

        ShellStatusBubble {
            id: health
            objectName: healthHost.form
            anchors.right: parent.right
            readonly property bool down: healthHost.shownForm !== "health-back"
            opacity: healthHost.form === "health-idle" ? 0 : 1
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 220; easing.type: Easing.InCubic } }
            transform: Translate { id: healthShift }

            statusStyle: true
            icon: down ? "cloud_off" : "check_circle"
            accent: down ? "#ff5252" : "#4caf50"
            title: L10n.tr(down ? "playlistUnreachableTitle" : "playlistReachableAgainTitle")
            detail: healthHost.shownForm === "health-outage" ? L10n.tr("playlistUnreachableDetail") : ""
            tappable: healthHost.form === "health-outage" || healthHost.form === "health-back"
            onTapped: pills.healthPill.hideNotice()
        }
        ParallelAnimation {
            id: healthIn
            NumberAnimation { target: healthShift; property: "x"; from: health.width * 0.06; to: 0; duration: 220; easing.type: Easing.OutCubic }
            NumberAnimation { target: healthShift; property: "y"; from: -health.height * 0.12; to: 0; duration: 220; easing.type: Easing.OutCubic }
        }
    }

    Item {
        id: updateHost
        anchors.right: parent.right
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

            statusStyle: true
            icon: "system_update"
            accent: Theme.isLight ? "#242a31" : "#d0d0d0"
            title: L10n.tr("appUpdateAvailableTitle")
            detail: L10n.tr("appUpdateAvailableInstallDetail", [pills.updatePill.version])
            tappable: pills.updatePill.shown
            onTapped: pills.updatePill.startInAppUpdate()
        }
    }
}
