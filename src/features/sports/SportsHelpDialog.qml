import QtQuick
import QtQuick.Controls as C
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Sports

// What the hub of a sport lists, what it leaves out, where its channels come from and how they
// are ordered. Opened by the header's help button through the dialog host; it answers nothing.
HostedDialog {
    id: dialog
    objectName: "sportsHelpDialog"

    property string sport: "football"

    // the sentence on what the hub of the sport lists
    readonly property string shownKey: sport === "formula1" ? "sportsHelpShownFormula1"
                                     : sport === "nfl" ? "sportsHelpShownNfl"
                                     : sport === "ufc" ? "sportsHelpShownUfc"
                                     : sport === "tennis" ? "sportsHelpShownTennis" : "sportsHelpShown48h"
    readonly property string endedKey: sport === "tennis" || sport === "cricket" ? "sportsHelpEndedGone" : "sportsHelpEndedWithReplay"
    readonly property var rows: [
        { icon: "event", title: L10n.tr("sportsHelpShownTitle"), text: L10n.tr(shownKey) + " " + L10n.tr(endedKey) },
        { icon: "visibility_off", title: L10n.tr("sportsHelpHiddenTitle"),
          text: L10n.tr(sport === "football" ? "sportsHelpHiddenFootball" : "sportsHelpHidden") },
        { icon: "live_tv", title: L10n.tr("sportsHelpFeedsTitle"), text: L10n.tr("sportsHelpFeeds") },
        { icon: "format_list_numbered", title: L10n.tr("sportsHelpOrderTitle"), text: L10n.tr("sportsHelpOrder") }
    ]

    padding: 0
    width: Math.min(480, (parent ? parent.width : 480) - 48)
    C.Overlay.modal: Rectangle { color: Theme.shadow(0.6) }
    background: Item {
        ShapeShadow { anchors.fill: parent; radius: Theme.borderRadiusSheet; color: Theme.shadow(0.45); blur: 48; offsetY: 24 }
        ShapeSurface {
            anchors.fill: parent
            radius: Theme.borderRadiusSheet
            color: Theme.surface
            borderColor: Theme.monoOverlay(0.07)
            borderWidth: 1
        }
    }
    onOpened: close_.forceActiveFocus(Qt.OtherFocusReason)

    contentItem: Column {
        id: column
        padding: 24
        spacing: 0
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true
        readonly property real inner: dialog.width - 48

        Item {
            width: column.inner
            height: Math.max(titleText.implicitHeight, 36)
            Text {
                id: titleText
                anchors.left: parent.left
                anchors.right: close_.left
                anchors.rightMargin: 12
                text: L10n.tr("sportsHelpTitle")
                color: Theme.text
                font: Theme.inter(Theme.fontSizeHeadlineSmall, 600, -0.4)
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
            }
            SportsHubFocusable {
                id: close_
                objectName: "sportsHelpClose"
                anchors.right: parent.right
                width: 36
                height: 36
                semanticLabel: L10n.tr("closeAction")
                holdUp: true
                holdLeft: true
                holdRight: true
                holdDown: true
                onActivated: dialog.close()
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: close_.focused ? Theme.selectedFill : Theme.monoOverlay(close_.hovered ? 0.12 : 0.08)
                }
                MaterialIcon {
                    anchors.centerIn: parent
                    name: "close"
                    size: 20
                    color: close_.focused ? Theme.contentOnSelectedFill : Theme.textMuted
                }
            }
        }
        Item { width: 1; height: 6 }
        Text {
            width: column.inner
            text: L10n.tr("sportsHelpSubtitle")
            color: Theme.textMuted
            font: Theme.inter(Theme.fontSizeBodySmallPlus, 400)
            lineHeight: 1.45
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
        }
        Item { width: 1; height: 20 }
        // the signature trait
        Rectangle {
            width: 44
            height: 2
            radius: Theme.borderRadiusTick
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0.3; color: Theme.aiPeach }
                GradientStop { position: 0.55; color: Theme.aiPink }
                GradientStop { position: 0.8; color: Theme.aiOrchid }
                GradientStop { position: 1; color: Theme.aiPeriwinkle }
            }
        }
        Item { width: 1; height: 18 }
        ShapeSurface {
            width: column.inner
            height: rowsColumn.implicitHeight
            radius: Theme.borderRadiusSmPlus
            color: Theme.monoOverlay(0.05)
            Column {
                id: rowsColumn
                width: parent.width
                Repeater {
                    model: dialog.rows
                    delegate: Column {
                        required property var modelData
                        required property int index
                        width: rowsColumn.width
                        Rectangle {
                            visible: index > 0
                            x: LayoutMirroring.enabled ? 0 : 50
                            width: parent.width - 50
                            height: 1
                            color: Theme.monoOverlay(0.065)
                        }
                        Row {
                            padding: 16
                            topPadding: 14
                            bottomPadding: 14
                            spacing: 14
                            MaterialIcon {
                                y: 1
                                name: modelData.icon
                                size: 20
                                color: Theme.textMuted
                            }
                            Column {
                                width: rowsColumn.width - 32 - 20 - 14
                                spacing: 3
                                Text {
                                    width: parent.width
                                    text: modelData.title
                                    color: Theme.text
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.fontSizeBodyPlus
                                    font.weight: Font.Medium
                                    wrapMode: Text.Wrap
                                    horizontalAlignment: Text.AlignLeft
                                }
                                Text {
                                    width: parent.width
                                    text: modelData.text
                                    color: Theme.textMuted
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.fontSizeBodySmall
                                    lineHeight: 1.45
                                    wrapMode: Text.Wrap
                                    horizontalAlignment: Text.AlignLeft
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
