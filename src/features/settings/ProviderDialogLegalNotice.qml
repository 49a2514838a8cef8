import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// The fixed notice above the submit control.
Text {
    objectName: "providerLegalNotice"
    text: L10n.tr("providerLegalNotice")
    color: Theme.textDim
    font.family: Theme.fontFamily
    font.pixelSize: Theme.fontSizeLabel
    lineHeight: 1.4
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignLeft
}
