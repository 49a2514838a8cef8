import QtQuick
import TavoroTV.Shared
import TavoroTV.L10n

// "Beta" beside the logo while the running version is a beta (its first number below 1); no
// space at all otherwise or while the version is unknown.
Item {
    id: root

    property string version: Qt.application.version
    property real fontSize: 10
    property real leftInset: 8
    property real topInset: 3

    readonly property bool beta: {
        if (version.length === 0)
            return false
        const major = parseInt(version.split(".")[0])
        return (isNaN(major) ? 0 : major) < 1
    }

    implicitWidth: beta ? label.implicitWidth + leftInset : 0
    implicitHeight: beta ? label.implicitHeight + topInset : 0
    visible: beta

    Text {
        id: label
        objectName: "betaBadgeLabel"
        // the gap sits towards the logo, which is on the right in right-to-left languages
        anchors.left: parent.left
        anchors.leftMargin: root.leftInset
        y: root.topInset
        text: L10n.tr("betaBadge")
        font: Theme.inter(root.fontSize, Font.DemiBold, 0.4)
        lineHeightMode: Text.ProportionalHeight
        lineHeight: 1.1
        color: Theme.accent
    }
}
