import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Detail
import TavoroTV.AiSearch

// The hits grouped into films, shows and channels, each group under its header in a grid of
// tiles at most 200 wide (14 apart, rows 18 apart, width to height 0.52): films and shows as the
// libraries' tiles opening their detail with the group as its sequence, channels as live tiles
// that play.
Flickable {
    id: grid
    objectName: "aiSearchResults"

    property AiSearchViewModel vm
    property var router: null
    readonly property real inset: 28
    readonly property real usable: width - 2 * inset
    readonly property int columns: Math.max(1, Math.ceil((usable + 14) / (200 + 14)))
    readonly property real tileWidth: Math.min(200, (usable - (columns - 1) * 14) / columns)
    readonly property real tileHeight: tileWidth / 0.52

    contentHeight: sections.height + 32
    clip: true
    boundsBehavior: Flickable.DragOverBounds

    function openDetail(model, row, series) {
        const detail = model.detailOf(row)
        if (!detail || detail.request === undefined)
            return
        if (series)
            DetailOpener.showSeries(grid.router, detail.request, grid)
        else
            DetailOpener.showMovie(grid.router, detail.request, grid)
    }

    // Up from the first row of tiles: back to the prompt
    signal leftUp()

    function tiles() {
        const out = []
        for (const group of [movieRepeater, seriesRepeater, channelRepeater])
            for (let i = 0; i < group.count; ++i)
                out.push(group.itemAt(i))
        return out
    }
    function focusFirst() {
        const all = grid.tiles()
        if (all.length > 0)
            all[0].forceActiveFocus()
    }
    // Arrows move between tiles: a step sideways, a row up or down; up from the top row leaves
    function moveFrom(tile, event) {
        const rtl = LayoutMirroring.enabled
        const step = event.key === Qt.Key_Right ? (rtl ? -1 : 1) : event.key === Qt.Key_Left ? (rtl ? 1 : -1)
                   : event.key === Qt.Key_Down ? grid.columns : event.key === Qt.Key_Up ? -grid.columns : 0
        if (step === 0)
            return
        event.accepted = true
        const all = grid.tiles()
        const at = all.indexOf(tile) + step
        if (at < 0 && event.key === Qt.Key_Up)
            grid.leftUp()
        else if (at >= 0 && at < all.length)
            all[at].forceActiveFocus()
        else if (event.key === Qt.Key_Down && all.length > 0)
            all[all.length - 1].forceActiveFocus()
    }
    // the focused tile is scrolled into view
    function reveal(tile) {
        const top = tile.mapToItem(sections, 0, 0).y
        if (top < grid.contentY)
            grid.contentY = Math.max(0, top - 12)
        else if (top + tile.height > grid.contentY + grid.height)
            grid.contentY = Math.min(grid.contentHeight - grid.height, top + tile.height - grid.height + 12)
    }

    component SectionHeader: ThemedText {
        x: grid.inset
        width: grid.usable
        topPadding: 12
        bottomPadding: 10
        font.pixelSize: Theme.fontSizeTitleLarge
        font.weight: Font.Medium
        color: Theme.text
    }

    Column {
        id: sections
        width: grid.width

        SectionHeader { visible: grid.vm.movieCount > 0; text: L10n.tr("navMovies") }
        Grid {
            objectName: "aiSearchMovies"
            visible: grid.vm.movieCount > 0
            x: grid.inset
            width: grid.usable
            columns: grid.columns
            columnSpacing: 14
            rowSpacing: 18
            Repeater {
                id: movieRepeater
                model: grid.vm.movies
                delegate: Item {
                    id: tile
                    required property int index
                    required property var tileId
                    required property string title
                    required property string posterUrl
                    required property string subtitle
                    objectName: "ai-movie-" + tileId
                    width: grid.tileWidth
                    height: grid.tileHeight
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: title
                    Keys.onReturnPressed: grid.openDetail(grid.vm.movies, tile.index, false)
                    Keys.onEnterPressed: grid.openDetail(grid.vm.movies, tile.index, false)
                    Keys.onPressed: function(event) { grid.moveFrom(tile, event) }
                    onActiveFocusChanged: if (activeFocus) grid.reveal(tile)
                    DialogActionFocusRing { anchors.margins: -3; ringRadius: Theme.borderRadius; z: 1 }
                    ContentCard {
                        cardWidth: grid.tileWidth
                        compactHeight: grid.tileHeight
                        posterUrl: tile.posterUrl
                        title: tile.title
                        subtitle: tile.subtitle
                        target: ({ kind: "movie", id: tile.tileId, name: tile.title })
                        onTapped: grid.openDetail(grid.vm.movies, tile.index, false)
                        onHoverEntered: ShellAmbient.activateFromPoster(tile.posterUrl)
                        onHoverExited: ShellAmbient.scheduleClear()
                        onPosterFailed: if (grid.vm.movies) grid.vm.movies.posterFailed(tile.index, tile.posterUrl)
                    }
                    Component.onCompleted: grid.vm.movies.requestArtwork(tile.index)
                    Component.onDestruction: if (grid.vm.movies) grid.vm.movies.releaseArtwork(tile.index)
                }
            }
        }
        SectionHeader { visible: grid.vm.seriesCount > 0; text: L10n.tr("navSeries") }
        Grid {
            objectName: "aiSearchSeries"
            visible: grid.vm.seriesCount > 0
            x: grid.inset
            width: grid.usable
            columns: grid.columns
            columnSpacing: 14
            rowSpacing: 18
            Repeater {
                id: seriesRepeater
                model: grid.vm.series
                delegate: Item {
                    id: tile
                    required property int index
                    required property var tileId
                    required property string title
                    required property string posterUrl
                    required property string subtitle
                    objectName: "ai-series-" + tileId
                    width: grid.tileWidth
                    height: grid.tileHeight
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: title
                    Keys.onReturnPressed: grid.openDetail(grid.vm.series, tile.index, true)
                    Keys.onEnterPressed: grid.openDetail(grid.vm.series, tile.index, true)
                    Keys.onPressed: function(event) { grid.moveFrom(tile, event) }
                    onActiveFocusChanged: if (activeFocus) grid.reveal(tile)
                    DialogActionFocusRing { anchors.margins: -3; ringRadius: Theme.borderRadius; z: 1 }
                    ContentCard {
                        cardWidth: grid.tileWidth
                        compactHeight: grid.tileHeight
                        posterUrl: tile.posterUrl
                        title: tile.title
                        subtitle: tile.subtitle
                        target: ({ kind: "series", id: tile.tileId, name: tile.title })
                        onTapped: grid.openDetail(grid.vm.series, tile.index, true)
                        onHoverEntered: ShellAmbient.activateFromPoster(tile.posterUrl)
                        onHoverExited: ShellAmbient.scheduleClear()
                        onPosterFailed: if (grid.vm.series) grid.vm.series.posterFailed(tile.index, tile.posterUrl)
                    }
                    Component.onCompleted: grid.vm.series.requestArtwork(tile.index)
                    Component.onDestruction: if (grid.vm.series) grid.vm.series.releaseArtwork(tile.index)
                }
            }
        }
        SectionHeader { visible: grid.vm.channels.length > 0; text: L10n.tr("navLive") }
        Grid {
            objectName: "aiSearchChannels"
            visible: grid.vm.channels.length > 0
            x: grid.inset
            width: grid.usable
            columns: grid.columns
            columnSpacing: 14
            rowSpacing: 18
            Repeater {
                id: channelRepeater
                model: grid.vm.channels
                delegate: GlassCard {
                    id: tile
                    required property var modelData
                    objectName: "ai-live-" + modelData.streamId
                    width: grid.tileWidth
                    height: grid.tileWidth * 0.75
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.name
                    Keys.onReturnPressed: if (grid.router) grid.router.push(tile.modelData.location)
                    Keys.onEnterPressed: if (grid.router) grid.router.push(tile.modelData.location)
                    Keys.onPressed: function(event) { grid.moveFrom(tile, event) }
                    onActiveFocusChanged: if (activeFocus) grid.reveal(tile)
                    DialogActionFocusRing { control: tile; ringRadius: Theme.borderRadius; z: 1 }
                    hoverScale: 1.045
                    tappable: true
                    onTapped: if (grid.router) grid.router.push(tile.modelData.location)
                    onHoverEntered: ShellAmbient.activateFromLiveLogo(tile.modelData.streamIcon, tile.modelData.name)
                    onHoverExited: ShellAmbient.scheduleClear()
                    LiveFavoriteCorner {
                        anchors.fill: parent
                        streamId: tile.modelData.streamId
                        channelName: tile.modelData.name
                        LiveChannelTileBody {
                            anchors.fill: parent
                            channel: tile.modelData
                        }
                    }
                }
            }
        }
    }
}
