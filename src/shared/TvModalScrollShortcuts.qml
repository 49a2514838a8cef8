import QtQuick
import TavoroTV.Shared

// Arrow up and down on a keyboard-driven scrolling page: move focus to the next control above
// or below, else page the flickable by 52 % of its height. Keys a focused control below used
// never arrive here. With `active` off the content is left alone.
Item {
    id: root

    property bool active: true
    property Item flickable: null

    Keys.enabled: root.active
    Keys.onPressed: function(event) {
        event.accepted = TvFocus.handleModalScrollKey(root, root.flickable, event.key, event.isAutoRepeat)
    }
}
