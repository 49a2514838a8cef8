import QtQuick
import TavoroTV.L10n
import TavoroTV.Player
import TavoroTV.Shared

// The player's "Audio and subtitles" menu: the playing engine's audio tracks (when there is a
// choice), its subtitles with an off row, and the sound presets. A choice switches the track,
// is remembered for the next film or episode, and closes the menu.
MediaPanelDialog {
    id: menu

    // the player whose engine plays: the menu follows a new engine while it is open
    property PlayerViewModel player
    readonly property PlayerTracksViewModel vm: PlayerTracksViewModel { engine: menu.player ? menu.player.engine : null }

    objectName: "playerTracksMenu"
    requestedWidth: 380

    MediaPanel {
        width: menu.width
        // the pop-over lives outside the page, so it follows the language's direction itself
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true
        title: L10n.tr("playerTracksMenu")
        maximumHeight: menu.parent ? menu.parent.height - 2 * menu.edge : 10000
        onCloseRequested: menu.close()

        Repeater {
            model: menu.vm.rows
            delegate: Loader {
                id: slot
                required property int index
                required property string kind
                required property string key
                required property string title
                required property string titleKey
                required property string playingLabel
                required property bool checked
                required property bool initialFocus
                width: parent ? parent.width : 380
                sourceComponent: kind === "heading" ? headingRow : choiceRow

                Component {
                    id: headingRow
                    MediaPanelSection {
                        objectName: "playerTracksHeading_" + slot.key
                        label: L10n.tr(slot.titleKey)
                    }
                }
                Component {
                    id: choiceRow
                    MediaPanelRow {
                        objectName: "playerTrack_" + slot.kind + "_" + slot.key
                        title: slot.titleKey.length > 0 ? L10n.tr(slot.titleKey) : slot.title
                        secondaryText: slot.playingLabel.length > 0 ? L10n.tr("playerTrackAutomaticPlaying", [slot.playingLabel]) : ""
                        selected: slot.checked
                        autofocus: slot.initialFocus
                        onActivated: {
                            menu.vm.choose(slot.index)
                            menu.close()
                        }
                    }
                }
            }
        }
    }
}
