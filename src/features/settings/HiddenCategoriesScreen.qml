import QtQuick
import TavoroTV.Framework
import TavoroTV.L10n
import TavoroTV.Settings
import TavoroTV.Shared

// The hidden categories page ("/settings/hidden-categories"): per kind the provider's categories
// with a switch each (on = hidden), the ones hidden on arrival on top; a search, hide/show all,
// hiding every adult-looking category, and dragging a row by its handle (or Ctrl+arrows on the
// handle) into a new order while nothing is searched.
Rectangle {
    id: page

    property Router router

    objectName: "hiddenCategoriesScreen"
    color: Theme.background
    LayoutMirroring.enabled: L10n.mirrored
    LayoutMirroring.childrenInherit: true

    HiddenCategoriesViewModel { id: vm }

    function leave() {
        if (!page.router)
            return
        if (page.router.canPop)
            page.router.pop()
        else
            page.router.go("/settings")
    }

    Keys.onEscapePressed: page.leave()

    Item {
        id: bar
        width: parent.width
        height: 56
        Item {
            id: back
            objectName: "hiddenCategoriesBack"
            anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
            width: 40
            height: 40
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: L10n.tr("hiddenCategoriesTitle")
            Keys.onReturnPressed: page.leave()
            Keys.onEnterPressed: page.leave()
            Keys.onSpacePressed: page.leave()
            Rectangle { anchors.fill: parent; radius: 20; color: Theme.monoOverlay(backArea.containsMouse || back.activeFocus ? 0.08 : 0) }
            DialogActionFocusRing { control: back; color: "transparent" }
            MaterialIcon {
                anchors.centerIn: parent
                name: L10n.mirrored ? "arrow_forward" : "arrow_back"
                size: 24
                color: Theme.textMuted
            }
            MouseArea { id: backArea; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: page.leave() }
        }
        Text {
            anchors { left: back.right; leftMargin: 8; verticalCenter: parent.verticalCenter }
            text: L10n.tr("hiddenCategoriesTitle")
            color: Theme.text
            font.family: Theme.fontFamily; font.pixelSize: 17; font.weight: Font.Medium
        }
    }

    Column {
        id: head
        anchors { top: bar.bottom; left: parent.left; right: parent.right; leftMargin: 16; rightMargin: 16 }
        spacing: 10

        // the actions row
        Item {
            width: parent.width
            height: 64
            SettingsPillButton {
                objectName: "hideAdultButton"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                label: L10n.tr("hiddenCategoriesHideAdult")
                icon: "no_adult_content"
                onPressed: vm.hideAdult()
            }
        }

        // the tabs
        Row {
            id: tabs
            height: 48
            Repeater {
                model: [L10n.tr("moviesTitle"), L10n.tr("seriesTitle"), L10n.tr("liveTvTitle")]
                delegate: Item {
                    id: tabItem
                    required property int index
                    required property string modelData
                    objectName: "hiddenCategoriesTab-" + index
                    width: Math.max(96, tabLabel.implicitWidth + 32)
                    height: 48
                    activeFocusOnTab: true
                    Accessible.role: Accessible.PageTab
                    Accessible.name: modelData
                    Keys.onReturnPressed: vm.tab = index
                    Keys.onSpacePressed: vm.tab = index
                    Text {
                        id: tabLabel
                        anchors.centerIn: parent
                        text: tabItem.modelData
                        color: vm.tab === tabItem.index ? Theme.text : Theme.textMuted
                        font.family: Theme.fontFamily; font.pixelSize: 13; font.weight: Font.Medium
                    }
                    Rectangle {
                        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                        height: 2
                        radius: 1
                        color: Theme.text
                        visible: vm.tab === tabItem.index
                    }
                    DialogActionFocusRing { control: tabItem; color: "transparent" }
                    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: vm.tab = tabItem.index }
                }
            }
        }

        // the hint
        Row {
            spacing: 8
            width: parent.width
            MaterialIcon { name: "info_outline"; size: 16; color: Theme.textMuted; anchors.verticalCenter: parent.verticalCenter }
            Text {
                width: parent.width - 24
                text: L10n.tr("hiddenCategoriesProfileHint")
                color: Theme.textMuted
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily; font.pixelSize: 12
            }
        }

        // the search and hide/show all
        Item {
            width: parent.width
            height: Math.max(search.implicitHeight, 44)
            SettingsTextField {
                id: search
                objectName: "hiddenCategoriesSearch"
                anchors { left: parent.left; right: toggleAll.left; rightMargin: 10 }
                hint: L10n.tr("searchCategoriesHint")
                accessibleName: L10n.tr("searchCategoriesHint")
                onEdited: function(text) { vm.search = text }
            }
            SettingsPillButton {
                id: toggleAll
                objectName: "toggleAllButton"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                width: 160
                label: vm.allHidden ? L10n.tr("hiddenCategoriesShowAll") : L10n.tr("hiddenCategoriesHideAll")
                icon: vm.allHidden ? "visibility" : "visibility_off"
                onPressed: vm.toggleAll()
            }
        }
    }

    Item {
        id: body
        anchors { top: head.bottom; topMargin: 8; left: parent.left; right: parent.right; bottom: parent.bottom }

        SpinnerArc {
            anchors.centerIn: parent
            width: 28
            height: 28
            visible: vm.state === "loading"
        }

        AppStatusMessage {
            anchors.centerIn: parent
            width: Math.min(parent.width - 44, 420)
            visible: vm.state === "failed" || vm.state === "empty" || vm.state === "noMatch"
            icon: vm.state === "failed" ? "cloud_off" : vm.state === "noMatch" ? "search_off"
                  : ["movie", "tv", "live_tv"][vm.tab]
            title: vm.state === "failed" ? L10n.tr(["movieCategoriesLoadFailed", "seriesCategoriesLoadFailed", "liveCategoriesLoadFailed"][vm.tab])
                 : vm.state === "noMatch" ? L10n.tr("noMatchingCategories")
                 : L10n.tr(["noMoviesFound", "noSeriesFound", "noChannelsFound"][vm.tab])
            message: vm.state === "failed" ? L10n.tr("tryReopeningHiddenCategories")
                   : vm.state === "noMatch" ? L10n.tr("tryAnotherCategoryName")
                   : L10n.tr(["movieCategoriesUnavailable", "seriesCategoriesUnavailable", "liveCategoriesUnavailable"][vm.tab])
        }

        ListView {
            id: list
            objectName: "hiddenCategoriesList"
            anchors { fill: parent; leftMargin: 8; rightMargin: 8 }
            visible: vm.state === "ready"
            model: vm.rows
            clip: true
            bottomMargin: 24
            boundsBehavior: Flickable.StopAtBounds
            interactive: dragFrom < 0
            property int dragFrom: -1
            property int dropAt: -1

            delegate: Item {
                id: row
                required property int index
                required property var modelData
                objectName: "categoryRow-" + modelData.id
                width: list.width
                height: 56
                activeFocusOnTab: true
                Accessible.role: Accessible.CheckBox
                Accessible.name: modelData.name
                Accessible.checked: modelData.hidden
                Keys.onSpacePressed: vm.setHidden(modelData.id, !modelData.hidden)
                Keys.onReturnPressed: vm.setHidden(modelData.id, !modelData.hidden)
                Keys.onPressed: function(event) {
                    if (!(event.modifiers & Qt.ControlModifier) || !row.modelData.draggable)
                        return
                    if (event.key === Qt.Key_Up && row.index > 0) {
                        vm.moveRow(row.index, row.index - 1); event.accepted = true
                    } else if (event.key === Qt.Key_Down && row.index < list.count - 1) {
                        vm.moveRow(row.index, row.index + 1); event.accepted = true
                    }
                }
                Rectangle {
                    anchors.fill: parent
                    radius: Theme.borderRadius
                    color: Theme.monoOverlay(list.dragFrom === row.index ? 0.10 : rowArea.containsMouse || row.activeFocus ? 0.05 : 0)
                }
                MouseArea {
                    id: rowArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: vm.setHidden(row.modelData.id, !row.modelData.hidden)
                }
                Item {
                    id: handle
                    anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                    width: 40
                    height: 48
                    MaterialIcon {
                        anchors.centerIn: parent
                        visible: row.modelData.draggable
                        name: "drag_handle"
                        size: 22
                        color: Theme.textMuted
                    }
                    MouseArea {
                        objectName: "dragHandle-" + row.modelData.id
                        anchors.fill: parent
                        enabled: row.modelData.draggable
                        cursorShape: Qt.SizeVerCursor
                        preventStealing: true
                        hoverEnabled: true
                        ToolTipArea { hovered: parent.containsMouse && list.dragFrom < 0; text: L10n.tr("reorderTooltip") }
                        Accessible.role: Accessible.Button
                        Accessible.name: L10n.tr("reorderTooltip")
                        onPressed: { list.dragFrom = row.index; list.dropAt = row.index }
                        onPositionChanged: function(mouse) {
                            if (list.dragFrom < 0)
                                return
                            const y = mapToItem(list.contentItem, mouse.x, mouse.y).y
                            list.dropAt = Math.max(0, Math.min(list.count - 1, Math.floor(y / row.height)))
                        }
                        onReleased: {
                            const from = list.dragFrom, to = list.dropAt
                            list.dragFrom = -1; list.dropAt = -1
                            if (from >= 0 && to >= 0 && from !== to)
                                vm.moveRow(from, to)
                        }
                        onCanceled: { list.dragFrom = -1; list.dropAt = -1 }
                    }
                }
                Text {
                    anchors { left: handle.right; right: toggle.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
                    text: row.modelData.name
                    color: Theme.text
                    elide: Text.ElideRight
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font.family: Theme.fontFamily; font.pixelSize: 14
                }
                SettingsSwitch {
                    id: toggle
                    objectName: "categorySwitch-" + row.modelData.id
                    anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                    checked: row.modelData.hidden
                    onToggled: vm.setHidden(row.modelData.id, !checked)
                }
                // where a dragged row will land
                Rectangle {
                    visible: list.dragFrom >= 0 && list.dropAt === row.index && list.dropAt !== list.dragFrom
                    anchors { left: parent.left; right: parent.right }
                    y: list.dropAt < list.dragFrom ? 0 : parent.height - height
                    height: 2
                    color: Theme.text
                }
                Rectangle {
                    visible: row.index < list.count - 1
                    anchors { left: handle.right; right: parent.right; bottom: parent.bottom }
                    height: 1
                    color: Theme.monoOverlay(0.06)
                }
            }
        }
    }
}
