import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// A row that runs an action: optional leading and trailing glyphs, a red title when destructive,
// a spinner in place of the trailing glyph while busy.
SettingsRowFrame {
    id: tile

    property string title
    property string subtitle
    property bool destructive: false
    property bool synced: false
    property bool busy: false
    property string trailingIcon
    property real trailingSize: 20
    property string leadingIcon
    // a vector logo drawn in the row's colour, in place of the leading glyph
    property url leadingLogo

    contentHeight: rowLabel.implicitHeight
    Accessible.name: title

    Item {
        id: leading
        visible: tile.leadingIcon.length > 0 || tile.leadingLogo.toString().length > 0
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: tile.leadingLogo.toString().length > 0 ? 24 : 22
        height: width
        MaterialIcon {
            visible: tile.leadingLogo.toString().length === 0
            anchors.centerIn: parent
            name: tile.leadingIcon
            size: 22
            color: tile.primaryColor
        }
        TintedIcon {
            visible: tile.leadingLogo.toString().length > 0
            anchors.fill: parent
            source: tile.leadingLogo
            color: tile.primaryColor
        }
    }
    SettingsRowLabel {
        id: rowLabel
        anchors.left: leading.visible ? leading.right : parent.left
        anchors.leftMargin: leading.visible ? 12 : 0
        anchors.right: trailing.visible ? trailing.left : parent.right
        anchors.rightMargin: trailing.visible ? 12 : 0
        anchors.verticalCenter: parent.verticalCenter
        title: tile.title
        subtitle: tile.subtitle
        synced: tile.synced
        titleColor: tile.destructive ? Theme.dangerBright : tile.primaryColor
        subtitleColor: tile.secondaryColor
    }
    Item {
        id: trailing
        visible: tile.busy || tile.trailingIcon.length > 0
        width: tile.trailingSize
        height: tile.trailingSize
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        MaterialIcon {
            visible: !tile.busy
            anchors.centerIn: parent
            // arrows point the reading way
            name: L10n.mirrored && tile.trailingIcon === "chevron_right" ? "chevron_left" : tile.trailingIcon
            size: tile.trailingSize
            color: tile.secondaryColor
        }
        SpinnerArc {
            visible: tile.busy
            anchors.centerIn: parent
            width: 16
            height: 16
            strokeWidth: 2
            color: tile.secondaryColor
        }
    }
}
