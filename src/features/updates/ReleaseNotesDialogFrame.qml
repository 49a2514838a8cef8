import QtQuick
import QtQuick.Controls
import TavoroTV.L10n
import TavoroTV.Shared

// The frame of both release-notes dialogs: the heading, the content scrolling in the remaining
// height (at most 78% of the window), and the actions in a wrapping row at the end. The card
// gathers out of particles and blows away before it closes: every way out goes through
// requestClose(action), and `action` really closes it once the particles are gone.
HostedDialog {
    id: frame

    default property alias content: body.data
    property alias actions: actionRow.data
    readonly property real bodyHeight: body.implicitHeight
    readonly property real maxHeight: (parent ? parent.height : 800) * 0.78
    // what Escape and Back do once the particles are gone
    property var dismissAction: function() { frame.close() }
    readonly property alias transition: transition

    function requestClose(action) {
        transition.requestClose(action || frame.dismissAction)
    }

    parent: Overlay.overlay
    anchors.centerIn: undefined
    width: parent ? Math.min(460, parent.width - 40) : 460
    // whole pixels, so the notes drawn through a layer stay sharp
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    padding: 0
    closePolicy: Popup.NoAutoClose
    onAboutToShow: transition.begin()
    Overlay.modal: Rectangle { color: Theme.scrim(0.46) }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Theme.durationMedium; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 0.94; to: 1; duration: Theme.durationSettle; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: Theme.durationQuick }
    }

    background: null

    contentItem: ParticleDialogTransition {
        id: transition
        objectName: frame.objectName + "Transition"
        implicitHeight: column.implicitHeight + 48
        pop: function(action) { if (typeof action === "function") action() }
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true
        Keys.onEscapePressed: frame.requestClose()
        Keys.onBackPressed: frame.requestClose()

        // a plain rectangle: custom-geometry shapes stay undrawn once the particles' snapshot
        // has rendered them
        Rectangle {
            width: transition.width
            height: transition.height
            radius: Theme.borderRadiusXl
            color: Theme.dialogSurface
            border.color: Theme.monoOverlay(0.08)
            border.width: 1
        }

        Column {
            id: column
            x: 24
            y: 24
            width: transition.width - 48
            spacing: 16
            Text {
                id: heading
                width: parent.width
                text: L10n.tr("releaseNotesAction")
                horizontalAlignment: Text.AlignLeft
                color: Theme.text
                font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeTitleLarge; font.weight: Font.Bold
            }
            Flickable {
                id: scroller
                objectName: frame.objectName + "Scroller"
                width: parent.width
                height: Math.min(frame.bodyHeight, Math.max(40, frame.maxHeight - 48
                                                                     - heading.height - actionRow.height - 2 * column.spacing))
                contentHeight: frame.bodyHeight
                // A long text is cut to the box by drawing it through a layer, not by clipping:
                // the particle transition grabs the card, and the grab's short-lived renderer
                // never frees what it kept for a clip node.
                layer.enabled: contentHeight > height
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: scroller.contentHeight > scroller.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }
                Column {
                    id: body
                    width: scroller.width
                    spacing: 12
                }
            }
            Flow {
                id: actionRow
                width: parent.width
                spacing: 8
                // aligned to the end; mirroring turns it round for right-to-left languages
                layoutDirection: Qt.RightToLeft
            }
        }
    }
}
