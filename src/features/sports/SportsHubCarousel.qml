import QtQuick
import TavoroTV.Shared
import TavoroTV.Sports

// The hub's featured matches: a hero between its previous and next arrows, the dots of where the
// carousel stands below them, scaled to fit the band they stand in. A file of its own, so its
// types are read in a turn after the hub's first frame.
Column {
    id: carousel

    // the hub (SportsHubPage) and the band the carousel fits in; typed as items, as the hub names
    // this file only by its address
    required property Item page
    required property Item band

    component ArrowButton: SportsHubFocusable {
        id: arrow
        property bool enabledStep: true
        property bool next: true
        width: 44 * carousel.page.heroScale
        height: width
        actionable: enabledStep
        opacity: enabledStep ? 1 : 0.3
        Behavior on opacity { NumberAnimation { duration: Theme.durationHubStep } }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Theme.monoOverlay(arrow.enabledStep && arrow.hovered ? 0.14 : 0.07)
            border.width: 1
            border.color: Theme.monoOverlay(0.12)
        }
        MaterialIcon {
            anchors.centerIn: parent
            // the chevrons point the way the cards go, which turns with the layout
            name: (arrow.next !== arrow.LayoutMirroring.enabled) ? "chevron_right" : "chevron_left"
            size: arrow.width / 2
            color: Theme.text
        }
    }

    readonly property real fit: Math.min(1, (carousel.band.width - 56) / Math.max(1, implicitWidth),
                                         carousel.band.height / Math.max(1, implicitHeight))
    scale: fit
    spacing: 22 * carousel.page.heroScale
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 28 * carousel.page.heroScale
        ArrowButton {
            id: previous
            objectName: "sportsCarouselPrevious"
            visible: carousel.page.featured.length > 1
            anchors.verticalCenter: parent.verticalCenter
            next: false
            enabledStep: carousel.page.carouselIndex > 0
            onActivated: carousel.page.vm.selectCarousel(carousel.page.carouselIndex - 1)
        }
        SportsHubHero {
            id: hero
            objectName: "sportsHero"
            anchors.verticalCenter: parent.verticalCenter
            feature: carousel.page.featured[carousel.page.carouselIndex] || ({})
            heroScale: carousel.page.heroScale
            onOpenRequested: carousel.page.openFeatured()
        }
        ArrowButton {
            id: following
            objectName: "sportsCarouselNext"
            visible: carousel.page.featured.length > 1
            anchors.verticalCenter: parent.verticalCenter
            next: true
            enabledStep: carousel.page.carouselIndex < carousel.page.featured.length - 1
            onActivated: carousel.page.vm.selectCarousel(carousel.page.carouselIndex + 1)
        }
    }
    // where the carousel stands; no taps, no focus
    Row {
        objectName: "sportsCarouselDots"
        visible: carousel.page.featured.length > 1
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 6 * carousel.page.heroScale
        Repeater {
            model: carousel.page.featured.length
            delegate: Rectangle {
                required property int index
                readonly property bool current: index === carousel.page.carouselIndex
                width: (current ? 18 : 5) * carousel.page.heroScale
                height: 5 * carousel.page.heroScale
                radius: 3 * carousel.page.heroScale
                color: current ? Theme.text : Theme.monoOverlay(0.32)
                Behavior on width { NumberAnimation { duration: Theme.durationBase; easing.type: Easing.OutCubic } }
                Behavior on color { ColorAnimation { duration: Theme.durationBase; easing.type: Easing.OutCubic } }
            }
        }
    }
}
