import QtQuick
import TavoroTV.L10n
import TavoroTV.Player
import TavoroTV.Shared

// While a television plays the stream, it stands in for the picture: the device and the item,
// or one line in a small window.
Rectangle {
    id: castingLayer

    property PlayerCastViewModel cast
    property bool compact: false
    property bool controlsVisible: false
    property string shownTitle

    objectName: "playerCastingLayer"
    visible: cast && cast.casting
    color: Theme.videoBackground
    readonly property string caption: cast ? L10n.tr("castingToDevice", [cast.deviceName]) : ""

    Column {
        visible: castingLayer.height >= 220
        anchors.centerIn: parent
        // above the centre transport while the chrome shows it
        anchors.verticalCenterOffset: castingLayer.controlsVisible && castingLayer.height >= 560 ? -150 : 0
        Behavior on anchors.verticalCenterOffset { NumberAnimation { duration: Theme.durationShort; easing.type: Easing.OutCubic } }
        width: Math.min(520, castingLayer.width - 64)
        spacing: 0
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: castingLayer.compact ? 92 : 112
            height: width
            radius: width / 2
            color: Theme.mediaOverlay(0.08)
            border.color: Theme.emptyCircleTint(0.55)
            MaterialIcon {
                anchors.centerIn: parent
                name: "cast_connected"
                size: castingLayer.compact ? 42 : 52
                color: Theme.mediaTextBright
            }
        }
        Item { width: 1; height: 22 }
        Text {
            objectName: "playerCastingCaption"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: castingLayer.caption
            color: Theme.mediaTextBright
            font: Theme.inter(castingLayer.compact ? Theme.fontSizeTitle : Theme.fontSizeHeadlineSmall, Font.DemiBold)
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 8 }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: castingLayer.shownTitle
            color: Theme.mediaOverlay(0.62)
            font: Theme.inter(castingLayer.compact ? Theme.fontSizeBodySmall : Theme.fontSizeBodyLarge)
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
    Row {
        visible: castingLayer.height < 220
        anchors.centerIn: parent
        spacing: 10
        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "cast_connected"
            size: 22
            color: Theme.mediaTextBright
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, castingLayer.width - 32 - 32)
            text: castingLayer.caption
            color: Theme.mediaTextBright
            font: Theme.inter(Theme.fontSizeBodySmall, Font.DemiBold)
            elide: Text.ElideRight
        }
    }
}
