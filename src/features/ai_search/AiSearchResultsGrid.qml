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
        SectionHeader { visible: grid.vm.channels.length > 0; text: L10n.tr("navLiveTv") }
        Grid {
            objectName: "aiSearchChannels"
            visible: grid.vm.channels.length > 0
            x: grid.inset
            width: grid.usable
            columns: grid.columns
            columnSpacing: 14
            rowSpacing: 18
            Repeater {
                model: grid.vm.channels
                delegate: GlassCard {
                    id: tile
                    required property var modelData
                    objectName: "ai-live-" + modelData.streamId
                    width: grid.tileWidth
                    height: grid.tileWidth * 0.75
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
