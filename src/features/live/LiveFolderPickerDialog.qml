import QtQuick
import QtQuick.Controls as C
import TavoroTV.L10n
import TavoroTV.Shared

// "File in a folder": favourites without a folder, each folder, then New folder. The current
// place is checked and holds the focus at the open; Up and Down move, Enter chooses. Answers ""
// for no folder, the folder's id, or "+" for a new folder; Escape or the scrim answer nothing.
HostedDialog {
    id: dialog

    property string channelName
    property string currentFolderId
    // [{id, name}]
    property var folders: []
    readonly property var rows: [{ id: "", name: L10n.tr("favoriteFolderPickNone"), icon: "favorite" }]
        .concat(folders.map(function(f) { return { id: f.id, name: f.name, icon: "folder" } }))
        .concat([{ id: "+", name: L10n.tr("favoriteFolderNew"), icon: "create_new_folder" }])

    objectName: "liveFolderPicker"
    padding: 20
    width: parent ? Math.min(420, parent.width - 32) : 420
    height: Math.min(implicitHeight, parent ? parent.height * 0.74 : implicitHeight)
    C.Overlay.modal: Rectangle { color: Theme.scrim(0.66) }
    background: ShapeSurface {
        radius: Theme.borderRadiusDialog
        color: Theme.dialogSurface
        borderWidth: 1
        borderColor: Theme.monoOverlay(0.1)
    }
    onOpened: {
        const at = Math.max(0, dialog.rows.findIndex(function(r) { return r.id === dialog.currentFolderId && r.id !== "+" }))
        list.currentIndex = at
        list.forceActiveFocus()
    }

    contentItem: Column {
        spacing: 14
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true
        Column {
            width: parent.width
            spacing: 4
            Text {
                width: parent.width
                text: L10n.tr("favoriteFolderPickTitle")
                horizontalAlignment: Text.AlignLeft
                font: Theme.inter(Theme.fontSizeTitle, Font.Bold)
                color: Theme.text
            }
            Text {
                objectName: "pickerMessage"
                width: parent.width
                text: L10n.tr("favoriteFolderPickMessage", [dialog.channelName])
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.WordWrap
                font: Theme.inter(Theme.fontSizeBodySmall)
                color: Theme.textMuted
            }
        }
        ListView {
            id: list
            objectName: "folderPickerList"
            width: parent.width
            height: Math.min(contentHeight, (dialog.parent ? dialog.parent.height * 0.74 : 600) - 120)
            clip: true
            model: dialog.rows
            keyNavigationEnabled: true
            boundsBehavior: Flickable.StopAtBounds
            Keys.onReturnPressed: dialog.finish(dialog.rows[currentIndex].id)
            Keys.onEnterPressed: dialog.finish(dialog.rows[currentIndex].id)
            Keys.onSpacePressed: dialog.finish(dialog.rows[currentIndex].id)
            delegate: Rectangle {
                id: row
                required property var modelData
                required property int index
                readonly property bool lit: hover.hovered || (list.activeFocus && list.currentIndex === index)
                objectName: "folderRow-" + index
                width: list.width
                height: 48
                radius: Theme.borderRadiusXs
                color: Theme.monoOverlay(lit ? 0.08 : 0)
                Behavior on color { ColorAnimation { duration: Theme.durationSnap } }
                Row {
                    anchors { left: parent.left; leftMargin: 14; right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                    spacing: 10
                    MaterialIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: row.modelData.icon
                        size: 18
                        color: Theme.textMuted
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 18 - 10 - (check.visible ? 28 : 0)
                        text: row.modelData.name
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: Theme.inter(Theme.fontSizeBody, Font.Medium)
                        color: Theme.text
                    }
                    MaterialIcon {
                        id: check
                        objectName: "folderRowCurrent"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: row.modelData.id !== "+" && row.modelData.id === dialog.currentFolderId
                        name: "check"
                        size: 18
                        color: Theme.accent
                    }
                }
                HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
                TapHandler { onTapped: dialog.finish(row.modelData.id) }
            }
        }
    }
}
