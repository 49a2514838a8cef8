import QtQuick
import TavoroTV.Shared
import TavoroTV.L10n

// The last card of a favourites rail: leads to favourites management. Lifts and brightens
// while hovered or focused; Select, Enter or Space open it like a click.
Item {
    id: root

    property bool moreToShow: false
    property string hint
    readonly property bool active: card.active || activeFocus

    signal tapped()

    implicitWidth: 160
    implicitHeight: 240
    activeFocusOnTab: true
    // focus lifts the card as the pointer does
    scale: root.activeFocus && !card.hovered ? 1.045 : 1.0
    Behavior on scale { NumberAnimation { duration: 200; easing.type: Easing.BezierSpline; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] } }
    Accessible.role: Accessible.Button
    Accessible.name: L10n.tr("manageFavorites")
    Keys.onPressed: function(event) {
        if (event.isAutoRepeat)
            return
        if (event.key === Qt.Key_Select || event.key === Qt.Key_Enter || event.key === Qt.Key_Return
                || event.key === Qt.Key_Space) {
            root.tapped()
            event.accepted = true
        }
    }

    GlassCard {
        id: card
        anchors { top: parent.top; horizontalCenter: parent.horizontalCenter }
        width: root.width
        height: root.height
        radius: Theme.borderRadius
        clipContent: true
        hoverScale: 1.045
        tappable: true
        onTapped: root.tapped()

        ShapeSurface {
            anchors.fill: parent
            radius: Theme.borderRadius
            color: Theme.mediaOverlay(root.active ? 0.12 : 0.06)
            borderWidth: 1
            borderColor: Theme.mediaOverlay(root.active ? 0.24 : 0.10)
            Behavior on color { ColorAnimation { duration: 180 } }
            Behavior on borderColor { ColorAnimation { duration: 180 } }
        }
        Column {
            anchors.centerIn: parent
            width: parent.width - 24
            spacing: 0
            MaterialIcon {
                objectName: "manageIcon"
                anchors.horizontalCenter: parent.horizontalCenter
                name: "favorite"
                size: 36
                color: root.active ? Theme.accent : Theme.textMuted
                Behavior on color { ColorAnimation { duration: 180 } }
            }
            Item { width: 1; height: 12 }
            Text {
                width: parent.width
                text: L10n.tr("manageFavorites")
                font: Theme.inter(15, Font.DemiBold)
                color: Theme.text
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Item { width: 1; height: 4 }
            Text {
                objectName: "manageSecondLine"
                width: parent.width
                text: root.moreToShow ? L10n.tr("manageFavoritesShowAll") : root.hint
                font: Theme.inter(12)
                color: Theme.textDim
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
    }
}
