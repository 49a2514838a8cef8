import QtQuick
import TavoroTV.Framework
import TavoroTV.L10n
import TavoroTV.Settings
import TavoroTV.Shared

// The page sections page ("/settings/page-sections[?tab=sports]"): per page (home, movies,
// series, live TV, sports shortcuts) its sections in order with a switch each, dragged into a
// new order, and a reset to the defaults. Every change is written at once.
Rectangle {
    id: page

    property Router router
    // the route's "tab" value: "sports" opens the sports tab
    property string tab

    objectName: "pageSectionsScreen"
    color: Theme.background
    LayoutMirroring.enabled: L10n.mirrored
    LayoutMirroring.childrenInherit: true

    PageSectionsViewModel { id: vm }
    Component.onCompleted: vm.tab = vm.initialTab(page.tab)

    function leave() {
        if (!page.router)
            return
        if (page.router.canPop)
            page.router.pop()
        else
            page.router.go(Routes.settings)
    }

    Keys.onEscapePressed: page.leave()

    SettingsPageBar {
        id: bar
        title: L10n.tr("pageSectionsTitle")
        backName: "pageSectionsBack"
        onBack: page.leave()
    }

    Column {
        id: head
        anchors { top: bar.bottom; left: parent.left; right: parent.right; leftMargin: 16; rightMargin: 16 }
        spacing: 10
        SettingsTabBar {
            width: parent.width
            labels: [L10n.tr("navHome"), L10n.tr("moviesTitle"), L10n.tr("seriesTitle"), L10n.tr("liveTvTitle"),
                     L10n.tr("pageSectionsTabSports")]
            current: vm.tab
            namePrefix: "pageSectionsTab-"
            onChosen: index => vm.tab = index
        }
        SettingsHintLine {
            width: parent.width
            text: L10n.tr("pageSectionsProfileHint")
        }
    }

    SettingsReorderList {
        id: list
        objectName: "pageSectionsList"
        anchors { top: head.bottom; topMargin: 8; left: parent.left; right: parent.right; bottom: parent.bottom
                  leftMargin: 8; rightMargin: 8 }
        rows: vm.rows
        dimWhenOff: true
        rowPrefix: "sectionRow-"
        switchPrefix: "sectionSwitch-"
        onSwitched: (id, on) => vm.setShown(id, on)
        onMoved: (from, to) => vm.move(from, to)
        footer: Item {
            width: list.width
            height: 64
            Item {
                id: reset
                objectName: "pageSectionsReset"
                readonly property bool usable: !vm.isDefault
                anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
                width: resetRow.implicitWidth + 24
                height: 40
                enabled: usable
                activeFocusOnTab: usable
                Accessible.role: Accessible.Button
                Accessible.name: L10n.tr("pageSectionsReset")
                Keys.onReturnPressed: vm.reset()
                Keys.onSpacePressed: vm.reset()
                Rectangle {
                    anchors.fill: parent
                    radius: Theme.borderRadiusControl
                    color: Theme.monoOverlay(reset.usable && (resetArea.containsMouse || reset.activeFocus) ? 0.08 : 0)
                }
                DialogActionFocusRing { control: reset; color: "transparent" }
                Row {
                    id: resetRow
                    anchors.centerIn: parent
                    spacing: 8
                    opacity: reset.usable ? 1 : 0.38
                    MaterialIcon { name: "restart_alt"; size: 18; color: Theme.text; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        text: L10n.tr("pageSectionsReset")
                        color: Theme.text
                        anchors.verticalCenter: parent.verticalCenter
                        font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeBody; font.weight: Font.Medium
                    }
                }
                MouseArea {
                    id: resetArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: reset.usable ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: if (reset.usable) vm.reset()
                }
            }
        }
    }
}
