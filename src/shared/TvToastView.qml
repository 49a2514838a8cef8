import QtQuick
import QtQuick.Controls
import TavoroTV.Shared
import TavoroTV.L10n

// The TV toast's look: a card centred 48 above the bottom of the window, fading in over 180 ms.
// Shown and removed by TvToast.
Popup {
    id: root

    property string message
    property string messageKey
    readonly property string shownText: messageKey.length > 0 ? L10n.tr(messageKey) : message

    modal: false
    focus: false
    closePolicy: Popup.NoAutoClose
    x: ((parent ? parent.width : 0) - width) / 2
    y: (parent ? parent.height : 0) - height - 48
    leftPadding: 20; rightPadding: 20; topPadding: 12; bottomPadding: 12
    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Theme.durationShort } }
    exit: null

    background: Item {
        ShapeShadow { anchors.fill: parent; radius: 24; squircle: false; color: Qt.rgba(0, 0, 0, 0.3); blur: 16; offsetY: 4 }
        ShapeSurface { anchors.fill: parent; radius: 24; squircle: false; color: Theme.surface2 }
    }
    contentItem: Text {
        objectName: "tvToastText"
        text: root.shownText
        font: Theme.inter(13)
        color: Theme.text
    }
}
