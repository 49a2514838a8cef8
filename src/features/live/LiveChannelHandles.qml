import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Live

// What a channel tile or guide row offers besides opening: a right click (or the menu key)
// opens the channel menu at the pointer, and while favourites with folders are shown the tile
// can be dragged onto a folder pill. The drag carries the channel as it was when the drag
// began, so a list that changes under it files the channel the user took.
Item {
    id: handles

    property LiveFavoritesViewModel favorites: null
    // a discovery tile: the menu has no arrangement entries and the tile does not drag; on the
    // recent rail it offers to take the channel off that rail
    property bool discovery: false
    property bool removable: false
    property var streamId
    property string name
    property string logo
    // where the name and logo are read when a menu or a drag needs them (a tile's own name and
    // logo), instead of name and logo: a binding of them was a string for the collector each
    // time a scroll handed the tile a new channel
    property QtObject channel: null
    // the drag's handler while the channel can be dragged onto a folder, else null
    readonly property DragHandler drag: dragArea.item ? dragArea.item.handler : null
    readonly property bool dragging: drag !== null && drag.active
    readonly property alias menu: menuLoader

    signal removeRequested()

    function channelName() { return handles.channel ? handles.channel.name : handles.name }
    function channelLogo() { return handles.channel ? handles.channel.logo : handles.logo }
    function openMenuAt(x, y) {
        if (!handles.favorites)
            return
        menuLoader.active = true
        const m = menuLoader.item
        const name = handles.channelName()
        const logo = handles.channelLogo()
        m.streamId = handles.streamId
        m.channelName = name
        m.logo = logo
        m.entries = handles.discovery
                ? handles.favorites.discoveryMenu(handles.streamId, name, logo, handles.removable)
                : handles.favorites.channelMenu(handles.streamId, name, logo)
        m.openAt(handles.mapToItem(m.parent, x, y))
    }
    function toggleFavorite() {
        if (handles.favorites)
            handles.favorites.toggleFavorite(handles.streamId, handles.channelName())
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: function(eventPoint) { handles.openMenuAt(eventPoint.position.x, eventPoint.position.y) }
    }
    // made only while the channel can be dragged onto a folder: most lists never offer it, and
    // every tile or row on screen carries these handles. A press or drag under way keeps them
    // until it ends (folders going in a sync pull would otherwise leave the label up and the
    // list unable to scroll)
    LazyItem {
        id: dragArea
        anchors.fill: parent
        // held is set by the item rather than read from it: reading the item here would tie the
        // binding to what it makes (a binding loop)
        property bool held: false
        active: (handles.favorites !== null && handles.favorites.dragEnabled && !handles.discovery) || held
        sourceComponent: Item {
            readonly property alias handler: drag
            readonly property bool busy: drag.active || press.active
            onBusyChanged: dragArea.held = busy
            PointHandler {
                id: press
                acceptedButtons: Qt.LeftButton
                // the list around the tile would take a mouse drag to scroll: it holds still
                // while a draggable tile is pressed
                onActiveChanged: {
                    for (let p = handles.parent; p; p = p.parent) {
                        if (p.flickableDirection !== undefined) {
                            p.interactive = !active
                            return
                        }
                    }
                }
            }
            DragHandler {
                id: drag
                target: null
                acceptedButtons: Qt.LeftButton
                grabPermissions: PointerHandler.CanTakeOverFromAnything
                onActiveChanged: {
                    if (active) {
                        labelLoader.active = true
                        const label = labelLoader.item
                        label.parent = handles.Window.contentItem
                        label.payloadId = handles.streamId
                        label.payloadName = handles.channelName()
                        label.Drag.active = true
                    } else if (labelLoader.item) {
                        const label = labelLoader.item
                        if (label.Drag.target)
                            label.Drag.drop()
                        label.Drag.active = false
                        labelLoader.active = false
                    }
                }
            }
        }
    }

    // follows the pointer above every view while a drag lasts; made only then, as every tile
    // on screen carries these handles
    LazyItem {
        id: labelLoader
        active: false
        sourceComponent: dragLabel
    }
    Component {
        id: dragLabel
        Rectangle {
            id: label
            objectName: "liveDragLabel"
            property var payloadId
            property string payloadName
            readonly property point pointer: handles.Window.contentItem && handles.drag
                                             ? handles.drag.centroid.scenePosition : Qt.point(0, 0)
            parent: handles.Window.contentItem
            visible: handles.dragging
            z: 1000
            x: pointer.x + 12
            y: pointer.y + 12
            width: Math.min(220, labelRow.implicitWidth + 20)
            height: 30
            radius: Theme.borderRadiusTile
            color: Theme.withAlpha(Theme.surface2, 0.94)
            border.width: 1
            border.color: Theme.monoOverlay(0.14)
            Drag.keys: ["tavoro/live-favorite"]
            Drag.hotSpot.x: -12
            Drag.hotSpot.y: -12
            Row {
                id: labelRow
                anchors { left: parent.left; leftMargin: 10; verticalCenter: parent.verticalCenter }
                spacing: 6
                MaterialIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "drive_file_move"
                    size: 15
                    color: Theme.textMuted
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, 220 - 20 - 15 - 6)
                    text: label.payloadName
                    font: Theme.inter(Theme.fontSizeLabel, Font.Medium)
                    color: Theme.text
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
    }

    LazyItem {
        id: menuLoader
        active: false
        sourceComponent: CardContextMenu {
            property var streamId
            property string channelName
            property string logo
            parent: handles.Window.contentItem
            onChosen: function(index) {
                if (entries[index].action === "remove")
                    handles.removeRequested()
                else if (handles.favorites)
                    handles.favorites.chooseChannelEntry(entries[index], streamId, channelName, logo)
            }
        }
    }
}
