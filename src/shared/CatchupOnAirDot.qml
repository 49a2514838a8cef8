import QtQuick
import TavoroTV.Shared

// The still red dot that leads the "on air now" label of a catch-up card: never animated, and
// silent for accessibility (the label beside it says it).
Rectangle {
    width: 7
    height: 7
    radius: width / 2
    color: Theme.liveDot
    Accessible.ignored: true
}
