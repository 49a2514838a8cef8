import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Live

// A channel with a programme on air on the discovery view: the logo on glass lit by its colour,
// the channel's name after a live dot, the programme's title, its times and progress, and the
// catch-up button for a recorded channel. A click or Enter opens the channel.
GlassCard {
    id: card

    property var streamId: 0
    property string name
    property string logo
    property string programme
    property string time
    property real progress: -1
    property bool hasCatchup: false
    property bool keyboardCurrent: false

    signal opened()
    signal catchupRequested()

    objectName: "liveOnNow-" + streamId
    width: 340
    height: 122
    raised: true
    tappable: true
    hoverScale: 1.03
    onTapped: card.opened()
    onHoverEntered: ShellAmbient.activateFromLiveLogo(card.logo, card.name)
    onHoverExited: ShellAmbient.scheduleClear()
    onKeyboardCurrentChanged: keyboardCurrent ? ShellAmbient.activateFromLiveLogo(card.logo, card.name) : ShellAmbient.scheduleClear()

    LiveLogoTint { id: tint; url: card.logo }

    Rectangle {
        anchors.fill: parent
        radius: Theme.borderRadius
        color: Theme.withAlpha(Theme.isLight ? Theme.surface : Theme.background, 0.5)
    }
    Row {
        anchors.fill: parent
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true
        Item {
            id: pane
            width: card.height * 1.05
            height: card.height
            ShapeSurface {
                anchors.fill: parent
                radius: Theme.borderRadius
                topRightRadius: 0
                bottomRightRadius: 0
                color: Theme.monoUnderlay(Theme.isLight ? 0.3 : 0.22)
            }
            Rectangle {
                anchors.fill: parent
                radius: Theme.borderRadius
                visible: tint.hasTint
                opacity: card.active || card.keyboardCurrent ? 1 : 0.72
                Behavior on opacity { NumberAnimation { duration: Theme.durationReveal } }
                gradient: Gradient {
                    GradientStop { position: 0.0; color: Theme.withAlpha(tint.tint, 0.6) }
                    GradientStop { position: 1.0; color: Theme.withAlpha(tint.tint, 0.08) }
                }
            }
            LiveChannelArtwork {
                anchors { fill: parent; margins: 14 }
                logoUrl: card.logo
                scale: card.active || card.keyboardCurrent ? 1.06 : 1
                Behavior on scale { NumberAnimation { duration: Theme.durationMedium; easing.type: Easing.OutCubic } }
            }
        }
        Column {
            width: card.width - pane.width
            height: card.height
            topPadding: 12
            bottomPadding: 12
            leftPadding: 14
            rightPadding: 14
            spacing: 6
            Row {
                width: parent.width - 28 - (card.hasCatchup ? 26 : 0)
                spacing: 6
                Rectangle { width: 6; height: 6; radius: width / 2; color: Theme.liveDot; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    width: parent.width - 12
                    text: card.name
                    font: Theme.inter(Theme.fontSizeCaptionPlus, Font.Medium)
                    color: Theme.textMuted
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                }
            }
            Text {
                objectName: "onNowTitle"
                width: parent.width - 28
                height: Math.min(implicitHeight, 40)
                text: card.programme
                font: Theme.inter(Theme.fontSizeBody, Font.DemiBold)
                color: Theme.text
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                visible: card.time.length > 0
                width: parent.width - 28
                text: card.time
                font: Theme.inter(Theme.fontSizeCaptionPlus)
                color: Theme.textDim
                horizontalAlignment: Text.AlignLeft
            }
            Rectangle {
                visible: card.progress >= 0
                width: parent.width - 28
                height: 3
                radius: Theme.borderRadiusTrack
                color: Theme.monoOverlay(0.12)
                Rectangle {
                    objectName: "onNowProgressFill"
                    // from the reading side: the anchor mirrors in right-to-left languages
                    anchors.left: parent.left
                    width: parent.width * Math.max(0, Math.min(1, card.progress))
                    height: parent.height
                    radius: Theme.borderRadiusTrack
                    color: tint.hasTint ? tint.tint : Theme.textMuted
                }
            }
        }
    }
    ShapeSurface {
        anchors.fill: parent
        radius: Theme.borderRadius
        color: "transparent"
        borderWidth: card.keyboardCurrent ? 2 : 1.2
        borderColor: card.keyboardCurrent ? Theme.accent
                     : tint.hasTint ? Theme.withAlpha(tint.tint, 0.4) : Theme.monoOverlay(0.1)
    }
    GlassIconButton {
        objectName: "onNowCatchup"
        visible: card.hasCatchup
        anchors { right: parent.right; top: parent.top; margins: 6 }
        LayoutMirroring.enabled: L10n.mirrored
        diameter: 28
        iconSize: 14
        blur: false
        // dark under the white icon in both appearances
        backgroundColor: Theme.scrim(0.38)
        icon: "history"
        ToolTipArea { anchors.fill: parent; text: L10n.tr("liveCatchupTooltip"); hovered: parent.hovered }
        // takes the press, so the card itself does not open the channel
        MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: card.catchupRequested() }
    }
}
