import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Sports

// The hub's matches of one day: the day tabs (or, without days, a heading with its note), then
// the day's lines, in titled sections when the hub asks for them. It keeps no state: a chosen
// day goes back to the screen, whose next build brings the card its lines.
Rectangle {
    id: card
    // SportsHubSpecs.line(scale)
    property var spec: SportsHubSpecs.line(1)
    // the view model's days [{day, label, selected}], lines, daySections and flags
    property var days: []
    property var lines: []
    property var sections: []
    property bool sectioned: false
    property bool refining: false
    property bool pending: false
    property string programmeTitle
    property string programmeNote
    signal dayChosen(int day)
    signal lineOpened(string fixtureId)
    signal reminderToggled(string fixtureId)

    readonly property real f: spec.font
    // [{title, emblem, plain, spelled, lines, first}]; one untitled block when not in sections
    // (first: how many lines the blocks before it hold). Set on every rebuild rather than bound,
    // so the focused line's match is noted before its line goes.
    property var blocks: []
    // the blocks' views' model: their orders only, as a list model of the blocks themselves is
    // copied whole, lines and all, for the view and again for each block (made empty first, so
    // the same count made again makes the blocks anew)
    property var blockOrders: []
    // the part of the card the window shows, in the card's coordinates: the lines there are made
    // at once, the others a few a frame after them (a day can hold a hundred and more); none
    // while the bottom is below zero (the page not laid out yet)
    property real viewTop: 0
    property real viewBottom: 1e9
    property int lineCount: 0
    // the lines made so far in their order, besides those the window shows
    property int madeAhead: 0
    // by order, the lines made (a plain list, set as they are made: it notifies no one)
    property var madeOrders: []
    // by order, the lines' slots placed so far (a plain list too): a slot is made when the window
    // or the lines made ahead come to it, asked by the card, not by a binding of each slot on the
    // window (a day's slots each read again in every frame of a scroll)
    property var slots: []
    // At most this many lines are made in a frame, the others wanted meanwhile in the frames after
    // it, first come first made (a page's worth of lines made at once held the UI thread for two
    // frames, and five lines, over a millisecond each, most of one in a page down); the line that
    // keeps the focus is made at once.
    readonly property int linesPerFrame: 3
    property int madeThisFrame: 0
    property var waitingSlots: []
    // and only within the frame's share of time from its first: a line that ran into a
    // collection of the script heap (5 ms and more) leaves the others to the next frame, rather
    // than the three and the collection holding the UI thread for a whole frame
    FrameBudget {
        id: lineBudget
        share: 3
    }
    function take(slot, now) {
        if (slot.active || (slot.waiting && !now))
            return
        if (now || (card.madeThisFrame < card.linesPerFrame && lineBudget.hasRoom())) {
            card.madeThisFrame += 1
            heapPace.made()
            slot.active = true
        } else {
            slot.waiting = true
            card.waitingSlots.push(slot)
        }
        lineFrames.again()
    }
    // the lines kept grow the script heap: it is collected after a frame, in a turn of its own,
    // before the engine would collect it in a line's making; the lines wanted meanwhile wait
    ScriptHeapPacer {
        id: heapPace
        onCollected: lineFrames.again()
    }
    function nextFrame() {
        if (heapPace.collectSoon()) {
            card.madeThisFrame = card.linesPerFrame
            return
        }
        card.madeThisFrame = 0
        lineBudget.renew()
        const waiting = card.waitingSlots
        card.waitingSlots = []
        for (const slot of waiting) {
            if (!slot)
                continue
            slot.waiting = false
            if (card.slotWanted(slot))
                card.take(slot, false)
        }
    }
    // the match whose line held the focus through the last rebuild: its line is made at once
    property string keptFixture
    // A holder can have the lines' places made after the card (while held, the card is about as
    // tall as they will be) and the window's lines made only below the order windowReach, to let
    // them in a few a turn.
    property bool holdLines: false
    // how many lines the held card keeps the place of (before it has read them)
    property int holdCount: lineCount
    readonly property bool holding: holdLines && holdCount > 0
    property int windowReach: 1000000
    // and the lines' places made only in the blocks below placedBlocks, to let them in a block a
    // turn; a block without them keeps their height
    property int placedBlocks: 1000000
    // how many lines, in their order, have their places so far
    readonly property int placedLines: placedBlocks >= blocks.length ? lineCount : blocks[placedBlocks].first
    // the band of the card whose made lines are drawn: the window and a window's height on either
    // side (a day's made lines all drawn slowed each frame of a page down over them), moved in
    // steps of a few lines, so that lines leave and join the drawing a few at a time now and then
    // (each time the renderer builds its lists again) rather than one in every frame of a scroll
    readonly property real drawStep: 4 * spec.height
    readonly property real drawTop: viewBottom < 0 ? -1 : Math.floor((2 * viewTop - viewBottom) / drawStep) * drawStep
    readonly property real drawBottom: viewBottom < 0 ? -1 : Math.ceil((2 * viewBottom - viewTop) / drawStep) * drawStep
    // the last line's order the window can show, -1 while the page is not laid out
    readonly property int windowLast: viewBottom < 0 ? -1 : Math.floor((viewBottom - top.height) / spec.height) + 1
    // how many blocks, from the first, the window can show
    function windowBlocks() {
        let count = 0
        for (let i = 0; i < blocks.length; ++i)
            if (blocks[i].first <= windowLast)
                count = i + 1
        return count
    }
    // the lines are read once the card is whole: each property set while it was being made ran
    // the whole rebuild again
    property bool whole: false
    // a line's earliest place in the card is its order times its height; section titles only
    // push it down, by less than a few lines' height each
    function lineWanted(order, blockIndex, fixtureId) {
        if (order < card.madeAhead || (fixtureId.length > 0 && fixtureId === card.keptFixture))
            return true
        if (card.viewBottom < 0 || order >= card.windowReach)
            return false
        const earliest = top.height + order * card.spec.height
        const latest = earliest + (blockIndex + 1) * 3 * card.spec.height
        return earliest <= card.viewBottom + card.spec.height && latest >= card.viewTop - card.spec.height
    }

    function slotWanted(slot) {
        return card.lineWanted(slot.order, slot.blockIndex, slot.lineFixture)
    }
    // the slots the window may come to, from the first a section's titles can push into it to
    // the last it reaches, each made if wanted
    function wantWindow() {
        if (card.viewBottom < 0)
            return
        const h = card.spec.height
        const last = Math.min(card.slots.length - 1, card.windowReach - 1, Math.floor((card.viewBottom + h - top.height) / h))
        for (let order = Math.max(0, Math.floor((card.viewTop - h - top.height) / h) - 3 * card.blocks.length); order <= last; ++order) {
            const slot = card.slots[order]
            if (slot && !slot.active && card.slotWanted(slot))
                card.take(slot, slot.kept)
        }
    }
    onViewTopChanged: wantWindow()
    onViewBottomChanged: wantWindow()
    onWindowReachChanged: wantWindow()
    onSpecChanged: wantWindow()

    function focusedFixture() {
        let fixture = ""
        for (let it = card.Window.activeFocusItem; it; it = it.parent) {
            if (fixture.length === 0 && it.fixtureId !== undefined)
                fixture = it.fixtureId
            if (it === card)
                return fixture
        }
        return ""
    }
    function lineOf(fixtureId, item) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.fixtureId === fixtureId)
                return child
            const found = lineOf(fixtureId, child)
            if (found)
                return found
        }
        return null
    }
    // the chosen day's tab takes the focus, else the first line; false when neither can
    function enter() {
        for (let i = 0; i < dayTabs.count; ++i) {
            const tab = dayTabs.itemAt(i)
            if (tab && tab.selected && tab.visible) {
                tab.forceActiveFocus(Qt.TabFocusReason)
                return true
            }
        }
        const first = firstLine(false)
        if (first)
            first.forceActiveFocus(Qt.TabFocusReason)
        return first !== null
    }
    // the day's first match, "" for a day without lines
    function firstLineId() {
        return card.blocks.length > 0 && card.blocks[0].lines.length > 0 ? (card.blocks[0].lines[0].id || "") : ""
    }
    // the day's first line, made now when `makeNow` and its slot waits for its turn
    function firstLine(makeNow) {
        const id = firstLineId()
        if (id.length === 0)
            return null
        const made = lineOf(id, body)
        if (made || !makeNow || !card.slots[0])
            return made
        card.take(card.slots[0], true)
        return lineOf(id, body)
    }
    // down from a day tab: its first line, made now if its turn has not come yet, so a quick
    // Down never skips past lines still being made; false when the day has no lines
    function enterLines() {
        if (firstLineId().length === 0)
            return false
        const first = firstLine(true)
        if (first) {
            first.forceActiveFocus(Qt.TabFocusReason)
            TvFocus.ensureVisible(first)
        }
        return true
    }
    // the new lines are made at once: the same match's line takes the focus back
    function rebuild() {
        const kept = focusedFixture()
        const shown = sectioned ? sections : (lines.length > 0 ? [{ title: "", lines: lines, untitled: true }] : [])
        let count = 0
        const numbered = shown.map(function(b) {
            const block = Object.assign({ first: count }, b)
            count += (b.lines || []).length
            return block
        })
        card.keptFixture = kept
        heapPace.restart()
        card.madeAhead = 0
        card.madeOrders = []
        card.slots = []
        card.waitingSlots = []
        card.lineCount = count
        card.blockOrders = []
        card.blocks = numbered
        card.blockOrders = numbered.map((b, i) => i)
        if (kept.length === 0)
            return
        const again = lineOf(kept, body)
        if (again)
            again.forceActiveFocus(Qt.OtherFocusReason)
    }
    // the day tabs as shown; a focused tab's day takes the focus back when they are made again
    property var shownDays: []
    onDaysChanged: {
        let kept = -1
        let tab = -1
        for (let it = card.Window.activeFocusItem; it; it = it.parent) {
            if (tab < 0 && it.dayValue !== undefined)
                tab = it.dayValue
            if (it === card) {
                kept = tab
                break
            }
        }
        card.shownDays = card.days
        for (let i = 0; kept >= 0 && i < dayTabs.count; ++i)
            if (dayTabs.itemAt(i) && dayTabs.itemAt(i).dayValue === kept)
                dayTabs.itemAt(i).forceActiveFocus(Qt.OtherFocusReason)
    }
    onLinesChanged: if (whole) rebuild()
    onSectionsChanged: if (whole) rebuild()
    onSectionedChanged: if (whole) rebuild()
    Component.onCompleted: { shownDays = days; whole = true; rebuild() }

    objectName: "sportsProgramme"
    // one more line each frame until the day's are all made, among those that have their places
    // (a block's places made later would otherwise bring all its lines ahead at once); those the
    // window made are passed over, so that the lines a scroll or a page comes to next are ready
    Timer {
        interval: 16
        repeat: true
        running: card.madeAhead < card.placedLines && !card.holdLines
        onTriggered: {
            let next = card.madeAhead
            while (next < card.placedLines && card.madeOrders[next])
                ++next
            card.madeAhead = Math.min(card.placedLines, next + 1)
            if (next < card.placedLines && card.slots[next])
                card.take(card.slots[next], false)
        }
    }
    // opens after each frame in which lines were made or waited
    FrameGate {
        id: lineFrames
        visible: false
        onOpenChanged: if (open) card.nextFrame()
    }
    implicitHeight: top.height + lower.height
    radius: Theme.borderRadiusMdPlus
    color: Theme.monoOverlay(0.04)
    border.width: 1
    border.color: Theme.monoOverlay(0.07)
    clip: true

    // Up stays on every tab, the start side on the first and the end side on the last; the
    // page's traversal moves the rest
    component DayTab: SportsHubFocusable {
        id: tab
        property string label
        property bool selected
        property bool first
        property bool last
        property int dayValue: -1
        width: tabText.implicitWidth + 20
        height: parent.height
        semanticLabel: label
        holdUp: true
        Keys.onDownPressed: function(event) { event.accepted = card.enterLines() }
        holdLeft: first
        holdRight: last
        Rectangle {
            anchors.centerIn: tabText
            width: tabText.implicitWidth + 20
            height: tabText.implicitHeight + 10
            radius: Theme.borderRadiusTile
            color: tab.focused ? Theme.selectedFill : "transparent"
            Behavior on color { ColorAnimation { duration: Theme.durationPress; easing.type: Easing.OutCubic } }
        }
        Text {
            id: tabText
            anchors.centerIn: parent
            text: tab.label
            color: tab.focused ? Theme.contentOnSelectedFill : (tab.selected || tab.hovered ? Theme.text : Theme.textDim)
            font.family: Theme.fontFamily
            font.weight: tab.selected ? Font.Bold : Font.Medium
            font.pixelSize: card.spec.tabSize
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: tabText.implicitWidth
            anchors.horizontalCenter: parent.horizontalCenter
            height: 2
            color: tab.selected && !tab.focused ? Theme.text : "transparent"
        }
    }

    Column {
        anchors.left: parent.left
        anchors.right: parent.right

        // the day tabs, or the heading of a hub without days
        Item {
            id: top
            width: parent.width
            height: card.spec.barHeight
            Row {
                id: tabRow
                objectName: "sportsDays"
                visible: card.days.length > 0
                anchors.left: parent.left
                anchors.leftMargin: card.spec.barInset
                height: parent.height
                spacing: card.spec.tabGap - 20
                Repeater {
                    id: dayTabs
                    model: card.shownDays
                    delegate: DayTab {
                        required property var modelData
                        required property int index
                        objectName: "sportsDay" + index
                        label: modelData.label
                        selected: modelData.selected
                        first: index === 0
                        last: index === card.shownDays.length - 1
                        dayValue: modelData.day
                        onActivated: card.dayChosen(modelData.day)
                    }
                }
                SportsGuidePending {
                    objectName: "sportsProgrammeRefining"
                    visible: card.refining
                    anchors.verticalCenter: parent.verticalCenter
                    size: card.f
                }
            }
            Row {
                objectName: "sportsProgrammeTitle"
                visible: card.days.length === 0
                anchors.left: parent.left
                anchors.leftMargin: card.spec.barInset
                anchors.verticalCenter: parent.verticalCenter
                spacing: 0.7 * card.spec.headingSize
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.programmeTitle
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.weight: Font.Bold
                    font.pixelSize: card.spec.headingSize
                }
                SportsGuidePending {
                    visible: card.refining
                    anchors.verticalCenter: parent.verticalCenter
                    size: 0.85 * card.spec.headingSize
                }
            }
            Text {
                visible: card.days.length === 0 && card.programmeNote.length > 0
                anchors.right: parent.right
                anchors.rightMargin: card.spec.barInset
                anchors.verticalCenter: parent.verticalCenter
                text: card.programmeNote
                color: Theme.textMuted
                font.family: Theme.fontFamily
                font.pixelSize: card.spec.noteSize
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.monoOverlay(0.08)
            }
        }

        // the day's lines, or why there are none
        Item {
            id: lower
            width: parent.width
            height: card.holding ? card.holdCount * card.spec.height + 20
                  : card.blocks.length === 0 ? emptyBox.height + 56 : body.height + 16
            Item {
                id: emptyBox
                visible: !card.holding && card.blocks.length === 0
                y: 28
                width: parent.width
                height: Math.max(ring.height, noMatch.implicitHeight)
                SpinnerArc {
                    id: ring
                    objectName: "sportsProgrammeLoading"
                    anchors.centerIn: parent
                    visible: card.pending
                    width: 24
                    height: 24
                    strokeWidth: 2
                    color: Theme.textDim
                }
                Text {
                    id: noMatch
                    objectName: "sportsNoMatchDay"
                    anchors.centerIn: parent
                    visible: !card.pending
                    text: L10n.tr("sportsHubNoMatchDay")
                    color: Theme.textDim
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSizeBody
                }
            }
            Column {
                id: body
                objectName: "sportsLines"
                visible: card.blocks.length > 0
                x: 12
                y: 4
                width: parent.width - 24
                Repeater {
                    model: card.holdLines ? [] : card.blockOrders
                    delegate: Column {
                        id: block
                        required property int index
                        readonly property var modelData: card.blocks[index]
                        readonly property int blockIndex: index
                        readonly property bool placed: index < card.placedBlocks
                        width: body.width
                        // the block's lines, by index, in the band drawn: from its first to its
                        // last (none when the last is before the first); the lines' slots are
                        // shown and hidden as it moves, a few at its ends, rather than each slot
                        // reading the band again whenever it moves
                        readonly property real linesTop: lower.y + body.y + block.y + title.height
                        readonly property int drawFrom: card.drawBottom < 0 ? 0
                            : Math.max(0, Math.min(lineSlots.count, Math.ceil((card.drawTop - linesTop) / card.spec.height) - 1))
                        readonly property int drawTo: card.drawBottom < 0 ? lineSlots.count - 1
                            : Math.max(-1, Math.min(lineSlots.count - 1, Math.floor((card.drawBottom - linesTop) / card.spec.height)))
                        function drawn(i) { return i >= block.drawFrom && i <= block.drawTo ? 1 : 0 }
                        property int shownFrom: 0
                        property int shownTo: lineSlots.count - 1
                        function redraw() {
                            const from = Math.max(0, Math.min(block.shownFrom, block.drawFrom))
                            const to = Math.min(lineSlots.count - 1, Math.max(block.shownTo, block.drawTo))
                            block.shownFrom = block.drawFrom
                            block.shownTo = block.drawTo
                            for (let i = from; i <= to; ++i) {
                                const slot = lineSlots.itemAt(i)
                                if (slot)
                                    slot.opacity = block.drawn(i)
                            }
                        }
                        onDrawFromChanged: redraw()
                        onDrawToChanged: redraw()
                        // the section's title: plain, or the competition with its mark
                        Item {
                            id: title
                            visible: !block.modelData.untitled
                            width: parent.width
                            height: visible ? titleRow.implicitHeight + 20 : 0
                            Row {
                                id: titleRow
                                objectName: "sportsSectionTitle"
                                x: 14
                                y: 14
                                width: parent.width - 28
                                spacing: 10
                                readonly property bool marked: !block.modelData.plain
                                                               && SportsMarks.leagueHas(block.modelData.title || "", block.modelData.emblem || "")
                                SportsHubLeagueMark {
                                    visible: titleRow.marked
                                    anchors.verticalCenter: parent.verticalCenter
                                    competition: block.modelData.title || ""
                                    emblem: block.modelData.emblem || ""
                                    size: card.spec.markSize
                                    colour: Theme.text
                                    wide: true
                                }
                                Text {
                                    visible: block.modelData.plain || !block.modelData.spelled
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: block.modelData.title || ""
                                    color: block.modelData.plain ? Theme.textMuted : Theme.text
                                    font.family: Theme.fontFamily
                                    font.weight: Font.DemiBold
                                    font.pixelSize: block.modelData.plain ? card.spec.sectionSize : card.f
                                }
                            }
                        }
                        Repeater {
                            id: lineSlots
                            // a count: the lines are read from the block, not copied for the view
                            model: block.placed ? (block.modelData.lines || []).length : 0
                            delegate: Loader {
                                id: slot
                                required property int index
                                readonly property var modelData: block.modelData.lines[index]
                                readonly property int order: block.modelData.first + index
                                readonly property int blockIndex: block.blockIndex
                                readonly property string lineFixture: modelData.id || ""
                                // asked to be made in a frame with no room left for it
                                property bool waiting: false
                                width: block.width
                                height: card.spec.height
                                // once made a line stays, wherever the window goes; a made line far
                                // from the window is left out of the frames drawn
                                active: false
                                onActiveChanged: card.madeOrders[order] = true
                                Component.onCompleted: {
                                    opacity = block.drawn(index)
                                    card.slots[order] = slot
                                    if (card.slotWanted(slot))
                                        card.take(slot, kept)
                                }
                                readonly property bool kept: card.keptFixture.length > 0 && modelData.id === card.keptFixture
                                sourceComponent: SportsHubLineView {
                                    spec: card.spec
                                    line: slot.modelData
                                    onOpened: card.lineOpened(slot.modelData.id)
                                    onReminderToggled: card.reminderToggled(slot.modelData.id)
                                }
                            }
                        }
                        // the places' height while they are not made
                        Item {
                            visible: !block.placed
                            width: parent.width
                            height: visible ? (block.modelData.lines || []).length * card.spec.height : 0
                        }
                    }
                }
            }
        }
    }
}
