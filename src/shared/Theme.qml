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
    readonly property real borderRadiusSm: AppTheme.borderRadiusSm
    readonly property real borderRadius: AppTheme.borderRadius
    readonly property real borderRadiusLg: AppTheme.borderRadiusLg
    readonly property real borderRadiusXl: AppTheme.borderRadiusXl
    readonly property string fontFamily: AppTheme.fontFamily
    readonly property string iconFontFamily: AppTheme.iconFontFamily

    // Named timing curves as control points for Easing.BezierSpline.
    readonly property var easeOutCubic: [0.215, 0.61, 0.355, 1, 1, 1]
    readonly property var easeInOutCubic: [0.645, 0.045, 0.355, 1, 1, 1]
    readonly property var easeInOut: [0.42, 0, 0.58, 1, 1, 1]

    function monoOverlay(opacity) { return isLight, AppTheme.monoOverlay(opacity) }
    function monoUnderlay(opacity) { return isLight, AppTheme.monoUnderlay(opacity) }
    function mediaOverlay(opacity) { return AppTheme.mediaOverlay(opacity) }
    function shadow(opacity) { return isLight, AppTheme.shadow(opacity) }
    function chromeSurface(darkOpacity, lightOpacity) { return isLight, AppTheme.chromeSurface(darkOpacity, lightOpacity) }
    function withAlpha(color, opacity) { return AppTheme.withAlpha(color, opacity) }
    function font(role) { return AppTheme.font(role) }
    function textColor(role) { return isLight, AppTheme.textColor(role) }
    function lineHeight(role) { return AppTheme.lineHeight(role) }
    function inter(pixelSize, weight, letterSpacing) {
        return AppTheme.interFont(pixelSize, weight === undefined ? 400 : weight,
                                  letterSpacing === undefined ? 0 : letterSpacing)
    }
}
