pragma Singleton
import QtQuick
import TavoroTV.Shared

// The theme for bindings: every member reads AppTheme.isLight, so a binding that uses one is
// evaluated again when the appearance changes. The values themselves come from AppTheme.
QtObject {
    readonly property bool isLight: AppTheme.isLight
    readonly property color background: AppTheme.background
    // the AI search's identity palette: its orb, the composer's rim and glow
    readonly property color aiPeach: "#FFB27A"
    readonly property color aiPink: "#FF7FA6"
    readonly property color aiOrchid: "#D783FF"
    readonly property color aiPeriwinkle: "#8E94FF"
    readonly property color aiSky: "#72C6FF"
    readonly property color aiLavender: "#B8A4FF"
    readonly property color aiRose: "#FF93BE"
    readonly property color aiComposerLight: "#F5F6F8"
    readonly property color aiComposerDark: "#0A0A0A"
    readonly property color aiHintLight: "#7D8792"
    readonly property color aiHintDark: "#858585"
    // the ink of a competition's badge on the sports pages
    readonly property color sportsBadgeInkLight: "#101418"
    readonly property color sportsBadgeInkDark: "#F0F0F0"
    // the AI search's pastel palette: the composer's focus rim and loading glow, the loading sheen
    readonly property color aiPastelRose: "#F2A7B8"
    readonly property color aiPastelLilac: "#D9BEED"
    readonly property color aiPastelBlue: "#A9C8F2"
    readonly property color aiPastelMint: "#9EDDD2"
    readonly property color aiPastelSand: "#F1D2AD"
    // the violet of the composer's focus halo
    readonly property color aiFocusHalo: "#B8A4FF"
    readonly property color aiOrbBase: "#121218"
    readonly property color aiOrbCore: "#0B0B10"
    readonly property color surface: AppTheme.surface
    readonly property color surface2: AppTheme.surface2
    readonly property color text: AppTheme.text
    readonly property color textMuted: AppTheme.textMuted
    readonly property color textDim: AppTheme.textDim
    readonly property color accent: AppTheme.accent
    readonly property color border: AppTheme.border
    readonly property color selectedFill: AppTheme.selectedFill
    // "onSelectedFill": a QML name may not start with "on"
    readonly property color contentOnSelectedFill: AppTheme.contentOnSelectedFill
    readonly property color tvChromeSurface: AppTheme.tvChromeSurface
    readonly property color dialogSurface: AppTheme.dialogSurface
    readonly property color accountBackground: AppTheme.accountBackground
    readonly property color logoTint: AppTheme.logoTint
    readonly property color shellGlow: AppTheme.shellGlow
    readonly property color placeholderGlow: AppTheme.placeholderGlow
    readonly property color dangerText: AppTheme.dangerText
    readonly property color snackBarSurface: AppTheme.snackBarSurface
    readonly property color snackBarText: AppTheme.snackBarText
    readonly property color snackBarAction: AppTheme.snackBarAction
    readonly property color playerErrorSurface: AppTheme.playerErrorSurface
    // the same in both appearances: status colours, brand marks and colours over video or artwork
    readonly property color danger: AppTheme.danger
    readonly property color dangerBright: AppTheme.dangerBright
    readonly property color success: AppTheme.success
    readonly property color warning: AppTheme.warning
    readonly property color liveBadge: AppTheme.liveBadge
    readonly property color liveDot: AppTheme.liveDot
    // the sports screens' on-air marks: the pulsing dot and the badge's light red text
    readonly property color sportsOnAir: "#F44336"
    readonly property color sportsOnAirText: "#E57373"
    // the hub's live marks (its lines' and the picker's live dot)
    readonly property color sportsHubLive: "#FF453A"
    // the football screen's loading ring
    readonly property color sportsLoadingRing: isLight ? "#242A31" : "#D0D0D0"
    readonly property color aiGradientStart: AppTheme.aiGradientStart
    readonly property color aiGradientEnd: AppTheme.aiGradientEnd
    readonly property color platformsGlow: AppTheme.platformsGlow
    readonly property var platformsTitleGradient: AppTheme.platformsTitleGradient
    readonly property color toastSurface: AppTheme.toastSurface
    readonly property color toastText: AppTheme.toastText
    readonly property color profileAccent: AppTheme.profileAccent
    readonly property color videoBackground: AppTheme.videoBackground
    readonly property color mediaBackground: AppTheme.mediaBackground
    readonly property color mediaPanelSurface: AppTheme.mediaPanelSurface
    readonly property color mediaSurface: AppTheme.mediaSurface
    readonly property color mediaSurface2: AppTheme.mediaSurface2
    readonly property color mediaChrome: AppTheme.mediaChrome
    readonly property color mediaText: AppTheme.mediaText
    readonly property color mediaTextBright: AppTheme.mediaTextBright
    readonly property color mediaTitle: AppTheme.mediaTitle
    readonly property color mediaTextMuted: AppTheme.mediaTextMuted
    readonly property color mediaTextDim: AppTheme.mediaTextDim
    readonly property color mediaAccent: AppTheme.mediaAccent
    readonly property color mediaSelectedContent: AppTheme.mediaSelectedContent
    readonly property var accountGlowColors: AppTheme.accountGlowColors
    readonly property var releaseNoteColors: AppTheme.releaseNoteColors
    readonly property real borderRadiusXs: AppTheme.borderRadiusXs
    readonly property real borderRadiusControl: AppTheme.borderRadiusControl
    readonly property real borderRadiusDialog: AppTheme.borderRadiusDialog
    readonly property real borderRadiusSm: AppTheme.borderRadiusSm
    readonly property real borderRadius: AppTheme.borderRadius
    readonly property real borderRadiusLg: AppTheme.borderRadiusLg
    readonly property real borderRadiusXl: AppTheme.borderRadiusXl
    // the rest of the corner scale, smallest first; the thin ones round bars of twice their radius
    readonly property real borderRadiusHairline: 1
    readonly property real borderRadiusTrack: 1.5
    readonly property real borderRadiusTick: 2
    readonly property real borderRadiusBar: 2.5
    readonly property real borderRadiusMark: 3
    readonly property real borderRadiusDot: 4
    readonly property real borderRadiusCheck: 5
    readonly property real borderRadiusTag: 6
    readonly property real borderRadiusThumb: 8
    readonly property real borderRadiusBadge: 9
    readonly property real borderRadiusTile: 10
    readonly property real borderRadiusTilePlus: 11
    readonly property real borderRadiusControlPlus: 15
    readonly property real borderRadiusPill: 17
    readonly property real borderRadiusSmPlus: 18
    readonly property real borderRadiusPillPlus: 19
    readonly property real borderRadiusMdPlus: 24
    // the sports hub's sport menu and its rows
    readonly property real borderRadiusMenu: 20
    readonly property real borderRadiusMenuRow: 14
    readonly property real borderRadiusSheet: 26
    readonly property real borderRadiusCapsule: 28
    readonly property real borderRadiusPrompt: 32 // the AI search composer's pill
    readonly property real borderRadiusSheetLarge: 38
    readonly property real borderRadiusAvatar: 66
    // the blur of the shadow under a TV page's title and credits
    readonly property real textShadowRadius: 12
    readonly property int durationQuick: AppTheme.durationQuick
    readonly property int durationShort: AppTheme.durationShort
    readonly property int durationMedium: AppTheme.durationMedium
    readonly property int durationLift: AppTheme.durationLift
    readonly property int durationLong: AppTheme.durationLong
    readonly property int durationToast: AppTheme.durationToast
    readonly property int durationHeroBackdrop: AppTheme.durationHeroBackdrop
    readonly property int durationHeroCopy: AppTheme.durationHeroCopy
    readonly property int durationHeroThumb: AppTheme.durationHeroThumb
    readonly property int durationHeroZoom: AppTheme.durationHeroZoom
    readonly property int durationHeroPreload: AppTheme.durationHeroPreload
    readonly property int durationSwipeSettle: AppTheme.durationSwipeSettle
    readonly property int durationSwipePreview: AppTheme.durationSwipePreview
    readonly property int durationStillFade: AppTheme.durationStillFade
    // the rest of the animation lengths in milliseconds, shortest first
    readonly property int durationInstant: 100
    readonly property int durationPress: 120
    readonly property int durationSnap: 140
    readonly property int durationBrief: 150
    readonly property int durationQuickPlus: 170
    readonly property int durationBase: 200
    readonly property int durationSettle: 260
    readonly property int durationGlide: 280
    readonly property int durationFade: 300
    readonly property int durationReveal: 360
    readonly property int durationSwitch: 380
    readonly property int durationOpen: 460
    readonly property int durationSyncSweep: 1200
    readonly property int durationAmbient: 1500
    readonly property int durationFlight: 1750
    // the AI search screen's own timings
    readonly property int durationNudge: 180
    // the sports hub: a carousel arrow's fade and the watch button; the background's tint fade
    readonly property int durationHubStep: 160
    readonly property int durationTintFade: 320
    readonly property int durationEaseQuick: 220
    readonly property int durationEase: 240
    readonly property int durationUnfold: 420
    readonly property int durationBreath: 900
    // the AI search: its reveal and the loops and fades of its effects
    readonly property int durationAiReveal: 760
    readonly property int durationAiRevealBack: 480
    readonly property int durationAiHaloDelay: 450
    readonly property int durationAiPhaseFade: 450
    readonly property int durationAiPresence: 600
    readonly property int durationAiHaloLeave: 900
    readonly property int durationAiHaloArrive: 1400
    readonly property int durationAiGather: 1800
    readonly property int durationAiGlowTurn: 5200
    readonly property int durationAiSheen: 6000
    readonly property int durationAiOrbCycle: 9000
    readonly property int durationAiHaloLoop: 40000
    readonly property int durationAiDrift: 60000
    // the orb's swirl is updated about 30 times a second
    readonly property int intervalAiOrbTick: 33
    // each way of the sports on-air dot's pulse
    readonly property int durationSportsPulse: 1100
    readonly property string fontFamily: AppTheme.fontFamily
    readonly property string iconFontFamily: AppTheme.iconFontFamily
    readonly property string displayFontFamily: "Inter Display"
    // the diagnostics log and the version's build line: both in a fixed-width face
    readonly property string codeFontFamily: "Source Code Pro"
    readonly property string monoFontFamily: "monospace"

    // The type scale in pixels, smallest first. A "Plus" size is the in-between step that a denser
    // layout (TV pages, settings, the hero) uses just above its named neighbour.
    readonly property real fontSizeMicro: 9
    readonly property real fontSizeMicroPlus: 9.5
    readonly property real fontSizeTiny: 10
    readonly property real fontSizeTinyPlus: 10.5
    readonly property real fontSizeCaption: 11
    readonly property real fontSizeCaptionPlus: 11.5
    readonly property real fontSizeLabel: 12
    readonly property real fontSizeLabelPlus: 12.5
    readonly property real fontSizeBodySmall: 13
    readonly property real fontSizeBodySmallPlus: 13.5
    readonly property real fontSizeBody: 14
    readonly property real fontSizeBodyPlus: 14.5
    readonly property real fontSizeBodyLarge: 15
    readonly property real fontSizeSubtitle: 16
    readonly property real fontSizeSubtitlePlus: 16.5
    readonly property real fontSizeTitleSmall: 17
    readonly property real fontSizeTitle: 18
    readonly property real fontSizeTitlePlus: 19
    readonly property real fontSizeTitleLarge: 20
    readonly property real fontSizeHeadlineSmall: 22
    readonly property real fontSizeHeadline: 24
    readonly property real fontSizeDisplaySmall: 26
    readonly property real fontSizeDisplaySmallPlus: 28
    readonly property real fontSizeDisplay: 30
    readonly property real fontSizeDisplayMedium: 32
    readonly property real fontSizeAvatarInitial: 62 // the letter filling a profile circle

    // The spacing scale in pixels: gaps, paddings and margins.
    readonly property real spacing2xs: 2
    readonly property real spacingXs: 4
    readonly property real spacingSm: 8
    readonly property real spacingMd: 12
    readonly property real spacingLg: 16
    readonly property real spacingXl: 24
    readonly property real spacing2xl: 32
    readonly property real spacing3xl: 48

    // Named timing curves as control points for Easing.BezierSpline.
    readonly property var easeOutCubic: [0.215, 0.61, 0.355, 1, 1, 1]
    readonly property var easeInOutCubic: [0.645, 0.045, 0.355, 1, 1, 1]
    readonly property var easeInOut: [0.42, 0, 0.58, 1, 1, 1]

    // glass over video: the player's notices, its two trays and the next-up card
    readonly property color liveTraySurface: Qt.rgba(0.03, 0.03, 0.035, 0.85)
    readonly property color episodeTraySurface: Qt.rgba(0.078, 0.078, 0.086, 0.97)
    readonly property color nextUpSurface: Qt.rgba(0.09, 0.09, 0.1, 0.96)
    function mediaNoticeSurface(opacity) { return Qt.rgba(0.08, 0.08, 0.1, opacity) }
    // the neutral base of the live page's sports cards
    readonly property color sportCardBase: isLight ? Qt.rgba(1, 1, 1, 1) : Qt.rgba(0.06, 0.06, 0.07, 1)
    // the playlist refresh callout: its translucent card and its progress fill
    readonly property color calloutSurface: isLight ? Qt.rgba(1, 1, 1, 0.55) : Qt.rgba(0.078, 0.078, 0.078, 0.55)
    readonly property color calloutProgress: isLight ? Qt.rgba(0.141, 0.165, 0.192, 1) : Qt.rgba(0.816, 0.816, 0.816, 1)
    // the light grey of an empty circle's ring and glow (adding a profile, an empty avatar)
    function emptyCircleTint(opacity) { return Qt.rgba(0.83, 0.83, 0.83, opacity) }

    function monoOverlay(opacity) { return isLight, AppTheme.monoOverlay(opacity) }
    function monoUnderlay(opacity) { return isLight, AppTheme.monoUnderlay(opacity) }
    function mediaOverlay(opacity) { return AppTheme.mediaOverlay(opacity) }
    function sourceTagFill(kind) { return AppTheme.sourceTagFill(kind) }
    function scrim(opacity) { return AppTheme.scrim(opacity) }
    function shadow(opacity) { return isLight, AppTheme.shadow(opacity) }
    function chromeSurface(darkOpacity, lightOpacity) { return isLight, AppTheme.chromeSurface(darkOpacity, lightOpacity) }
    function withAlpha(color, opacity) { return AppTheme.withAlpha(color, opacity) }
    function font(role) { return AppTheme.font(role) }
    function textColor(role) { return isLight, AppTheme.textColor(role) }
    function lineHeight(role) { return AppTheme.lineHeight(role) }
    // the fonts of a live tile's caption, read by a screen of tiles at once: made once here
    // rather than once a tile
    readonly property font liveTileName: inter(13, Font.DemiBold)
    readonly property font liveTileProgramme: inter(10.5)
    function inter(pixelSize, weight, letterSpacing) {
        return AppTheme.interFont(pixelSize, weight === undefined ? 400 : weight,
                                  letterSpacing === undefined ? 0 : letterSpacing)
    }
}
