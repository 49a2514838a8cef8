import QtQuick
import TavoroTV.Framework
import TavoroTV.L10n
import TavoroTV.Shared

// Stands in for a screen that is not built yet: its translated name and the way on. Texts
// arrive as message keys so they follow the language. Tab reaches the buttons; Escape goes back.
Rectangle {
    id: page

    property Router router
    property string titleKey
    property string location

    objectName: "placeholder:" + location
    color: Theme.background
    Keys.onEscapePressed: function(event) {
        if (page.router && page.router.canPop)
            page.router.pop()
        event.accepted = true
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.placeholderGlow }
            GradientStop { position: 0.55; color: Theme.background }
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 14

        Text {
            objectName: "placeholderTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, page.width - 48)
            text: L10n.tr(page.titleKey)
            color: Theme.text
            font.family: "Inter Display"
            font.pixelSize: 44
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        Item { width: 1; height: 10 }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12

            PlaceholderButton {
                visible: page.router !== null && page.router.canPop
                objectName: "placeholderBack"
                text: L10n.tr("backAction")
                onClicked: page.router.pop()
            }
        }
    }
}
