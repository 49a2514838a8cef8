import QtQuick
import QtQuick.Controls as C
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Detail

// A film's or show's detail in a small window: a sheet from the bottom edge (rounded top
// corners, a grabber) holding the detail pages in the desktop layout. Escape and the close button
// go back a page, then close it; Play closes it with the player location.
HostedDialog {
    id: sheet

    property Component moviePage
    property Component seriesPage
    property Component firstPage: moviePage
    // function(series) giving the page of a kind not given above (see DetailDialogHost)
    property var pageOf: null
    property var request
    readonly property var metrics: DetailLayout.sheetMetrics(parent ? parent.width : 800, parent ? parent.height : 600)

    objectName: "detailSheet"
    anchors.centerIn: undefined
    x: 0
    y: parent ? parent.height - height : 0
    width: parent ? parent.width : 800
    height: metrics.height
    padding: 0
    closePolicy: C.Popup.CloseOnPressOutside
    C.Overlay.modal: Rectangle { color: Theme.scrim(0.42) }
    background: null

    enter: Transition { NumberAnimation { property: "y"; from: sheet.parent ? sheet.parent.height : 0; duration: Theme.durationLong; easing.type: Easing.OutCubic } }

    contentItem: FocusScope {
        focus: true
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true

        ShapeSurface {
            anchors.fill: parent
            squircle: false
            radius: Theme.borderRadiusSheetLarge
            color: Theme.mediaBackground
        }
        Item {
            anchors.fill: parent
            clip: true
            DetailDialogHost {
                id: host
                anchors.fill: parent
                focus: true
                moviePage: sheet.moviePage
                seriesPage: sheet.seriesPage
                firstPage: sheet.firstPage
                pageOf: sheet.pageOf
                initialRequest: sheet.request
                onCloseRequested: sheet.close()
                onCloseWithResult: function(value) { sheet.finish(value) }
            }
        }
        Rectangle {
            objectName: "sheetGrabber"
            width: 42
            height: 4
            radius: Theme.borderRadiusTick
            anchors.horizontalCenter: parent.horizontalCenter
            y: 10
            color: Theme.mediaOverlay(0.46)
        }
        GlassIconButton {
            objectName: "sheetClose"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 8
            icon: "close"
            iconSize: 20
            diameter: 40
            blur: false
            backgroundColor: Theme.scrim(0.55)
            onTapped: host.back()
        }
        Keys.onEscapePressed: host.back()
    }
}
