import QtQuick
import TavoroTV.Shared
import TavoroTV.Sports

// A sport in the hub's header and menu: its one league's emblem at the emblem's proportions,
// else the sport's icon. With slot set it sits centred in a 1.8 × size box, so that every
// sport takes the same room.
Item {
    id: glyph
    property string sport: "football"
    property real size: 24
    property color colour: Theme.text
    property bool slot: false
    readonly property var shape: SportsMarks.sportGlyph(sport, size)
    readonly property bool emblem: shape.asset.length > 0

    implicitWidth: slot ? size * 1.8 : (emblem ? shape.width : size)
    implicitHeight: size
    width: implicitWidth
    height: implicitHeight

    SportsInkImage {
        anchors.centerIn: parent
        visible: glyph.emblem
        width: glyph.shape.width
        height: glyph.shape.height
        source: glyph.shape.asset
        ink: glyph.colour
        Accessible.ignored: true
    }
    MaterialIcon {
        anchors.centerIn: parent
        visible: !glyph.emblem
        name: glyph.shape.icon
        size: glyph.size
        color: glyph.colour
    }
}
