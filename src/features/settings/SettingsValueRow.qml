import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// A row showing the current choice of a setting; it opens the menu of choices and reports a
// choice only when it differs from the current one. Without choices it is dimmed and inert.
SettingsRowFrame {
    id: valueRow

    property string title
    property string subtitle
    property bool synced: false
    property var options: []
    property string value
    // the label shown in the row when it differs from the menu's (the recommendation mark)
    property string valueText: {
        for (let i = 0; i < options.length; ++i)
            if (options[i].value === value)
                return options[i].label
        return ""
    }
    signal chosen(string value)

    interactive: options.length > 0
    contentHeight: rowLabel.implicitHeight
    Accessible.name: title + ", " + valueText
    onActivated: menuLoader.active = true

    SettingsRowLabel {
        id: rowLabel
        anchors.left: parent.left
        width: (parent.width - 35) * 0.6
        anchors.verticalCenter: parent.verticalCenter
        title: valueRow.title
        subtitle: valueRow.subtitle
        synced: valueRow.synced
        titleColor: valueRow.primaryColor
        subtitleColor: valueRow.secondaryColor
    }
    Text {
        objectName: "valueLabel"
        anchors { right: chevron.left; rightMargin: 4; verticalCenter: parent.verticalCenter }
        width: (parent.width - 35) * 0.4
        text: valueRow.valueText
        horizontalAlignment: Text.AlignRight
        color: Theme.textMuted
        font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeBody
        elide: Text.ElideRight
    }
    MaterialIcon {
        id: chevron
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        name: L10n.mirrored ? "chevron_left" : "chevron_right"
        size: 19
        color: valueRow.secondaryColor
    }
    Loader {
        id: menuLoader
        active: false
        sourceComponent: SettingsValueMenu {
            anchorItem: valueRow
            options: valueRow.options
            current: valueRow.value
            onChosen: v => { if (v !== valueRow.value) valueRow.chosen(v) }
            onClosed: {
                menuLoader.active = false
                if (valueRow.activatedByKey)
                    valueRow.forceActiveFocus()
            }
            Component.onCompleted: open()
        }
    }
}
