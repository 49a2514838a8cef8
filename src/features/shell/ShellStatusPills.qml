import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// The column of status pills below the bar: the playlist refresh pill (running with a cancel
// button, done, incomplete or failed with a retry button), the others join as their states land.
Column {
    id: pills

    required property var model
    spacing: 8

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
}
