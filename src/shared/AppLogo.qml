import QtQuick
import TavoroTV.Shared

// The product's word mark (or the icon-only mark), tinted for the appearance: near-black in
// the light appearance, near-white 0xFFF9F9F9 in the dark one.
Item {
    id: root

    enum Variant { Full, Icon }

    property int variant: AppLogo.Full
    property real logoHeight: 28
    // for a logo hidden when made: its picture is drawn on Qt's image thread
    property bool asynchronous: false

    readonly property color tint: Theme.logoTint
    readonly property real aspect: variant === AppLogo.Full ? 196 / 48 : 42 / 48

    implicitHeight: logoHeight * 1.15
    implicitWidth: implicitHeight * aspect
    Accessible.role: Accessible.Graphic
    Accessible.name: "TavoroTV"

    TintedIcon {
        anchors.fill: parent
        source: root.variant === AppLogo.Full ? "qrc:/TavoroTV/Shared/assets/branding/tavoro-tv.svg"
                                               : "qrc:/TavoroTV/Shared/assets/branding/tavoro-tv-icon.svg"
        color: root.tint
        asynchronous: root.asynchronous
    }
}
