import QtQuick
import TavoroTV.Shared
import TavoroTV.Detail

// The card of a neighbouring title that shows beside the page while it is dragged sideways: its
// backdrop (else its poster) darkened towards the bottom, and its poster and title in the middle.
Item {
    id: root

    // {title, poster, backdrop, icon}
    property var preview: ({})
    property bool tvLayout: true
    property real cardWidth: 320

    readonly property string backgroundUrl: DetailSwipe.webUrl(preview.backdrop) || DetailSwipe.webUrl(preview.poster)
    readonly property real cardHeight: Math.max(360, Math.min(0.92 * height, tvLayout ? Math.max(280, Math.min(0.94 * height, height)) : 0.88 * height))

    Rectangle {
        id: card
        objectName: "detailPreviewCard"
        anchors.centerIn: parent
        width: root.cardWidth
        height: root.cardHeight
        radius: Theme.borderRadiusLg
        color: Theme.mediaSurface
        clip: true

        AppPosterImage {
            anchors.fill: parent
            url: root.backgroundUrl
            radius: Theme.borderRadiusLg
            squircle: false
            decodeWidth: Math.max(1, Math.min(4096, Math.round(root.cardWidth * Screen.devicePixelRatio)))
            placeholder: AppArtworkFallback { icon: root.preview.icon || "movie"; iconSize: 38 }
        }
        Rectangle {
            anchors.fill: parent
            radius: Theme.borderRadiusLg
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.scrim(0.15) }
                GradientStop { position: 1; color: Theme.scrim(0.8) }
            }
        }
        Column {
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 22
            AppPosterImage {
                anchors.horizontalCenter: parent.horizontalCenter
                width: root.tvLayout ? 92 : 124
                height: root.tvLayout ? 132 : 178
                url: DetailSwipe.webUrl(root.preview.poster)
                radius: Theme.borderRadiusSm
                decodeWidth: Math.max(1, Math.min(1024, Math.round(140 * Screen.devicePixelRatio)))
                placeholder: AppArtworkFallback { icon: root.preview.icon || "movie"; iconSize: 38 }
            }
            Text {
                objectName: "detailPreviewTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.preview.title || ""
                color: Theme.mediaTextBright
                font: Theme.inter(root.tvLayout ? Theme.fontSizeHeadlineSmall : Theme.fontSizeDisplay, Font.Bold)
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }
        }
    }
}
