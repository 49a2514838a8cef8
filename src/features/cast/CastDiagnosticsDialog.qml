import QtQuick
import QtQuick.Controls
import TavoroTV.L10n
import TavoroTV.Shared

// The log of the last cast, one time-stamped line per entry, to read or copy after a failure.
HostedDialog {
    id: dialog

    property var lines: []
    readonly property string joined: (lines || []).join("\n")

    objectName: "castDiagnosticsDialog"
    padding: 0
    width: parent ? Math.min(500, parent.width - 32) : 500
    background: Item {
        GlassContactShadow { anchors.fill: parent; radius: Theme.borderRadius; blur: 60; shadowOpacity: 0.5 }
        Rectangle {
            anchors.fill: parent
            radius: Theme.borderRadius
            color: Theme.withAlpha(Theme.mediaPanelSurface, 0.97)
            border.color: Theme.mediaOverlay(0.08)
        }
    }

    contentItem: Column {
        leftPadding: 24
        topPadding: 22
        rightPadding: 16
        bottomPadding: 12
        spacing: 16
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true

        Text {
            text: L10n.tr("castDiagnosticsTitle")
            color: Theme.mediaText
            font: Theme.inter(Theme.fontSizeTitleSmall, Font.DemiBold, -0.255)
        }
        ScrollView {
            width: dialog.width - 24 - 16
            height: Math.min(300, log.implicitHeight)
            clip: true
            TextEdit {
                id: log
                objectName: "castDiagnosticsText"
                width: dialog.width - 24 - 16 - 8
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                text: dialog.joined.length > 0 ? dialog.joined : L10n.tr("castDiagnosticsEmpty")
                color: Theme.withAlpha(Theme.mediaText, 0.6)
                font.family: Theme.codeFontFamily
                font.pixelSize: Theme.fontSizeCaption
            }
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 16
            spacing: 8
            Button {
                objectName: "castDiagnosticsCopy"
                flat: true
                text: L10n.tr("copyAction")
                onClicked: {
                    log.selectAll()
                    if (dialog.joined.length > 0) log.copy()
                    log.deselect()
                }
            }
            Button {
                objectName: "castDiagnosticsClose"
                flat: true
                focus: true
                text: L10n.tr("closeAction")
                onClicked: dialog.close()
            }
        }
    }
}
