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
    required property string name
    required property string logo
    required property string currentProgram
    required property bool hasCatchup
    required property bool pinned
    property date now
    property bool keyboardCurrent: false
    property LiveFavoritesViewModel favorites: null
    property bool discovery: false
    property bool removable: false

    // what the tile shows of the guide (for tests)
    readonly property string programmeTitle: guide.nowTitle
    readonly property bool programmeFromGuide: guide.fromGuide

    signal opened()
    signal removeRequested()

    function openMenu() { actions.openMenuAt(width / 2, height / 2) }
    function toggleFavorite() { actions.favorites ? actions.toggleFavorite() : favourite.toggle() }

    // a delegate parked in its view's reuse pool shows no channel and answers to no name
    property bool pooled: false
    objectName: pooled ? "" : "liveTile-" + streamId
    raised: true
    clipContent: false
    tappable: true
    hoverScale: 1.03
    opacity: actions.dragging ? 0.35 : 1
    onTapped: tile.opened()
    // the shell's background takes the logo's colour while the channel is pointed at or chosen
    onHoverEntered: ShellAmbient.activateFromLiveLogo(tile.logo, tile.name)
    onHoverExited: ShellAmbient.scheduleClear()
    onKeyboardCurrentChanged: keyboardCurrent ? ShellAmbient.activateFromLiveLogo(tile.logo, tile.name) : ShellAmbient.scheduleClear()

    LiveLogoTint { id: tint; url: tile.logo }
    LiveGuideState {
        id: guide
        streamId: tile.streamId
        currentProgram: tile.currentProgram
        now: tile.now
    }
    LiveReplayState { id: replay; streamId: tile.streamId; recorded: tile.hasCatchup }
    LiveFavoriteState {
        id: favourite
        streamId: tile.streamId
        name: tile.name
    }

    Rectangle {
        anchors.fill: parent
        radius: Theme.borderRadius
        color: Theme.withAlpha(Theme.isLight ? Theme.surface : Theme.background, 0.46)
    }
    // the halo in the logo's colour, brighter while active
    Rectangle {
        anchors.fill: parent
        radius: Theme.borderRadius
        opacity: tint.hasTint ? (tile.active || tile.keyboardCurrent ? 1 : 0.72) : 0
        Behavior on opacity { NumberAnimation { duration: 360; easing.type: Easing.OutCubic } }
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.withAlpha(tint.tint, 0.62) }
            GradientStop { position: 0.48; color: Theme.withAlpha(tint.tint, 0.24) }
            GradientStop { position: 1.0; color: Theme.withAlpha(tint.tint, 0) }
        }
    }
    Column {
        anchors.fill: parent
        Item {
            id: logoArea
            width: parent.width
            height: Math.max(0, parent.height - caption.height)
            LiveChannelArtwork {
                anchors.centerIn: parent
                width: parent.width * 0.66
                height: parent.height * 0.64
                channel: ({ streamId: tile.streamId, name: tile.name, streamIcon: tile.logo })
                scale: tile.active || tile.keyboardCurrent ? 1.06 : 1
                Behavior on scale { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
            }
        }
        ShapeSurface {
            id: caption
            width: parent.width
            height: captionColumn.implicitHeight + 14
            radius: Theme.borderRadius
            topLeftRadius: 16
            topRightRadius: 16
            color: Theme.monoUnderlay(Theme.isLight ? 0.4 : 0.26)
            Column {
                id: captionColumn
                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 10; rightMargin: 10 }
                spacing: 4
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(implicitWidth, parent.width)
                    MaterialIcon {
                        visible: tile.pinned
                        name: "push_pin"
                        size: 12
                        color: Theme.textDim
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Item { visible: tile.pinned; width: 5; height: 1 }
                    Text {
                        objectName: "tileName"
                        width: Math.min(implicitWidth, captionColumn.width - (tile.pinned ? 17 : 0))
                        text: tile.name
                        font: Theme.inter(13, Font.DemiBold)
                        color: Theme.text
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
                Text {
                    objectName: "tileProgramme"
                    visible: text.length > 0
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: guide.fromGuide ? guide.nowTitle : tile.currentProgram.trim()
                    font: Theme.inter(10.5)
                    color: guide.fromGuide ? Theme.textMuted : Theme.textDim
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Rectangle {
                    objectName: "tileProgress"
                    visible: guide.fromGuide && guide.progress >= 0
                    width: parent.width
                    height: 2
                    radius: 2
                    color: Theme.monoOverlay(0.12)
                    Rectangle {
                        width: parent.width * Math.max(0, Math.min(1, guide.progress))
                        height: parent.height
                        radius: 2
                        color: Theme.accent
                    }
                }
            }
        }
    }
    ShapeSurface {
        anchors.fill: parent
        radius: Theme.borderRadius
        color: "transparent"
        borderWidth: tile.keyboardCurrent ? 2 : 1.2
        borderColor: tile.keyboardCurrent ? Theme.accent
                     : tint.hasTint ? Theme.withAlpha(tint.tint, 0.4) : Theme.monoOverlay(0.1)
    }
    // made only for a recorded channel: most tiles have none
    Loader {
        active: replay.available
        anchors { left: parent.left; top: parent.top; margins: 10 }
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
    Loader {
        anchors { right: parent.right; top: parent.top; margins: 8 }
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
            Behavior on opacity { NumberAnimation { duration: 220 } }
            // takes the press, so the tile itself does not open the channel as well
            MouseArea {
                anchors.fill: parent
                enabled: heart.opacity > 0
                cursorShape: Qt.PointingHandCursor
                onClicked: tile.toggleFavorite()
            }
        }
    }
    LiveChannelHandles {
        id: actions
        anchors.fill: parent
        favorites: tile.favorites
        discovery: tile.discovery
        removable: tile.removable
        onRemoveRequested: tile.removeRequested()
        streamId: tile.streamId
        name: tile.name
        logo: tile.logo
    }
}
