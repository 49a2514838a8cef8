import QtQuick
import QtQuick.Controls
import TavoroTV.Cast
import TavoroTV.L10n
import TavoroTV.Shared

// The send flight over the whole window: the capsule with the poster, "Sent to <device>" and the
// title rises out of the sending control, gathers sparks, crouches and shoots off through the top
// edge with its tail, burst, trail and edge flare. Pure feedback: it takes no input and closes
// itself after 1.75 s.
Popup {
    id: flight

    property string message
    property string mediaTitle
    property string posterUrl
    property rect originRect: Qt.rect(0, 0, 0, 0)
    property var result: undefined

    objectName: "sendToTvFlight"
    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: false
    dim: false
    focus: false
    enabled: false
    padding: 0
    background: null
    closePolicy: Popup.NoAutoClose

    onOpened: run.start()

    NumberAnimation {
        id: run
        target: painter
        property: "progress"
        from: 0
        to: 1
        duration: Theme.durationFlight
        onFinished: flight.close()
    }

    contentItem: Item {
        SendToTvFlightItem {
            id: painter
            objectName: "sendToTvFlightPainter"
            anchors.fill: parent
            originRect: flight.originRect
            dark: !Theme.isLight
        }

        Item {
            id: capsule
            objectName: "sendToTvFlightCapsule"
            x: painter.capsuleRect.x
            y: painter.capsuleRect.y
            width: painter.capsuleRect.width
            height: painter.capsuleRect.height
            readonly property real radius: Math.min(Math.min(width, height) / 2, Theme.borderRadiusMdPlus)

            GlassContactShadow {
                anchors.fill: parent
                radius: capsule.radius
                blur: 16
                shadowOpacity: 0.25
                Rectangle {
                    anchors.fill: parent
                    radius: capsule.radius
                    // white at 30 % in the light appearance, black at 55 % in the dark one
                    color: Theme.chromeSurface(0.55, 0.3)
                    border.color: Theme.withAlpha(Theme.text, 0.12)
                }
            }

            // laid out at the full capsule size and scaled to the current one
            Item {
                id: content
                width: painter.capsuleFullSize.width
                height: painter.capsuleFullSize.height
                anchors.centerIn: parent
                scale: Math.min(capsule.width / Math.max(1, width), capsule.height / Math.max(1, height))
                opacity: painter.contentOpacity
                LayoutMirroring.enabled: L10n.mirrored
                LayoutMirroring.childrenInherit: true

                Row {
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 18
                    anchors.topMargin: 8
                    anchors.bottomMargin: 8
                    spacing: 12
                    Rectangle {
                        width: 40
                        height: 56
                        radius: Theme.borderRadiusSm
                        clip: true
                        color: Theme.monoOverlay(0.08)
                        anchors.verticalCenter: parent.verticalCenter
                        MaterialIcon {
                            anchors.centerIn: parent
                            visible: poster.status !== Image.Ready
                            name: "connected_tv"
                            size: 20
                            color: Theme.text
                        }
                        Image {
                            id: poster
                            anchors.fill: parent
                            source: flight.posterUrl
                            fillMode: Image.PreserveAspectCrop
                            sourceSize.width: 120
                            asynchronous: true
                        }
                    }
                    Column {
                        width: parent.width - 40 - 22 - 2 * 12 - 10
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            objectName: "sendToTvFlightMessage"
                            width: parent.width
                            text: flight.message
                            elide: Text.ElideRight
                            font: Theme.inter(Theme.fontSizeBody, Font.DemiBold)
                            color: Theme.text
                        }
                        Text {
                            width: parent.width
                            text: flight.mediaTitle
                            elide: Text.ElideRight
                            font: Theme.inter(Theme.fontSizeLabel)
                            color: Theme.withAlpha(Theme.text, 0.6)
                        }
                    }
                    MaterialIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "connected_tv"
                        size: 22
                        color: Theme.text
                    }
                }
            }
        }
    }
}
