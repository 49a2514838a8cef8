import QtQuick
import QtQuick.Controls as C
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.AiSearch

// The composer: the emblem, the one-line prompt (kept to its limit as typed or pasted), the
// clear button while there is text, and Search that turns to Stop while a search runs.
Item {
    id: bar
    objectName: "aiSearchPromptBar"

    property AiSearchViewModel vm
    readonly property bool hasText: field.text.length > 0
    readonly property alias field: field
    readonly property alias submitButton: submit

    // Down from the prompt: the screen moves on to what is below the composer
    signal leftDown()

    function setPrompt(text) {
        field.text = vm.limitPrompt(text)
        field.cursorPosition = field.text.length
        field.forceActiveFocus()
    }
    function submit() {
        if (bar.vm.submit(field.text))
            field.focus = false
    }

    height: 64

    // the focus rim's amount: towards 1 while the field has focus
    property real focusAmount: field.activeFocus ? 1 : 0
    Behavior on focusAmount { NumberAnimation { duration: Theme.durationEase; easing.type: Easing.OutCubic } }
    // the loading glow turns once per 5.2 s and stands still (at its phase) under reduced motion
    property real glowPhase: 0
    NumberAnimation {
        id: glowTurn
        target: bar; property: "glowPhase"
        from: 0; to: 1
        duration: Theme.durationAiGlowTurn
        loops: Animation.Infinite
        running: true
        paused: !bar.vm.loading || !VisualEffects.particlesEnabled || !bar.visible
    }
    readonly property bool shaded: GraphicsInfo.api !== GraphicsInfo.Software

    Rectangle {
        id: surface
        objectName: "aiSearchComposer"
        width: Math.min(parent.width - 36, 760)
        height: 64
        anchors.horizontalCenter: parent.horizontalCenter
        radius: Theme.borderRadiusPrompt
        // drawn by the shader below where shaders run; a plain pill on the software renderer
        color: bar.shaded ? "transparent" : Qt.tint(Theme.isLight ? Theme.aiComposerLight : Theme.aiComposerDark, Theme.monoOverlay(0.045))
        border.width: bar.shaded ? 0 : field.activeFocus ? 1.5 : 1
        border.color: field.activeFocus ? Theme.aiOrchid : Theme.monoOverlay(0.12)

        ShaderEffect {
            objectName: "aiSearchComposerRim"
            visible: bar.shaded
            readonly property real margin: 56
            x: -margin; y: -margin
            width: parent.width + 2 * margin
            height: parent.height + 2 * margin
            property size size: Qt.size(width, height)
            property real radius: surface.radius
            property real rimFocus: bar.focusAmount
            property real loading: bar.vm.loading ? 1 : 0
            property real phase: bar.glowPhase
            property color surface: Theme.isLight ? Theme.aiComposerLight : Theme.aiComposerDark
            property color mono: Theme.monoOverlay(1)
            property color focusHalo: Theme.aiFocusHalo
            property color p0: Theme.aiPastelRose
            property color p1: Theme.aiPastelLilac
            property color p2: Theme.aiPastelBlue
            property color p3: Theme.aiPastelMint
            property color p4: Theme.aiPastelSand
            property color p5: Theme.aiPastelRose
            fragmentShader: "qrc:/TavoroTV/AiSearch/shaders/aicomposer.frag.qsb"
        }
        Rectangle {
            // the loading glow where no shader draws it
            visible: !bar.shaded && bar.vm.loading
            anchors.fill: parent
            anchors.margins: -4
            radius: parent.radius + Theme.borderRadiusDot
            color: "transparent"
            border.width: 3
            border.color: Theme.aiLavender
            opacity: 0.55
        }

        Row {
            anchors.fill: parent
            anchors.leftMargin: 18
            anchors.rightMargin: 10
            spacing: 0
            layoutDirection: LayoutMirroring.enabled ? Qt.RightToLeft : Qt.LeftToRight

            MaterialIcon {
                objectName: "aiSearchEmblem"
                anchors.verticalCenter: parent.verticalCenter
                name: "auto_awesome"
                size: 22
                color: bar.shaded ? Theme.mediaTextBright : Theme.aiOrchid
                layer.enabled: bar.shaded
                layer.effect: AiGradientFill {}
            }
            Item { width: 12; height: 1 }
            C.TextField {
                id: field
                objectName: "aiSearchPrompt"
                anchors.verticalCenter: parent.verticalCenter
                width: surface.width - 18 - 10 - 22 - 12 - 44 - 10 - (bar.hasText ? 44 : 0)
                font: Theme.inter(Theme.fontSizeBodyLarge)
                color: Theme.text
                placeholderText: L10n.tr("aiSearchPromptHint")
                placeholderTextColor: Qt.alpha(Theme.textMuted, 0.75)
                readOnly: bar.vm.loading
                topPadding: 16; bottomPadding: 16
                background: null
                horizontalAlignment: LayoutMirroring.enabled ? TextInput.AlignRight : TextInput.AlignLeft
                onTextChanged: if (length > bar.vm.promptLimit) {
                    const kept = bar.vm.limitPrompt(text)
                    text = kept
                    cursorPosition = kept.length
                }
                onAccepted: bar.submit()
                Keys.onDownPressed: bar.leftDown()
            }
            C.ToolButton {
                objectName: "aiSearchClear"
                visible: bar.hasText
                anchors.verticalCenter: parent.verticalCenter
                width: 44; height: 44
                Accessible.name: L10n.tr("searchClearField")
                contentItem: MaterialIcon { name: "close"; size: 18; color: Theme.textDim }
                background: null
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                DialogActionFocusRing {}
                onClicked: { field.text = ""; field.forceActiveFocus() }
            }
            Item { width: 10; height: 1 }
            C.AbstractButton {
                id: submit
                objectName: "aiSearchSubmit"
                anchors.verticalCenter: parent.verticalCenter
                width: 44; height: 44
                readonly property string label: bar.vm.loading ? L10n.tr("aiSearchStopAction") : L10n.tr("aiSearchAction")
                Accessible.name: label
                Accessible.role: Accessible.Button
                background: Item {
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: bar.vm.loading ? Theme.text : Theme.monoOverlay(0.1)
                        Behavior on color { ColorAnimation { duration: Theme.durationEaseQuick; easing.type: Easing.OutCubic } }
                    }
                    Rectangle {
                        // the AI gradient while there is text, faded in over the plain fill
                        anchors.fill: parent
                        radius: width / 2
                        color: Theme.mediaTextBright
                        gradient: bar.shaded ? null : aiGradient
                        opacity: !bar.vm.loading && bar.hasText ? 1 : 0
                        Behavior on opacity { NumberAnimation { duration: Theme.durationEaseQuick; easing.type: Easing.OutCubic } }
                        layer.enabled: bar.shaded
                        layer.effect: AiGradientFill {}
                    }
                }
                contentItem: Item {
                    MaterialIcon {
                        anchors.centerIn: parent
                        name: bar.vm.loading ? "stop" : "arrow_upward"
                        size: bar.vm.loading ? 19 : 21
                        color: bar.vm.loading ? Theme.background : bar.hasText ? Theme.mediaOverlay(1) : Theme.textMuted
                    }
                }
                ToolTipArea { text: submit.label; hovered: submit.hovered }
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                DialogActionFocusRing {}
                onClicked: bar.vm.loading ? bar.vm.cancel() : bar.submit()
            }
        }
    }
    Gradient {
        id: aiGradient
        orientation: Gradient.Horizontal
        GradientStop { position: 0.0; color: Theme.aiPeach }
        GradientStop { position: 0.33; color: Theme.aiPink }
        GradientStop { position: 0.66; color: Theme.aiOrchid }
        GradientStop { position: 1.0; color: Theme.aiPeriwinkle }
    }
}
