import QtQuick
import TavoroTV.Auth
import TavoroTV.Shared

// The word mark with the beta badge, centred.
Row {
    property real size: 36
    spacing: 0
    AppLogo { logoHeight: parent.size; anchors.verticalCenter: parent.verticalCenter }
    BetaBadge { fontSize: 10; anchors.verticalCenter: parent.verticalCenter }
}
