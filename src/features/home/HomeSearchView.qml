import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// The home page while a search is active: up to three rows (films, shows, channels) with a
// "See all" card when a row is full, or what the search is waiting for: more letters, results,
// nothing found, or a catalogue that could not be read (with a retry). Up and Down move between
// the rows, scrolling the one reached into view.
FocusScope {
    id: view

    property var results: null
    property real topInset: 90

    signal openCard(var model, int row)
    signal openLocation(string location)

    objectName: "homeSearchView"

    readonly property string state_: results ? results.state : "idle"

    function takeFocus() {
        for (let i = 0; i < rows.count; ++i) {
            const row = rows.itemAt(i)
            if (row && row.visible) {
                row.forceActiveFocus()
                return
            }
        }
    }

    // The next visible row from row `from` in direction `step` (-1 up, 1 down); false at either end.
    function focusRowFrom(from, step) {
        for (let i = from + step; i >= 0 && i < rows.count; i += step) {
            const row = rows.itemAt(i)
            if (!row || !row.visible)
                continue
            row.forceActiveFocus()
            const top = column.y + row.y
            const bottom = top + row.height
            let target = flick.contentY
            if (top - 12 < flick.contentY)
                target = Math.max(0, top - view.topInset)
            else if (bottom > flick.contentY + flick.height)
                target = Math.min(Math.max(0, flick.contentHeight - flick.height), bottom - flick.height + 24)
            scrollTo.stop()
            scrollTo.to = target
            scrollTo.start()
            return true
        }
        return false
    }

    NumberAnimation {
        id: scrollTo
        target: flick
        property: "contentY"
        duration: Theme.durationShort
        easing.type: Easing.OutCubic
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: column.height + view.topInset + 48
        boundsBehavior: Flickable.StopAtBounds
        visible: view.state_ === "results"


        Column {
            id: column
            y: view.topInset
            width: flick.width
            Repeater {
                id: rows
                model: [
                    { key: "home-search-movies", title: "navMovies", icon: "movie", cards: view.results ? view.results.movies : null, route: "movies", shape: "catalog" },
                    { key: "home-search-series", title: "navSeries", icon: "video_library", cards: view.results ? view.results.series : null, route: "series", shape: "catalog" },
                    { key: "home-search-live", title: "liveTvSettings", icon: "live_tv", cards: view.results ? view.results.live : null, route: "live", shape: "live" }
                ]
                delegate: FocusScope {
                    id: group
                    required property var modelData
                    required property int index
                    readonly property var cards: modelData.cards
                    readonly property bool live: modelData.shape === "live"
                    readonly property real cardWidth: 220
                    readonly property real posterHeight: live ? 129.4 : 320
                    objectName: modelData.key
                    width: column.width
                    visible: cards !== null && cards.count > 0
                    height: visible ? header.height + 12 + list.height + (live ? 12 : 24) : 0
                    activeFocusOnTab: visible
                    Keys.onReturnPressed: view.openCard(group.cards, list.currentIndex)
                    Keys.onEnterPressed: view.openCard(group.cards, list.currentIndex)
                    Keys.onUpPressed: event => event.accepted = view.focusRowFrom(group.index, -1)
                    Keys.onDownPressed: event => event.accepted = view.focusRowFrom(group.index, 1)

                    Row {
                        id: header
                        objectName: group.modelData.key + "-header"
                        // anchored, so right-to-left languages put it at the right like the cards
                        anchors.left: parent.left
                        anchors.leftMargin: 28
                        spacing: 8
                        MaterialIcon { anchors.verticalCenter: parent.verticalCenter; name: group.modelData.icon; size: 18; color: Theme.text }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: L10n.tr(group.modelData.title)
                            color: Theme.text
                            font: Theme.inter(Theme.fontSizeSubtitle, Font.Medium)
                        }
                    }
                    ListView {
                        id: list
                        y: header.height + 12
                        width: parent.width
                        height: group.live ? 207 : 378
                        orientation: ListView.Horizontal
                        spacing: 14
                        leftMargin: 28
                        rightMargin: 28
                        clip: false
                        focus: true
                        boundsBehavior: Flickable.StopAtBounds
                        highlightMoveDuration: Theme.durationShort
                        model: group.cards
                        delegate: HomeCardDelegate {
                            cards: group.cards
                            cardWidth: group.cardWidth
                            posterHeight: group.posterHeight
                            keyboardCurrent: group.activeFocus && ListView.isCurrentItem
                            onOpen: view.openCard(group.cards, index)
                        }
                        footer: Item {
                            width: seeAll.visible ? group.cardWidth + 14 : 0
                            height: group.posterHeight
                            GenreSeeMoreCard {
                                id: seeAll
                                objectName: group.modelData.key + "-seeAll"
                                visible: group.cards !== null && group.cards.count > 9
                                x: 14
                                width: group.cardWidth
                                height: group.posterHeight
                                label: L10n.tr("seeAll")
                                onTapped: view.openLocation(view.results.routes[group.modelData.route])
                            }
                        }
                    }
                }
            }
        }
    }

    // fixed English texts, as the search page has always shown them
    AppStatusMessage {
        objectName: "homeSearchStatus"
        visible: view.state_ === "keepTyping" || view.state_ === "empty" || view.state_ === "unavailable"
        anchors.horizontalCenter: parent.horizontalCenter
        y: view.topInset + 24
        width: Math.min(420, parent.width - 56)
        compact: true
        icon: view.state_ === "unavailable" ? "cloud_off" : (view.state_ === "empty" ? "search_off" : "search")
        title: view.state_ === "unavailable" ? "Search is unavailable"
             : view.state_ === "empty" ? "No results found" : "Keep typing"
        message: view.state_ === "unavailable" ? "One or more catalogues could not be loaded."
               : view.state_ === "empty" ? "Nothing matched \"" + (view.results ? view.results.query : "") + "\". Try another title or channel."
               : "Enter at least 2 characters to search the catalogues."
        hasAction: view.state_ === "unavailable"
        actionLabel: L10n.tr("retryAction")
        onActionTriggered: view.results.retry()
    }
    SpinnerArc {
        objectName: "homeSearchLoading"
        visible: view.state_ === "loading"
        anchors.horizontalCenter: parent.horizontalCenter
        y: view.topInset + 48
        width: 28
        height: 28
    }
}
