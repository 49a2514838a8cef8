import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// The invitation above the composer while no search has run: it folds away when one starts.
Item {
    id: header

    property real topGap: 24
    property bool shown: true

    height: shown ? content.implicitHeight + topGap + 14 : 0
    clip: true
    opacity: shown ? 1 : 0
    Behavior on height { enabled: !VisualEffects.reducedMotion; NumberAnimation { duration: Theme.durationUnfold; easing.type: Easing.OutCubic } }
    Behavior on opacity { enabled: !VisualEffects.reducedMotion; NumberAnimation { duration: Theme.durationUnfold; easing.type: Easing.OutCubic } }

    Column {
        id: content
        y: header.topGap
        width: parent.width - 48
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 8
        AiSearchOrb {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 96
        }
        Item { width: 1; height: 14 }
        ThemedText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: L10n.tr("aiSearchIdleTitle")
            font.pixelSize: Theme.fontSizeDisplayMedium
            font.weight: Font.DemiBold
            font.letterSpacing: -0.6
            lineHeight: 1.15
            color: Theme.text
        }
        ThemedText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: L10n.tr("aiSearchIdleMessage")
            font.pixelSize: Theme.fontSizeBodyLarge
            color: Theme.textDim
        }
    }
}
