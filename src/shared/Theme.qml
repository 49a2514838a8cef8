pragma Singleton
import QtQuick
import TavoroTV.Shared

// The theme for bindings: every member reads AppTheme.isLight, so a binding that uses one is
// evaluated again when the appearance changes. The values themselves come from AppTheme.
QtObject {
    readonly property bool isLight: AppTheme.isLight
    readonly property color background: AppTheme.background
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
    readonly property string fontFamily: AppTheme.fontFamily
    readonly property string iconFontFamily: AppTheme.iconFontFamily

    // Named timing curves as control points for Easing.BezierSpline.
    readonly property var easeOutCubic: [0.215, 0.61, 0.355, 1, 1, 1]
    readonly property var easeInOutCubic: [0.645, 0.045, 0.355, 1, 1, 1]
    readonly property var easeInOut: [0.42, 0, 0.58, 1, 1, 1]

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
