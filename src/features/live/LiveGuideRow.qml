import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Live

// One guide row: the channel's logo lit by its colour, its name, the now and next programme
// blocks taking the rest of the row, the catch-up mark and, when the row is wide enough, the
// favourite button. A click or Enter opens the channel.
GlassCard {
    id: row

    required property var streamId
    required property string name
    required property string logo
    required property string currentProgram
    required property bool hasCatchup
    required property bool pinned
    // set on the guide state itself: a date passed on through QML is converted each time
    property alias now: guide.now
    // or the screen's clock, which the guide state follows at each tick: bound, the time was a
    // script Date for each tile a tick
    property alias clock: guide.clock
    property bool keyboardCurrent: false
    property LiveFavoritesViewModel favorites: null
    // either layout worked out once a width: chosen as a channel with or without catch-up comes,
    // with no script object made for it
    readonly property var metricsWithCatchup: LiveLayout.guideRow(width, true)
    readonly property var metricsPlain: LiveLayout.guideRow(width, false)
    readonly property var metrics: replay.available ? metricsWithCatchup : metricsPlain

    signal opened()

    function openMenu() { actions.openMenuAt(width / 2, height / 2) }
    function toggleFavorite() { actions.favorites ? actions.toggleFavorite() : favourite.toggle() }

    // a row its guide keeps for later, on no channel's cell, answers to no name
    property bool pooled: false
    // the logo's tint fades in only for a colour that comes after the row is made
    property bool complete: false
    Component.onCompleted: complete = true
    objectName: pooled ? "" : "liveRow-" + streamId
    height: 108
    clipContent: false
    tappable: true
    hoverScale: 1.0225
    opacity: actions.dragging ? 0.35 : 1
    onTapped: row.opened()
    // the shell's background takes the logo's colour while the channel is pointed at or chosen
    onHoverEntered: ShellAmbient.activateFromLiveLogo(row.logo, row.name)
    onHoverExited: ShellAmbient.scheduleClear()
    onKeyboardCurrentChanged: keyboardCurrent ? ShellAmbient.activateFromLiveLogo(row.logo, row.name) : ShellAmbient.scheduleClear()

    LiveLogoTint { id: tint; url: row.logo }
    LiveGuideState {
        id: guide
        streamId: row.streamId
        currentProgram: row.currentProgram
        noGuideText: L10n.tr("liveGuideNoData")
    }
    LiveReplayState { id: replay; streamId: row.streamId; recorded: row.hasCatchup }
    LiveFavoriteState {
        id: favourite
        streamId: row.streamId
        name: row.name
    }

    // the guide's layer under every row, where each row draws its surfaces: with none of them
    // between its words and the next row's, the renderer draws each kind of word of every row at
    // once (a row's words over its own surfaces kept each row's words draws of their own)
    property Item underlay: null
    // the row's fill (for tests)
    readonly property Item fill: rowFill

    // the row's surfaces, in the underlay at the row's place, size, scale and opacity
    Item {
        id: surfaces
        readonly property bool under: row.underlay !== null
        parent: under ? row.underlay : rowContent.parent
        z: -1
        x: under ? row.x : 0
        y: under ? row.y : 0
        width: row.width
        height: row.height
        scale: under ? row.scale : 1
        // as the card's content, short of full while scaled (GlassCard)
        opacity: under ? row.opacity * (row.scale !== 1 ? 0.999 : 1) : 1
        visible: !under || row.visible

        // the programme blocks' inner parts are left out here and filled by each block with its colour
        // composed over this one: those pixels, most of a row, are blended once a frame instead of twice
        ShapeSurface {
            id: rowFill
            objectName: "rowFill"
            anchors.fill: parent
            squircle: false
            radius: Theme.borderRadius
            color: Theme.monoOverlay(0.052)
            cutoutItems: blocks.cutoutItems
            cutoutInset: blocks.cutoutInset
        }
        // the row's border, drawn with its fill rather than over its words: the renderer then draws the
        // two with the other rows' surfaces, where after the words each row's border was a draw of its own
        ShapeSurface {
            anchors.fill: parent
            radius: Theme.borderRadius
            color: "transparent"
            borderWidth: row.keyboardCurrent ? 2 : 1.2
            borderColor: row.keyboardCurrent ? Theme.accent
                         : tint.hasTint ? Theme.withAlpha(tint.tint, 0.4) : Theme.monoOverlay(0.1)
        }
        ShapeSurface {
            id: logoPlate
            // over the logo's box, wherever the row's direction puts it
            x: rowContent.x + logoBox.x + row.metrics.logoMargin
            y: row.metrics.logoMargin
            width: Math.max(0, logoBox.width - 2 * row.metrics.logoMargin)
            height: Math.max(0, row.height - 2 * row.metrics.logoMargin)
            squircle: false
            radius: Theme.borderRadius
            color: Theme.surface2
            // made once a logo's colour is known, then kept: a channel without a logo never has one
            LazyItem {
                anchors.fill: parent
                active: tint.hasTint || item !== null
                sourceComponent: Rectangle {
                    id: tintFill
                    // made for a colour that came after the row was: it fades in, through its
                    // colours rather than its opacity, as a row a scroll hands another logo
                    // does: an opacity coming to or leaving 0 or 1 has the renderer build its
                    // whole draw list again, twice a fade
                    property bool shown: !row.complete
                    property real level: shown && tint.hasTint ? 1 : 0
                    Behavior on level { NumberAnimation { duration: Theme.durationReveal; easing.type: Easing.OutCubic } }
                    radius: logoPlate.radius
                    gradient: Gradient {
                        GradientStop { position: 0.0; color: Theme.withAlpha(tint.tint, 0.2 * tintFill.level) }
                        GradientStop { position: 1.0; color: Theme.withAlpha(tint.tint, 0.75 * tintFill.level) }
                    }
                    border.width: 1
                    border.color: Theme.withAlpha(tint.tint, 0.45 * level)
                    Component.onCompleted: shown = true
                }
            }
        }
    }
    Row {
        id: rowContent
        objectName: "rowContent"
        anchors { fill: parent; rightMargin: 12 }
        Item {
            id: logoBox
            objectName: "rowLogoBox"
            width: row.metrics.logoWidth
            height: parent.height
            // over its plate, which lies with the row's surfaces
            LiveChannelArtwork {
                anchors { fill: parent; margins: row.metrics.logoMargin + 8 }
                logoUrl: row.logo
            }
        }
        Item { width: row.metrics.logoGap; height: 1 }
        Item {
            objectName: "rowNameBox"
            width: row.metrics.nameWidth
            height: parent.height
            Row {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                // none without the pin, which then has no width
                spacing: row.pinned ? 5 : 0
                // made for the first pinned channel the row shows, then kept; without a pin it
                // has no width rather than hiding (as the catch-up mark below): a visibility
                // change has the renderer build its whole draw list again
                LazyItem {
                    active: row.pinned || item !== null
                    width: row.pinned ? (row.metrics.narrow ? 12 : 13) : 0
                    height: row.metrics.narrow ? 12 : 13
                    anchors.verticalCenter: parent.verticalCenter
                    // no name while hidden: a hidden icon still shapes its text
                    sourceComponent: MaterialIcon {
                        name: row.pinned ? "push_pin" : ""
                        size: row.metrics.narrow ? 12 : 13
                        color: Theme.textDim
                    }
                }
                Text {
                    objectName: "rowName"
                    width: parent.width - (row.pinned ? 18 : 0)
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.name
                    font: Theme.inter(row.metrics.narrow ? Theme.fontSizeLabel : Theme.fontSizeBody, Font.DemiBold)
                    lineHeight: 1.18
                    color: Theme.text
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    maximumLineCount: 4
                }
            }
        }
        Item { width: row.metrics.nameGap; height: 1 }
        LiveProgramBlocks {
            id: blocks
            objectName: "rowBlocks"
            backdrop: rowFill.color
            surfaceHome: surfaces
            surfaceAt: Qt.point(rowContent.x + x, rowContent.y + y)
            width: row.metrics.blocksWidth
            height: parent.height - 24
            anchors.verticalCenter: parent.verticalCenter
            guide: guide
        }
        Item { width: replay.available ? 10 : 0; height: 1 }
        // made only for a recorded channel: most rows have none
        LazyItem {
            active: replay.available
            width: active ? 34 : 0
            height: parent.height
            sourceComponent: Item {
                MaterialIcon {
                    objectName: "rowCatchup"
                    anchors.centerIn: parent
                    name: "history"
                    size: 16
                    color: Theme.textDim
                    ToolTipArea { anchors.fill: parent; text: L10n.tr("liveCatchupTooltip"); hovered: catchupHover.hovered }
                    HoverHandler { id: catchupHover }
                }
                // takes the press, so the row itself does not open the channel
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: Dialogs.open("Live/LiveCatchupDialog.qml",
                                            { streamId: row.streamId, channelName: row.name, logo: row.logo }, function() {})
                }
            }
        }
        Item { visible: row.metrics.favoriteButton; width: 10; height: 1 }
        Item {
            visible: row.metrics.favoriteButton
            width: 34
            height: parent.height
            GlassIconButton {
                objectName: "rowFavorite"
                anchors.centerIn: parent
                diameter: 34
                iconSize: 16
                blur: false
                icon: favourite.isFavorite ? "favorite" : "favorite_border"
                // takes the press, so the row itself does not open the channel as well
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: row.toggleFavorite()
                }
            }
        }
    }
    LiveChannelHandles {
        id: actions
        anchors.fill: parent
        favorites: row.favorites
        streamId: row.streamId
        name: row.name
        logo: row.logo
    }
}
