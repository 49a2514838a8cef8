import QtQuick
import TavoroTV.Shared

// A one-line status pill over a light backdrop blur. On a surface that stays dark in both
// appearances (the player's trays) `onMedia` draws it in the media colours.
Item {
    id: root

    property string icon: "info_outline"
    property string text
    property bool onMedia: false

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 18

    TvAwareBackdropBlur {
        anchors.fill: parent
        sigma: 14
        squircle: false
        radius: height / 2
    }
    ShapeSurface {
        anchors.fill: parent
        squircle: false
        radius: height / 2
        color: root.onMedia ? Theme.mediaOverlay(0.07) : Theme.monoOverlay(0.07)
        borderWidth: 1
        borderColor: root.onMedia ? Theme.mediaOverlay(0.12) : Theme.monoOverlay(0.12)
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 7
        MaterialIcon { name: root.icon; size: 15; color: root.onMedia ? Theme.mediaTextDim : Theme.textDim; anchors.verticalCenter: parent.verticalCenter }
        Text {
            text: root.text
            font: Theme.inter(11.5, Font.Medium)
            color: root.onMedia ? Theme.mediaTextMuted : Theme.textMuted
            elide: Text.ElideRight
            maximumLineCount: 1
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
