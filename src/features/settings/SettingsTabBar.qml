import QtQuick
import TavoroTV.Shared

// Text tabs under a settings page's bar, underlined when current; scrolls sideways when they do
// not fit. Tabs are <namePrefix><index>.
Flickable {
    id: bar

    property var labels: []
    property int current: 0
    property string namePrefix: "settingsTab-"
    signal chosen(int index)

    height: 48
    contentWidth: tabs.implicitWidth
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    interactive: contentWidth > width

    Row {
        id: tabs
        // tabs start at the reading side
        x: bar.LayoutMirroring.enabled ? Math.max(0, bar.width - implicitWidth) : 0
        height: parent.height
        Repeater {
            model: bar.labels
            delegate: Item {
                id: tabItem
                required property int index
                required property string modelData
                objectName: bar.namePrefix + index
                width: Math.max(96, tabLabel.implicitWidth + 32)
                height: 48
                activeFocusOnTab: true
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData
                Keys.onReturnPressed: bar.chosen(index)
                Keys.onSpacePressed: bar.chosen(index)
                Text {
                    id: tabLabel
                    anchors.centerIn: parent
                    text: tabItem.modelData
                    color: bar.current === tabItem.index ? Theme.text : Theme.textMuted
                    font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeBodySmall; font.weight: Font.Medium
                }
                Rectangle {
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                    height: 2
                    radius: Theme.borderRadiusHairline
                    color: Theme.text
                    visible: bar.current === tabItem.index
                }
                DialogActionFocusRing { control: tabItem; color: "transparent" }
                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: bar.chosen(tabItem.index) }
            }
        }
    }
}
