import QtQuick
import TavoroTV.Framework
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Detail
import TavoroTV.Library
import TavoroTV.Home

// The home page ("/"): the hero, then one rail per visible section in the profile's order, each
// appearing after a short stagger; while a search is active the catalogue-wide results take
// their place. Up and down move between the hero and the rails, left and right along them.
FocusScope {
    id: screen

    property Router router
    // the rails' cells are read and their slots made once the page's first frame is out
    property HomeScreenViewModel vm: HomeScreenViewModel { railsHeld: !pageDrawn.open }
    // what a card opened, for the detail page, and the player it asked for
    property var openedDetail: ({})
    property string pendingPlay: ""
    // the hero (-1) or the rail the keyboard is on
    property int focusRow: -1
    // the slides' height (as the hero takes it), held while they are made
    readonly property real heroHeight: Math.max(500, Math.min(960, 0.8 * (Window.height > 0 ? Window.height : 800)))
    readonly property real heroLoadingHeight: Math.max(500, Math.min(960, 0.8 * screen.height))

    objectName: "homeScreen"
    focus: true

    function openLocation(location) {
        if (location && location.length > 0)
            screen.router.push(location)
    }
    function openDetail(detail) {
        if (!detail || detail.id === undefined)
            return
        screen.openedDetail = detail
        Dialogs.open("Detail/TvDetailDialog.qml", { page: detailPage }, function() {
            // the detail closes before the player opens over the page
            if (screen.pendingPlay.length > 0) {
                const location = screen.pendingPlay
                screen.pendingPlay = ""
                screen.openLocation(location)
            }
        })
    }
    function openCard(model, row) {
        if (!model || row < 0)
            return
        const location = model.locationOf(row)
        if (location.length > 0) {
            openLocation(location)
            return
        }
        // a rail's closing card: its grid in the library, or the live screen's favourites
        const closing = model.openClosing(row)
        if (closing.length > 0) {
            screen.router.go(closing)
            return
        }
        // a film or show of the catalogue opens its own detail, as from its library
        const opened = model.detailRequestOf(row)
        if (opened.kind === "series")
            DetailOpener.showSeries(screen.router, opened.request, screen)
        else if (opened.kind === "movie")
            DetailOpener.showMovie(screen.router, opened.request, screen)
        else
            openDetail(model.detailOf(row))
    }
    function playSlide(slide) {
        if (slide.playLocation)
            openLocation(slide.playLocation)
        else if (screen.vm.moviesPageReady())
            screen.router.switchBranch(2)
    }
    function detailsOfSlide(slide) {
        const request = slide.detail ? screen.vm.slideDetailRequest(slide.detail.id) : undefined
        if (request)
            DetailOpener.showMovie(screen.router, request, screen)
        else if (slide.detail)
            openDetail(slide.detail)
        else if (screen.vm.moviesPageReady())
            screen.router.switchBranch(2)
    }
    function focusRowAt(row) {
        const last = rails.count - 1
        // a hero still being made between frames takes the focus and so is finished now: Up
        // reaches it
        if (row < 0 && heroLoader.status === Loader.Loading)
            heroLoader.forceActiveFocus()
        row = Math.max(heroLoader.item && heroLoader.item.activeFocusOnTab ? -1 : 0, Math.min(row, last))
        screen.focusRow = row
        const target = row < 0 ? heroLoader.item : rails.itemAt(row)
        if (!target)
            return
        target.forceActiveFocus()
        // a rail made just now for the focus has its height, but the column places its rails
        // on the next frame: placed now, the scroll goes to where the rail is
        column.forceLayout()
        const y = target.mapToItem(column, 0, 0).y
        if (y < page.contentY + 60 || y + Math.min(target.height, page.height) > page.contentY + page.height)
            page.contentY = Math.max(0, Math.min(y - 90, page.contentHeight - page.height))
    }

    Component.onCompleted: {
        screen.vm.pageShown()
        // the shell brings the page back to its top through this
        BranchScroll.registerList(0, page)
    }
    Component.onDestruction: BranchScroll.unregisterList(0, page)

    Binding { target: screen.vm; property: "windowWidth"; value: screen.width }
    Binding { target: screen.vm; property: "thumbWidth"; value: heroLoader.item && heroLoader.item.thumbWidth ? heroLoader.item.thumbWidth : 100 }

    Component {
        id: detailPage
        HomeDetailPage {
            detail: screen.openedDetail
            onPlayRequested: function(location) {
                screen.pendingPlay = location
                closeRequested()
            }
        }
    }

    FrameGate {
        id: pageDrawn
        visible: false
        apart: true
    }

    ScrollRest {
        id: pageRest
        objectName: "homePageRest"
        view: page
    }

    Flickable {
        id: page
        objectName: "homePage"
        anchors.fill: parent
        visible: !screen.vm.searchActive
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick
        Behavior on contentY { NumberAnimation { duration: Theme.durationShort; easing.type: Easing.OutCubic } }

        Column {
            id: column
            width: page.width

            // made between frames, so the page's first frame is the frame and the rails' places;
            // meanwhile it holds the hero's height, so the rails do not move when it comes
            Loader {
                id: heroLoader
                objectName: "homeHeroArea"
                width: column.width
                height: item ? item.height
                      : screen.vm.heroState === "slides" ? screen.heroHeight
                      : screen.vm.heroState === "loading" ? screen.heroLoadingHeight : 90
                // at once when the focus comes to it (its item takes keys while it is made)
                asynchronous: !activeFocus
                // a page its view drops loses its context before its loaders go: a making left
                // running would find the context gone and be thrown away with a warning
                Component.onDestruction: if (status === Loader.Loading) active = false
                sourceComponent: screen.vm.heroState === "slides" ? heroSlides
                               : screen.vm.heroState === "loading" ? heroLoading
                               : screen.vm.heroState === "noPlaylist" ? heroNoPlaylist
                               : (screen.vm.heroState === "noMovies" || (screen.vm.heroState === "noMatch" && screen.vm.railsSettledEmpty)) ? heroNoMovies
                               : heroBand
            }

            Repeater {
                id: rails
                model: screen.vm.rails
                delegate: Loader {
                    id: railLoader
                    required property int index
                    required property string railKey
                    required property string titleKey
                    required property string titleArg
                    required property bool loading
                    required property string shape
                    required property var cards
                    property bool due: false
                    property bool ready: false
                    objectName: "homeRailSlot_" + railKey
                    width: column.width
                    // while its rail is made between frames it holds about the rail's height
                    // (title, space and strip), so the rails below stay where they will be
                    height: !ready ? 92
                          : item && status === Loader.Ready ? item.implicitHeight
                          : loading && (!cards || cards.count === 0) ? 92
                          : 71 + (shape === "poster" ? 298 : 378)
                    // a rail more than a page away from the view is drawn as nothing: at opacity 0
                    // the scene graph leaves its cards out of the geometry it uploads, while the rail
                    // still takes focus and keys
                    opacity: y + height >= page.contentY - page.height && y <= page.contentY + 2 * page.height ? 1 : 0
                    // a rail is made once the view comes within two pages of it, or it takes focus,
                    // and then kept: the cards of rails nobody scrolled to are most of the page's
                    // objects and text
                    readonly property bool wanted: activeFocus || due && y <= page.contentY + 2 * page.height
                    onWantedChanged: if (wanted) ready = true
                    // the first frame stays cheap: rail p appears 120 ms x (p + 1) after the page
                    Timer {
                        interval: 120 * (railLoader.index + 1)
                        running: true
                        onTriggered: railLoader.due = true
                    }
                    // the page scrolled, by keys or pointer, to a rail still being made: it is
                    // finished at once, so what the view shows is the rail and its cards; at the
                    // page's top the first rails come with the stagger
                    readonly property bool shown: page.contentY > 0 && y + height > page.contentY && y < page.contentY + page.height
                    // each made between frames; at once when the keyboard comes to it, so the
                    // keys go on from the rail, or when it is scrolled into the view
                    asynchronous: !activeFocus && !shown
                    // a slot the rails drop loses its context (which its rail is made in) first
                    Component.onDestruction: if (status === Loader.Loading) active = false
                    sourceComponent: ready ? railComponent : railPlaceholder
                    onActiveFocusChanged: if (activeFocus && item) item.forceActiveFocus()
                    onLoaded: if (activeFocus) item.forceActiveFocus()
                    Component {
                        id: railComponent
                        HomeRail {
                            railKey: railLoader.railKey
                            titleText: railLoader.titleArg.length > 0 ? L10n.tr(railLoader.titleKey, [railLoader.titleArg]) : L10n.tr(railLoader.titleKey)
                            loading: railLoader.loading
                            shape: railLoader.shape
                            cards: railLoader.cards
                            pageScrolling: pageRest.scrolling
                            onOpenCard: function(model, row) { screen.openCard(model, row) }
                            onRemoveCard: function(row) { screen.vm.removeContinueWatching(row) }
                            Keys.onUpPressed: screen.focusRowAt(railLoader.index - 1)
                            Keys.onDownPressed: screen.focusRowAt(railLoader.index + 1)
                        }
                    }
                }
            }
            Item { width: 1; height: 48 }
        }
    }

    Component {
        id: railPlaceholder
        Item {
            height: 92
            RailLoadingBar { x: 28; y: 52; width: Math.min(parent.width - 56, 420) }
        }
    }

    Component {
        id: heroSlides
        HomeHero {
            slides: screen.vm.heroSlides
            slidesKey: screen.vm.heroKey
            scrolledAway: page.contentY > 0.45 * height
            outOfView: page.contentY >= height
            onPlay: function(slide) { screen.playSlide(slide) }
            onDetails: function(slide) { screen.detailsOfSlide(slide) }
            Keys.onDownPressed: screen.focusRowAt(0)
        }
    }
    Component {
        id: heroLoading
        Item {
            objectName: "homeHeroLoading"
            height: screen.heroLoadingHeight
            Rectangle {
                anchors { fill: parent; bottomMargin: 40 }
                color: Theme.monoOverlay(0.04)
                RailLoadingBar { anchors.centerIn: parent; width: Math.min(parent.width - 56, 420) }
            }
        }
    }
    Component {
        id: heroNoPlaylist
        Item {
            height: callout.height + 90 + 24
            NoPlaylistCallout {
                id: callout
                objectName: "homeNoPlaylist"
                x: 28
                y: 90
                width: Math.min(parent.width - 56, 720)
                router: screen.router
            }
        }
    }
    // the playlist refresh callout: the refresh under way, or no film to show in the catalogue on
    // disk, or no catalogue on disk yet; the last two with the way to refresh now
    Component {
        id: heroNoMovies
        Item {
            height: 90 + callout.height + 24
            // no film to put forward: why, and the refresh that may bring some
            PlaylistRefreshCallout {
                id: callout
                objectName: "homeNoMovies"
                x: L10n.mirrored ? parent.width - width - 28 : 28
                y: 90
                width: Math.min(parent.width - 56, 520)
                kind: "movies"
                pageTitle: L10n.tr("noMatchingInPlaylist")
            }
        }
    }
    Component {
        id: heroBand
        Item { height: 90 }
    }

    // made with the first search and then kept: the page's first frame has none of it
    Loader {
        id: search
        readonly property bool searching: screen.vm.searchActive
        anchors.fill: parent
        visible: searching
        active: false
        onSearchingChanged: if (searching) active = true
        Component.onCompleted: if (searching) active = true
        sourceComponent: HomeSearchView {
            results: screen.vm.search
            onOpenCard: function(model, row) { screen.openCard(model, row) }
            onOpenLocation: function(location) { screen.router.go(location) }
        }
    }
}
