import QtQuick
import TavoroTV.L10n
import TavoroTV.Player
import TavoroTV.Shared

// The player's source menu: every candidate source of the playing channel or film, with an
// automatic row that leaves the choice to the player. A choice closes the menu and moves
// playback there.
MediaPanelDialog {
    id: menu

    property PlayerViewModel vm
    readonly property bool automatic: vm !== null && vm.type !== "series" && vm.sources.rows.count > 0
    readonly property bool automaticSelected: automatic && vm.sources.firstStreamId === vm.streamId

    objectName: "playerSourcesMenu"
    requestedWidth: 400

    function choose(streamId) {
        menu.close()
        menu.vm.sources.switchSource(streamId)
    }

    MediaPanel {
        width: menu.width
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true
        title: menu.vm && menu.vm.type === "movie" ? L10n.tr("playerQualitySourceMenuTitle") : L10n.tr("playerSourceMenuTitle")
        maximumHeight: menu.parent ? menu.parent.height - 2 * menu.edge : 10000
        onCloseRequested: menu.close()

        MediaPanelRow {
            objectName: "playerSource_auto"
            visible: menu.automatic
            title: L10n.tr("catalogAudioAutomatic")
            secondaryText: menu.automatic ? L10n.tr("playerSourceAutomaticPlaying", [menu.vm.sources.firstLabel]) : ""
            selected: menu.automaticSelected
            autofocus: menu.automaticSelected
            onActivated: menu.choose(menu.vm.sources.firstStreamId)
        }
        MediaPanelSection {
            visible: menu.automatic
            label: L10n.tr("playerSourcesSection")
        }
        Repeater {
            model: menu.vm ? menu.vm.sources.rows : null
            delegate: MediaPanelRow {
                required property string label
                required property string extension
                required property bool isBackup
                required property bool beyondDevice
                required property var streamId
                required property int index
                readonly property bool current: streamId === menu.vm.streamId && !(index === 0 && menu.automatic)
                objectName: "playerSource_" + streamId
                title: label
                tags: (extension.length > 0 ? [extension] : [])
                      .concat(isBackup ? [L10n.tr("playerSourceBackup")] : [])
                secondaryText: beyondDevice ? L10n.tr("playerSourceBeyondDevice") : ""
                selected: current
                autofocus: current
                onActivated: menu.choose(streamId)
            }
        }
    }
}
