import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Library

// The discovery page of a library: one rail per visible section, in the profile's order: browse
// by genre, trending, must-watch, favourites, new arrivals and the popular genres. Rails end
// with a card that opens their full list. Up and down move between rails, the reading direction
// along a rail; Enter opens what the keyboard is on.
FocusScope {
    id: page

    property LibraryScreenViewModel vm
    readonly property string prefix: vm ? vm.look.prefix : ""
    property var router: null
    property real topInset: 162
    // the rail and the card the keyboard is on (the card count of a rail is its closing card)
    property int railIndex: 0
    // the page's scrolling list, which the shell brings back to its top
    readonly property Item mainList: rails

    signal leaveUp()
    signal openTile(var model, int row)
    // {request}: a title's detail page, found for a continue-watching card
    signal openDetail(var detail)

    objectName: prefix + "DiscoveryPage"

    function takeFocus() {
        railIndex = Math.min(railIndex, rails.count - 1)
        rails.forceActiveFocus()
    }

    // without a playlist there is nothing to discover: only the way to add one
    NoPlaylistCallout {
        objectName: page.prefix + "NoPlaylist"
        visible: page.vm && !page.vm.hasPlaylist
        anchors.left: parent.left
        anchors.leftMargin: 28
        y: page.topInset
        width: Math.min(parent.width - 56, 720)
        router: page.router
    }

    // a playlist whose catalogue has nothing of this kind: why, and the refresh that may fill it
    PlaylistRefreshCallout {
        objectName: page.prefix + "RefreshCallout"
        visible: page.vm && page.vm.hasPlaylist && page.vm.catalogueEmpty
        x: L10n.mirrored ? parent.width - width - 28 : 28
        y: page.topInset + 24
        width: Math.min(parent.width - 56, 520)
        kind: page.vm && page.vm.look.cardKind === "series" ? "series" : "movies"
        pageTitle: L10n.tr("noMatchingInPlaylist")
    }

    ListView {
        id: rails
        objectName: page.prefix + "Rails"
        anchors.fill: parent
        visible: !page.vm || (page.vm.hasPlaylist && !page.vm.catalogueEmpty)
        topMargin: page.topInset
        bottomMargin: 56
        spacing: 32
        model: page.vm ? page.vm.rails : null
        currentIndex: page.railIndex
        highlightFollowsCurrentItem: true
        highlightMoveDuration: Theme.durationShort
        preferredHighlightBegin: page.topInset
        preferredHighlightEnd: height - 80
        highlightRangeMode: ListView.ApplyRange
        boundsBehavior: Flickable.StopAtBounds
        cacheBuffer: 400
        focus: true

        delegate: Loader {
            id: railLoader
            required property int index
            required property string railKey
            required property string title
            required property string genre
            required property bool loading
            required property var tiles
            required property string closing
            required property int genreId
            required property bool truncated
            required property var seedTmdbId
            readonly property bool currentRail: rails.activeFocus && page.railIndex === index
            width: rails.width
            sourceComponent: railKey === "genres" ? genreRail
                           : loading ? loadingRail
                           : railKey === "continueWatching" ? continueRail : titleRail
        }

        Keys.onPressed: function(event) {
            const rail = rails.currentItem ? rails.currentItem.item : null
            const forward = L10n.mirrored ? Qt.Key_Left : Qt.Key_Right
            const backward = L10n.mirrored ? Qt.Key_Right : Qt.Key_Left
            if (event.key === Qt.Key_Up) {
                if (page.railIndex > 0)
                    page.railIndex -= 1
                else
                    page.leaveUp()
            } else if (event.key === Qt.Key_Down) {
                if (page.railIndex < rails.count - 1)
                    page.railIndex += 1
            } else if (event.key === forward) {
                if (rail && rail.step) rail.step(1)
            } else if (event.key === backward) {
                if (rail && rail.step) rail.step(-1)
            } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                if (rail && rail.activate) rail.activate()
            } else {
                return
            }
            event.accepted = true
        }
    }

    Component {
        id: loadingRail
        Column {
            id: loadingColumn
            readonly property var railItem: parent
            width: parent ? parent.width : 0
            spacing: 14
            Text {
                leftPadding: 28
                rightPadding: 28
                width: parent.width
                visible: text.length > 0
                text: loadingColumn.railItem && loadingColumn.railItem.title.length > 0
                      ? L10n.tr(loadingColumn.railItem.title, { genre: loadingColumn.railItem.genre, title: loadingColumn.railItem.genre }) : ""
                font: Theme.inter(20, Font.Medium)
                color: Theme.text
                horizontalAlignment: Text.AlignLeft
            }
            Item {
                width: parent ? parent.width : 0
                height: 16 + 8 + 16
                RailLoadingBar {
                    objectName: page.prefix + "RailLoading"
                    x: 28
                    y: 16
                    width: parent.width - 56
                    height: 8
                }
            }
        }
    }

    Component {
        id: genreRail
        SectionRow {
            id: row
            readonly property var railItem: parent
            property int cursor: 0
            function step(delta) {
                cursor = Math.max(0, Math.min(list.count - 1, cursor + delta))
                list.positionViewAtIndex(cursor, ListView.Contain)
            }
            function activate() { page.vm.openGenre(page.vm.browseGenres[cursor].id) }
            objectName: page.prefix + "GenreRail"
            // the genre grids' title index is computed while the tiles are at least partly on screen
            readonly property bool onScreen: {
                rails.contentY; rails.height
                const top = row.mapToItem(rails, 0, 0).y
                return row.visible && rails.visible && top < rails.height && top + row.height > 0
            }
            onOnScreenChanged: if (page.vm) page.vm.setGenreTilesVisible(onScreen)
            Component.onCompleted: if (page.vm) page.vm.setGenreTilesVisible(onScreen)
            Component.onDestruction: if (page.vm) page.vm.setGenreTilesVisible(false)
            width: parent ? parent.width : 0
            title: L10n.tr("browseByGenre")
            stripHeight: 148
            model: page.vm.browseGenres
            delegate: Item {
                required property int index
                required property var modelData
                width: 280
                height: 148
                TmdbGenreTile {
                    anchors.centerIn: parent
                    label: L10n.tr(modelData.key)
                    artwork: modelData.artwork
                    hue: (index * 47) % 360
                    current: row.railItem && row.railItem.currentRail && row.cursor === index
                    onTapped: page.vm.openGenre(modelData.id)
                }
            }
        }
    }

    Connections {
        target: page.vm ? page.vm.continueWatching : null
        function onDetailReady(detail) { page.openDetail(detail) }
    }

    // what the viewer started: a card plays on from where it stopped; its menu removes the
    // title from the history or opens its detail page
    Component {
        id: continueRail
        SectionRow {
            id: row
            readonly property var railItem: parent
            readonly property var cards: page.vm ? page.vm.continueWatching : null
            property int cursor: 0
            function step(delta) {
                cursor = Math.max(0, Math.min(list.count - 1, cursor + delta))
                list.positionViewAtIndex(cursor, ListView.Contain)
            }
            function activate() { open(cursor) }
            function open(index) {
                const location = cards ? cards.locationOf(index) : ""
                if (location.length > 0 && page.router)
                    page.router.push(location)
            }
            objectName: page.prefix + "Rail-continueWatching"
            width: parent ? parent.width : 0
            title: L10n.tr("continueWatching")
            stripHeight: 298
            model: cards
            delegate: Item {
                id: card
                required property int index
                required property string cardKey
                required property string type
                required property var cardId
                required property var seriesId
                required property string title
                required property string posterUrl
                required property string subtitle
                required property real progress
                required property string ext
                required property var lastPositionMs
                readonly property bool keyboardCurrent: row.railItem && row.railItem.currentRail && row.cursor === index
                objectName: page.prefix + "ContinueCard_" + cardKey
                width: dissolve.implicitWidth
                height: 240 + 58
                onKeyboardCurrentChanged: keyboardCurrent ? ShellAmbient.activateFromPoster(posterUrl) : ShellAmbient.scheduleClear()
                // a removed card dissolves and closes its place before the history lets it go
                ParticleDissolveOnRemove {
                    id: dissolve
                    removal: function() { row.cards.remove(card.index) }
                    ContentCard {
                        cardWidth: 170
                        posterHeight: 240
                        posterUrl: card.posterUrl
                        title: card.title
                        subtitle: card.subtitle
                        progress: card.progress
                        target: card.type === "series"
                                ? ({ kind: "series", id: card.cardId, seriesId: card.seriesId >= 1 ? card.seriesId : 0,
                                     containerExtension: card.ext, name: card.title, poster: card.posterUrl,
                                     lastPositionMs: card.lastPositionMs })
                                : ({ kind: "movie", id: card.cardId, containerExtension: card.ext, name: card.title,
                                     poster: card.posterUrl, lastPositionMs: card.lastPositionMs })
                        hasRemove: true
                        removeLabel: L10n.tr("removeFromContinueWatching")
                        hasShowDetail: true
                        onTapped: row.open(card.index)
                        onRemoveRequested: dissolve.remove()
                        onShowDetailRequested: row.cards.requestDetail(card.index)
                        onPosterFailed: row.cards.repairPoster(card.index, card.posterUrl)
                        onHoverEntered: ShellAmbient.activateFromPoster(card.posterUrl)
                        onHoverExited: ShellAmbient.scheduleClear()
                    }
                }
                Rectangle {
                    visible: card.keyboardCurrent
                    x: -4
                    y: -4
                    width: 170 + 8
                    height: 240 + 8
                    radius: Theme.borderRadius + 4
                    color: "transparent"
                    border.width: 2
                    border.color: Theme.accent
                }
            }
        }
    }

    Component {
        id: titleRail
        SectionRow {
            id: row
            readonly property var railItem: parent
            // the card the keyboard is on; the tile count is the closing card
            property int cursor: 0
            readonly property bool hasClosing: railItem && railItem.closing !== ""
            readonly property int last: (railItem && railItem.tiles ? railItem.tiles.count : 0) - (hasClosing ? 0 : 1)
            function step(delta) {
                cursor = Math.max(0, Math.min(last, cursor + delta))
                if (cursor < list.count)
                    list.positionViewAtIndex(cursor, ListView.Contain)
                else
                    list.positionViewAtEnd()
            }
            function activate() {
                if (!railItem.tiles)
                    return
                if (cursor < railItem.tiles.count)
                    page.openTile(railItem.tiles, cursor)
                else
                    close()
            }
            function close() {
                if (railItem.closing === "list")
                    page.vm.openList(railItem.railKey)
                else if (railItem.closing === "trending")
                    page.vm.openTrending()
                else if (railItem.closing === "genre")
                    page.vm.openGenre(railItem.genreId)
                else if (railItem.closing === "favorites")
                    page.vm.selectCategory(CatalogControls.favoritesId)
                else if (railItem.closing === "recommendations")
                    page.vm.openRecommendations(railItem.genre, railItem.seedTmdbId)
            }
            objectName: page.prefix + "Rail-" + (railItem ? railItem.railKey : "")
            width: parent ? parent.width : 0
            title: railItem ? L10n.tr(railItem.title, { genre: railItem.genre, title: railItem.genre }) : ""
            stripHeight: 378
            model: railItem ? railItem.tiles : null
            delegate: LibraryCard {
                tiles: row.railItem ? row.railItem.tiles : null
                kind: page.vm ? page.vm.look.cardKind : ""
                current: row.railItem && row.railItem.currentRail && row.cursor === index
                onActivated: page.openTile(row.railItem.tiles, index)
            }
            Component.onCompleted: {
                list.footer = closingCard
            }
            Component {
                id: closingCard
                Item {
                    width: row.hasClosing ? 220 + 14 : 0
                    height: 320
                    visible: row.hasClosing
                    Loader {
                        x: 14
                        width: 220
                        height: 320
                        sourceComponent: row.railItem && row.railItem.closing === "favorites" ? manage : seeMore
                    }
                    Component {
                        id: seeMore
                        GenreSeeMoreCard {
                            objectName: page.prefix + "SeeMore"
                            label: row.title
                            current: row.railItem && row.railItem.currentRail && row.cursor === row.last
                            onTapped: row.close()
                        }
                    }
                    Component {
                        id: manage
                        Item {
                            FavoritesManageCard {
                                anchors.fill: parent
                                moreToShow: row.railItem.truncated
                                hint: L10n.tr("manageFavoritesVodHint")
                                onTapped: row.close()
                            }
                            Rectangle {
                                anchors.fill: parent
                                anchors.margins: -4
                                radius: Theme.borderRadius + 4
                                color: "transparent"
                                visible: row.railItem && row.railItem.currentRail && row.cursor === row.last
                                border.width: 2
                                border.color: Theme.accent
                            }
                        }
                    }
                }
            }
        }
    }
}
