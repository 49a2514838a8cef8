import QtQuick
import QtQuick.Window
import TavoroTV.Shared
import TavoroTV.L10n
import TavoroTV.Detail

// Every shared component in its states, one entry at a time. The gallery program picks an
// entry, performs its action (hover, press, focus), waits and grabs frameRect.
Window {
    id: win

    width: 960
    height: 720
    visible: true
    color: Theme.background
    title: "TavoroTV gallery"

    property int entryIndex: 0
    // the same component for two entries must still be built anew with the new values
    onEntryIndexChanged: {
        stage.sourceComponent = null
        stage.sourceComponent = entries[entryIndex].comp
    }
    readonly property var entry: entries[entryIndex]
    readonly property int entryCount: entries.length
    readonly property string entryName: entry.name
    readonly property string entryAction: entry.action || ""
    readonly property int entryWait: entry.wait || 350
    readonly property Item actionTarget: stage.item ? (stage.item.actionTarget || stage.item) : null
    // a poster served by the gallery program on 127.0.0.1
    property string posterUrl
    readonly property rect frameRect: entry.fullWindow ? Qt.rect(0, 0, width, height) : Qt.rect(Math.max(0, frame.x), Math.max(0, frame.y),
                                              Math.min(width, frame.width), Math.min(height, frame.height))

    // name: file name; component; props: set on the item; action; wait (ms)
    readonly property var entries: [
        { name: "theme-palette", comp: paletteComp },
        { name: "theme-text-roles", comp: textRolesComp },
        { name: "theme-icons", comp: iconsComp },
        { name: "glass-card-rest", comp: cardComp, props: { raised: true } },
        { name: "glass-card-hover", comp: cardComp, props: { raised: true }, action: "hover" },
        { name: "glass-card-pressed", comp: cardComp, props: { raised: true }, action: "press" },
        { name: "glass-pill-label", comp: pillComp, props: { labelKey: "discoveryMode" } },
        { name: "glass-pill-hover", comp: pillComp, props: { labelKey: "discoveryMode" }, action: "hover" },
        { name: "glass-pill-pressed", comp: pillComp, props: { labelKey: "discoveryMode" }, action: "press" },
        { name: "glass-pill-selected", comp: pillComp, props: { labelKey: "discoveryMode", selected: true } },
        { name: "glass-pill-icon-asset", comp: pillComp, props: { labelKey: "favorites", asset: true } },
        { name: "glass-pill-dropdown-long", comp: pillComp, props: { labelKey: "noProviderYetSubtitle", dropdown: true } },
        { name: "glass-icon-button-rest", comp: iconButtonComp },
        { name: "glass-icon-button-hover", comp: iconButtonComp, action: "hover" },
        { name: "glass-icon-button-own-colour", comp: iconButtonComp, props: { ownColour: true } },
        { name: "glass-icon-button-tv-focused", comp: iconButtonComp, props: { tvLayout: true }, action: "focus" },
        { name: "contact-shadow", comp: contactShadowComp },
        { name: "outlined-button-rest", comp: outlinedComp },
        { name: "outlined-button-hover", comp: outlinedComp, action: "hover" },
        { name: "outlined-button-focused", comp: outlinedComp, action: "focus" },
        { name: "outlined-button-disabled", comp: outlinedComp, props: { enabled: false } },
        { name: "backdrop-blur", comp: blurComp },
        { name: "marquee-fits", comp: marqueeComp, props: { key: "favorites" } },
        { name: "marquee-long-start", comp: marqueeComp, props: { key: "noProviderYetSubtitle" }, wait: 200 },
        { name: "marquee-long-sliding", comp: marqueeComp, props: { key: "noProviderYetSubtitle" }, wait: 1800 },
        { name: "morphing-marquee-before", comp: morphComp, wait: 100 },
        { name: "morphing-marquee-start", comp: morphComp, wait: 190 },
        { name: "morphing-marquee-mid", comp: morphComp, wait: 470 },
        { name: "morphing-marquee-done", comp: morphComp, wait: 1400 },
        { name: "logo-and-beta-badge", comp: logoComp },
        { name: "rail-loading-bar", comp: railBarComp },
        { name: "grid-loading-more", comp: gridMoreComp },
        { name: "section-row", comp: sectionRowComp },
        { name: "download-badge-unknown", comp: badgeComp, props: { progress: 0 } },
        { name: "download-badge-46", comp: badgeComp, props: { progress: 0.456 } },
        { name: "download-ring", comp: ringComp },
        { name: "resume-summary", comp: resumeComp },
        { name: "avatar-and-device-tiles", comp: avatarComp },
        { name: "detail-title-with-source", comp: detailTitleComp },
        { name: "empty-discovery-callout", comp: emptyCalloutComp },
        { name: "no-playlist-callout-wide", comp: noPlaylistComp, props: { width: 640 } },
        { name: "no-playlist-callout-narrow", comp: noPlaylistComp, props: { width: 420 } },
        { name: "no-playlist-callout-focused", comp: noPlaylistComp, props: { width: 640 }, action: "focus" },
        { name: "status-message", comp: statusComp },
        { name: "status-message-compact", comp: statusComp, props: { compact: true } },
        { name: "status-message-action-focused", comp: statusComp, action: "focus" },
        { name: "inline-status", comp: inlineStatusComp },
        { name: "media-panel", comp: mediaPanelComp },
        { name: "media-panel-row-hover", comp: mediaPanelComp, action: "hover" },
        { name: "media-panel-row-focused", comp: mediaPanelComp, action: "focus" },
        { name: "halftone-dots", comp: halftoneComp },
        { name: "edge-fade-list", comp: edgeFadeComp },
        { name: "scroll-end-fade", comp: endFadeComp },
        { name: "scroll-top-fade", comp: topFadeComp },
        { name: "auto-scroll-box-start", comp: autoScrollBoxComp, wait: 400 },
        { name: "auto-scroll-box-scrolling", comp: autoScrollBoxComp, wait: 4500 },
        { name: "auto-scroll-text", comp: autoScrollTextComp, wait: 3200 },
        { name: "content-card-rest", comp: contentCardComp, wait: 1500 },
        { name: "content-card-hover", comp: contentCardComp, action: "hover", wait: 600 },
        { name: "content-card-pressed", comp: contentCardComp, action: "press", wait: 600 },
        { name: "content-card-loading", comp: loadingCardComp, wait: 600 },
        { name: "favorites-manage-card", comp: manageComp },
        { name: "favorites-manage-card-hover", comp: manageComp, action: "hover", wait: 600 },
        { name: "favorites-manage-card-focused", comp: manageComp, action: "focus", wait: 600 },
        { name: "favorites-manage-card-more", comp: manageComp, props: { moreToShow: true } },
        { name: "content-card-live-compact", comp: contentCardComp, props: { live: true, compactHeight: 200, progress: 0.25 } },
        { name: "content-card-placeholder", comp: contentCardComp, props: { posterUrl: "file:///nowhere.jpg" } },
        { name: "artwork-fallback-with-label", comp: fallbackComp },
        { name: "card-context-menu", comp: cardMenuComp, wait: 500, fullWindow: true },
        { name: "card-context-menu-row-focused", comp: cardMenuComp, action: "focus", wait: 500, fullWindow: true },
        { name: "card-context-menu-at-edge", comp: cardMenuComp, props: { atEdge: true }, wait: 500, fullWindow: true },
        { name: "live-tile-logo", comp: liveTileComp, wait: 900 },
        { name: "live-tile-favourite-hover", comp: liveTileComp, props: { streamId: 7 }, action: "hover", wait: 900 },
        { name: "live-tile-no-logo-long-name", comp: liveTileComp,
          props: { logo: "", channelName: "Das Erste HD – Regionalprogramm Nordrhein-Westfalen", programme: "" } },
        { name: "live-tile-failed-logo", comp: liveTileComp, props: { logo: "file:///nowhere.png" } },
        { name: "live-tile-tv-layout", comp: liveTileComp, props: { tv: true }, wait: 900 },
        { name: "category-pills-row", comp: pillsRowComp },
        { name: "category-pills-favorites", comp: pillsRowComp, props: { selectedCategoryId: "__favorites__" } },
        { name: "sort-header", comp: sortHeaderComp },
        { name: "sort-header-hover", comp: sortHeaderComp, action: "hover" },
        { name: "sticky-header-surface", comp: stickyComp },
        { name: "category-picker-search", comp: pickerComp, wait: 500, fullWindow: true },
        { name: "category-picker-filtered", comp: pickerComp, props: { query: "dr" }, wait: 500, fullWindow: true },
        { name: "category-picker-sort", comp: sortPickerComp, wait: 500, fullWindow: true },
        { name: "tv-detail-page", comp: tvDetailComp, wait: 900, fullWindow: true },
        { name: "tv-detail-long-title", comp: tvDetailComp, wait: 900, fullWindow: true,
          props: { title: "The Extraordinarily Long and Winding Journey of the Midnight Express Through the Northern Mountains" } },
        { name: "tv-detail-no-artwork", comp: tvDetailComp, wait: 600, fullWindow: true, props: { backdrop: "" } },
        { name: "tv-detail-action-focused", comp: tvDetailComp, wait: 900, fullWindow: true, action: "focus" },
        { name: "tv-options-menu", comp: tvMenuComp, wait: 500, fullWindow: true },
        { name: "tv-toast", comp: tvToastComp, wait: 400, fullWindow: true },
        { name: "particle-dialog-gathering", comp: particleDialogComp, wait: 420 },
        { name: "particle-dialog-shown", comp: particleDialogComp, wait: 900 },
        { name: "particle-dialog-dissolving", comp: particleDialogComp, props: { closeAfter: 800 }, wait: 1080 },
        { name: "gated-text-fields", comp: gatedFieldsComp },
        { name: "gated-text-fields-focused", comp: gatedFieldsComp, action: "focus" }
    ]

    AmbientBackdrop {
        id: ambient
        anchors.fill: parent
        Component.onCompleted: GlassBackdrop.layer = ambient
    }

    Item {
        id: frame
        x: stage.x - 24
        y: stage.y - 24
        width: stage.width + 48
        height: stage.height + 48
    }

    Loader {
        id: stage
        anchors.centerIn: parent
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true
        Component.onCompleted: sourceComponent = win.entry.comp
        onLoaded: {
            const props = win.entries[win.entryIndex].props || {}
            for (const key in props)
                item[key] = props[key]
        }
    }

    Component {
        id: paletteComp
        Grid {
            columns: 4
            spacing: 10
            Repeater {
                model: ["background", "surface", "surface2", "text", "textMuted", "textDim", "accent", "border",
                        "selectedFill", "contentOnSelectedFill", "tvChromeSurface"]
                delegate: Column {
                    required property string modelData
                    spacing: 4
                    ShapeSurface {
                        width: 120; height: 56; radius: Theme.borderRadiusSm
                        color: Theme[modelData]
                        borderWidth: 1; borderColor: Theme.monoOverlay(0.12)
                    }
                    Text { text: modelData; font: Theme.inter(11, Font.Medium); color: Theme.textMuted }
                }
            }
        }
    }

    Component {
        id: textRolesComp
        Column {
            spacing: 6
            Repeater {
                model: [AppTheme.DisplayLarge, AppTheme.DisplayMedium, AppTheme.DisplaySmall, AppTheme.TitleLarge,
                        AppTheme.TitleMedium, AppTheme.BodyLarge, AppTheme.BodyMedium, AppTheme.LabelLarge,
                        AppTheme.LabelSmall]
                delegate: ThemedText {
                    required property int modelData
                    role: modelData
                    text: L10n.tr("noProviderYet")
                }
            }
        }
    }

    Component {
        id: iconsComp
        Grid {
            columns: 6
            spacing: 14
            Repeater {
                model: ["movie", "live_tv", "favorite", "favorite_border", "connected_tv", "cast", "open_in_new",
                        "delete_outline", "info_outline", "drive_file_move", "keyboard_control", "refresh",
                        "downloading", "person", "category", "playlist_add", "search", "close"]
                delegate: MaterialIcon {
                    required property string modelData
                    name: modelData
                    size: 28
                    color: Theme.text
                }
            }
        }
    }

    Component {
        id: cardComp
        GlassCard {
            id: card
            property alias raisedFlag: card.raised
            width: 180
            height: 270
            hoverScale: 1.045
            tappable: true
            ShapeSurface {
                anchors.fill: parent
                radius: card.radius
                gradientAngle: 45
                gradient: [{ position: 0, color: "#3b4a6b" }, { position: 1, color: "#12161f" }]
            }
            Text {
                anchors { left: parent.left; bottom: parent.bottom; margins: 14 }
                text: card.active ? "active" : "rest"
                color: "#F0F0F0"
                font: Theme.inter(12, Font.Medium)
            }
        }
    }

    Component {
        id: pillComp
        GlassPill {
            property string labelKey: "discoveryMode"
            property bool asset: false
            label: L10n.tr(labelKey)
            iconAsset: asset ? "qrc:/TavoroTV/Shared/assets/icons/category/heart.svg" : ""
        }
    }

    Component {
        id: iconButtonComp
        GlassIconButton {
            property bool ownColour: false
            property Item actionTarget: this
            icon: "favorite_border"
            iconSize: 16
            diameter: 30
            backgroundColor: ownColour ? "#7a2e2e" : "transparent"
        }
    }

    Component {
        id: blurComp
        TvAwareBackdropBlur {
            width: 420
            height: 200
            sigma: 18
            radius: Theme.borderRadiusLg
            ShapeSurface {
                anchors.fill: parent
                radius: Theme.borderRadiusLg
                color: Theme.monoOverlay(0.08)
                borderWidth: 1
                borderColor: Theme.monoOverlay(0.11)
            }
            Text {
                anchors.centerIn: parent
                text: L10n.tr("noProviderYet")
                font: Theme.inter(15, Font.DemiBold)
                color: Theme.text
            }
        }
    }

    Component {
        id: marqueeComp
        Item {
            property string key: "favorites"
            width: 220
            height: 40
            ShapeSurface { anchors.fill: parent; radius: 12; color: Theme.monoOverlay(0.06) }
            MarqueeText {
                anchors { fill: parent; leftMargin: 10; rightMargin: 10 }
                text: L10n.tr(parent.key)
                font: Theme.inter(12, Font.Medium)
                color: Theme.text
            }
        }
    }

    Component {
        id: logoComp
        Row {
            AppLogo { logoHeight: 28 }
            BetaBadge { version: "0.1.0" }
        }
    }

    Component {
        id: railBarComp
        Column {
            spacing: 12
            RailLoadingBar {}
            RailLoadingBar {}
        }
    }

    Component {
        id: gridMoreComp
        Item { width: 400; height: 64; GridLoadingMore { width: 400 } }
    }

    Component {
        id: sectionRowComp
        SectionRow {
            width: 640
            title: L10n.tr("continueWatching")
            stripHeight: 150
            model: 6
            delegate: GlassCard {
                required property int index
                width: 100; height: 150
                raised: true
                ShapeSurface {
                    anchors.fill: parent
                    radius: Theme.borderRadius
                    gradientAngle: 45
                    gradient: [{ position: 0, color: Qt.hsla(index / 6, 0.45, 0.42, 1) }, { position: 1, color: "#101010" }]
                }
            }
        }
    }

    Component {
        id: badgeComp
        Item {
            property alias progress: badge.progress
            width: 180; height: 120
            ShapeSurface { anchors.fill: parent; radius: 0; color: "#2d3a52" }
            DownloadProgressBadge { id: badge; anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom }
        }
    }

    Component {
        id: ringComp
        Row {
            spacing: 20
            Repeater {
                model: [0, 0.4, 1]
                DownloadProgressRing {
                    required property real modelData
                    progress: modelData
                    size: 28
                    MaterialIcon { name: "download"; size: 18; color: "white" }
                }
            }
            DownloadProgressRing { size: 28; MaterialIcon { name: "download"; size: 18; color: "white" } }
        }
    }

    Component {
        id: resumeComp
        Rectangle {
            width: 420; height: 110; color: "#1b1f27"; radius: 12
            Column {
                anchors.fill: parent; anchors.margins: 14; spacing: 16
                ResumeProgressSummary { width: parent.width; label: DisplayText.episodeMarker(1, 3) + " · Pilot"; positionMs: 65000; durationMs: 3725000 }
                ResumeProgressSummary { width: parent.width; large: true; positionMs: 1800000; durationMs: 3725000 }
            }
        }
    }

    Component {
        id: avatarComp
        Row {
            spacing: 16
            Rectangle { width: 56; height: 56; radius: 28; color: "#39424f"; ProfileAvatarContent { anchors.fill: parent; avatar: "🦊"; emojiSize: 30 } }
            Rectangle { width: 56; height: 56; radius: 28; color: "#39424f"; ProfileAvatarContent { anchors.fill: parent; avatar: "" } }
            DeviceIconTile { icon: "cast"; anchors.verticalCenter: parent.verticalCenter; baseColor: Theme.text }
            DeviceIconTile { icon: "cast_connected"; selected: true; anchors.verticalCenter: parent.verticalCenter; baseColor: Theme.text }
        }
    }

    Component {
        id: detailTitleComp
        Rectangle {
            width: 440; height: 120; color: "#14161b"; radius: 14
            DetailTitleWithSource {
                anchors.fill: parent; anchors.margins: 16
                displayTitle: "Matrix"
                sourceTitle: "DE | The Matrix (1999) [4K] Director's Cut Multi-Audio"
                titleColor: "white"
            }
        }
    }

    Component {
        id: emptyCalloutComp
        EmptyDiscoveryCallout { width: 420; message: L10n.tr("noProviderYetSubtitle") }
    }

    Component {
        id: noPlaylistComp
        NoPlaylistCallout { width: 640; property Item actionTarget: button }
    }

    Component {
        id: statusComp
        AppStatusMessage {
            icon: "wifi_off"
            title: L10n.tr("liveTvLoadFailed")
            message: L10n.tr("playlistUnreachableDetail")
            actionLabel: L10n.tr("retryAction")
            hasAction: true
            property Item actionTarget: actionItem
        }
    }

    Component {
        id: inlineStatusComp
        AppInlineStatus { icon: "category"; text: L10n.tr("liveTrayCategoriesUnavailable") }
    }

    Component {
        id: mediaPanelComp
        MediaPanel {
            width: 380
            property Item actionTarget: secondRow
            title: L10n.tr("playerSendToTv")
            subtitle: "Living room"
            MediaPanelSection { label: L10n.tr("favorites") }
            MediaPanelRow { title: "Source 1 — 1080p"; tags: ["FHD", "DE"]; secondaryText: "H.264 · 5.1"; selected: true }
            MediaPanelRow { id: secondRow; title: L10n.tr("noProviderYetSubtitle"); secondaryText: "720p" }
            MediaPanelLoadingRow { label: L10n.tr("downloadInProgress") }
            MediaPanelNote { text: L10n.tr("playlistUnreachableDetail") }
        }
    }

    Component {
        id: halftoneComp
        Rectangle {
            width: 360; height: 200; color: "#05060a"; radius: 16
            HalftoneDots {
                anchors.fill: parent
                Component.onCompleted: {
                    const dots = []
                    for (let y = 0; y < 10; ++y)
                        for (let x = 0; x < 18; ++x) {
                            const d = 6 + 10 * Math.abs(Math.sin((x + y) / 4))
                            dots.push({ x: 10 + x * 20, y: 10 + y * 20, size: d, color: Qt.rgba(0.3 + x / 30, 0.5, 1 - y / 12, 0.9) })
                        }
                    setDots(dots)
                }
            }
        }
    }

    Component {
        id: edgeFadeComp
        HorizontalScrollEdgeFade {
            width: 480; height: 60
            flickable: pills
            ListView {
                id: pills
                anchors.fill: parent
                orientation: ListView.Horizontal
                model: ["discoveryMode", "favorites", "catalogRecentCategories", "catalogSortTitle", "catalogSortNewest", "catalogSortRating", "details"]
                delegate: GlassPill { required property string modelData; label: L10n.tr(modelData); anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
                // 10 pixels in from the start, which is the right end when mirrored
                Component.onCompleted: Qt.callLater(function() {
                    positionViewAtBeginning()
                    contentX += effectiveLayoutDirection === Qt.RightToLeft ? -10 : 10
                })
            }
        }
    }

    Component {
        id: endFadeComp
        ScrollEndFade {
            width: 300; height: 160
            flickable: body
            Flickable {
                id: body
                anchors.fill: parent
                contentHeight: endText.implicitHeight
                clip: true
                Text { id: endText; width: 300; wrapMode: Text.Wrap; color: Theme.text; font: Theme.inter(14); text: L10n.tr("playlistUnreachableDetail") + " " + L10n.tr("noProviderYetSubtitle") + " " + L10n.tr("playlistUnreachableDetail") }
            }
        }
    }

    Component {
        id: autoScrollTextComp
        Rectangle {
            width: 300; height: 90; radius: 12; color: Theme.monoOverlay(0.06)
            AutoScrollText {
                anchors.fill: parent; anchors.margins: 10
                active: true
                color: Theme.text
                text: L10n.tr("playlistUnreachableDetail") + " " + L10n.tr("noProviderYetSubtitle") + " " + L10n.tr("playlistUnreachableDetail")
            }
        }
    }
    Component {
        id: contentCardComp
        ContentCard {
            property Item actionTarget: this
            cardWidth: 160
            posterHeight: 240
            raised: true
            posterUrl: win.posterUrl
            title: L10n.tr("noProviderYetSubtitle")
            subtitle: "2024 · ★ 7.8"
            target: ({ kind: "movie", id: 42 })
        }
    }

    Component {
        id: tvDetailComp
        DesktopTvDetailScope {
            id: scope
            property string title: "Night Train"
            property string backdrop: win.posterUrl
            property Item actionTarget: page.actionBar.firstButton ? page.actionBar.buttonAt(2) : null
            width: win.width
            height: win.height
            TvDetailPage {
                id: page
                width: scope.canvas.width
                height: scope.canvas.height
                backgroundColor: "#14122A"
                backdropUrl: scope.backdrop
                posterFallback: true
                title: scope.title
                genres: "Drama, Crime, Thriller, War"
                overview: "A night train crosses the border with a sleeping car full of strangers, one of whom is not who the others think."
                metadata: ["2021", "2 h 10 m"]
                rating: "7.4 / 10"
                sourceLabel: "NIGHT TRAIN (2021) [4K] MULTI"
                castLabel: "Cast"; cast: ["Ana Lima", "Jonas Berg", "Chloé Martin"]
                directorLabel: "Director"; director: "Ilse Vogt"
                actions: [
                    { id: "play", label: L10n.tr("play"), icon: "play_arrow", showsLabel: true },
                    { id: "trailer", label: "Trailer", icon: "movie", showsLabel: true, busy: true },
                    { id: "fav", label: L10n.tr("addToFavorites"), icon: "favorite_border" },
                    { id: "dl", label: "Download", icon: "download" },
                    { id: "tv", label: L10n.tr("playerSendToTv"), icon: "connected_tv" }
                ]
                Row {
                    spacing: 16
                    Repeater {
                        model: 6
                        FocusableCard {
                            required property int index
                            tvLayout: true; width: 110; height: 160; ring: true; radius: 16
                            Rectangle { anchors.fill: parent; radius: 16; color: Qt.rgba(1, 1, 1, 0.08 + index * 0.02) }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: tvMenuComp
        Item {
            width: 260; height: 380
            TvOptionsMenu {
                id: tvMenu
                parent: win.contentItem
                title: "Night Train"
                rows: MediaCardMenu.tvRows({ kind: "movie", id: 42, name: "Night Train" }, true)
                Component.onCompleted: Qt.callLater(tvMenu.open)
            }
        }
    }

    Component {
        id: tvToastComp
        // the television layout's card, through the one toast queue as the pages show it
        ToastHost {
            width: 360; height: 160
            Component.onCompleted: Qt.callLater(function() { Toasts.showText(L10n.tr("noEpisodesAvailable"), "card") })
            Component.onDestruction: Toasts.dismiss()
        }
    }

    Component {
        id: particleDialogComp
        // a dialog body in the particle transition: gathering, shown, and blowing away on close
        ParticleDialogTransition {
            id: particleDialog
            property int closeAfter: 0
            width: 360; height: 220
            onCloseAfterChanged: if (closeAfter > 0) closeTimer.start()
            Component.onCompleted: Qt.callLater(begin)
            Timer { id: closeTimer; interval: particleDialog.closeAfter; onTriggered: particleDialog.requestClose() }
            Rectangle {
                width: 360; height: 220; radius: 24
                color: Theme.isLight ? "#FFFFFF" : "#14161B"
                border.color: Theme.monoOverlay(0.08)
                Column {
                    x: 24; y: 24; width: parent.width - 48; spacing: 12
                    Text { width: parent.width; text: L10n.tr("releaseNotesAction"); color: Theme.text; font: Theme.inter(20, Font.Bold) }
                    Text { width: parent.width; wrapMode: Text.Wrap; text: L10n.tr("noProviderYetSubtitle"); color: Theme.textMuted; font: Theme.inter(13) }
                }
                OutlinedPillButton { anchors { right: parent.right; bottom: parent.bottom; margins: 20 } text: L10n.tr("closeAction") }
            }
        }
    }

    Component {
        id: gatedFieldsComp
        Column {
            property Item actionTarget: nameField
            width: 340
            spacing: 10
            TvGatedTextFormField { id: nameField; width: parent.width; placeholderText: L10n.tr("profilesNameHint") }
            TvGatedTextFormField { width: parent.width; text: "ana.lima@example.com" }
            TvGatedTextFormField { width: parent.width; text: "secret words"; obscureText: true }
            TvGatedTextFormField { width: parent.width; text: L10n.tr("favorites"); enabled: false }
            TvGatedTextField { width: parent.width; maxLines: 4; minLines: 2; text: L10n.tr("noProviderYetSubtitle") }
        }
    }

    Component {
        id: fallbackComp
        AppArtworkFallback { width: 180; height: 260; icon: "movie"; iconSize: 32; showLabel: true; label: "Poster unavailable" }
    }

    Component {
        id: cardMenuComp
        Item {
            id: cardMenuHost
            width: 260; height: 380
            // opened at the pointer near the window's far edge in the reading direction
            property bool atEdge: false
            property Item actionTarget: menu.opened ? menuRow(0) : null
            function menuRow(index) {
                const rows = menu.contentItem.children
                for (let i = 0; i < rows.length; ++i)
                    if (rows[i].objectName === "cardMenuRow" + index)
                        return rows[i]
                return null
            }
            CardContextMenu {
                id: menu
                parent: win.contentItem
                entries: MediaCardMenu.entries({ kind: "movie", id: 42 }, { hasShowDetail: true, providerActive: true, hasRemove: true })
                Component.onCompleted: Qt.callLater(function() {
                    const x = cardMenuHost.atEdge ? (L10n.mirrored ? 20 : win.width - 20) : win.width / 2 + (L10n.mirrored ? 120 : -120)
                    menu.openAt(Qt.point(x, cardMenuHost.atEdge ? win.height - 120 : win.height / 2 - 180))
                })
            }
        }
    }

    Component {
        id: liveTileComp
        GlassCard {
            id: liveCard
            property int streamId: 8
            property string logo: win.posterUrl.replace("poster.png", "logo.png")
            property string channelName: "Arte HD"
            property string programme: L10n.tr("noProviderYetSubtitle")
            property bool tv: false
            property Item actionTarget: corner.actionTarget
            width: 200
            height: 170
            raised: true
            tappable: true
            LiveFavoriteCorner {
                id: corner
                anchors.fill: parent
                streamId: liveCard.streamId
                channelName: liveCard.channelName
                tvLayout: liveCard.tv
                LiveChannelTileBody {
                    anchors.fill: parent
                    channel: ({ streamId: liveCard.streamId, name: liveCard.channelName, streamIcon: liveCard.logo,
                                currentProgram: liveCard.programme })
                }
            }
        }
    }

    Component {
        id: pillsRowComp
        CatalogCategoryPillsRow {
            width: 700
            categories: [{ id: "1", name: "Action" }, { id: "2", name: "Drama" }]
            selectedCategoryId: "2"
        }
    }

    Component {
        id: sortHeaderComp
        CatalogSortHeader { property Item actionTarget: this; width: 220; kind: "vod"; currentMode: "rating" }
    }

    Component {
        id: stickyComp
        CatalogStickyHeaderSurface {
            width: 720; height: 140
            Row {
                x: 28; y: 76 + 8
                spacing: 0
                GlassPill { label: L10n.tr("discoveryMode"); selected: true }
                GlassPill { label: L10n.tr("favorites") }
            }
        }
    }

    Component {
        id: pickerComp
        Item {
            id: pickerHost
            property string query: ""
            width: 600; height: 620
            CatalogCategoryPicker {
                id: picker
                parent: win.contentItem
                entries: {
                    const names = ["Action", "Animation", "Comedy", "Crime", "Documentary", "Drama", "Family", "Fantasy",
                                   "History", "Horror", "Music", "Mystery", "Romance", "Science Fiction", "Thriller", "War"]
                    return names.map(function(n, i) { return { id: String(i), name: n } })
                }
                counts: ({ "0": 120, "1": 45, "2": 310, "3": 0, "5": 980 })
                recentCount: 2
                selectedId: "5"
                Component.onCompleted: Qt.callLater(function() {
                    picker.show()
                    if (pickerHost.query.length > 0)
                        picker.model.applyQuery(pickerHost.query)
                })
            }
        }
    }

    Component {
        id: sortPickerComp
        Item {
            width: 600; height: 420
            CatalogCategoryPicker {
                id: sortPicker
                parent: win.contentItem
                title: L10n.tr("catalogSortTitle")
                entries: CatalogControls.sortModes("vod").map(function(m) { return { id: m.id, name: L10n.tr(m.key) } })
                selectedId: "rating"
                Component.onCompleted: Qt.callLater(sortPicker.show)
            }
        }
    }

    Component {
        id: contactShadowComp
        Rectangle {
            width: 360; height: 200; color: Theme.surface; radius: 16
            GlassContactShadow {
                x: 40; y: 50; width: 280; height: 64
                blur: 16; shadowOpacity: 0.25; radius: 32
                ShapeSurface {
                    anchors.fill: parent
                    squircle: false
                    radius: 32
                    color: Theme.monoOverlay(0.08)
                    borderWidth: 1
                    borderColor: Theme.monoOverlay(0.14)
                }
                Text { anchors.centerIn: parent; text: L10n.tr("playerSendToTv"); font: Theme.inter(14, Font.Medium); color: Theme.text }
            }
        }
    }

    Component {
        id: outlinedComp
        OutlinedPillButton { icon: "playlist_add"; text: L10n.tr("addPlaylist") }
    }

    Component {
        id: morphComp
        Item {
            width: 260; height: 40
            ShapeSurface { anchors.fill: parent; radius: 12; color: Theme.monoOverlay(0.06) }
            MorphingMarqueeText {
                id: morph
                anchors { fill: parent; leftMargin: 10; rightMargin: 10 }
                text: L10n.tr("continueWatching")
                font: Theme.inter(14, Font.Medium)
                color: Theme.text
            }
            // the new title arrives once the first one is on screen
            Timer { interval: 150; running: true; onTriggered: morph.text = L10n.tr("favorites") + " · " + L10n.tr("continueWatching") }
        }
    }

    Component {
        id: topFadeComp
        ScrollTopFade {
            width: 300; height: 160
            flickable: topBody
            Flickable {
                id: topBody
                anchors.fill: parent
                contentHeight: topText.implicitHeight
                clip: true
                Component.onCompleted: contentY = 30
                Text { id: topText; width: 300; wrapMode: Text.Wrap; color: Theme.text; font: Theme.inter(14); text: L10n.tr("playlistUnreachableDetail") + " " + L10n.tr("noProviderYetSubtitle") + " " + L10n.tr("playlistUnreachableDetail") }
            }
        }
    }

    Component {
        id: autoScrollBoxComp
        Rectangle {
            width: 300; height: 120; radius: 12; color: Theme.monoOverlay(0.06)
            AutoScrollBox {
                anchors.fill: parent; anchors.margins: 10
                active: true
                Text { width: 280; wrapMode: Text.Wrap; color: Theme.text; font: Theme.inter(14); text: L10n.tr("playlistUnreachableDetail") + " " + L10n.tr("noProviderYetSubtitle") + " " + L10n.tr("playlistUnreachableDetail") }
            }
        }
    }

    Component {
        id: loadingCardComp
        ContentCard {
            cardWidth: 160
            posterHeight: 240
            raised: true
            // a poster the server answers only after a long while
            posterUrl: win.posterUrl.replace("poster.png", "slow.png")
            title: L10n.tr("noProviderYetSubtitle")
            subtitle: "2024 · ★ 7.8"
            target: ({ kind: "movie", id: 43 })
        }
    }

    Component {
        id: manageComp
        FavoritesManageCard {
            property Item actionTarget: this
            width: 160; height: 240
            hint: L10n.tr("manageFavoritesLiveHint")
        }
    }
}
