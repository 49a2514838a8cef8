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
    readonly property var rows: vm ? vm.sourceRows : []
    readonly property bool automatic: vm !== null && vm.type !== "series" && rows.length > 0
    readonly property bool automaticSelected: automatic && rows[0].streamId === vm.streamId

    objectName: "playerSourcesMenu"
    requestedWidth: 400

    function choose(streamId) {
        menu.close()
        menu.vm.switchSource(streamId)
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
            secondaryText: menu.rows.length > 0 ? L10n.tr("playerSourceAutomaticPlaying", [menu.rows[0].label]) : ""
            selected: menu.automaticSelected
            autofocus: menu.automaticSelected
            onActivated: menu.choose(menu.rows[0].streamId)
        }
        MediaPanelSection {
            visible: menu.automatic
            label: L10n.tr("playerSourcesSection")
        }
        Repeater {
            model: menu.rows
            delegate: MediaPanelRow {
                required property var modelData
                required property int index
                readonly property bool current: modelData.streamId === menu.vm.streamId && !(index === 0 && menu.automatic)
                objectName: "playerSource_" + modelData.streamId
                title: modelData.label
                tags: (modelData.extension.length > 0 ? [modelData.extension] : [])
                      .concat(modelData.isBackup ? [L10n.tr("playerSourceBackup")] : [])
                secondaryText: modelData.beyondDevice ? L10n.tr("playerSourceBeyondDevice") : ""
                selected: current
                autofocus: current
                onActivated: menu.choose(modelData.streamId)
            }
        }
    }
}
