import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// The top bar of an offline library page: back or close, the title on one line, Select or
// Delete. A file of its own, so its types are read in a turn after the page's first frame.
Item {
    id: part

    // the page (OfflineLibraryPage); typed as an item, as the page names this file only by its
    // address
    required property Item page

    component BarButton: Item {
        id: button
        property string icon
        property string tip
        property color tint: Theme.text
        signal tapped()
        width: 40
        height: 40
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: tip
        Keys.onReturnPressed: tapped()
        Keys.onSpacePressed: tapped()
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: mouse.containsMouse || button.activeFocus ? Theme.monoOverlay(0.08) : "transparent"
        }
        MaterialIcon { anchors.centerIn: parent; name: button.icon; size: 22; color: button.tint }
        MouseArea {
            id: mouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: button.tapped()
        }
        ToolTipArea { text: button.tip; hovered: mouse.containsMouse }
    }

    BarButton {
        id: leading
        objectName: part.page.vm.selecting ? "offlineCloseSelection" : "offlineBack"
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        icon: part.page.vm.selecting ? "close" : (L10n.mirrored ? "arrow_forward" : "arrow_back")
        tip: part.page.vm.selecting ? L10n.tr("offlineLibraryCancel") : ""
        onTapped: part.page.vm.selecting ? part.page.vm.endSelection() : part.page.goBack()
    }
    Text {
        objectName: "offlineTitle"
        anchors.left: leading.right
        anchors.leftMargin: 8
        anchors.right: actions.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: part.page.vm.selecting ? L10n.tr("offlineLibrarySelectedCount", [part.page.vm.selectedCount]) : part.page.vm.title
        elide: Text.ElideRight
        maximumLineCount: 1
        horizontalAlignment: Text.AlignLeft
        color: Theme.text
        font.family: Theme.displayFontFamily
        font.pixelSize: Theme.fontSizeHeadline
        font.weight: Font.DemiBold
    }
    Row {
        id: actions
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        BarButton {
            objectName: "offlineSelect"
            visible: part.page.vm.canSelect
            icon: "checklist"
            tip: L10n.tr("offlineLibrarySelect")
            onTapped: part.page.vm.startSelection()
        }
        BarButton {
            objectName: "offlineDelete"
            visible: part.page.vm.selecting
            icon: "delete"
            tint: Theme.danger
            tip: L10n.tr("offlineLibraryDelete")
            onTapped: part.page.confirmDelete()
        }
    }
}
