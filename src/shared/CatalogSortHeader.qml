import QtQuick
import TavoroTV.Shared
import TavoroTV.L10n

// The sort control above a catalogue grid: the current mode with a chevron; a click opens the
// picker with the modes the catalogue offers.
Item {
    id: root

    // "live", "vod" or "series"
    property string kind: "vod"
    property string currentMode: "provider"
    // made the first time it opens: a grid's header is shown far more often than it is used
    property CatalogCategoryPicker picker: null

    signal modeChosen(string mode)

    implicitWidth: card.width - 10
    implicitHeight: card.height + 14

    GlassCard {
        id: card
        objectName: "sortHeader"
        x: -10
        width: row.implicitWidth + 16
        height: row.implicitHeight + 12
        radius: 10
        clipContent: true
        hoverScale: 1.02
        tappable: true
        activeFocusOnTab: true
        Keys.onReturnPressed: open()
        Keys.onSpacePressed: open()
        onTapped: open()

        function open() {
            if (root.picker === null)
                root.picker = pickerMaker.createObject(root)
            const picker = root.picker
            const modes = CatalogControls.sortModes(root.kind)
            picker.entries = modes.map(function(m) { return { id: m.id, name: L10n.tr(m.key) } })
            picker.selectedId = root.currentMode
            picker.show()
        }

        Row {
            id: row
            x: 10
            y: 6
            spacing: 0
            MaterialIcon { name: "swap_vert"; size: 19; color: Theme.textDim; anchors.verticalCenter: parent.verticalCenter }
            Item { width: 6; height: 1 }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: L10n.tr(CatalogControls.sortModeKey(root.currentMode))
                font: Theme.inter(14, Font.Medium)
                color: Theme.text
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Item { width: 2; height: 1 }
            MaterialIcon { name: "keyboard_arrow_down"; size: 19; color: Theme.textDim; anchors.verticalCenter: parent.verticalCenter }
        }
    }
    Component {
        id: pickerMaker
        CatalogCategoryPicker {
            title: L10n.tr("catalogSortTitle")
            onPicked: function(id) { root.modeChosen(id) }
        }
    }
}
