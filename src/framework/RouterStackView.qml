import QtQuick
import TavoroTV.Framework

// One navigation stack: every page stays alive, only the top one is shown and has focus.
FocusScope {
    id: stackView

    required property Router router
    required property RouterStackModel stack

    Repeater {
        model: stackView.stack

        delegate: RouterPageLoader {
            required property int entryKey
            required source
            required pageProperties
            required property bool topmost

            objectName: "routerPage-" + entryKey
            width: stackView.width
            height: stackView.height
            visible: topmost
            focus: topmost
            router: stackView.router
        }
    }
}
