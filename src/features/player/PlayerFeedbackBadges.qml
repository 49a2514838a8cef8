import QtQuick
import TavoroTV.L10n
import TavoroTV.Player
import TavoroTV.Shared

// The badges of a key's effect: relative seeks adding up, at the edge they go towards, and the
// picture format just chosen.
Item {
    id: root

    property PlayerFeedbackViewModel feedback
    property PlayerFramingViewModel framing

    // relative seeks add up in a badge at the edge they go towards
    Rectangle {
        objectName: "playerSeekFeedback"
        readonly property bool towardsRight: root.feedback.seekForward !== L10n.mirrored
        anchors { verticalCenter: parent.verticalCenter
                  right: towardsRight ? parent.right : undefined; left: towardsRight ? undefined : parent.left
                  rightMargin: 28; leftMargin: 28 }
        visible: root.feedback.seekVisible
        width: seekColumn.implicitWidth + 36
        height: seekColumn.implicitHeight + 24
        radius: Theme.borderRadiusCapsule
        color: Theme.scrim(0.55)
        Column {
            id: seekColumn
            anchors.centerIn: parent
            spacing: 4
            MaterialIcon {
                id: seekArrow
                anchors.horizontalCenter: parent.horizontalCenter
                name: root.feedback.seekForward ? "rotate_right" : "rotate_left"
                size: 26
                color: Theme.mediaTextBright
                // each seek swings the arrow half a turn into place
                NumberAnimation on rotation {
                    id: swing
                    running: false
                    to: 0
                    duration: Theme.durationLong
                    easing.type: Easing.OutCubic
                }
                Connections {
                    target: root.feedback
                    function onSeekChanged() {
                        if (!root.feedback.seekVisible)
                            return
                        swing.from = root.feedback.seekForward ? -180 : 180
                        swing.restart()
                    }
                }
            }
            Text {
                id: seekText
                anchors.horizontalCenter: parent.horizontalCenter
                text: L10n.tr("playerSeekFeedbackSeconds", [root.feedback.seekSeconds])
                color: Theme.mediaTextBright
                font: Theme.inter(Theme.fontSizeBodySmall, 500)
            }
        }
    }
    // the picture format just chosen with a key
    Rectangle {
        objectName: "playerAspectFeedback"
        anchors { top: parent.top; horizontalCenter: parent.horizontalCenter; topMargin: 48 }
        visible: opacity > 0
        opacity: root.feedback.aspect.length > 0 ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Theme.durationQuick } }
        width: aspectText.implicitWidth + 40 + 32
        height: 46
        radius: Theme.borderRadiusMdPlus
        color: Theme.scrim(0.6)
        MaterialIcon {
            id: aspectGlyph
            anchors { left: parent.left; leftMargin: 20; verticalCenter: parent.verticalCenter }
            name: root.feedback.aspect === "zoom" ? "zoom_in" : "aspect_ratio"
            size: 22
            color: Theme.mediaTextBright
        }
        Text {
            id: aspectText
            anchors { left: aspectGlyph.right; leftMargin: 10; verticalCenter: parent.verticalCenter }
            readonly property var names: ({ original: "playerVideoAspectOriginal", trimBars: "playerVideoAspectTrimBars",
                                             zoom: "playerVideoAspectZoom", stretch: "playerVideoAspectStretch",
                                             ratio16x9: "16:9", ratio4x3: "4:3", ratio185: "1.85:1", ratio235: "2.35:1" })
            readonly property string key: names[root.feedback.aspect] || ""
            text: key.length === 0 ? "" : key.indexOf(":") >= 0 ? key
                  : L10n.tr(key) + (root.feedback.aspect === "zoom" ? " " + L10n.tr("playerVideoZoomLevel", [root.framing.zoomLevel]) : "")
            color: Theme.mediaTextBright
            font: Theme.inter(Theme.fontSizeTitleSmall, 600)
        }
    }
}
