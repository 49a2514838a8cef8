import QtQuick

// The submit's one error line, in the red accent.
Text {
    objectName: "providerDialogError"
    color: "#FF5252"
    font.family: "Inter"
    font.pixelSize: 13
    lineHeight: 1.4
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignLeft
}
