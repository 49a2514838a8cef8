import QtQuick
import QtQuick.Controls as C
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.AiSearch

// The composer: the emblem, the one-line prompt (kept to its limit as typed or pasted), the
// clear button while there is text, and Search that turns to Stop while a search runs.
Item {
    id: bar

    property AiSearchViewModel vm
    readonly property bool hasText: field.text.length > 0
    readonly property alias field: field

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

    Rectangle {
        id: surface
        objectName: "aiSearchComposer"
        width: Math.min(parent.width - 36, 760)
        height: 64
        anchors.horizontalCenter: parent.horizontalCenter
        radius: Theme.borderRadiusPrompt
        color: Qt.tint(Theme.isLight ? Theme.aiComposerLight : Theme.aiComposerDark, Theme.monoOverlay(0.045))
        border.width: field.activeFocus ? 1.5 : 1
        border.color: field.activeFocus ? Theme.aiOrchid : Theme.monoOverlay(0.12)
        Behavior on border.color { ColorAnimation { duration: Theme.durationEase; easing.type: Easing.OutCubic } }

        Rectangle {
            // the glow while a search runs
            anchors.fill: parent
            anchors.margins: -4
            radius: parent.radius + Theme.borderRadiusDot
            color: "transparent"
            border.width: 3
            border.color: Theme.aiLavender
            opacity: 0.55
            visible: bar.vm.loading
        }

        Row {
            anchors.fill: parent
            anchors.leftMargin: 18
            anchors.rightMargin: 10
            spacing: 0
            layoutDirection: LayoutMirroring.enabled ? Qt.RightToLeft : Qt.LeftToRight

            MaterialIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "auto_awesome"
                size: 22
                color: Theme.aiOrchid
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
                placeholderTextColor: Qt.alpha(Theme.textDim, 0.75)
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
            }
            C.ToolButton {
                objectName: "aiSearchClear"
                visible: bar.hasText
                anchors.verticalCenter: parent.verticalCenter
                width: 44; height: 44
                Accessible.name: L10n.tr("searchClearField")
                contentItem: MaterialIcon { name: "close"; size: 18; color: Theme.isLight ? Theme.aiHintLight : Theme.aiHintDark }
                background: null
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
                background: Rectangle {
                    radius: Theme.borderRadius
                    color: bar.vm.loading ? Theme.text : bar.hasText ? Theme.aiPink : Theme.monoOverlay(0.1)
                    gradient: !bar.vm.loading && bar.hasText ? aiGradient : null
                    Behavior on color { ColorAnimation { duration: Theme.durationEaseQuick; easing.type: Easing.OutCubic } }
                }
                contentItem: Item {
                    MaterialIcon {
                        anchors.centerIn: parent
                        name: bar.vm.loading ? "stop" : "arrow_upward"
                        size: bar.vm.loading ? 19 : 21
                        color: bar.vm.loading ? Theme.background : bar.hasText ? Theme.mediaOverlay(1) : Theme.textDim
                    }
                }
                ToolTipArea { text: submit.label; hovered: submit.hovered }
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
