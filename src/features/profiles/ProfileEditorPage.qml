import QtQuick
import QtQuick.Controls as C
import Qt5Compat.GraphicalEffects
import TavoroTV.L10n
import TavoroTV.Profiles
import TavoroTV.Shared

// The profile editor over the whole window: name, avatar, colour and, for a new profile, the
// playlist choice. From 760 x 520 up a live preview stands beside the form (split); below, the
// avatar sits above the form with the save button pinned to the bottom (stacked). Escape, the
// back arrow and Cancel close it without a result.
Rectangle {
    id: page

    required property ProfileEditorViewModel viewModel
    readonly property bool split: width >= 760 && height >= 520
    readonly property var metrics: split ? splitMetrics : stackedMetrics
    readonly property var splitMetrics: ({
        heroAvatarSize: 240, previewNameSize: 40, captionSize: 13, titleSize: 32, cancelSize: 31, subtitleSize: 14, sectionLabelSize: 11,
        labelGap: 12, sectionGap: 26, nameFontSize: 19, namePadH: 20, namePadV: 16, avatarColumns: 6, avatarGap: 12,
        avatarMaxSize: 0, swatchMaxSize: 34, swatchGap: 14, cornerRadius: 20, cardPadding: 16, cardTitleSize: 14.5,
        cardSubtitleSize: 12.5, cardIconBoxSize: 36, buttonFontSize: 15, buttonPadH: 28, buttonPadV: 14,
        contentMaxWidth: 520, sidePadding: 56 })
    readonly property var stackedMetrics: ({
        heroAvatarSize: 136, previewNameSize: 26, captionSize: 12, titleSize: 17, cancelSize: 16, subtitleSize: 13, sectionLabelSize: 11,
        labelGap: 12, sectionGap: 24, nameFontSize: 26, namePadH: 0, namePadV: 8, avatarColumns: 4, avatarGap: 14,
        avatarMaxSize: 66, swatchMaxSize: 32, swatchGap: 10, cornerRadius: 18, cardPadding: 14, cardTitleSize: 14.5,
        cardSubtitleSize: 12.5, cardIconBoxSize: 34, buttonFontSize: 16, buttonPadH: 24, buttonPadV: 16,
        contentMaxWidth: 520, sidePadding: 20 })
    readonly property color primaryText: Theme.text
    readonly property color secondaryText: Theme.textMuted
    readonly property color labelGrey: Theme.textDim
    readonly property string title: viewModel.isEdit ? L10n.tr("profilesEditTitle") : L10n.tr("profilesCreateTitle")
    property Item nameField: null

    objectName: "profileEditorPage"
    color: Theme.background
    focus: true
    Keys.onEscapePressed: viewModel.cancel()

    Connections {
        target: page.viewModel
        function onFocusNameRequested() { if (page.nameField) page.nameField.forceActiveFocus() }
    }

    // swallows the pointer over the whole page
    MouseArea { anchors.fill: parent; hoverEnabled: true }

    component HeroAvatar: Item {
        id: hero
        property real size: 240
        width: size
        height: size
        RadialGradient {
            // the glow behind the avatar, not clipped
            anchors.centerIn: parent
            width: hero.size * 2.9
            height: width
            gradient: Gradient {
                GradientStop { position: 0.0; color: Theme.withAlpha(page.viewModel.accent, Theme.isLight ? 0.22 : 0.28) }
                GradientStop { position: 0.225; color: Theme.withAlpha(page.viewModel.accent, Theme.isLight ? 0.08 : 0.10) }
                GradientStop { position: 0.5; color: "transparent" }
            }
        }
        ShapeShadow {
            anchors.fill: parent
            radius: width / 2
            squircle: false
            color: Theme.withAlpha(page.viewModel.accent, 0.42)
            offsetY: 0.08 * hero.size
            blur: 0.3 * hero.size
            spread: -0.04 * hero.size
            Behavior on color { ColorAnimation { duration: Theme.durationLong; easing.type: Easing.OutQuad } }
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Theme.withAlpha(page.viewModel.accent, 0.32)
            border.width: 0.014 * hero.size
            border.color: page.viewModel.accent
            Behavior on border.color { ColorAnimation { duration: Theme.durationLong; easing.type: Easing.OutQuad } }
            ProfileAvatarContent {
                id: heroContent
                objectName: "editorHeroAvatar"
                anchors.fill: parent
                anchors.margins: 0.022 * hero.size + parent.border.width
                avatar: page.viewModel.avatar
                emojiSize: 0.45 * hero.size
                iconSize: 0.4 * hero.size
                onAvatarChanged: swap.restart()
                SequentialAnimation {
                    id: swap
                    ParallelAnimation {
                        NumberAnimation { target: heroContent; property: "opacity"; from: 0; to: 1; duration: Theme.durationMedium; easing.type: Easing.OutCubic }
                        NumberAnimation { target: heroContent; property: "scale"; from: 0.94; to: 1; duration: Theme.durationMedium; easing.type: Easing.OutCubic }
                    }
                }
            }
        }
    }

    component PillButton: Item {
        id: pill
        property string label
        property bool primary: false
        property bool enabledLook: true
        property bool expand: false
        signal pressed()
        implicitWidth: labelText.implicitWidth + 2 * page.metrics.buttonPadH + 6
        implicitHeight: labelText.implicitHeight + 2 * page.metrics.buttonPadV + 6
        scale: tap.pressed ? 0.97 : 1
        Behavior on scale { NumberAnimation { duration: Theme.durationPress; easing.type: Easing.OutCubic } }
        opacity: enabledLook ? 1 : 0.35
        Behavior on opacity { NumberAnimation { duration: Theme.durationBase } }
        Rectangle {
            anchors.fill: parent
            anchors.margins: 3
            radius: height / 2
            color: pill.primary ? Theme.selectedFill : Theme.monoOverlay(0.07)
        }
        Text {
            id: labelText
            anchors.centerIn: parent
            text: pill.label
            color: pill.primary ? Theme.contentOnSelectedFill : page.primaryText
            font.family: Theme.fontFamily
            font.pixelSize: page.metrics.buttonFontSize
            font.weight: Font.DemiBold
        }
        MouseArea {
            id: tap
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: pill.pressed()
        }
    }

    component NameError: Text {
        visible: page.viewModel.nameTaken
        text: L10n.tr("profilesNameTaken")
        color: Theme.danger
        font.family: Theme.fontFamily
        font.pixelSize: page.metrics.captionSize
        font.weight: Font.Medium
    }

    // ---------------------------------------------------------------- split arrangement
    Component {
        id: splitLayout
        Item {
            Item {
                id: preview
                width: parent.width / 2
                height: parent.height
                Column {
                    anchors.centerIn: parent
                    width: parent.width - 64
                    HeroAvatar {
                        size: page.metrics.heroAvatarSize
                        anchors.horizontalCenter: parent.horizontalCenter
                    }
                    Item { width: 1; height: 0.11 * page.metrics.heroAvatarSize }
                    Text {
                        objectName: "editorPreviewName"
                        width: parent.width
                        text: page.viewModel.trimmedName.length > 0 ? page.viewModel.trimmedName : L10n.tr("profilesNameLabel")
                        color: page.viewModel.trimmedName.length > 0 ? page.primaryText : Theme.monoOverlay(0.22)
                        font.family: Theme.fontFamily
                        font.pixelSize: page.metrics.previewNameSize
                        font.weight: Font.Medium
                        font.letterSpacing: -0.025 * page.metrics.previewNameSize
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                    }
                    Item { width: 1; height: 0.6 * page.metrics.captionSize }
                    Text {
                        width: parent.width
                        text: L10n.tr("profilesEditorPreviewCaption")
                        color: page.labelGrey
                        font.family: Theme.fontFamily
                        font.pixelSize: page.metrics.captionSize
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                    }
                }
            }
            Rectangle {
                x: parent.width / 2
                width: 1
                height: parent.height
                color: Theme.monoOverlay(0.06)
            }
            Item {
                id: formHalf
                x: parent.width / 2 + 1
                width: parent.width / 2 - 1
                height: parent.height
                Item {
                    width: Math.min(parent.width, page.metrics.contentMaxWidth + 2 * page.metrics.sidePadding)
                    height: parent.height
                    anchors.horizontalCenter: parent.horizontalCenter
                    Flickable {
                        id: formScroll
                        anchors.top: parent.top
                        anchors.bottom: actions.top
                        width: parent.width
                        contentHeight: form.height + 72 + page.metrics.sectionGap
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        Column {
                            id: form
                            x: page.metrics.sidePadding
                            y: 72
                            width: formScroll.width - 2 * page.metrics.sidePadding
                            Text {
                                width: parent.width
                                text: page.title
                                color: page.primaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: page.metrics.titleSize
                                font.weight: Font.Medium
                                font.letterSpacing: -0.03 * page.metrics.titleSize
                                wrapMode: Text.Wrap
                            }
                            Item { width: 1; height: 0.75 * page.metrics.labelGap }
                            Text {
                                width: parent.width
                                text: L10n.tr("profilesEditorSubtitle")
                                color: page.secondaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: page.metrics.subtitleSize
                                lineHeight: 1.5
                                wrapMode: Text.Wrap
                            }
                            Item { width: 1; height: page.metrics.sectionGap }
                            Text {
                                text: L10n.tr("profilesNameLabel").toUpperCase()
                                color: page.labelGrey
                                font.family: Theme.fontFamily
                                font.pixelSize: page.metrics.sectionLabelSize
                                font.weight: Font.DemiBold
                                font.letterSpacing: 0.08 * page.metrics.sectionLabelSize
                            }
                            Item { width: 1; height: page.metrics.labelGap }
                            TvGatedTextFormField {
                                id: splitName
                                objectName: "editorNameField"
                                width: parent.width
                                text: page.viewModel.name
                                placeholderText: L10n.tr("profilesNameHint")
                                placeholderTextColor: Theme.monoOverlay(0.3)
                                color: page.primaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: page.metrics.nameFontSize
                                font.weight: Font.Medium
                                leftPadding: page.metrics.namePadH
                                rightPadding: page.metrics.namePadH
                                topPadding: page.metrics.namePadV
                                bottomPadding: page.metrics.namePadV
                                selectByMouse: true
                                focus: true
                                Component.onCompleted: { page.nameField = splitName; forceActiveFocus() }
                                onTextEdited: page.viewModel.setName(text)
                                onAccepted: page.viewModel.submit()
                                Keys.onEscapePressed: page.viewModel.cancel()
                                background: Rectangle {
                                    radius: page.metrics.cornerRadius - Theme.spacing2xs
                                    color: Theme.monoOverlay(0.05)
                                    border.width: splitName.activeFocus ? 1.5 : 1
                                    border.color: splitName.activeFocus ? Theme.withAlpha(page.viewModel.accent, 0.75) : Theme.monoOverlay(0.08)
                                }
                            }
                            Item { width: 1; height: page.viewModel.nameTaken ? page.metrics.labelGap : 0 }
                            NameError { objectName: "editorNameError" }
                            ProfileEditorPickers {
                                width: parent.width
                                vm: page.viewModel
                                metrics: page.metrics
                                split: true
                            }
                        }
                    }
                    Row {
                        id: actions
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 28
                        anchors.right: parent.right
                        anchors.rightMargin: page.metrics.sidePadding
                        spacing: 0.6 * page.metrics.swatchGap
                        PillButton {
                            objectName: "editorCancel"
                            label: L10n.tr("favoriteFolderCancel")
                            onPressed: page.viewModel.cancel()
                        }
                        PillButton {
                            objectName: "editorSave"
                            label: page.viewModel.isEdit ? L10n.tr("profilesSave") : L10n.tr("profilesCreateAction")
                            primary: true
                            enabledLook: page.viewModel.canSave
                            onPressed: page.viewModel.submit()
                        }
                    }
                }
            }
            C.ToolButton {
                objectName: "editorBack"
                x: 12
                y: 12
                icon.name: ""
                contentItem: MaterialIcon { name: L10n.mirrored ? "arrow_forward" : "arrow_back"; size: 22; color: page.secondaryText }
                background: null
                onClicked: page.viewModel.cancel()
                AppToolTip {
                    visible: parent.hovered
                    text: L10n.tr("favoriteFolderCancel")
                }
            }
        }
    }

    // ---------------------------------------------------------------- stacked arrangement
    Component {
        id: stackedLayout
        Item {
            Item {
                id: topBar
                width: parent.width
                height: 52
                Text {
                    anchors.centerIn: parent
                    text: page.title
                    color: page.primaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: page.metrics.titleSize
                    font.weight: Font.DemiBold
                }
                Text {
                    objectName: "editorCancel"
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    text: L10n.tr("favoriteFolderCancel")
                    color: page.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: page.metrics.cancelSize
                    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: page.viewModel.cancel() }
                }
            }
            Flickable {
                id: stackedScroll
                anchors.top: topBar.bottom
                anchors.bottom: saveBar.top
                width: parent.width
                contentHeight: stackedColumn.height
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                Column {
                    id: stackedColumn
                    width: stackedScroll.width
                    Item { width: 1; height: 24 }
                    HeroAvatar {
                        size: page.metrics.heroAvatarSize
                        anchors.horizontalCenter: parent.horizontalCenter
                    }
                    Item { width: 1; height: 18 }
                    TvGatedTextFormField {
                        id: stackedName
                        objectName: "editorNameField"
                        width: parent.width * 0.8
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: page.viewModel.name
                        placeholderText: L10n.tr("profilesNameLabel")
                        placeholderTextColor: Theme.monoOverlay(0.25)
                        color: page.primaryText
                        horizontalAlignment: TextInput.AlignHCenter
                        font.family: Theme.fontFamily
                        font.pixelSize: page.metrics.nameFontSize
                        font.weight: Font.Medium
                        font.letterSpacing: -0.5
                        font.capitalization: Font.Capitalize
                        topPadding: page.metrics.namePadV
                        bottomPadding: page.metrics.namePadV
                        selectByMouse: true
                        background: null
                        Component.onCompleted: page.nameField = stackedName
                        onTextEdited: page.viewModel.setName(text)
                        onAccepted: page.viewModel.submit()
                        Keys.onEscapePressed: page.viewModel.cancel()
                    }
                    Item { width: 1; height: page.viewModel.nameTaken ? page.metrics.labelGap : 0 }
                    NameError { anchors.horizontalCenter: parent.horizontalCenter; objectName: "editorNameError" }
                    Item { width: 1; height: 4 }
                    ProfileEditorPickers {
                        width: Math.min(stackedColumn.width, page.metrics.contentMaxWidth) - 2 * page.metrics.sidePadding
                        anchors.horizontalCenter: parent.horizontalCenter
                        vm: page.viewModel
                        metrics: page.metrics
                        split: false
                    }
                    Item { width: 1; height: page.metrics.sectionGap }
                }
            }
            Item {
                id: saveBar
                anchors.bottom: parent.bottom
                width: parent.width
                height: save.height + 20
                PillButton {
                    id: save
                    objectName: "editorSave"
                    y: 8
                    width: Math.min(saveBar.width, page.metrics.contentMaxWidth) - 2 * page.metrics.sidePadding
                    anchors.horizontalCenter: parent.horizontalCenter
                    expand: true
                    label: page.viewModel.isEdit ? L10n.tr("profilesSave") : L10n.tr("profilesCreateAction")
                    primary: true
                    enabledLook: page.viewModel.canSave
                    onPressed: page.viewModel.submit()
                }
            }
        }
    }

    Loader {
        anchors.fill: parent
        sourceComponent: page.split ? splitLayout : stackedLayout
    }
}
