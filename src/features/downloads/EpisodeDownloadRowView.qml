import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// One episode of the picker: the number badge (a check when downloaded), the title on up to two
// lines with the status under it, and the action: download, cancel (with its ring), retry, or
// for a downloaded episode the bin that asks once more (red "Delete" for 3 s) before removing.
Item {
    id: row

    required property string episodeId
    required property string numberText
    required property string title
    required property string state
    required property string statusText
    required property bool statusWarns
    required property real progress
    property QtObject playbackPanel

    readonly property bool completed: state === "completed"
    property bool confirming: false

    objectName: "episodeRow_" + episodeId
    height: 60
    Accessible.role: completed ? Accessible.StaticText : Accessible.Button
    Accessible.name: title
    onCompletedChanged: if (!completed) { confirming = false; confirmTimer.stop() }

    Timer { id: confirmTimer; interval: 3000; onTriggered: row.confirming = false }

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        radius: Theme.borderRadiusSm
        color: !row.completed && rowMouse.containsMouse ? Theme.mediaOverlay(0.06) : "transparent"
        Behavior on color { ColorAnimation { duration: Theme.durationQuick } }
    }
    MouseArea {
        id: rowMouse
        anchors.fill: parent
        enabled: !row.completed
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.playbackPanel.primaryAction(row.episodeId)
    }

    // the number on a squircle tile; a check grows over its corner once the episode is here
    ShapeSurface {
        id: badge
        objectName: "numberBadge"
        anchors.left: parent.left
        anchors.leftMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40
        radius: Theme.borderRadiusXs
        squircle: true
        color: Theme.mediaOverlay(row.completed ? 0.1 : 0.04)
        borderWidth: 1
        borderColor: Theme.mediaOverlay(row.completed ? 0.34 : 0.22)
        Text {
            anchors.centerIn: parent
            visible: row.numberText.length > 0
            text: row.numberText
            color: Theme.mediaText
            font: Theme.inter(Theme.fontSizeBodyLarge, Font.DemiBold)
        }
        MaterialIcon { anchors.centerIn: parent; visible: row.numberText.length === 0; name: "movie"; size: 18; color: Theme.mediaTextMuted }
        Rectangle {
            objectName: "doneMark"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: -4
            width: 16
            height: 16
            radius: Theme.borderRadiusThumb
            color: Theme.mediaText
            scale: row.completed ? 1 : 0
            Behavior on scale { NumberAnimation { duration: Theme.durationMedium; easing.type: Easing.OutCubic } }
            MaterialIcon { anchors.centerIn: parent; name: "check"; size: 12; color: Theme.mediaBackground }
        }
    }

    Column {
        anchors.left: badge.right
        anchors.leftMargin: 12
        anchors.right: action.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width
            text: row.title
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            color: Theme.mediaText
            font: Theme.inter(Theme.fontSizeBody, Font.Medium)
        }
        Text {
            objectName: "episodeStatus"
            width: parent.width
            visible: row.statusText.length > 0
            text: row.statusText
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignLeft
            color: row.statusWarns ? Theme.warning : Theme.mediaTextMuted
            font: Theme.inter(Theme.fontSizeLabel)
        }
    }

    Item {
        id: action
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        width: row.completed && row.confirming ? confirmPill.width : 36
        height: 36

        DownloadProgressRing {
            objectName: "primaryAction"
            anchors.centerIn: parent
            visible: !row.completed
            size: 36
            progress: row.state === "downloading" ? row.progress : (row.state === "queued" ? 0 : undefined)
            Rectangle {
                width: 30
                height: 30
                radius: Theme.borderRadiusControlPlus
                readonly property bool highlighted: row.state === "none" && rowMouse.containsMouse
                color: highlighted ? Theme.mediaText : Theme.mediaOverlay(0.12)
                Behavior on color { ColorAnimation { duration: Theme.durationQuick; easing.type: Easing.OutCubic } }
                MaterialIcon {
                    anchors.centerIn: parent
                    size: 18
                    name: row.state === "queued" || row.state === "downloading" ? "close" : (row.state === "failed" ? "refresh" : "download")
                    color: parent.highlighted ? Theme.mediaBackground : Theme.mediaText
                }
                MouseArea {
                    id: primaryMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: row.playbackPanel.primaryAction(row.episodeId)
                }
                ToolTipArea {
                    hovered: primaryMouse.containsMouse
                    text: row.state === "queued" || row.state === "downloading" ? L10n.tr("downloadCancel")
                        : (row.state === "failed" ? L10n.tr("downloadRetry") : L10n.tr("downloadEpisodeAction"))
                }
            }
        }
        Rectangle {
            objectName: "deleteAction"
            anchors.centerIn: parent
            visible: row.completed && !row.confirming
            width: 30
            height: 30
            radius: Theme.borderRadiusControlPlus
            color: Theme.mediaOverlay(binMouse.containsMouse ? 0.18 : 0.1)
            MaterialIcon { anchors.centerIn: parent; name: "delete"; size: 18; color: Theme.mediaText }
            MouseArea {
                id: binMouse
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: { row.confirming = true; confirmTimer.restart() }
            }
            ToolTipArea { hovered: binMouse.containsMouse; text: L10n.tr("deleteOfflineDownloadTooltip") }
        }
        Rectangle {
            id: confirmPill
            objectName: "confirmDelete"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: row.completed && row.confirming
            height: 30
            width: confirmText.implicitWidth + 24
            radius: Theme.borderRadiusControlPlus
            color: Theme.withAlpha(Theme.danger, 0.18)
            Text { id: confirmText; anchors.centerIn: parent; text: L10n.tr("offlineLibraryDelete"); color: Theme.dangerBright; font: Theme.inter(Theme.fontSizeBodySmall, Font.DemiBold) }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    confirmTimer.stop()
                    row.confirming = false
                    row.playbackPanel.deleteEpisode(row.episodeId)
                }
            }
        }
    }
}
