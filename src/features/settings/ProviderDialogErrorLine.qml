import QtQuick
import TavoroTV.Shared

// The submit's one error line, in the red accent.
Text {
    objectName: "providerDialogError"
    color: Theme.dangerBright
    font.family: Theme.fontFamily
    font.pixelSize: Theme.fontSizeBodySmall
    lineHeight: 1.4
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignLeft
}
