import QtQuick
import QtQuick.Controls as C
import TavoroTV.L10n
import TavoroTV.Shared

// The frame of the settings dialogs: a squircle surface (white or near black, faint border, one
// soft shadow) with the title row, an optional subtitle, the body and the actions one under the
// other. It holds no state; the dialog that builds it decides what the close control does.
// Without a close action there is no close control. Content taller than the room scrolls inside.
Item {
    id: frame

    property string title
    property string subtitle
    // the dialog's buttons, each as wide as the content
    property list<Item> actions
    property var closeAction: null
    property real maximumWidth: 460
    property real availableHeight: parent ? parent.height - 48 : 600
    default property alias body: bodyHolder.data

    readonly property bool hasCloseControl: typeof closeAction === "function"

    function placeActions() {
        for (let i = 0; i < actions.length; ++i)
            actions[i].parent = actionsColumn
        sizeActions()
    }
    // plain widths kept in step with the column: a Qt.binding on an item's geometry leaks once
    // anything else writes it too (see scripts/check-geometry-bindings)
    function sizeActions() {
        for (let i = 0; i < actions.length; ++i)
            actions[i].width = actionsColumn.width
    }
    onActionsChanged: placeActions()
    Component.onCompleted: placeActions()

    implicitWidth: maximumWidth
    implicitHeight: Math.min(column.implicitHeight + 48, availableHeight)

    ShapeShadow {
        anchors.fill: surface
        radius: Theme.borderRadiusSheet
        color: Theme.shadow(0.45)
        blur: 48
        offsetY: 24
    }
    ShapeSurface {
        id: surface
        objectName: "settingsDialogSurface"
        anchors.fill: parent
        radius: Theme.borderRadiusSheet
        color: Theme.surface
        borderColor: Theme.monoOverlay(0.07)
        borderWidth: 1
    }

    Flickable {
        id: scroller
        objectName: "settingsDialogScroller"
        anchors.fill: parent
        anchors.margins: 24
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        C.ScrollBar.vertical: C.ScrollBar { policy: scroller.interactive ? C.ScrollBar.AsNeeded : C.ScrollBar.AlwaysOff }

        Column {
            id: column
            width: scroller.width

            Item {
                width: parent.width
                height: Math.max(titleText.implicitHeight, frame.hasCloseControl ? 36 : 0)
                Text {
                    id: titleText
                    objectName: "settingsDialogTitle"
                    anchors.left: parent.left
                    anchors.right: frame.hasCloseControl ? closeControl.left : parent.right
                    anchors.rightMargin: frame.hasCloseControl ? 12 : 0
                    text: frame.title
                    color: Theme.text
                    font: Theme.inter(Theme.fontSizeHeadlineSmall, 600, -0.4)
                    lineHeight: 1.2
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                }
                Item {
                    id: closeControl
                    objectName: "settingsDialogClose"
                    visible: frame.hasCloseControl
                    anchors.right: parent.right
                    anchors.top: parent.top
                    width: 36
                    height: 36
                    activeFocusOnTab: visible
                    Accessible.role: Accessible.Button
                    Accessible.name: L10n.tr("closeAction")
                    Keys.onPressed: function(event) {
                        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                            event.accepted = true
                            frame.closeAction()
                        }
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: Theme.monoOverlay(closeArea.pressed ? 0.16 : (closeArea.containsMouse || closeControl.activeFocus ? 0.12 : 0.08))
                    }
                    MaterialIcon {
                        anchors.centerIn: parent
                        name: "close"
                        size: 20
                        color: Theme.textMuted
                    }
                    MouseArea {
                        id: closeArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: frame.closeAction()
                    }
                    ToolTipArea { text: L10n.tr("closeAction"); hovered: closeArea.containsMouse }
                }
            }

            Item { width: 1; height: 6; visible: frame.subtitle.length > 0 }
            Text {
                objectName: "settingsDialogSubtitle"
                visible: frame.subtitle.length > 0
                width: parent.width
                text: frame.subtitle
                color: Theme.textMuted
                font: Theme.inter(Theme.fontSizeBodySmallPlus, 400)
                lineHeight: 1.45
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
            }

            Item { width: 1; height: 20 }
            Column {
                id: bodyHolder
                objectName: "settingsDialogBody"
                width: parent.width
            }

            Item { width: 1; height: 22; visible: frame.actions.length > 0 }
            Column {
                id: actionsColumn
                objectName: "settingsDialogActions"
                width: parent.width
                spacing: 10
                onWidthChanged: frame.sizeActions()
                visible: frame.actions.length > 0
            }
        }
    }
}
