import QtQuick
import TavoroTV.Shared
import TavoroTV.Live

// The body of the player's catch-up menu: the archive of the source the player names, by day,
// as the live screen's catch-up dialog shows it. Choosing a programme hands its times and title
// back; the player replaces its location with the replay.
FocusScope {
    id: sheet

    property var archiveStreamId: 0
    property int archiveDays: 0
    property string channelName

    signal programmeChosen(real startMs, real stopMs, string title)

    objectName: "liveCatchupSheet"

    function focusContent() { dayView.forceActiveFocus() }

    LiveCatchupViewModel {
        id: catchupVm
        channelName: sheet.channelName
        archiveDays: sheet.archiveDays
        archiveStreamId: sheet.archiveStreamId
    }

    LiveCatchupDayView {
        id: dayView
        anchors.fill: parent
        focus: true
        catchup: catchupVm
        onRowChosen: function(row) {
            const programme = catchupVm.programmeAt(row)
            if (programme.title !== undefined)
                sheet.programmeChosen(programme.startMs, programme.stopMs, programme.title)
        }
    }
}
