import QtQuick
import TavoroTV.Shared

// A one-line status pill over a light backdrop blur.
Item {
    id: root

    property string icon: "info_outline"
    property string text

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
        color: Theme.monoOverlay(0.07)
        borderWidth: 1
        borderColor: Theme.monoOverlay(0.12)
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 7
        MaterialIcon { name: root.icon; size: 15; color: Theme.textDim; anchors.verticalCenter: parent.verticalCenter }
        Text {
            text: root.text
            font: Theme.inter(11.5, Font.Medium)
            color: Theme.textMuted
            elide: Text.ElideRight
            maximumLineCount: 1
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
