import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Updates

// The settings rows of the terms of use and the privacy policy: each shows its address without
// the scheme and opens it in the system browser; a failure shows a short notice.
Column {
    id: rows

    property LegalLinksModel model: LegalLinksModel {}
    Binding { target: rows.model; property: "languageCode"; value: { L10n.revision; return LanguageController.localeName } }
    signal openFailed(string message)

    Connections {
        target: rows.model
        function onOpenFailed() { rows.openFailed(L10n.tr("legalDocumentOpenFailed")) }
    }

    component LinkRow: Item {
        id: row
        property string title
        property string subtitle
        property string url
        width: rows.width
        height: 58
        activeFocusOnTab: true
        Accessible.role: Accessible.Link
        Accessible.name: title
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                rows.model.open(row.url)
                event.accepted = true
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: Theme.borderRadiusTile
            color: Theme.monoOverlay(area.containsMouse || row.activeFocus ? 0.06 : 0)
        }
        Column {
            anchors { left: parent.left; leftMargin: 14; right: arrow.left; rightMargin: 10; verticalCenter: parent.verticalCenter }
            spacing: 3
            Text {
                width: parent.width
                text: row.title
                horizontalAlignment: Text.AlignLeft
                color: Theme.text
                font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeBody; font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: row.subtitle
                horizontalAlignment: Text.AlignLeft
                color: Theme.textMuted
                font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeLabel
                elide: Text.ElideMiddle
            }
        }
        MaterialIcon {
            id: arrow
            anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
            name: "open_in_new"
            size: 18
        }
        MouseArea { id: area; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: rows.model.open(row.url) }
    }

    LinkRow {
        objectName: "termsRow"
        title: L10n.tr("termsOfUseTitle")
        subtitle: rows.model.termsSubtitle
        url: rows.model.termsUrl
    }
    Rectangle { width: rows.width - 28; x: 14; height: 1; color: Theme.monoOverlay(0.08) }
    LinkRow {
        objectName: "privacyRow"
        title: L10n.tr("privacyPolicyTitle")
        subtitle: rows.model.privacySubtitle
        url: rows.model.privacyUrl
    }
}
