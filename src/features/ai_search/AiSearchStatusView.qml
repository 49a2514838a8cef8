import QtQuick
import QtQuick.Controls as C
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.AiSearch

// What shows under the composer when there are no results: a block's notice, the examples,
// the running phase, an empty answer or a failure's message (the view model's status).
Item {
    id: view

    property AiSearchViewModel vm
    property var router: null
    readonly property string status: vm ? vm.status : "nothing"

    // the page route's value, for the examples' staggered entrance
    property real routeValue: 1
    readonly property bool entering: VisualEffects.particlesEnabled

    signal exampleChosen(string text)
    // Up from the first example: back to the prompt
    signal leftUp()

    // The first thing below the composer that takes the keyboard: the first example, or the
    // no-playlist notice's action.
    function focusFirst() {
        if (examples.visible && exampleRepeater.count > 0) {
            exampleRepeater.itemAt(0).button.forceActiveFocus()
            return true
        }
        if (notice.visible) {
            notice.button.forceActiveFocus()
            return true
        }
        return false
    }

    // status: [icon, title key, message key, message values]
    readonly property var cards: ({
        rawSources: ["view_list", "aiSearchRawSourcesTitle", "aiSearchRawSourcesMessage",
                     [L10n.tr("showRawIptvSources"), L10n.tr("settingsCategoryCatalog")]],
        catalogNotReady: ["hourglass_top", "aiSearchCatalogNotReadyTitle", "aiSearchCatalogNotReadyMessage", []],
        catalogMissing: ["sync_problem", "aiSearchCatalogMissingTitle", "aiSearchCatalogMissingMessage",
                         [L10n.tr("settingsCategorySubscription")]],
        catalogEmpty: ["inbox", "aiSearchCatalogEmptyTitle", "aiSearchCatalogEmptyMessage", []],
        empty: ["search_off", "aiSearchEmptyTitle", "aiSearchEmptyMessage", []],
        unavailable: ["cloud_off", "aiSearchUnavailable", "", []],
        quotaMinute: ["hourglass_empty", "aiSearchQuotaMinute", "", []],
        quotaDay: ["hourglass_empty", "aiSearchQuotaDay", "", []],
        generic: ["error_outline", "aiSearchGenericError", "", []]
    })
    readonly property var card: cards[status] || null

    Flickable {
        anchors.fill: parent
        contentHeight: body.height + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Item {
            id: body
            width: parent.width
            height: Math.max(card.visible ? card.height : 0, examples.visible ? examples.height : 0,
                             notice.visible ? notice.height : 0, loadingLabel.visible ? loadingLabel.height : 0)

            AppStatusMessage {
                id: card
                objectName: "aiSearchStatus"
                visible: view.card !== null
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width - 36, 520)
                icon: view.card ? view.card[0] : ""
                title: view.card ? L10n.tr(view.card[1]) : ""
                message: view.card && view.card[2].length > 0 ? L10n.tr(view.card[2], view.card[3]) : ""
            }
            NoPlaylistCallout {
                id: notice
                objectName: "aiSearchNoPlaylist"
                visible: view.status === "noPlaylist"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width - 36, 760)
                router: view.router
            }
            AiSearchLoadingLabel {
                id: loadingLabel
                visible: view.status === "loading"
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width - 48
                y: 24
                text: view.vm && view.vm.phaseKey.length > 0 ? L10n.tr(view.vm.phaseKey) : ""
            }
            Column {
                id: examples
                objectName: "aiSearchExamples"
                visible: view.status === "examples"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width - 36, 760)
                Repeater {
                    id: exampleRepeater
                    model: ["aiSearchExample1", "aiSearchExample2", "aiSearchExample3", "aiSearchExample4"]
                    delegate: Column {
                        id: row
                        required property int index
                        required property string modelData
                        readonly property alias button: button
                        readonly property real entered: view.entering
                            ? AiSearchMotion.entrance(view.routeValue, 0.5 + 0.06 * index, Math.min(1, 0.85 + 0.05 * index)) : 1
                        width: examples.width
                        opacity: entered
                        transform: Translate { y: 10 * (1 - row.entered) }
                        Rectangle {
                            visible: row.index > 0
                            width: parent.width; height: 1
                            color: Theme.monoOverlay(0.08)
                        }
                        C.AbstractButton {
                            id: button
                            objectName: "aiSearchExample" + (row.index + 1)
                            width: parent.width
                            height: Math.max(50, label.implicitHeight + 16)
                            readonly property bool active: hovered || activeFocus
                            Accessible.name: label.text
                            background: Rectangle {
                                radius: Theme.borderRadiusControl
                                color: Theme.monoOverlay(button.active ? 0.05 : 0)
                                Behavior on color { ColorAnimation { duration: Theme.durationNudge; easing.type: Easing.OutCubic } }
                            }
                            contentItem: Item {
                                ThemedText {
                                    id: label
                                    anchors.verticalCenter: parent.verticalCenter
                                    anchors.left: parent.left
                                    anchors.leftMargin: 14
                                    anchors.right: arrow.left
                                    text: L10n.tr(row.modelData)
                                    font.pixelSize: Theme.fontSizeBodyLarge
                                    color: button.active ? Theme.text : Theme.textMuted
                                    elide: Text.ElideRight
                                }
                                MaterialIcon {
                                    id: arrow
                                    anchors.verticalCenter: parent.verticalCenter
                                    anchors.right: parent.right
                                    anchors.rightMargin: 14 + (button.active ? 0 : width * 0.4)
                                    name: LayoutMirroring.enabled ? "arrow_back" : "arrow_forward"
                                    size: 17
                                    color: Theme.text
                                    opacity: button.active ? 1 : 0
                                    Behavior on opacity { NumberAnimation { duration: Theme.durationNudge; easing.type: Easing.OutCubic } }
                                }
                            }
                            onClicked: view.exampleChosen(label.text)
                            Keys.onReturnPressed: clicked()
                            Keys.onEnterPressed: clicked()
                            Keys.onUpPressed: row.index === 0 ? view.leftUp() : exampleRepeater.itemAt(row.index - 1).button.forceActiveFocus()
                            Keys.onDownPressed: if (row.index < exampleRepeater.count - 1) exampleRepeater.itemAt(row.index + 1).button.forceActiveFocus()
                        }
                    }
                }
            }
        }
    }
}
