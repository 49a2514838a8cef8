import QtQuick
import TavoroTV.Shared
import TavoroTV.Sports

// The hub's programme card bound to its hub: a file of its own, so its types (the card's and its
// lines') are read in a turn after the hub's first frame.
SportsHubProgrammeCard {
    id: part

    // the hub (SportsHubPage); typed as an item, as the hub names this file only by its address
    required property Item page

    spec: SportsHubSpecs.line(part.page.contentScale)
    days: part.page.vm.days
    lines: part.page.vm.lines
    sections: part.page.vm.daySections
    sectioned: part.page.vm.sections
    refining: part.page.vm.refining
    pending: part.page.vm.pending
    programmeTitle: part.page.vm.programmeTitle
    programmeNote: part.page.vm.programmeNote
    // where the hub's column puts the programme, known before its first layout, so the lines
    // in the window are the first made
    viewTop: part.page.programmeViewTop
    viewBottom: part.page.programmeViewBottom
    // The card is made in a turn of its own, the lines' places in the next and the lines the
    // window shows a few a turn after them (made with the card, they held the UI thread for more
    // than a frame); from then on the card makes the window's lines at once.
    holdLines: true
    windowReach: 0
    Component.onCompleted: linesTurn.start()
    Timer {
        id: linesTurn
        interval: 0
        onTriggered: {
            if (part.holdLines)
                part.holdLines = false
            else
                part.windowReach += 4
            if (part.windowReach >= part.lineCount)
                part.windowReach = 1000000
            else
                start()
        }
    }
    onDayChosen: function(day) { part.page.vm.selectDay(day) }
    onLineOpened: function(id) { part.page.vm.openMatch(id) }
    onReminderToggled: function(id) { part.page.vm.toggleReminder(id) }
}
