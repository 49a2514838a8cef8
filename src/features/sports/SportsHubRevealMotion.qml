import QtQuick
import TavoroTV.Shared

// The two motions a hub control brings itself into view with, made on its first reveal.
QtObject {
    readonly property NumberAnimation across: NumberAnimation { property: "contentX"; duration: Theme.durationNudge; easing.type: Easing.OutCubic }
    readonly property NumberAnimation down: NumberAnimation { property: "contentY"; duration: Theme.durationNudge; easing.type: Easing.OutCubic }
}
