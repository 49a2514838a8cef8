import QtQuick
import QtQuick.Controls as C
import TavoroTV.Framework
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Sports

// The whole standings table, a page pushed over the hub in the hub's tint: a bar with the back
// button, the competition's mark, the title and subtitle, then every group as a card, two side by
// side when they fit, sized so the table fits the window where it can. It shows the table it was
// opened with; Back or Escape fades it out and pops it, and the hub is there as it was.
FocusScope {
    id: page
    property Router router
    property var table: ({})
    // {upper, lower}: the hub's wash
    property var tint: ({})
    // the hub stays drawn under the page while it fades in or out
    readonly property bool revealsBelow: opacity < 1

    function close() {
        if (leaving.running)
            return
        fadeIn.stop()
        leaving.start()
    }

    objectName: "sportsTablePage"
    focus: true
    LayoutMirroring.enabled: L10n.mirrored
    LayoutMirroring.childrenInherit: true
    Component.onCompleted: back.forceActiveFocus()
    Keys.onEscapePressed: function(event) { page.close(); event.accepted = true }
    Keys.onBackPressed: function(event) { page.close(); event.accepted = true }
    opacity: 0
    NumberAnimation on opacity { id: fadeIn; to: 1; duration: Theme.durationEase; easing.type: Easing.OutCubic }
    NumberAnimation {
        id: leaving
        target: page
        property: "opacity"
        to: 0
        duration: Theme.durationNudge
        easing.type: Easing.OutCubic
        onFinished: if (page.router) page.router.pop()
    }

    SportsHubTableFitter {
        id: fit
        table: page.table
        width: page.width
        height: page.height
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }
    SportsFabricBackground {
        anchors.fill: parent
        tint: page.tint
    }
    // the page takes every click, so nothing under it reacts
    MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; onWheel: function(wheel) { wheel.accepted = true } }

    // the bar
    Row {
        id: bar
        x: 28
        y: 24
        width: parent.width - 56
        height: 44
        spacing: 0
        SportsHubFocusable {
            id: back
            objectName: "sportsTableBack"
            width: 44
            height: 44
            semanticLabel: L10n.tr("backAction")
            holdUp: true
            holdLeft: true
            onActivated: page.close()
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: back.focused ? Theme.selectedFill : Theme.monoOverlay(back.hovered ? 0.14 : 0.08)
            }
            MaterialIcon {
                anchors.centerIn: parent
                name: L10n.mirrored ? "arrow_forward" : "arrow_back"
                size: 22
                color: back.focused ? Theme.contentOnSelectedFill : Theme.text
            }
        }
        Item { width: 0.45 * 44; height: 1 }
        SportsHubLeagueMark {
            id: mark
            readonly property bool shown: (page.table.label || "").length > 0 && SportsMarks.leagueHas(page.table.label, page.table.emblem || "")
            visible: shown
            anchors.verticalCenter: parent.verticalCenter
            competition: page.table.label || ""
            emblem: page.table.emblem || ""
            size: 0.72 * 44
            colour: Theme.text
            wide: true
        }
        Item { visible: mark.shown; width: 0.3 * 44; height: 1 }
        Text {
            id: title
            anchors.verticalCenter: parent.verticalCenter
            text: page.table.title || ""
            color: Theme.text
            font.family: Theme.fontFamily
            font.weight: Font.Bold
            font.pixelSize: Theme.fontSizeBodyLarge * 1.3
            font.letterSpacing: -0.2
        }
        Item { visible: fit.subtitle.length > 0; width: 0.35 * 44; height: 1 }
        Text {
            objectName: "sportsTablePageSubtitle"
            visible: fit.subtitle.length > 0
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Math.max(0, bar.width - x))
            text: fit.subtitle
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSizeBody
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    Flickable {
        id: scroller
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: grid.height + 22 * fit.scale + 32 * fit.scale
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        C.ScrollBar.vertical: C.ScrollBar {}
        Grid {
            id: grid
            objectName: "sportsTablePageGroups"
            readonly property real gap: 20 * fit.scale
            readonly property real cardWidth: fit.perRow === 2 ? (fit.contentWidth - gap) / 2 : fit.contentWidth
            x: (scroller.width - fit.contentWidth) / 2
            y: 22 * fit.scale
            columns: fit.perRow
            columnSpacing: gap
            rowSpacing: gap
            verticalItemAlignment: Grid.AlignTop
            Repeater {
                model: fit.groups
                delegate: SportsHubTableGroupCard {
                    required property var modelData
                    required property int index
                    objectName: "sportsTablePageGroup" + index
                    width: grid.cardWidth
                    height: implicitHeight
                    spec: fit.spec
                    group: modelData
                    several: fit.several
                }
            }
        }
    }
}
