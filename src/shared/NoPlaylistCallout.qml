import QtQuick
import TavoroTV.Shared
import TavoroTV.L10n

// The notice of a profile without a playlist, with the way to add one. At 460 of inner width
// or more it is one row; narrower, a column.
ShapeSurface {
    id: root

    property bool autofocus: false
    // pushed over the current page when the button is pressed
    property var router: null
    readonly property bool wide: width - 40 >= 460
    readonly property bool rtl: LayoutMirroring.enabled
    readonly property alias button: addButton

    signal addPlaylistRequested()

    implicitHeight: (wide ? Math.max(texts.implicitHeight, addButton.implicitHeight) : texts.implicitHeight + 14 + addButton.implicitHeight) + 40
    radius: 18
    color: Theme.withAlpha(Theme.surface, 0.55)
    borderWidth: 1
    borderColor: Theme.monoOverlay(0.08)

    Column {
        id: texts
        x: root.wide && root.rtl ? 20 + addButton.implicitWidth + 18 : 20
        y: root.wide ? (root.height - implicitHeight) / 2 : 20
        width: root.wide ? root.width - 40 - 18 - addButton.implicitWidth : root.width - 40
        spacing: 6
        Text {
            width: parent.width
            text: L10n.tr("noProviderYet")
            font: Theme.inter(15, Font.Bold)
            color: Theme.text
            wrapMode: Text.Wrap
        }
        Text {
            width: parent.width
            text: L10n.tr("noProviderYetSubtitle")
            font: Theme.inter(12.5)
            lineHeightMode: Text.ProportionalHeight
            lineHeight: 1.35
            color: Theme.textMuted
            wrapMode: Text.Wrap
        }
    }
    OutlinedPillButton {
        id: addButton
        x: root.wide !== root.rtl ? root.width - 20 - implicitWidth : 20
        y: root.wide ? (root.height - implicitHeight) / 2 : texts.y + texts.implicitHeight + 14
        icon: "playlist_add"
        text: L10n.tr("addPlaylist")
        focus: root.autofocus
        onClicked: {
            root.addPlaylistRequested()
            if (root.router)
                root.router.push(Routes.settingsCategory("subscription"))
        }
    }
}
