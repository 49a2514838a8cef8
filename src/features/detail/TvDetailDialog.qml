import QtQuick
import QtQuick.Controls
import TavoroTV.Shared
import TavoroTV.Detail
import TavoroTV.L10n

// A movie or series detail over the current screen: a modal dialog (barrier black at 42 %)
// holding the page in the TV detail scope. Escape and Back close it; focus goes back to where it
// was before it opened, or to the window when that item is gone.
Popup {
    id: root

    // built inside the scope; its closeRequested() closes the dialog
    property Component page
    readonly property Item pageItem: loader.item
    readonly property alias scope: scope
    property bool rtl: L10n.mirrored

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.42) }
    background: null

    readonly property DialogFocusReturn focusReturn: DialogFocusReturn { popup: root }

    contentItem: DesktopTvDetailScope {
        id: scope
        objectName: "detailScope"
        focus: true
        Keys.onBackPressed: root.close()
        LayoutMirroring.enabled: root.rtl
        LayoutMirroring.childrenInherit: true
        Loader {
            id: loader
            width: scope.canvas.width
            height: scope.canvas.height
            sourceComponent: root.page
        }
        Connections {
            target: loader.item
            ignoreUnknownSignals: true
            function onCloseRequested() { root.close() }
        }
    }
}
