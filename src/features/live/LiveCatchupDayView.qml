import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Live

// A channel's catch-up programmes by day, on dark glass: the day tabs (newest first) and the
// day's programmes, the one on air first, or the loading, empty and failed states with a retry.
// Keyboard: Left and Right change the day (in reading direction), Up and Down move through the
// programmes, Enter or Space chooses one. The live screen's dialog and the player's catch-up
// menu show it.
FocusScope {
    id: view

    required property LiveCatchupViewModel catchup
    // rows are the selected day's (catchup.programmeAt / locationFor)
    signal rowChosen(int row)

    LayoutMirroring.enabled: L10n.mirrored
    LayoutMirroring.childrenInherit: true

    Keys.onPressed: function(event) {
        if (catchup.status !== "ready")
            return
        const forward = L10n.mirrored ? Qt.Key_Left : Qt.Key_Right
        const back = L10n.mirrored ? Qt.Key_Right : Qt.Key_Left
        if (event.key === forward) {
            catchup.selectedDay = Math.min(catchup.days.length - 1, catchup.selectedDay + 1)
            event.accepted = true
        } else if (event.key === back) {
            catchup.selectedDay = Math.max(0, catchup.selectedDay - 1)
            event.accepted = true
        } else if (event.key === Qt.Key_Down) {
            programmes.incrementCurrentIndex()
            event.accepted = true
        } else if (event.key === Qt.Key_Up) {
            programmes.decrementCurrentIndex()
            event.accepted = true
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            if (programmes.currentIndex >= 0)
                view.rowChosen(programmes.currentIndex)
            event.accepted = true
        }
    }

    SpinnerArc {
        objectName: "catchupLoading"
        visible: catchup.status === "loading"
        anchors.centerIn: parent
        width: 28
        height: 28
    }
    Column {
        visible: catchup.status === "empty" || catchup.status === "failed"
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 14
        Text {
            objectName: "catchupMessage"
            width: parent.width
            text: L10n.tr(catchup.status === "failed" ? "catchupLoadError" : "catchupEmpty")
            font: Theme.inter(Theme.fontSizeBody)
            color: Theme.mediaTextMuted
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }
        OutlinedPillButton {
            objectName: "catchupRetry"
            visible: catchup.status === "failed"
            anchors.horizontalCenter: parent.horizontalCenter
            text: L10n.tr("retryAction")
            onClicked: catchup.retry()
        }
    }

    // the day tabs; an edge with more tabs beyond it fades out
    HorizontalScrollEdgeFade {
        id: tabsFade
        objectName: "catchupDayTabsFade"
        flickable: tabs
        fadeWidth: 24
        visible: catchup.status === "ready"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 64
    ListView {
        id: tabs
        objectName: "catchupDayTabs"
        anchors.fill: parent
        orientation: ListView.Horizontal
        spacing: 8
        leftMargin: 18
        rightMargin: 18
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: catchup.days
        currentIndex: catchup.selectedDay
        highlightFollowsCurrentItem: true
        highlightMoveDuration: Theme.durationShort
        highlight: Item {}
        delegate: Rectangle {
            id: tab
            required property int index
            required property var modelData
            readonly property bool selected: index === catchup.selectedDay
            objectName: "catchupDay-" + index
            y: 8
            width: Math.max(64, tabColumn.implicitWidth + 24)
            height: 48
            radius: Theme.borderRadiusXs
            color: selected ? Theme.mediaTextBright : Theme.mediaOverlay(tabHover.hovered ? 0.14 : 0.07)
            Behavior on color { ColorAnimation { duration: Theme.durationQuick; easing.type: Easing.OutCubic } }
            Column {
                id: tabColumn
                anchors.centerIn: parent
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: tab.modelData.weekday
                    font: Theme.inter(Theme.fontSizeCaption, Font.Medium)
                    color: tab.selected ? Theme.videoBackground : Theme.mediaTextMuted
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: tab.modelData.date
                    font: Theme.inter(Theme.fontSizeBody, Font.Bold)
                    color: tab.selected ? Theme.videoBackground : Theme.mediaText
                }
            }
            HoverHandler { id: tabHover; cursorShape: Qt.PointingHandCursor }
            TapHandler { onTapped: catchup.selectedDay = tab.index }
        }
    }
    }

    ListView {
        id: programmes
        objectName: "catchupProgrammes"
        visible: catchup.status === "ready"
        anchors { left: parent.left; right: parent.right; top: tabsFade.bottom; bottom: parent.bottom; topMargin: 6 }
        clip: true
        spacing: 8
        leftMargin: 18
        rightMargin: 18
        bottomMargin: 18
        boundsBehavior: Flickable.StopAtBounds
        model: catchup.programmes
        currentIndex: -1
        highlightMoveDuration: Theme.durationShort
        opacity: 1
        // a new day starts from its top, faded in
        onModelChanged: {
            currentIndex = -1
            positionViewAtBeginning()
            fade.restart()
        }
        NumberAnimation { id: fade; target: programmes; property: "opacity"; from: 0; to: 1; duration: Theme.durationShort }
        delegate: LiveCatchupProgrammeCard {
            required property int index
            required property var modelData
            width: programmes.width - programmes.leftMargin - programmes.rightMargin
            title: modelData.title
            startLabel: modelData.start
            endLabel: modelData.end
            onAir: modelData.onAir
            progress: modelData.progress
            timeColumnWidth: catchup.twelveHourClock ? 88 : 52
            focused: programmes.currentIndex === index
            objectName: "catchupProgramme-" + index
            onTapped: view.rowChosen(index)
        }
    }
}
