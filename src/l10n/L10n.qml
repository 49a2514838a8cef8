pragma Singleton
import QtQuick
import TavoroTV.L10n

// Views bind texts through this object: a binding that calls tr() reads `revision`, so it is
// evaluated again whenever the language changes.
QtObject {
    readonly property int revision: LanguageController.revision
    readonly property string localeName: LanguageController.localeName
    readonly property int layoutDirection: LanguageController.layoutDirection
    readonly property bool mirrored: layoutDirection === Qt.RightToLeft

    function tr(key, args) {
        return revision >= 0 ? LanguageController.message(key, args === undefined ? [] : args) : ""
    }
}
