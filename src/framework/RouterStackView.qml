import QtQuick
import TavoroTV.Framework

// One navigation stack: every page stays alive, only the top one is shown and has focus. A top
// page that declares "revealsBelow" keeps the page under it drawn while that is true (while its
// own opening or closing transition lets it show through).
FocusScope {
    id: stackView

    required property Router router
    required property RouterStackModel stack
    property bool topRevealsBelow: false

    Repeater {
        model: stackView.stack

        delegate: RouterPageLoader {
            id: entry
            required property int index
            required property int entryKey
            required source
            required pageProperties
            required property bool topmost
            readonly property bool revealing: topmost && item !== null && item.revealsBelow === true

            objectName: "routerPage-" + entryKey
            width: stackView.width
            height: stackView.height
            visible: topmost || (stackView.topRevealsBelow && index === stackView.stack.count - 2)
            focus: topmost
            router: stackView.router
            onRevealingChanged: if (topmost || revealing) stackView.topRevealsBelow = revealing
            onTopmostChanged: if (topmost) stackView.topRevealsBelow = revealing
        }
    }
}
