import QtQuick
import QtQuick.Controls
import TavoroTV.Shared
import TavoroTV.L10n

// The modal palette in which one entry is chosen from a labelled list: categories with their
// counts and a "Recent" section, sort modes, genres. Long lists (11 or more) get a search field
// and a keyboard highlight. picked(id) reports the choice; dismissed() a close without one.
Popup {
    id: root

    // [{id, name}], {id: count}
    property var entries: []
    property var counts: ({})
    property int recentCount: 0
    property string selectedId
    property string title
    readonly property alias model: pickerModel
    readonly property rect placement: Qt.rect(0, 0, 0, 0)

    signal picked(string id)
    signal dismissed()

    property bool choiceMade: false

    function show() {
        pickerModel.setRequestFromVariant(entries, counts, recentCount, selectedId)
        choiceMade = false
        open()
    }
    function pick(id) {
        if (id.length === 0)
            return
        choiceMade = true
        close()
        // once the pointer's release has reached every handler that saw the press: the choice
        // may take away what lies under the picker, and a handler out of the window fails on it
        Qt.callLater(root.picked, id)
    }
    function ensureVisible(index) {
        const target = pickerModel.ensureVisibleTarget(index, list.contentY - list.originY, list.height,
                                                       Math.max(0, list.contentHeight - list.height))
        if (target >= 0) {
            scroll.to = target + list.originY
            scroll.restart()
        }
    }

    parent: Overlay.overlay
    modal: true
    dim: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    readonly property real windowWidth: parent ? parent.width : 0
    readonly property real windowHeight: parent ? parent.height : 0
    width: Math.min(windowWidth - 24, 560)
    x: (windowWidth - width) / 2
    y: 0.12 * windowHeight
    height: Math.min((pickerModel.searchable ? 70 : 56) + 8 + listExtent + 16, 0.72 * windowHeight, windowHeight - y - 12)
    readonly property real listExtent: entries.length * 44 + (recentCount > 0 && recentCount < entries.length ? 28 + 17 : 0)
    background: null
    onClosed: if (!choiceMade) dismissed()
    onOpened: {
        list.contentY = pickerModel.initialOffset + list.originY
        if (pickerModel.searchable)
            field.forceActiveFocus()
        else
            list.forceActiveFocus()
    }
    // Up and Down in a short list: the first press lands on the selected entry (or the first)
    function keyStep(delta) {
        if (pickerModel.highlight < 0) {
            let start = 0
            for (let i = 0; i < pickerModel.visibleCount; ++i) {
                if (pickerModel.idAt(i) === root.selectedId) { start = i; break }
            }
            pickerModel.highlightAt(start)
        } else {
            pickerModel.moveHighlight(delta)
        }
        root.ensureVisible(pickerModel.highlight)
    }

    Overlay.modal: Rectangle { color: Theme.scrim(0.45) }
    enter: Transition {
        ParallelAnimation {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 160; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOutCubic }
            NumberAnimation { property: "scale"; from: 0.97; to: 1; duration: 160; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOutCubic }
        }
    }
    exit: Transition {
        ParallelAnimation {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 160; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOutCubic }
            NumberAnimation { property: "scale"; from: 1; to: 0.97; duration: 160; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOutCubic }
        }
    }
    transformOrigin: Item.Top

    CategoryPickerModel { id: pickerModel }
    NumberAnimation { id: scroll; target: list; property: "contentY"; duration: 120; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOutCubic }

    contentItem: Item {
        PaletteGlass {
            id: searchPane
            visible: pickerModel.searchable
            width: parent.width
            height: visible ? 60 : 0
            radius: 30
            fillOpacity: 0.40

            Row {
                anchors.fill: parent
                Item { width: 20; height: 1 }
                MaterialIcon { name: "search"; size: 24; color: Theme.textDim; anchors.verticalCenter: parent.verticalCenter }
                Item { width: 12; height: 1 }
                TextInput {
                    id: field
                    objectName: "pickerSearch"
                    width: parent.width - 20 - 24 - 12 - (text.length > 0 ? 8 + 24 + 16 : 20)
                    anchors.verticalCenter: parent.verticalCenter
                    font: Theme.inter(20, Font.Normal, -0.2)
                    color: Theme.text
                    selectionColor: Theme.monoOverlay(0.2)
                    clip: true
                    onTextChanged: pickerModel.applyQuery(text)
                    Keys.onUpPressed: { pickerModel.moveHighlight(-1); root.ensureVisible(pickerModel.highlight) }
                    Keys.onDownPressed: { pickerModel.moveHighlight(1); root.ensureVisible(pickerModel.highlight) }
                    onAccepted: if (pickerModel.visibleCount > 0) root.pick(pickerModel.submitId())
                    Text {
                        anchors.fill: parent
                        visible: field.text.length === 0
                        text: L10n.tr("searchCategoriesHint")
                        font: field.font
                        color: Theme.textDim
                        verticalAlignment: Text.AlignVCenter
                    }
                }
                Item { visible: field.text.length > 0; width: 8; height: 1 }
                Rectangle {
                    id: clearButton
                    visible: field.text.length > 0
                    width: 24; height: 24; radius: 12
                    anchors.verticalCenter: parent.verticalCenter
                    color: Theme.monoOverlay(clearHover.hovered ? 0.28 : 0.16)
                    Behavior on color { ColorAnimation { duration: 120 } }
                    Accessible.role: Accessible.Button
                    MaterialIcon { anchors.centerIn: parent; name: "close"; size: 15; color: Theme.text }
                    HoverHandler { id: clearHover; cursorShape: Qt.PointingHandCursor }
                    TapHandler { onTapped: { field.text = ""; pickerModel.applyQuery("") } }
                }
            }
        }

        PaletteGlass {
            y: pickerModel.searchable ? 70 : 0
            width: parent.width
            height: parent.height - y
            radius: 26
            fillOpacity: 0.58

            Text {
                visible: !pickerModel.searchable
                x: 20
                width: parent.width - 40
                height: 56
                verticalAlignment: Text.AlignVCenter
                text: root.title.length > 0 ? root.title : L10n.tr("catalogCategoriesPill")
                font: Theme.inter(17, Font.DemiBold, -0.2)
                color: Theme.text
                elide: Text.ElideRight
            }
            ListView {
                id: list
                objectName: "pickerList"
                y: pickerModel.searchable ? 0 : 56
                width: parent.width
                height: parent.height - y
                clip: true
                model: pickerModel
                topMargin: 8
                bottomMargin: 16
                leftMargin: 12
                rightMargin: 12
                boundsBehavior: Flickable.StopAtBounds
                keyNavigationEnabled: false
                Keys.onUpPressed: root.keyStep(-1)
                Keys.onDownPressed: root.keyStep(1)
                Keys.onPressed: function(event) {
                    if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                        if (pickerModel.highlight >= 0)
                            root.pick(pickerModel.submitId())
                        event.accepted = true
                    }
                }
                delegate: Item {
                    id: row
                    required property int kind
                    required property string categoryId
                    required property string name
                    required property int count
                    required property bool selected
                    required property bool highlighted
                    required property int visibleIndex
                    required property real extent
                    width: list.width - 24
                    height: extent
                    objectName: kind === CategoryPickerModel.EntryRow ? "pickerRow-" + categoryId : ""
                    activeFocusOnTab: kind === CategoryPickerModel.EntryRow
                    Keys.onReturnPressed: root.pick(categoryId)
                    Keys.onEnterPressed: root.pick(categoryId)
                    Keys.onSpacePressed: root.pick(categoryId)

                    Text {
                        visible: row.kind === CategoryPickerModel.RecentLabelRow
                        anchors.fill: parent
                        leftPadding: 16
                        rightPadding: 16
                        verticalAlignment: Text.AlignVCenter
                        text: L10n.tr("catalogRecentCategories")
                        font: Theme.inter(12, Font.DemiBold, 0.3)
                        color: Theme.textMuted
                    }
                    Rectangle {
                        visible: row.kind === CategoryPickerModel.DividerRow
                        x: 12
                        width: parent.width - 24
                        height: 1
                        anchors.verticalCenter: parent.verticalCenter
                        color: Theme.monoOverlay(0.12)
                    }
                    Rectangle {
                        visible: row.kind === CategoryPickerModel.EntryRow
                        y: 2
                        width: parent.width
                        height: parent.height - 4
                        radius: height / 2
                        color: row.highlighted ? Theme.selectedFill
                               : row.selected ? Theme.monoOverlay(0.12)
                               : row.activeFocus ? Theme.monoOverlay(0.08) : "transparent"
                        border.width: 2
                        border.color: row.activeFocus ? Theme.withAlpha(Theme.text, 0.95) : "transparent"
                        Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOutCubic } }

                        Row {
                            x: 16
                            width: parent.width - 32
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 0
                            Text {
                                width: parent.width - (countText.visible ? countText.implicitWidth + 12 : 0) - (check.visible ? 26 : 0)
                                anchors.verticalCenter: parent.verticalCenter
                                text: row.name
                                font: Theme.inter(14, row.selected ? Font.DemiBold : Font.Normal)
                                color: row.highlighted ? Theme.contentOnSelectedFill : Theme.withAlpha(Theme.text, row.selected ? 1 : 0.86)
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                            Item { visible: countText.visible; width: 12; height: 1 }
                            Text {
                                id: countText
                                visible: row.count >= 0
                                anchors.verticalCenter: parent.verticalCenter
                                text: row.count
                                font: Theme.inter(13)
                                color: row.highlighted ? Theme.withAlpha(Theme.contentOnSelectedFill, 0.7) : Theme.textMuted
                            }
                            Item { visible: check.visible; width: 8; height: 1 }
                            MaterialIcon {
                                id: check
                                visible: row.selected
                                name: "check"
                                size: 18
                                color: row.highlighted ? Theme.contentOnSelectedFill : Theme.text
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                        HoverHandler {
                            cursorShape: Qt.PointingHandCursor
                            onHoveredChanged: if (hovered) pickerModel.highlightAt(row.visibleIndex)
                        }
                        TapHandler { onTapped: root.pick(row.categoryId) }
                    }
                }
                Text {
                    anchors.fill: parent
                    visible: pickerModel.visibleCount === 0
                    padding: 20
                    horizontalAlignment: Text.AlignHCenter
                    text: L10n.tr("noMatchingCategories")
                    font: Theme.inter(13)
                    color: Theme.textMuted
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
