import QtQuick
import TavoroTV.L10n
import TavoroTV.Profiles
import TavoroTV.Shared

// The editor's choices: the twelve avatars, the eight colours and, for a new profile, the
// playlist cards (side by side in the split arrangement). Pointer only; each tap reports its
// value, also the one already chosen.
Column {
    id: pickers

    required property ProfileEditorViewModel vm
    required property var metrics
    property bool split: false
    readonly property color primaryText: Theme.text
    readonly property color secondaryText: Theme.textMuted
    readonly property color labelGrey: Theme.textDim

    component Section: Column {
        id: section
        property string label
        default property alias content: holder.data
        width: pickers.width
        Item { width: 1; height: pickers.metrics.sectionGap }
        Text {
            text: section.label.toUpperCase()
            color: pickers.labelGrey
            font.family: Theme.fontFamily
            font.pixelSize: pickers.metrics.sectionLabelSize
            font.weight: Font.DemiBold
            font.letterSpacing: 0.08 * pickers.metrics.sectionLabelSize
        }
        Item { width: 1; height: pickers.metrics.labelGap }
        Item {
            id: holder
            width: section.width
            height: childrenRect.height
        }
    }

    component Pressable: Item {
        id: pressable
        property real pressedScale: 0.94
        property bool selected: false
        signal tapped()
        scale: tap.pressed ? pressedScale : 1
        Behavior on scale { NumberAnimation { duration: Theme.durationPress; easing.type: Easing.OutCubic } }
        Accessible.role: Accessible.Button
        Accessible.checked: selected
        MouseArea {
            id: tap
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: pressable.tapped()
        }
    }

    Section {
        label: L10n.tr("profilesEmojiLabel")
        Grid {
            id: avatars
            columns: pickers.metrics.avatarColumns
            rowSpacing: pickers.metrics.avatarGap
            readonly property real tile: {
                let s = (width - (columns - 1) * pickers.metrics.avatarGap) / columns
                return pickers.metrics.avatarMaxSize > 0 ? Math.min(s, pickers.metrics.avatarMaxSize) : s
            }
            width: pickers.width
            columnSpacing: Math.max(0, (width - columns * tile) / (columns - 1) - 0.01)
            Repeater {
                model: pickers.vm.avatarIds
                delegate: Pressable {
                    id: tile
                    required property string modelData
                    objectName: "editorAvatar-" + modelData
                    width: avatars.tile
                    height: avatars.tile
                    selected: pickers.vm.avatar === modelData
                    pressedScale: 0.94
                    onTapped: pickers.vm.chooseAvatar(modelData)
                    ShapeShadow {
                        width: avatars.tile; height: avatars.tile
                        radius: width / 2
                        squircle: false
                        color: Theme.withAlpha(pickers.vm.accent, 0.4)
                        blur: 0.32 * avatars.tile
                        spread: -0.04 * avatars.tile
                        opacity: tile.selected ? 1 : 0
                        Behavior on opacity { NumberAnimation { duration: Theme.durationShort; easing.type: Easing.OutCubic } }
                    }
                    Rectangle {
                        width: avatars.tile; height: avatars.tile
                        radius: width / 2
                        color: "transparent"
                        border.width: tile.selected ? 0.04 * avatars.tile : 1
                        border.color: tile.selected ? pickers.vm.accent : Theme.monoOverlay(0.12)
                        Behavior on border.width { NumberAnimation { duration: Theme.durationShort; easing.type: Easing.OutCubic } }
                        ProfileAvatarContent {
                            anchors.fill: parent
                            anchors.margins: parent.border.width + 0.05 * avatars.tile
                            avatar: tile.modelData
                            emojiSize: 0.45 * avatars.tile
                            iconSize: 0.4 * avatars.tile
                        }
                    }
                }
            }
        }
    }

    Section {
        label: L10n.tr("profilesColorLabel")
        Flow {
            id: swatches
            readonly property real swatch: Math.max(0, Math.min(pickers.metrics.swatchMaxSize, (width - 7 * pickers.metrics.swatchGap) / 8))
            width: pickers.width
            spacing: pickers.metrics.swatchGap
            Repeater {
                model: pickers.vm.palette
                delegate: Pressable {
                    id: swatch
                    required property var modelData
                    objectName: "editorColor-" + index
                    required property int index
                    width: swatches.swatch
                    height: swatches.swatch
                    pressedScale: 0.9
                    selected: pickers.vm.color === Number(modelData)
                    onTapped: pickers.vm.chooseColor(Number(modelData))
                    readonly property color value: Qt.rgba(((Number(modelData) >> 16) & 255) / 255, ((Number(modelData) >> 8) & 255) / 255,
                                                           (Number(modelData) & 255) / 255, 1)
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: "transparent"
                        border.width: 0.06 * width
                        border.color: swatch.selected ? pickers.primaryText : "transparent"
                        Behavior on border.color { ColorAnimation { duration: Theme.durationShort } }
                    }
                    Rectangle {
                        readonly property real inset: 0.06 * swatch.width + (swatch.selected ? 0.16 * swatch.width : 0)
                        anchors.centerIn: parent
                        width: swatch.width - 2 * inset
                        height: width
                        radius: width / 2
                        color: swatch.value
                        Behavior on width { NumberAnimation { duration: Theme.durationShort; easing.type: Easing.OutCubic } }
                    }
                }
            }
        }
    }

    Section {
        visible: pickers.vm.playlistModes.length > 0
        label: L10n.tr("profilesPlaylistChoiceTitle")
        Grid {
            id: cards
            readonly property bool sideBySide: pickers.split && pickers.vm.playlistModes.length === 2
            readonly property real gap: 0.75 * pickers.metrics.cardPadding
            columns: sideBySide ? 2 : 1
            columnSpacing: gap
            rowSpacing: gap
            width: pickers.width
            Repeater {
                id: cardRepeater
                model: pickers.vm.playlistModes
                delegate: Pressable {
                    id: card
                    required property string modelData
                    objectName: "editorPlaylist-" + modelData
                    readonly property bool inherit: modelData === "inheritFirstProfile"
                    width: cards.sideBySide ? (cards.width - cards.gap) / 2 : cards.width
                    height: cards.sideBySide ? Math.max(cardRepeater.itemAt(0) ? cardRepeater.itemAt(0).contentHeight : 0,
                                                        cardRepeater.itemAt(1) ? cardRepeater.itemAt(1).contentHeight : 0)
                                             : contentHeight
                    readonly property real contentHeight: cardRow.implicitHeight + 2 * pickers.metrics.cardPadding
                    pressedScale: 0.98
                    selected: pickers.vm.playlistMode === modelData
                    onTapped: pickers.vm.choosePlaylistMode(modelData)
                    ShapeSurface {
                        anchors.fill: parent
                        radius: pickers.metrics.cornerRadius
                        color: card.selected ? Qt.tint(Theme.monoOverlay(0.03), Theme.withAlpha(pickers.vm.accent, 0.10)) : Theme.monoOverlay(0.04)
                        borderColor: card.selected ? Theme.withAlpha(pickers.vm.accent, 0.65) : Theme.monoOverlay(0.08)
                        borderWidth: 1
                    }
                    Row {
                        id: cardRow
                        x: pickers.metrics.cardPadding
                        y: pickers.metrics.cardPadding
                        width: card.width - 2 * pickers.metrics.cardPadding
                        spacing: 0.85 * pickers.metrics.cardPadding
                        ShapeSurface {
                            width: pickers.metrics.cardIconBoxSize
                            height: width
                            radius: 0.33 * width
                            color: card.selected ? pickers.vm.accent : Theme.monoOverlay(0.07)
                            MaterialIcon {
                                anchors.centerIn: parent
                                name: card.inherit ? "content_copy" : "playlist_add"
                                size: 0.5 * parent.width
                                color: card.selected ? Theme.scrim(0.82) : Theme.monoOverlay(0.7)
                            }
                        }
                        Column {
                            width: cardRow.width - pickers.metrics.cardIconBoxSize - cardRow.spacing
                            spacing: 0.3 * pickers.metrics.cardTitleSize
                            Text {
                                width: parent.width
                                text: card.inherit ? L10n.tr("profilesUseFirstProfilePlaylist", [pickers.vm.firstProfileName])
                                                   : L10n.tr("profilesUseNewPlaylist")
                                color: pickers.primaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: pickers.metrics.cardTitleSize
                                font.weight: Font.DemiBold
                                lineHeight: 1.25
                                // long names and longer languages take a third line before eliding
                                wrapMode: Text.Wrap
                                maximumLineCount: 3
                                elide: Text.ElideRight
                                HoverHandler { id: titleHover }
                                ToolTipArea { text: parent.text; hovered: parent.truncated && titleHover.hovered }
                            }
                            Text {
                                width: parent.width
                                text: card.inherit ? L10n.tr("profilesUseFirstProfilePlaylistSubtitle") : L10n.tr("profilesUseNewPlaylistSubtitle")
                                color: pickers.secondaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: pickers.metrics.cardSubtitleSize
                                lineHeight: 1.4
                                wrapMode: Text.Wrap
                                maximumLineCount: 3
                                elide: Text.ElideRight
                            }
                        }
                    }
                }
            }
        }
    }
}
