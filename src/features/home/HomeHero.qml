import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// The desktop hero: one slide at a time (backdrop that zooms in slowly, the metadata line, title,
// synopsis, Watch and Details), a counter with previous and next, and the strip of thumbnails.
// It moves on by itself every 9 s, pausing while the pointer is over its lower part or the page
// is scrolled away. Left and right step through the slides, Enter plays the one shown. The shown
// slide's artwork is the shell's ambient base colour.
FocusScope {
    id: hero

    property var slides: []
    property string slidesKey
    property bool scrolledAway: false
    // the page is scrolled past the whole hero: nothing of it is drawn (the scene graph skips a
    // subtree at opacity 0); out of sight, its zooming backdrop and its strip still cost every
    // frame a software rasteriser's time
    property bool outOfView: false
    property int index: 0
    readonly property var slide: slides.length > 0 ? slides[Math.min(index, slides.length - 1)] : ({})
    readonly property real heroHeight: Math.max(500, Math.min(960, 0.8 * (Window.height > 0 ? Window.height : 800)))
    readonly property real thumbHeight: Math.max(112, Math.min(170, 0.19 * heroHeight))
    readonly property real thumbWidth: thumbHeight * 2 / 3
    readonly property real sidePadding: width < 720 ? 16 : 28
    readonly property real titleSize: Math.max(32, Math.min(58, 0.032 * width))
    readonly property bool hovered: lower.containsMouse || copy.buttonsHovered
    // the slide whose copy is fading out (empty when none)
    property var outgoingSlide: ({})

    signal play(var slide)
    signal details(var slide)

    objectName: "homeHero"
    height: heroHeight
    opacity: outOfView ? 0 : 1
    activeFocusOnTab: true

    function two(n) { return n < 10 ? "0" + n : "" + n }
    // the slide waiting for its backdrop before it shows (-1: none)
    property int pendingIndex: -1

    function backdropOf(i) {
        if (i < 0 || i >= slides.length)
            return ""
        const s = slides[i]
        return s.backdropUrl || s.posterUrl || ""
    }
    // A slide shows once its backdrop is in the poster cache, or after the preload limit.
    function select(i) {
        if (i < 0 || i >= slides.length)
            return
        pendingIndex = i
        preloader.url = backdropOf(i)
        if (preloader.settled)
            show(i)
        else
            preloadLimit.restart()
    }
    function showPending() {
        if (pendingIndex >= 0)
            show(pendingIndex)
    }
    function show(i) {
        preloadLimit.stop()
        pendingIndex = -1
        if (i < 0 || i >= slides.length)
            return
        const moved = i !== index
        if (moved) {
            outgoingSlide = hero.slide
            copyOut.restart()
        }
        index = i
        autoplay.restart()
        strip.positionViewAtIndex(i, ListView.Contain)
        hero.syncAmbient()
        if (moved)
            copyIn.restart()
        // the one after it, not waited for
        preloader.url = backdropOf((i + 1) % slides.length)
    }
    function step(delta) {
        if (slides.length === 0)
            return
        select(((index + delta) % slides.length + slides.length) % slides.length)
    }
    function syncAmbient() {
        if (slides.length === 0)
            return
        const s = hero.slide
        ShellAmbient.activateBase(s.posterUrl ? s.posterUrl : (s.backdropUrl || ""))
    }

    // a new slide list keeps the shown slide when it is still there
    onSlidesKeyChanged: index = 0
    onSlidesChanged: {
        pendingIndex = -1
        preloadLimit.stop()
        if (index >= slides.length)
            index = 0
        syncAmbient()
        preloader.url = backdropOf(slides.length > 0 ? (index + 1) % slides.length : -1)
    }
    Component.onCompleted: {
        syncAmbient()
        Qt.callLater(function() { preloader.url = hero.backdropOf(hero.index + 1) })
    }
    Component.onDestruction: ShellAmbient.clearBase()

    // loads a backdrop into the poster cache at the width the hero draws it
    Image {
        id: preloader
        property string url
        readonly property bool settled: url.length === 0 || status === Image.Ready || status === Image.Error
        visible: false
        asynchronous: true
        cache: false
        sourceSize.width: 1920
        source: url.length > 0 ? "image://poster/" + encodeURIComponent(url) : ""
        Accessible.ignored: true
        // shown from the next turn of the event loop: showing moves this loader on to the next slide
        onSettledChanged: {
            if (settled && hero.pendingIndex >= 0 && hero.backdropOf(hero.pendingIndex) === url)
                Qt.callLater(hero.showPending)
        }
    }
    Timer {
        id: preloadLimit
        interval: Theme.durationHeroPreload
        onTriggered: hero.showPending()
    }

    Timer {
        id: autoplay
        objectName: "heroAutoplay"
        interval: 9000
        repeat: true
        running: hero.visible && !hero.hovered && !hero.scrolledAway && hero.slides.length >= 2
        onTriggered: hero.step(1)
    }

    Keys.onLeftPressed: step(L10n.mirrored ? 1 : -1)
    Keys.onRightPressed: step(L10n.mirrored ? -1 : 1)
    Keys.onReturnPressed: hero.play(hero.slide)
    Keys.onEnterPressed: hero.play(hero.slide)

    // ---- backdrop, under its scrims, dissolving into the page at its bottom
    HomeHeroBackdrop {
        id: backdrop
        anchors.fill: parent
        anchors.bottomMargin: 1

        Repeater {
            model: hero.slides
            delegate: Item {
                id: slideBackdrop
                required property var modelData
                required property int index
                readonly property bool shown: index === hero.index
                anchors.fill: parent
                opacity: shown ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: Theme.durationHeroBackdrop; easing.type: slideBackdrop.shown ? Easing.OutCubic : Easing.InCubic } }
                // built only while the slide shows or fades: the image of a slide is never
                // swapped under its drawing, it comes and goes with it
                Loader {
                    anchors.fill: parent
                    active: slideBackdrop.visible
                    sourceComponent: AppPosterImage {
                        url: slideBackdrop.modelData.backdropUrl || slideBackdrop.modelData.posterUrl || ""
                        radius: 0
                        squircle: false
                        decodeWidth: 1920
                        placeholder: AppArtworkFallback { icon: "movie"; iconSize: 30 }
                        transformOrigin: Item.Center
                        NumberAnimation on scale {
                            running: slideBackdrop.shown
                            // scrolled out of view it draws nothing, yet each step would draw a frame
                            paused: running && hero.outOfView
                            from: 1.0
                            to: 1.06
                            duration: Theme.durationHeroZoom
                            easing.type: Easing.OutQuad
                        }
                    }
                }
            }
        }
    }
    // beside the backdrop rather than in it: its fade takes no presses
    MouseArea {
        anchors.fill: backdrop
        cursorShape: Qt.PointingHandCursor
        onClicked: hero.details(hero.slide)
    }

    // ---- the lower part: copy, pager and strip
    MouseArea {
        id: lower
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: copy.height + 26 + strip.height
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
    }

    // The metadata line, title, synopsis and the two buttons of one slide.
    component CopyColumn: Column {
        id: column
        property var slide: ({})
        // the outgoing copy only shows: no focus, no pointer, no names of its own
        property bool interactive: true
        property real titleSize: 32
        property int overviewLines: 3
        readonly property bool buttonsHovered: watchButton.hovered || detailsButton.hovered
        signal play()
        signal details()
        function metaLabels(s) {
            const parts = []
            if (s.year) parts.push(s.year)
            if (s.genreKey) parts.push(L10n.tr(s.genreKey))
            if (s.duration) parts.push(s.duration)
            return parts.join("  ·  ")
        }
        spacing: 14
        enabled: interactive
        Accessible.ignored: !interactive

        Flow {
            width: parent.width
            spacing: 12
            Rectangle {
                objectName: column.interactive ? "heroBadge" : ""
                height: 20
                width: badgeText.implicitWidth + 16
                radius: Theme.borderRadiusTile
                color: Theme.mediaOverlay(0.18)
                border.color: Theme.mediaOverlay(0.2)
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: L10n.tr(column.slide.preparing ? "heroPreparingBadge" : "trending").toUpperCase()
                    color: Theme.mediaOverlay(0.94)
                    font: Theme.inter(Theme.fontSizeMicro, Font.ExtraBold)
                }
            }
            Text {
                visible: text.length > 0
                height: 20
                verticalAlignment: Text.AlignVCenter
                text: column.metaLabels(column.slide)
                color: Theme.mediaOverlay(0.82)
                font: Theme.inter(Theme.fontSizeBodySmallPlus, Font.DemiBold)
            }
            Row {
                visible: (column.slide.rating || 0) > 0
                height: 20
                spacing: 4
                MaterialIcon { anchors.verticalCenter: parent.verticalCenter; name: "star"; size: 17; color: Theme.mediaTextBright }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Number(column.slide.rating || 0).toFixed(1)
                    color: Theme.mediaOverlay(0.82)
                    font: Theme.inter(Theme.fontSizeBodySmallPlus, Font.DemiBold)
                }
            }
        }
        Text {
            objectName: column.interactive ? "heroTitle" : "heroTitleOutgoing"
            width: parent.width
            text: column.slide.title || ""
            horizontalAlignment: Text.AlignLeft
            color: Theme.mediaTextBright
            font: Theme.inter(column.titleSize, Font.DemiBold, -0.3)
            lineHeight: 1.02
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Text {
            visible: text.length > 0
            width: parent.width
            text: column.slide.overview || ""
            horizontalAlignment: Text.AlignLeft
            color: Theme.mediaOverlay(0.8)
            font: Theme.inter(Theme.fontSizeBodyPlus, Font.Normal)
            lineHeight: 1.5
            wrapMode: Text.WordWrap
            maximumLineCount: column.overviewLines
            elide: Text.ElideRight
        }
        Item { width: 1; height: 8 }
        Row {
            // at the reading side's edge (anchors mirror, a column's x does not)
            anchors.left: parent.left
            spacing: 12
            HomeHeroButton {
                id: watchButton
                objectName: column.interactive ? "heroWatch" : ""
                primary: !column.slide.preparing
                icon: column.slide.preparing ? "hourglass_empty" : "play_arrow"
                label: L10n.tr(column.slide.preparing ? "heroPreparingAction" : "watchNow")
                onActivated: column.play()
            }
            HomeHeroButton {
                id: detailsButton
                objectName: column.interactive ? "heroDetails" : ""
                icon: "info_outline"
                label: L10n.tr("details")
                onActivated: column.details()
            }
        }
    }

    // the slide that is leaving keeps its copy until it has faded out under the new one
    CopyColumn {
        id: outgoingCopy
        interactive: false
        anchors { left: parent.left; leftMargin: hero.sidePadding; bottom: strip.top; bottomMargin: 26 }
        width: Math.min(hero.width >= 900 ? 640 : hero.width * 0.86, hero.width - 2 * hero.sidePadding - pager.width - 24)
        titleSize: hero.titleSize
        overviewLines: hero.heroHeight >= 620 ? 3 : 2
        slide: hero.outgoingSlide
        opacity: 0
        visible: opacity > 0
    }
    CopyColumn {
        id: copy
        objectName: "heroCopy"
        slide: hero.slide
        anchors { left: parent.left; leftMargin: hero.sidePadding; bottom: strip.top; bottomMargin: 26 }
        width: Math.min(hero.width >= 900 ? 640 : hero.width * 0.86, hero.width - 2 * hero.sidePadding - pager.width - 24)
        titleSize: hero.titleSize
        overviewLines: hero.heroHeight >= 620 ? 3 : 2
        onPlay: hero.play(hero.slide)
        onDetails: hero.details(hero.slide)
        transform: Translate { id: copyShift }

        // a new slide's copy fades in while it rises from a little below its place
        ParallelAnimation {
            id: copyIn
            NumberAnimation { target: copy; property: "opacity"; from: 0; to: 1; duration: Theme.durationHeroCopy; easing.type: Easing.OutCubic }
            NumberAnimation { target: copyShift; property: "y"; from: copy.height * 0.05; to: 0; duration: Theme.durationHeroCopy; easing.type: Easing.OutCubic }
        }
    }
    NumberAnimation {
        id: copyOut
        target: outgoingCopy
        property: "opacity"
        from: 1
        to: 0
        duration: Theme.durationHeroCopy
        easing.type: Easing.InCubic
        onFinished: hero.outgoingSlide = ({})
    }

    Row {
        id: pager
        objectName: "heroPager"
        visible: hero.slides.length >= 2
        anchors { right: parent.right; rightMargin: hero.sidePadding; bottom: strip.top; bottomMargin: 26 }
        spacing: 8
        Text {
            objectName: "heroCounter"
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.StyledText
            text: "<font color='white'>" + hero.two(hero.index + 1) + "</font> / " + hero.two(hero.slides.length)
            color: Theme.mediaOverlay(0.5)
            font: Theme.inter(Theme.fontSizeBodySmall, Font.Bold, 0.6)
            rightPadding: 6
        }
        HomeHeroRoundButton { icon: L10n.mirrored ? "chevron_right" : "chevron_left"; onActivated: hero.step(-1) }
        HomeHeroRoundButton { icon: L10n.mirrored ? "chevron_left" : "chevron_right"; onActivated: hero.step(1) }
    }

    ListView {
        id: strip
        objectName: "heroStrip"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: hero.thumbHeight + 16
        orientation: ListView.Horizontal
        spacing: 14
        leftMargin: hero.sidePadding
        rightMargin: hero.sidePadding
        topMargin: 8
        clip: false
        boundsBehavior: Flickable.StopAtBounds
        highlightMoveDuration: Theme.durationHeroCopy
        model: hero.slides
        delegate: Item {
            id: thumb
            required property var modelData
            required property int index
            readonly property bool selected: index === hero.index
            width: hero.thumbWidth
            height: hero.thumbHeight
            y: 8
            opacity: selected || thumbMouse.containsMouse ? 1 : 0.58
            scale: selected ? 1.04 : 1
            Behavior on opacity { NumberAnimation { duration: Theme.durationHeroThumb; easing.type: Easing.OutCubic } }
            Behavior on scale { NumberAnimation { duration: Theme.durationLift; easing.type: Easing.OutCubic } }
            AppPosterImage {
                anchors.fill: parent
                url: thumb.modelData.posterUrl || ""
                radius: Theme.borderRadiusXs
                decodeWidth: Math.round(hero.thumbWidth * 2)
                placeholder: AppArtworkFallback { icon: "movie"; iconSize: 22 }
            }
            Rectangle {
                anchors.fill: parent
                radius: Theme.borderRadiusXs
                color: "transparent"
                border.width: thumb.selected ? 2 : 1
                border.color: Theme.mediaOverlay(thumb.selected ? 0.95 : 0.08)
            }
            Rectangle {
                x: 7
                y: 7
                height: 16
                width: rankText.implicitWidth + 10
                radius: Theme.borderRadiusThumb
                color: Theme.scrim(0.68)
                border.color: Theme.mediaOverlay(0.16)
                Text {
                    id: rankText
                    anchors.centerIn: parent
                    text: "#" + thumb.modelData.rank
                    color: Theme.mediaTextBright
                    font: Theme.inter(Theme.fontSizeMicroPlus, Font.ExtraBold)
                }
            }
            MouseArea {
                id: thumbMouse
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: hero.select(thumb.index)
            }
        }
    }

    Rectangle {
        objectName: "heroFocusRing"
        visible: hero.activeFocus
        anchors { left: copy.left; leftMargin: -8; right: copy.right; top: copy.top; topMargin: -8; bottom: copy.bottom; bottomMargin: -8 }
        radius: Theme.borderRadius
        color: "transparent"
        border.width: 2
        border.color: Theme.accent
    }
}
