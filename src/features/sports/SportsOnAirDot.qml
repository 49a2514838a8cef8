import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// The pulsing red dot beside a club whose match is on air; it pulses only while shown.
Rectangle {
    id: dot
    property real size: 8

    width: size
    height: size
    radius: size / 2
    color: Theme.sportsOnAir
    Accessible.role: Accessible.StaticText
    Accessible.name: L10n.tr("sportsOnAir")

    SequentialAnimation on opacity {
        running: dot.visible
        loops: Animation.Infinite
        NumberAnimation { from: 1; to: 0.35; duration: Theme.durationSportsPulse; easing.type: Easing.InOutQuad }
        NumberAnimation { from: 0.35; to: 1; duration: Theme.durationSportsPulse; easing.type: Easing.InOutQuad }
    }
}
