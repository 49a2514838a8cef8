import QtQuick
import QtQuick.Controls
import TavoroTV.Shared
import TavoroTV.L10n

// The panel's round close button.
Rectangle {
    id: root

    signal clicked()

    readonly property string label: L10n.tr("closeAction")

    width: 32
    height: 32
    radius: 16
    color: Theme.mediaOverlay(hover.hovered ? 0.16 : 0.09)
    Behavior on color { ColorAnimation { duration: 140 } }
    Accessible.role: Accessible.Button
    Accessible.name: label.length > 0 ? label : "Close"

    MaterialIcon { anchors.centerIn: parent; name: "close"; size: 18; color: Theme.mediaOverlay(0.85) }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: root.clicked() }
    AppToolTip {
        visible: hover.hovered
        delay: 600
        text: root.Accessible.name
    }
}
