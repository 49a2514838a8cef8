import QtQuick
import TavoroTV.Shared
import TavoroTV.Sports

// A sport on a sport card: the NBA logo, the emblem of the sport's one league (smaller for a
// wordmark), or the sport's icon.
Item {
    id: root
    property string sport: "football"
    property real size: 24
    property color colour: Theme.text
    readonly property string league: SportsMarks.ownLeague(sport)
    readonly property var glyph: SportsMarks.sportGlyph(sport, size)

    implicitWidth: sport === "nba" ? glyph.width : (league.length > 0 ? leagueMark.width : size)
    implicitHeight: size
    width: implicitWidth
    height: implicitHeight

    SportsInkImage {
        anchors.centerIn: parent
        visible: root.sport === "nba"
        width: root.glyph.width
        height: root.size
        source: root.sport === "nba" ? root.glyph.asset : ""
        ink: root.colour
        Accessible.ignored: true
    }
    SportsHubLeagueMark {
        id: leagueMark
        anchors.centerIn: parent
        visible: root.sport !== "nba" && root.league.length > 0
        competition: root.sport !== "nba" ? root.league : ""
        wide: true
        size: SportsMarks.leagueMark(root.league, "", root.size, true).width > root.size ? root.size * 0.75 : root.size
        colour: root.colour
    }
    MaterialIcon {
        anchors.centerIn: parent
        visible: root.sport !== "nba" && root.league.length === 0
        name: root.glyph.icon
        size: root.size
        color: root.colour
    }
}
