import QtQuick
import TavoroTV.Shared

// The one poster card: artwork (pinned, glowing while hovered), a title that slides when it
// does not fit and an optional second line, inside a glass card that lifts under the pointer;
// a right click opens the card menu. The compact form gives the whole card a fixed height.
MediaCardMenuRegion {
    id: root

    property string posterUrl
    property string title
    property string subtitle
    property bool tappable: true
    property real cardWidth: 160
    property real posterHeight: 240
    property real compactHeight: 0
    property var progress: undefined
    // a download of the title: its progress while it runs (0..1, 0 while not yet known), and the
    // poster saved with a finished one, shown over the artwork (the artwork stays as fallback)
    property var downloadProgress: undefined
    property string localPosterUrl
    property real radius: Theme.borderRadius
    property bool raised: false
    property bool logoGlow: false
    property bool logoFit: false
    property bool live: false
    property real compactTitleSize: 0
    // the second line's size in the compact form (0: the card's own)
    property real compactSubtitleSize: 0
    property color compactTitleColor: "transparent"
    property bool morphingTitle: false
    // the setting that shows year and rating on catalogue cards
    property bool showYearRating: true
    property bool tvLayout: false
    // its view scrolls under a still pointer (GlassCard.hoverPaused)
    property bool hoverPaused: false
    // how long a new poster address stays before its picture is asked for (PinnedPoster.settleMs)
    property int posterSettleMs: 0

    readonly property bool compact: compactHeight > 0
    readonly property bool showsSecondLine: (showYearRating || live) && subtitle.length > 0
    readonly property alias artworkKey: keyOfTarget.key
    readonly property real progressValue: (typeof progress === "number" && progress > 0) ? Math.min(1, progress) : 0

    signal tapped()
    signal posterFailed(string error)
    signal hoverEntered()
    signal hoverExited()

    // the key is worked out in C++: a grid binds its cards to other rows a screen at a time
    MediaCardArtworkKey {
        id: keyOfTarget
        target: root.target
    }

    width: cardWidth
    height: compact ? compactHeight : posterHeight + texts.implicitHeight

    GlassCard {
        id: glass
        anchors.fill: parent
        radius: root.radius
        raised: root.raised
        hoverScale: 1.045
        tappable: root.tappable && !root.tvLayout
        tvLayout: root.tvLayout
        hoverPaused: root.hoverPaused
        onTapped: root.tapped()
        onHoverEntered: root.hoverEntered()
        onHoverExited: root.hoverExited()

        // on the TV layout the poster's ring marks the focused card
        TvPosterFocusRing {
            id: posterRing
            width: parent.width
            height: root.compact ? Math.max(0, root.height - texts.implicitHeight) : root.posterHeight
            radius: root.radius
            tvLayout: root.tvLayout
            MediaArtworkGlow {
                id: frame
                anchors.fill: parent
                url: poster.pinnedUrl
                radius: root.radius
                liveLogo: root.logoGlow
                channelName: root.logoGlow ? root.title : ""
                tvLayout: root.tvLayout

                // what most cards never show is made only for one that does: a grid's tiles are
                // bound again at every page
                LazyItem {
                    anchors.fill: parent
                    active: root.logoFit
                    sourceComponent: ShapeSurface {
                        radius: root.radius
                        color: Theme.surface2
                    }
                }
                AppPosterImage {
                    id: poster
                    // a logo stands inside the card; until one shows, the placeholder fills it
                    readonly property bool inset: root.logoFit && ready
                    anchors.fill: parent
                    anchors.margins: inset ? root.cardWidth * 0.16 : 0
                    url: root.posterUrl
                    pinKey: keyOfTarget.key
                    settleMs: root.posterSettleMs
                    radius: inset ? 0 : root.radius
                    fillMode: root.logoFit ? Image.PreserveAspectFit : Image.PreserveAspectCrop
                    decodeWidth: Math.max(1, Math.min(4096, Math.round(root.cardWidth * Screen.devicePixelRatio)))
                    placeholder: AppArtworkFallback { icon: root.live ? "live_tv" : "movie"; iconSize: 30; radius: root.radius }
                    onFailed: function(error) { root.posterFailed(error) }
                }
                LazyItem {
                    anchors.fill: parent
                    active: root.localPosterUrl.length > 0
                    sourceComponent: Item {
                        Image {
                            id: localPoster
                            visible: false
                            source: root.localPosterUrl
                            asynchronous: true
                            cache: false
                            sourceSize.width: Math.max(1, Math.min(4096, Math.round(root.cardWidth * Screen.devicePixelRatio)))
                            Accessible.ignored: true
                        }
                        ShapeImage {
                            objectName: "tileLocalPoster"
                            anchors.fill: parent
                            visible: localPoster.status === Image.Ready
                            source: localPoster
                            radius: root.radius
                            fillMode: ShapeImage.Cover
                        }
                    }
                }
                LazyItem {
                    id: downloadBadge
                    active: typeof root.downloadProgress === "number"
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                    height: item ? item.implicitHeight : 0
                    sourceComponent: DownloadProgressBadge {
                        objectName: "tileDownloadBadge"
                        progress: typeof root.downloadProgress === "number" ? root.downloadProgress : 0
                        radius: root.radius
                    }
                }
                // the watched or aired fraction along the bottom edge, clipped by the outline
                LazyItem {
                    active: root.progressValue > 0
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                    height: 3
                    sourceComponent: Item {
                        Rectangle { anchors.fill: parent; color: Theme.scrim(0.5) }
                        // from the reading side: the anchor mirrors, the gradient is turned by hand
                        Rectangle {
                            id: watchedFill
                            objectName: "watchedFill"
                            readonly property bool mirrored: LayoutMirroring.enabled
                            anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
                            width: parent.width * root.progressValue
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0; color: watchedFill.mirrored ? Theme.withAlpha(Theme.mediaAccent, 0.8) : Theme.mediaAccent }
                                GradientStop { position: 1; color: watchedFill.mirrored ? Theme.mediaAccent : Theme.withAlpha(Theme.mediaAccent, 0.8) }
                            }
                        }
                    }
                }
            }
        }

        // the title and the second line placed by hand: a grid rebinds a screen of cards at a
        // time, and a Column or Row would place them again in the next frame's polish
        Item {
            id: texts
            anchors.top: posterRing.bottom
            width: parent.width
            implicitHeight: titleBlock.height + secondBlock.height

            Item {
                id: titleBlock
                width: parent.width
                height: (root.compact ? titleCompact.implicitHeight : titleLine.implicitHeight)
                        + (root.compact ? (root.tvLayout ? 5 : 6) + 2 : (root.tvLayout ? 6 + 2 : 10 + 4))
                Loader {
                    id: titleLine
                    active: !root.compact
                    x: 8
                    y: root.tvLayout ? 6 : 10
                    width: parent.width - 16
                    height: item ? item.implicitHeight : 0
                    sourceComponent: root.morphingTitle ? morphTitle : marqueeTitle
                }
                Text {
                    id: titleCompact
                    visible: root.compact
                    x: 8
                    y: root.tvLayout ? 5 : 6
                    width: parent.width - 16
                    text: root.title
                    textFormat: Text.PlainText
                    font: Theme.inter(root.compactTitleSize > 0 ? root.compactTitleSize : (root.tvLayout ? 10.5 : 11), Font.Medium)
                    lineHeightMode: Text.ProportionalHeight
                    lineHeight: 1.2
                    color: root.compactTitleColor.a > 0 ? root.compactTitleColor : Theme.text
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
            Item {
                id: secondBlock
                visible: root.showsSecondLine
                y: titleBlock.height
                width: parent.width
                height: visible ? second.height + (root.compact ? (root.tvLayout ? 5 : 6) : (root.tvLayout ? 5 : 10)) : 0
                // the live dot, then the line, from the reading side (the anchors mirror)
                Item {
                    id: second
                    x: 8
                    width: parent.width - 16
                    height: Math.max(secondLine.height, root.live ? 6 : 0)
                    Rectangle {
                        visible: root.live
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        width: 6; height: 6; radius: 3
                        color: Theme.liveDot
                    }
                    Loader {
                        id: secondLine
                        anchors.left: parent.left
                        anchors.leftMargin: root.live ? 11 : 0
                        width: parent.width - (root.live ? 11 : 0)
                        sourceComponent: root.live ? liveSecond : plainSecond
                    }
                }
            }
        }
    }

    Component {
        id: marqueeTitle
        MarqueeText {
            text: root.title
            font: Theme.inter(root.tvLayout ? 10.5 : 12, Font.Medium)
            color: Theme.text
            tvLayout: root.tvLayout
        }
    }
    Component {
        id: morphTitle
        MorphingMarqueeText {
            text: root.title
            font: Theme.inter(root.tvLayout ? 10.5 : 12, Font.Medium)
            color: Theme.text
            tvLayout: root.tvLayout
        }
    }
    Component {
        id: plainSecond
        Text {
            text: root.subtitle
            textFormat: Text.PlainText
            font: Theme.inter(root.compact ? (root.compactSubtitleSize > 0 ? root.compactSubtitleSize : (root.tvLayout ? 8.5 : 9)) : (root.tvLayout ? 8.5 : 10))
            color: Theme.textDim
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    Component {
        id: liveSecond
        MarqueeText {
            height: implicitHeight
            text: root.subtitle
            font: Theme.inter(root.compact ? 9 : 10)
            color: Theme.textDim
            tvLayout: root.tvLayout
        }
    }
}
