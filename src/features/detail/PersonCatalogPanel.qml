import QtQuick
import TavoroTV.Shared
import TavoroTV.Detail
import TavoroTV.L10n

// A cast member's page inside a detail dialog: a glass card with a back button and "Avec <name>",
// then their films and series that the catalogue holds, as two lanes. A film picked here
// replaces the dialog's pages. Loading shows a spinner, a failure a message, no match another.
FocusScope {
    id: panel

    property alias personId: vm.personId
    property alias personName: vm.personName
    property Item host

    objectName: "personCatalogPanel"

    function takeFocus() {
        if (movies.mounted)
            movies.forceActiveFocus()
        else
            back.forceActiveFocus()
    }

    PersonCatalogViewModel { id: vm }

    Rectangle {
        anchors.fill: parent
        color: Theme.scrim(0.35)
    }

    Rectangle {
        id: card
        objectName: "personCatalogCard"
        anchors.centerIn: parent
        width: Math.min(1000, parent.width - 48)
        height: Math.min(parent.height * 0.88, content.implicitHeight + 48)
        radius: Theme.borderRadiusXl
        color: Theme.withAlpha(Theme.mediaPanelSurface, 0.94)
        border.color: Theme.mediaOverlay(0.08)
        clip: true

        Column {
            id: content
            x: 24
            y: 24
            width: card.width - 48
            spacing: 8

            Row {
                spacing: 12
                TvFocusHighlight {
                    width: 40
                    height: 40
                    radius: Theme.borderRadiusDialog
                    Rectangle {
                        id: back
                        objectName: "personCatalogBack"
                        width: 40
                        height: 40
                        radius: Theme.borderRadiusDialog
                        activeFocusOnTab: true
                        color: activeFocus ? Theme.mediaTextBright : Theme.mediaOverlay(0.1)
                        MaterialIcon {
                            anchors.centerIn: parent
                            name: panel.LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"
                            size: 20
                            color: back.activeFocus ? Theme.mediaSelectedContent : Theme.mediaTextBright
                        }
                        MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: if (panel.host) panel.host.back() }
                        Keys.onPressed: function(event) {
                            if (TvFocus.isActivate(event.key)) {
                                if (panel.host)
                                    panel.host.back()
                                event.accepted = true
                            } else if (TvFocus.isDown(event.key)) {
                                event.accepted = TvFocus.focusFirstMounted([movies.mounted ? movies : null, series.mounted ? series : null])
                            }
                        }
                    }
                }
                Text {
                    objectName: "personCatalogTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    width: content.width - 52
                    text: "Avec " + vm.personName
                    color: Theme.mediaTextBright
                    font: Theme.inter(Theme.fontSizeHeadlineSmall, Font.Medium)
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                }
            }

            Item {
                width: parent.width
                height: 160
                visible: vm.state === "loading"
                SpinnerArc { anchors.centerIn: parent; width: 28; height: 28 }
            }
            AppStatusMessage {
                objectName: "personCatalogError"
                visible: vm.state === "error"
                width: Math.min(420, parent.width)
                anchors.horizontalCenter: parent.horizontalCenter
                compact: true
                icon: "cloud_off"
                title: L10n.tr("filmographyLoadFailed")
                message: L10n.tr("filmographyLoadFailedMessage")
            }
            AppStatusMessage {
                objectName: "personCatalogEmpty"
                visible: vm.state === "ready" && vm.movies.length === 0 && vm.series.length === 0
                width: Math.min(420, parent.width)
                anchors.horizontalCenter: parent.horizontalCenter
                compact: true
                icon: "person_search"
                title: "No matching title"
                message: "No matching movie or series was found in your playlist."
            }

            DetailRail {
                id: movies
                objectName: "personMovies"
                title: "Films"
                model: vm.movies
                cardWidth: 120
                cardHeight: 214
                card: posterCard
                upHandler: function() { back.forceActiveFocus(); return true }
                downHandler: function() { return TvFocus.focusFirstMounted([series.mounted ? series : null]) }
                onActivated: function(index) {
                    const request = vm.movieRequest(index)
                    if (panel.host && request)
                        panel.host.showMovie(request, "none")
                }
            }
            DetailRail {
                id: series
                objectName: "personSeries"
                title: "Series"
                model: vm.series
                cardWidth: 120
                cardHeight: 214
                card: posterCard
                upHandler: function() { return TvFocus.focusFirstMounted([movies.mounted ? movies : null, back]) }
                onActivated: function(index) {
                    const request = vm.seriesRequest(index)
                    if (panel.host && request)
                        panel.host.showSeries(request, "none")
                }
            }
        }
    }

    Component {
        id: posterCard
        ContentCard {
            property var cardData: ({})
            property bool current: false
            readonly property real focusScale: tvLayout ? 1.035 : 1
            readonly property real focusRadius: radius
            cardWidth: 120
            posterHeight: 168
            tappable: false
            posterUrl: cardData.poster || ""
            title: cardData.title || ""
            subtitle: cardData.year || ""
        }
    }
}
