import QtQuick
import TavoroTV.Shared

// An icon of the rounded Material set by its name ("favorite_border", "live_tv").
Text {
    property string name
    property real size: 20

    text: name
    width: size
    height: size
    font.family: Theme.iconFontFamily
    font.pixelSize: Math.max(1, Math.round(size))
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    color: Theme.textMuted
    renderType: Text.QtRendering
    Accessible.ignored: true
}
