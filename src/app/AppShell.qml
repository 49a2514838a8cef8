import QtQuick
import TavoroTV.Framework
import TavoroTV.L10n

// The navigation shell: the current branch's page under a floating top bar with the four
// branch tabs and the settings button.
FocusScope {
    id: shell

    required property Router router

    readonly property var tabs: [
        { label: L10n.tr("navHome"), index: 0 },
        { label: L10n.tr("navLiveTv"), index: 1 },
        { label: L10n.tr("navMovies"), index: 2 },
        { label: L10n.tr("navSeries"), index: 3 }
    ]

    ShellBranchContainer {
        anchors.fill: parent
        router: shell.router
        focus: true
    }

    Item {
        id: bar
        objectName: "topBar"
        anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 20; rightMargin: 20; topMargin: 12 }
        height: 56

        Text {
            anchors { left: parent.left; verticalCenter: parent.verticalCenter }
            text: "TavoroTV"
            color: "#f2f3f5"
            font.family: "Inter Display"
            font.pixelSize: 22
            font.weight: Font.Bold

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: shell.router.switchBranch(0)
            }
        }

        NavCapsule {
            anchors.centerIn: parent

            Row {
                spacing: 2

                Repeater {
                    model: shell.tabs

                    delegate: NavTab {
                        required property var modelData
                        objectName: "navTab-" + modelData.index
                        text: modelData.label
                        selected: shell.router.currentBranch === modelData.index
                        onClicked: shell.router.switchBranch(modelData.index)
                    }
                }
            }
        }

        NavCapsule {
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }

            NavTab {
                objectName: "navSettings"
                text: L10n.tr("navSettings")
                onClicked: shell.router.push("/settings")
            }
        }
    }
}
