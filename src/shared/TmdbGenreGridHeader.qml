import QtQuick
import TavoroTV.Shared
import TavoroTV.L10n

// The header of a genre grid: the genre's name and a chevron; opens the category picker over the
// browse genres, and picking another genre asks for it (the current one changes nothing).
Item {
    id: root

    // {id, key} of the browse genres
    property var genres: []
    property int genreId: 0
    property bool current: false

    signal genreChosen(int genreId)

    function labelOf(id) {
        for (let i = 0; i < genres.length; ++i)
            if (genres[i].id === id)
                return L10n.tr(genres[i].key)
        return ""
    }

    function open() {
        const entries = []
        for (let i = 0; i < genres.length; ++i)
            entries.push({ id: String(genres[i].id), name: L10n.tr(genres[i].key) })
        picker.entries = entries
        picker.recentCount = 0
        picker.counts = {}
        picker.selectedId = String(genreId)
        picker.show()
    }

    implicitWidth: row.implicitWidth + 28
    implicitHeight: 48

    Rectangle {
        anchors.fill: parent
        radius: Theme.borderRadiusSm
        color: Theme.monoOverlay(hover.hovered ? 0.08 : 0)
        border.width: root.current ? 2 : 0
        border.color: Theme.accent
        scale: hover.hovered ? 1.02 : 1
    }
    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        x: 14
        spacing: 8
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.labelOf(root.genreId)
            color: Theme.text
            font: Theme.inter(24, Font.DemiBold)
        }
        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "expand_more"
            size: 26
            color: Theme.text
        }
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: root.open() }

    CatalogCategoryPicker {
        id: picker
        onPicked: function(id) {
            const chosen = parseInt(id)
            if (!isNaN(chosen) && chosen !== root.genreId)
                root.genreChosen(chosen)
        }
    }
}
