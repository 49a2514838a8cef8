import QtQuick
import TavoroTV.Shared

// The submit's one error line, in the red accent.
Text {
    objectName: "providerDialogError"
    color: Theme.dangerBright
    font.family: "Inter"
    font.pixelSize: 13
    lineHeight: 1.4
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignLeft
}
