import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Live

// The pills under the live header while favourites are shown: All favorites, each folder, Not
// in a folder, New folder. Folder pills take dropped channels and open Rename and Delete folder
// on a right click or the menu key; a folder pill dragged onto another takes its place. Left and
// Right move (mirrored in right-to-left), with Ctrl they move the folder itself, Enter chooses,
// Up and Down leave the row.
FocusScope {
    id: bar

    required property LiveFavoritesViewModel favorites
    property int current: 0
    readonly property int count: favorites.pills.length

    signal leaveUp()
    signal leaveDown()

    visible: favorites.shown
    height: 38
    activeFocusOnTab: visible

    function pillAt(i) { return repeater.itemAt(i) }
    function move(step) {
        current = Math.max(0, Math.min(count - 1, current + step))
        const item = pillAt(current)
        if (item) {
            const left = row.x + item.x - 8
            const right = row.x + item.x + item.width + 8
            if (left < flick.contentX) flick.contentX = Math.max(0, left)
            else if (right > flick.contentX + flick.width) flick.contentX = right - flick.width
        }
    }
    function openFolderMenu(i, x, y) {
        const item = pillAt(i)
        const p = favorites.pills[i]
        if (!item || !p || p.kind !== "folder")
            return
        folderMenu.folderId = p.id
        folderMenu.openAt(item.mapToItem(folderMenu.parent, x, y))
    }

    onActiveFocusChanged: if (activeFocus) {
        const selected = favorites.pills.findIndex(function(p) { return p.selected })
        current = selected >= 0 ? selected : Math.min(current, count - 1)
    }

    function stepFolder(step) {
        const p = favorites.pills[current]
        if (!p || p.kind !== "folder")
            return
        const at = favorites.stepFolder(p.id, step)
        if (at >= 0) { current = at; move(0) }
    }

    Keys.onPressed: function(event) {
        const forward = LayoutMirroring.enabled ? Qt.Key_Left : Qt.Key_Right
        const backward = LayoutMirroring.enabled ? Qt.Key_Right : Qt.Key_Left
        const byHand = (event.modifiers & Qt.ControlModifier) !== 0
        if (byHand && (event.key === forward || event.key === backward)) {
            stepFolder(event.key === forward ? 1 : -1); event.accepted = true
        } else if (event.key === forward) { move(1); event.accepted = true }
        else if (event.key === backward) { move(-1); event.accepted = true }
        else if (event.key === Qt.Key_Up) { bar.leaveUp(); event.accepted = true }
        else if (event.key === Qt.Key_Down) { bar.leaveDown(); event.accepted = true }
        else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            favorites.choosePill(current); event.accepted = true
        } else if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
            const item = pillAt(current)
            if (item) openFolderMenu(current, item.width / 2, item.height)
            event.accepted = true
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: row.implicitWidth
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        // a row wider than the bar shows its start: the right end in right-to-left
        function showStart() { contentX = bar.LayoutMirroring.enabled ? Math.max(0, contentWidth - width) : 0 }
        onContentWidthChanged: showStart()
        onWidthChanged: showStart()
        Connections {
            target: L10n
            function onLayoutDirectionChanged() { Qt.callLater(flick.showStart) }
        }

        Row {
            id: row
            // the flickable's content is not mirrored: right-to-left starts the row at its right end
            x: LayoutMirroring.enabled ? Math.max(0, flick.width - implicitWidth) : 0
            height: parent.height
            Repeater {
                id: repeater
                model: bar.favorites.pills
                delegate: GlassPill {
                    id: pill
                    required property var modelData
                    required property int index
                    readonly property bool isFolder: modelData.kind === "folder"
                    property bool dropHover: false
                    objectName: "folderPill-" + modelData.kind + (isFolder ? "-" + modelData.name : "")
                    anchors.verticalCenter: parent.verticalCenter
                    label: isFolder ? modelData.name : L10n.tr(modelData.labelKey)
                    icon: modelData.kind === "new" ? "create_new_folder" : ""
                    selected: modelData.selected || dropHover
                    opacity: folderDrag.active ? 0.35 : 1
                    onTapped: { bar.current = index; bar.favorites.choosePill(index) }

                    // a held folder pill keeps the row still, so the drag moves the folder
                    PointHandler {
                        enabled: pill.isFolder
                        acceptedButtons: Qt.LeftButton
                        onActiveChanged: flick.interactive = !active
                    }
                    DragHandler {
                        id: folderDrag
                        enabled: pill.isFolder
                        target: null
                        acceptedButtons: Qt.LeftButton
                        grabPermissions: PointerHandler.CanTakeOverFromAnything
                        onActiveChanged: {
                            const label = folderLabel
                            if (active) {
                                label.folderId = pill.modelData.id
                                label.folderName = pill.modelData.name
                                label.pointer = Qt.binding(function() { return folderDrag.centroid.scenePosition })
                                label.Drag.active = true
                            } else {
                                if (label.Drag.target)
                                    label.Drag.drop()
                                label.Drag.active = false
                                label.pointer = Qt.point(0, 0)
                            }
                        }
                    }

                    TapHandler {
                        enabled: pill.isFolder
                        acceptedButtons: Qt.RightButton
                        onTapped: function(eventPoint) { bar.openFolderMenu(pill.index, eventPoint.position.x, eventPoint.position.y) }
                    }
                    DropArea {
                        enabled: pill.isFolder
                        anchors.fill: parent
                        keys: ["tavoro/live-favorite", "tavoro/live-folder"]
                        onEntered: pill.dropHover = true
                        onExited: pill.dropHover = false
                        onDropped: function(drop) {
                            pill.dropHover = false
                            const source = drop.source
                            if (source && source.folderId !== undefined) {
                                // after the drag has ended: the move rebuilds the pills
                                const moved = source.folderId
                                const onto = pill.modelData.id
                                if (moved !== onto)
                                    Qt.callLater(function() { bar.favorites.moveFolderOnto(moved, onto) })
                            } else if (source) {
                                bar.favorites.dropOnFolder(source.payloadId, source.payloadName, pill.modelData.id)
                            }
                            drop.accept()
                        }
                    }
                }
            }
        }
    }

    // the keyboard's place in the row
    ShapeSurface {
        objectName: "folderBarFocus"
        readonly property Item target: bar.pillAt(bar.current)
        readonly property point origin: target ? target.mapToItem(bar, 0, 0) : Qt.point(0, 0)
        visible: bar.activeFocus && target !== null
        x: origin.x - 3
        y: origin.y - 3
        width: target ? target.width - 8 + 6 : 0
        height: target ? Math.max(36, target.height) + 6 : 0
        squircle: false
        radius: height / 2
        color: "transparent"
        borderWidth: 2
        borderColor: Theme.accent
    }

    // the dragged folder's chip, above every view while the drag lasts
    Rectangle {
        id: folderLabel
        objectName: "liveFolderDragLabel"
        property string folderId
        property string folderName
        property point pointer: Qt.point(0, 0)
        parent: bar.Window.contentItem
        visible: Drag.active
        z: 1000
        x: pointer.x + 12
        y: pointer.y + 12
        width: Math.min(220, folderLabelRow.implicitWidth + 20)
        height: 30
        radius: Theme.borderRadiusTile
        color: Theme.withAlpha(Theme.surface2, 0.94)
        border.width: 1
        border.color: Theme.monoOverlay(0.14)
        Drag.keys: ["tavoro/live-folder"]
        Drag.hotSpot.x: -12
        Drag.hotSpot.y: -12
        Row {
            id: folderLabelRow
            anchors { left: parent.left; leftMargin: 10; verticalCenter: parent.verticalCenter }
            spacing: 6
            MaterialIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "folder"
                size: 15
                color: Theme.textMuted
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, 220 - 20 - 15 - 6)
                text: folderLabel.folderName
                font: Theme.inter(Theme.fontSizeLabel, Font.Medium)
                color: Theme.text
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }

    CardContextMenu {
        id: folderMenu
        objectName: "folderMenu"
        property string folderId
        parent: bar.Window.contentItem
        entries: [{ labelKey: "favoriteFolderRename", icon: "drive_file_rename_outline" },
                  { labelKey: "favoriteFolderDelete", icon: "delete_outline" }]
        onChosen: function(index) {
            if (index === 0) bar.favorites.renameFolder(folderId)
            else bar.favorites.deleteFolder(folderId)
        }
    }
}
