import QtQuick
import TavoroTV.Framework
import TavoroTV.L10n
import TavoroTV.OfflineLibrary
import TavoroTV.Shared

// The frame the three offline library pages share: a top bar (back or close, the title on one
// line, Select or Delete), then a spinner, a centred message or the list of rows. Back (Escape)
// first leaves selection mode, then the page.
Rectangle {
    id: page

    property Router router
    required property OfflineLibraryViewModel vm

    color: Theme.background
    focus: true
    LayoutMirroring.enabled: L10n.mirrored
    LayoutMirroring.childrenInherit: true

    function goBack() {
        if (page.vm.back())
            return
        if (page.router)
            page.router.pop()
    }
    function confirmDelete() {
        const count = page.vm.deleteCount()
        if (count === 0)
            return
        Dialogs.open("OfflineLibrary/OfflineLibraryDeleteDialog.qml", { count: count }, function(confirmed) {
            if (confirmed === true)
                page.vm.deleteSelected()
        })
    }

    Keys.onEscapePressed: function(event) { page.goBack(); event.accepted = true }
    Keys.onBackPressed: function(event) { page.goBack(); event.accepted = true }

    Connections {
        target: page.vm
        function onNavigate(location, extra) {
            if (page.router)
                page.router.push(location, extra)
        }
    }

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

    Item {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.topMargin: 12
        height: 56

        BarButton {
            id: leading
            objectName: page.vm.selecting ? "offlineCloseSelection" : "offlineBack"
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            icon: page.vm.selecting ? "close" : (L10n.mirrored ? "arrow_forward" : "arrow_back")
            tip: page.vm.selecting ? L10n.tr("offlineLibraryCancel") : ""
            onTapped: page.vm.selecting ? page.vm.endSelection() : page.goBack()
        }
        Text {
            objectName: "offlineTitle"
            anchors.left: leading.right
            anchors.leftMargin: 8
            anchors.right: actions.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: page.vm.selecting ? L10n.tr("offlineLibrarySelectedCount", [page.vm.selectedCount]) : page.vm.title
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
                visible: page.vm.canSelect
                icon: "checklist"
                tip: L10n.tr("offlineLibrarySelect")
                onTapped: page.vm.startSelection()
            }
            BarButton {
                objectName: "offlineDelete"
                visible: page.vm.selecting
                icon: "delete"
                tint: Theme.danger
                tip: L10n.tr("offlineLibraryDelete")
                onTapped: page.confirmDelete()
            }
        }
    }

    SpinnerArc {
        objectName: "offlineSpinner"
        anchors.centerIn: parent
        width: 36
        height: 36
        visible: page.vm.loading
    }

    Text {
        objectName: "offlineEmpty"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        visible: page.vm.showsEmpty && !page.vm.loading
        text: L10n.tr("offlineLibraryEmpty")
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        color: Theme.textMuted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSizeSubtitle
    }

    // The rows are made between frames, a few at a time, once their types are read in a turn
    // after the page's first frame: read and made with the page, they held the UI thread for
    // most of a first open. The list shows once it is whole, so a row still being made takes no
    // click or key.
    TypesInTurns {
        sources: ["OfflineLibraryList.qml"]
        onReadCountChanged: if (readCount === 1) body.setSource("OfflineLibraryList.qml", { page: page })
    }
    Loader {
        id: body
        anchors.top: bar.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 32, 760)
        asynchronous: true
        visible: status === Loader.Ready
    }
}
