import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Live

// One channel of the logo grid: the logo on glass lit by its own colour, the name and what is
// on now with its progress, the favourite heart (shown on hover or when set) and the catch-up
// button for recorded channels, which opens their catch-up dialog. A click or Enter opens the
// channel.
GlassCard {
    id: tile

    required property var streamId
    // kept on the tile's own parts, which take them as they are written: a binding reading an
    // address or a name was a string for the script collector, and a scroll hands tiles new
    // channels many times a second
    property alias name: face.name
    property alias logo: tint.url
    // the guide's own, as the name and logo are its parts' (a string written to a property declared
    // here is a new one for the collector each time)
    property alias currentProgram: guide.currentProgram
    required property bool hasCatchup
    required property bool pinned
    // set on the guide state itself: a date passed on through QML is converted each time
    property alias now: guide.now
    // or the screen's clock, which the guide state follows at each tick: bound, the time was a
    // script Date for each tile a tick
    property alias clock: guide.clock
    property bool keyboardCurrent: false
    property LiveFavoritesViewModel favorites: null
    property bool discovery: false
    property bool removable: false
    // the grid's shared pictures of resting tiles; without them the tile draws all of itself
    property LiveTileFrames frames: null
    // an item under all of a grid's tiles, beside the cells that hold them (in the view's content,
    // which moves as it scrolls), that the tile's pictures are drawn in. In the tile, each picture
    // would lie between one tile's words and the next one's in the drawing order, and overlap the
    // latter: the renderer would then draw every name and programme line by itself instead of a
    // screen's in a few draws.
    property Item underlay: null
    // the pointer's handles (channel menu, drag to a folder) exist: a grid makes them only after
    // its first frame, which they add nothing to
    property bool handlesReady: true
    // the menu key may come before them
    property bool handlesWanted: false

    // what the tile shows of the guide (for tests)
    readonly property alias programmeTitle: guide.nowTitle
    readonly property bool programmeFromGuide: guide.fromGuide

    signal opened()
    signal removeRequested()

    function openMenu() {
        handlesWanted = true
        actions.item.openMenuAt(width / 2, height / 2)
    }
    function toggleFavorite() {
        if (tile.favorites) {
            tile.favorites.toggleFavorite(tile.streamId, tile.name)
        } else {
            favourite.name = tile.name
            favourite.toggle()
        }
    }

    // a delegate parked in its view's reuse pool shows no channel and answers to no name
    property bool pooled: false
    objectName: pooled ? "" : "liveTile-" + streamId
    raised: !resting && !pictured
    clipContent: false
    tappable: true
    hoverScale: 1.03
    // the channel is being dragged onto a folder
    readonly property bool dragging: actions.item !== null && actions.item.dragging
    opacity: dragging ? 0.35 : 1
    onTapped: tile.opened()
    // the shell's background takes the logo's colour while the channel is pointed at or chosen
    // the pointer's handles are made at once for the tile it comes onto, whatever the grid has
    // made so far: a press, a drag or a right-click follows
    onHoverEntered: {
        handlesWanted = true
        ShellAmbient.activateFromLiveLogo(tile.logo, tile.name)
    }
    onHoverExited: ShellAmbient.scheduleClear()
    onKeyboardCurrentChanged: keyboardCurrent ? ShellAmbient.activateFromLiveLogo(tile.logo, tile.name) : ShellAmbient.scheduleClear()

    LiveLogoTint { id: tint }
    LiveGuideState {
        id: guide
        streamId: tile.streamId
    }
    LiveReplayState { id: replay; streamId: tile.streamId; recorded: tile.hasCatchup }
    // its name is given as it toggles: bound, it was a string for the collector at every new channel
    LiveFavoriteState {
        id: favourite
        streamId: tile.streamId
    }

    // not the address's length: each read of the address from a script is a string for the
    // collector, and a scroll hands tiles new channels many times a second
    readonly property bool hasLogo: tint.hasUrl
    // at rest, with no logo, tint or pointer, the tile looks like every other of its caption
    // layout: it shows the grid's picture of that look and draws only its own words
    readonly property bool resting: tile.frames !== null && !tile.active && !tile.keyboardCurrent && !tile.dragging && !tint.hasTint
                                    && !tile.hasLogo && face.settled && tile.frames.sources[face.captionKind] !== null
                                    && tile.frames.tileWidth === tile.width && tile.frames.tileHeight === tile.height
    // at rest with a logo, its halo and hairline in the logo's colour: in a grid, the tile draws
    // its surfaces and shadow in the underlay, each kind after that kind of every other tile
    readonly property bool pictured: tile.frames !== null && !tile.active && !tile.keyboardCurrent && !tile.dragging
                                     && tile.hasLogo && face.settled
    // the surfaces lie in the underlay, under every tile's words (for tests)
    readonly property bool underlaid: face.underlay !== null
    // nothing in the surfaces moves and the logo has come
    readonly property bool steady: face.steady
    // where the tile's top left corner is in the underlay, unscaled: the tile lies beside the
    // underlay (kept in a grid's content, which moves as it scrolls). Numbers, not a point: a
    // point is an object for the collector at each evaluation, and a scroll moves many tiles
    readonly property bool inUnderlay: tile.underlay !== null && tile.parent !== null
    readonly property real underlayX: inUnderlay ? tile.x - tile.underlay.x : 0
    readonly property real underlayY: inUnderlay ? tile.y - tile.underlay.y : 0
    // a tile among a grid's spare ones draws nothing, nor may its pictures
    readonly property bool shownInUnderlay: tile.underlay === null || tile.visible
    // where the tile's pictures are drawn, and its drawn surfaces (for tests)
    readonly property Item pictures: ownPicture
    readonly property Item surfaces: face.surfaceLayer
    Item {
        id: ownPicture
        // under the words, before them whatever the layer, and under other tiles' surfaces there
        z: -1
        parent: tile.underlay !== null ? tile.underlay : face.parent
        x: tile.underlayX - bleedSide + (1 - grow) * (bleedSide + tile.width / 2 - width / 2)
        y: tile.underlayY - bleedTop + (1 - grow) * (bleedTop + tile.height / 2 - height / 2)
        readonly property real bleedSide: tile.frames ? tile.frames.reachSide : 0
        readonly property real bleedTop: tile.frames ? tile.frames.reachTop : 0
        // whole pixels, so the picture is drawn texel for pixel
        width: tile.frames ? Math.ceil(tile.width + 2 * tile.frames.reachSide) : 0
        height: tile.frames ? Math.ceil(tile.height + tile.frames.reachTop + tile.frames.reachBottom) : 0
        // grows with the tile pointed at, about the tile's centre: scaled about its own, moved by
        // the difference (a transform object on every tile would cost its creation more)
        readonly property real grow: tile.underlay !== null ? tile.scale : 1
        scale: grow
        // the grid's picture of a resting tile
        LiveTilePicture {
            objectName: "tileRestingPicture"
            anchors.fill: parent
            visible: tile.resting && tile.shownInUnderlay
            source: visible ? tile.frames.sources[face.captionKind] : null
        }
    }
    LiveTileFace {
        id: face
        anchors.fill: parent
        surfaces: !tile.resting
        shadow: tile.pictured
        layered: tile.frames !== null && tile.hasLogo
        hasLogo: tile.hasLogo
        underlay: tile.pictured ? tile.underlay : null
        gridPictures: tile.frames
        underlayX: tile.underlayX
        underlayY: tile.underlayY
        underlayScale: tile.scale
        underlayShown: tile.shownInUnderlay
        streamId: tile.streamId
        logoTint: tint
        programmeGuide: guide
        hasProgramme: guide.hasShownTitle
        programmeFromGuide: guide.fromGuide
        progress: guide.progress
        pinned: tile.pinned
        lit: tile.active
        keyboardCurrent: tile.keyboardCurrent
        hasTint: tint.hasTint
    }
    // made only for a recorded channel: most tiles have none
    LazyItem {
        active: replay.available
        anchors { left: parent.left; top: parent.top; margins: 10 }
        // the icon's size
        width: 15
        height: 15
        sourceComponent: MaterialIcon {
            objectName: "tileCatchup"
            name: "history"
            size: 15
            color: Theme.textDim
            ToolTipArea { anchors.fill: parent; text: L10n.tr("liveCatchupTooltip"); hovered: catchupHover.hovered }
            HoverHandler { id: catchupHover }
            // takes the press, so the tile itself does not open the channel
            MouseArea {
                anchors { fill: parent; margins: -6 }
                cursorShape: Qt.PointingHandCursor
                onClicked: Dialogs.open("Live/LiveCatchupDialog.qml",
                                        { streamId: tile.streamId, channelName: tile.name, logo: tile.logo }, function() {})
            }
        }
    }
    // the heart is made the first time it shows (a favourite, or the tile pointed at): most tiles
    // of a long list never show it, and a screen of them would be made for nothing
    readonly property bool heartShown: favourite.isFavorite || tile.active
    property bool heartWanted: heartShown
    onHeartShownChanged: if (heartShown) heartWanted = true
    LazyItem {
        anchors { right: parent.right; top: parent.top; margins: 8 }
        // the button's size
        width: 30
        height: 30
        active: tile.heartWanted
        sourceComponent: GlassIconButton {
            id: heart
            objectName: "tileFavorite"
            diameter: 30
            iconSize: 15
            blur: false
            icon: favourite.isFavorite ? "favorite" : "favorite_border"
            // a favourite's heart is there at once; one made for the pointer fades in as every
            // later showing does
            property bool made: favourite.isFavorite && !tile.active
            Component.onCompleted: Qt.callLater(function() { heart.made = true })
            opacity: made && tile.heartShown ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: Theme.durationMedium } }
            // takes the press, so the tile itself does not open the channel as well
            MouseArea {
                anchors.fill: parent
                enabled: heart.opacity > 0
                cursorShape: Qt.PointingHandCursor
                onClicked: tile.toggleFavorite()
            }
        }
    }
    // a right-click that comes before the handles (no hover first) still opens the menu
    TapHandler {
        acceptedButtons: Qt.RightButton
        enabled: !actions.active
        onTapped: function(eventPoint) {
            tile.handlesWanted = true
            actions.item.openMenuAt(eventPoint.position.x, eventPoint.position.y)
        }
    }
    LazyItem {
        id: actions
        anchors.fill: parent
        active: tile.handlesReady || tile.handlesWanted
        sourceComponent: LiveChannelHandles {
            favorites: tile.favorites
            discovery: tile.discovery
            removable: tile.removable
            onRemoveRequested: tile.removeRequested()
            streamId: tile.streamId
            channel: tile
        }
    }
}
