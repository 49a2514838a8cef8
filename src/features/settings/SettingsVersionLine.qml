import QtQuick
import TavoroTV.L10n
import TavoroTV.Settings
import TavoroTV.Shared

// The foot of the settings: the running version, then "What's new" and the update line as the
// updates family serves them. Takes no room until the version is known.
Column {
    id: line

    property InformationPanelViewModel model
    property var router

    objectName: "settingsVersionLine"
    visible: model && model.versionText.length > 0
    height: visible ? implicitHeight : 0

    Item { width: 1; height: 16 }
    Text {
        objectName: "versionText"
        x: 16
        width: line.width - 32
        text: line.model ? line.model.versionText : ""
        horizontalAlignment: Text.AlignHCenter
        color: Theme.textMuted
        font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeCaption
    }
    Item { width: 1; height: 10 }
    Loader {
        objectName: "updateFooterLine"
        width: line.width
        source: line.model ? line.model.updateLineSource : ""
    }
}
