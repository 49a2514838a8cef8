import QtQuick
import TavoroTV.Shared
import TavoroTV.Detail

// The television-style detail page: backdrop and scrims in the page colour, the back badge, the
// hero with the credits beside it, and the body sections below, scrolled by the arrow keys.
// Focus entering the top block (badge or actions) brings the page back to its top.
Item {
    id: root

    property color backgroundColor: Theme.mediaBackground
    property string backdropUrl
    property string backdropFallbackUrl
    property bool posterFallback: false
    property string title
    property string genres
    property string overview
    property var metadata: []
    property string rating
    property string sourceLabel
    property string castLabel
    property var cast: []
    property string directorLabel
    property string director
    property alias actions: bar.actions
    // arrow down from the actions: typically TvFocus.focusFirstMounted([first body row, ...])
    property alias navigateDown: bar.navigateDown
    // the status line the page shows under the actions
    property alias actionStatus: bar.status
    default property alias sections: body.data

    readonly property alias flickable: flick
    readonly property alias actionBar: bar
    readonly property alias backBadge: badge
    readonly property real viewportHeight: height
    // nothing behind the page shows through it
    readonly property bool opaque: backgroundColor.a >= 1

    signal closeRequested()

    // Places the sections now, as the columns would for the next frame (a section just made).
    function layOutNow() {
        body.forceLayout()
        column.forceLayout()
    }
    function scrollToTop() {
        if (flick.contentY > 0)
            TvFocus.animateContentY(flick, 0, 220)
    }

    Rectangle {
        anchors.fill: parent
        color: root.backgroundColor
        Behavior on color { ColorAnimation { duration: Theme.durationLong; easing.type: Easing.BezierSpline; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] } }
    }

    TvModalScrollShortcuts {
        anchors.fill: parent
        flickable: flick

        // sections that arrive late never push the focused one away
        FocusAnchoredScrollView {
            id: flick
            objectName: "tvDetailScroll"
            anchors.fill: parent
            anchoring: true
            contentHeight: column.height
            clip: true

            TvDetailBackdropLayer {
                width: flick.width
                height: root.viewportHeight
                imageUrl: root.backdropUrl
                fallbackUrl: root.backdropFallbackUrl
                posterFallback: root.posterFallback
                color: root.backgroundColor
            }

            Column {
                id: column
                width: flick.width

                FocusScope {
                    id: topBlock
                    objectName: "tvDetailTopBlock"
                    width: parent.width
                    height: Math.max(0, root.viewportHeight - 64)
                    activeFocusOnTab: false
                    onActiveFocusChanged: if (activeFocus) root.scrollToTop()

                    TvDetailBackBadge {
                        id: badge
                        objectName: "tvDetailBackBadge"
                        x: root.LayoutMirroring.enabled ? parent.width - 48 - width : 48
                        y: 48
                        onCloseRequested: root.closeRequested()
                    }
                    Item {
                        id: heroRow
                        x: 48
                        width: parent.width - 96
                        anchors { top: badge.bottom; bottom: parent.bottom; bottomMargin: 18 }
                        readonly property real share: (width - 40) / 16

                        TvDetailHero {
                            id: hero
                            objectName: "tvDetailHero"
                            width: heroRow.share * 11
                            x: root.LayoutMirroring.enabled ? heroRow.width - width : 0
                            anchors.bottom: parent.bottom
                            title: root.title
                            genres: root.genres
                            overview: root.overview
                            metadata: root.metadata
                            rating: root.rating
                            sourceLabel: root.sourceLabel
                            actionBar: TvDetailActionBar { id: bar; objectName: "tvDetailActionBar" }
                        }
                        TvDetailCredits {
                            objectName: "tvDetailCredits"
                            width: heroRow.share * 5
                            x: root.LayoutMirroring.enabled ? 0 : heroRow.width - width
                            anchors { bottom: parent.bottom; bottomMargin: 24 }
                            castLabel: root.castLabel
                            cast: root.cast
                            directorLabel: root.directorLabel
                            director: root.director
                        }
                    }
                }

                Column {
                    id: body
                    objectName: "tvDetailBody"
                    x: 48
                    width: parent.width - 96
                    bottomPadding: 48
                    // sections narrower than the page stand at the start: the right when mirrored
                    onChildrenChanged: {
                        for (let i = 0; i < children.length; ++i)
                            children[i].anchors.left = body.left
                    }
                }
            }
        }
    }
}
