import QtQuick
import TavoroTV.Framework
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Live

// The live TV page: a sticky header with the title, the category pills and the view-mode
// selector (and, while favourites are shown, the folder bar) over the discovery rails (no
// category) or the channels of the selection as a logo grid or guide rows. Keyboard: arrows move
// through the pills and the channels, Enter opens, Escape goes back up to the pills.
FocusScope {
    id: page

    property Router router
    property LiveScreenViewModel vm: LiveScreenViewModel {}
    property LiveFavoritesViewModel favorites: LiveFavoritesViewModel {}
    // the room the sticky header keeps above every content view (and the folder bar)
    readonly property real topInset: favorites.shown ? 188 : 140

    objectName: "liveScreen"

    function open(row) {
        const location = vm.openLocation(row)
        if (location.length > 0 && page.router)
            page.router.push(location)
    }
    function focusContent() {
        if (content.item && content.item.count > 0)
            content.item.forceActiveFocus()
    }
    function focusPills() { folderBar.visible ? folderBar.forceActiveFocus() : pills.forceActiveFocus() }

    Loader {
        id: content
        objectName: "liveContent"
        anchors.fill: parent
        // the channel view outlives a category switch: its delegates are reused for the next
        // category instead of being made again
        sourceComponent: page.vm.discovery ? discovery : page.vm.viewMode === "guide" ? guide : grid
        // hidden, not dropped, while the status card stands in for it
        visible: page.vm.discovery || !(page.vm.empty || page.vm.failed)
    }
    // the shell brings the page back to its top through this
    BranchScrollRegistration {
        branch: 1
        list: content.item ? content.item.mainList : null
    }
    Loader {
        id: status
        objectName: "liveStatus"
        anchors.fill: parent
        // the card is chosen once and both bindings read it: a Loader reports a changed source
        // when it turns inactive, which would loop through a binding on its own source
        readonly property Component card: page.vm.discovery ? null
                                          : page.vm.failed ? failedCard
                                          : page.vm.loading ? loadingRing
                                          : page.vm.empty ? emptyCard : null
        active: card !== null
        sourceComponent: card
    }

    Component {
        id: discovery
        LiveDiscoveryView {
            topInset: page.topInset
            favorites: page.favorites
            onOpened: location => { if (page.router) page.router.push(location) }
            onLeaveUp: page.focusPills()
        }
    }
    Component {
        id: grid
        LiveChannelGrid {
            vm: page.vm
            favorites: page.favorites
            topInset: page.topInset
            onOpened: row => page.open(row)
            onLeaveUp: page.focusPills()
        }
    }
    Component {
        id: guide
        LiveGuideList {
            vm: page.vm
            favorites: page.favorites
            topInset: page.topInset
            onOpened: row => page.open(row)
            onLeaveUp: page.focusPills()
        }
    }
    Component {
        id: loadingRing
        Item {
            // a list that comes within a moment shows no ring: each frame of it would slow the
            // cooperative work of the channel cells
            Timer { id: patience; interval: 400; running: true }
            SpinnerArc {
                objectName: "liveLoading"
                visible: !patience.running
                anchors.centerIn: parent
                anchors.verticalCenterOffset: page.topInset / 2
                width: 28
                height: 28
            }
        }
    }
    Component {
        id: failedCard
        Item {
            AppStatusMessage {
                objectName: "liveLoadFailed"
                anchors.centerIn: parent
                anchors.verticalCenterOffset: page.topInset / 2
                width: Math.min(implicitWidth, parent.width - 56)
                icon: "cloud_off"
                title: L10n.tr("liveTvLoadFailed")
                message: L10n.tr("liveTvLoadFailedMessage")
                actionLabel: L10n.tr("catalogRetry")
                hasAction: true
                onActionTriggered: page.vm.retry()
            }
        }
    }
    Component {
        id: emptyCard
        Item {
            AppStatusMessage {
                objectName: "liveEmpty"
                anchors.horizontalCenter: parent.horizontalCenter
                y: page.topInset + 28
                width: Math.min(implicitWidth, parent.width - 56)
                compact: true
                icon: page.vm.folderEmptyShown ? "folder_open" : "search_off"
                title: L10n.tr(page.vm.folderEmptyShown ? "favoriteFolderEmpty" : "noChannelsFound")
                message: L10n.tr(page.vm.folderEmptyShown ? "favoriteFolderEmptyHint" : "noResultsHint")
            }
        }
    }

    CatalogStickyHeaderSurface {
        id: header
        objectName: "liveHeader"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: page.topInset

        Item {
            anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 76 + 8 }
            height: 38

            Text {
                id: title
                objectName: "liveTitle"
                anchors { left: parent.left; leftMargin: 28; verticalCenter: parent.verticalCenter }
                width: Math.min(implicitWidth, parent.width * 0.3)
                text: L10n.tr("liveTvTitle")
                font: Theme.inter(Theme.fontSizeDisplaySmall, Font.Medium, -0.4)
                color: Theme.text
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            LivePillsBar {
                id: pills
                objectName: "livePills"
                anchors { left: title.right; leftMargin: 20; right: parent.right; rightMargin: 28; verticalCenter: parent.verticalCenter }
                height: 38
                vm: page.vm
                focus: true
                onLeaveDown: folderBar.visible ? folderBar.forceActiveFocus() : page.focusContent()
            }
        }
        LiveFavoriteFolderBar {
            id: folderBar
            objectName: "liveFolderBar"
            anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 28; rightMargin: 28; topMargin: 76 + 8 + 38 + 10 }
            favorites: page.favorites
            onLeaveUp: pills.forceActiveFocus()
            onLeaveDown: page.focusContent()
        }
    }
}
