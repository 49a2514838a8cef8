import QtQuick
import QtQuick.Window
import TavoroTV.App
import TavoroTV.Framework
import TavoroTV.Intro
import TavoroTV.L10n
import TavoroTV.Shared

// The root window: the logo above a spinner until the stored session is restored, then the
// routed application, rebuilt whole when the appearance changes; the feature families' layers
// over it.
Window {
    id: root

    required property AppBootstrap bootstrap
    readonly property Router router: bootstrap.router

    width: 1280
    height: 800
    minimumWidth: 960
    minimumHeight: 600
    visible: true
    title: "TavoroTV"
    color: Theme.background

    IntroGate {
        id: intro
        objectName: "introGate"
        anchors.fill: parent
        ready: root.bootstrap.ready
        enabled: root.bootstrap.introEnabled
        soundEnabled: root.bootstrap.introSoundEnabled
        onFinished: root.bootstrap.markIntroFinished()

    Item {
        id: content
        anchors.fill: parent
        // Right-to-left languages mirror every view below.
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true

        // under everything in the window's first frame, then dropped
        FrameGate {
            id: firstFrame
            visible: false
        }
        Loader {
            active: !firstFrame.open
            sourceComponent: FirstFrameSamples {}
        }

        Rectangle {
            objectName: "startupWaiting"
            anchors.fill: parent
            visible: !root.bootstrap.ready
            color: Theme.background

            Column {
                anchors.centerIn: parent
                spacing: 28

                AppLogo {
                    anchors.horizontalCenter: parent.horizontalCenter
                    logoHeight: 44
                    // under the intro's cover at first: drawn on Qt's image thread then
                    asynchronous: root.bootstrap.introEnabled
                }
                SpinnerArc {
                    anchors.horizontalCenter: parent.horizontalCenter
                    color: Theme.accent
                }
            }
        }

        Loader {
            id: routed
            anchors.fill: parent
            active: root.bootstrap.ready
            focus: true
            // a new appearance builds everything below anew
            property string appearance: root.bootstrap.appearanceKey
            onAppearanceChanged: if (active) { active = false; active = Qt.binding(() => root.bootstrap.ready) }
            sourceComponent: RouterView {
                objectName: "routerView"
                router: root.router
                focus: true
            }
        }

        // the families' layers over every route (the profile open animation, the update gate)
        Repeater {
            model: root.bootstrap.overlays
            delegate: Loader {
                required property var modelData
                anchors.fill: parent
                z: modelData.z
                source: modelData.url
                onLoaded: if (item.router !== undefined) item.router = root.router
            }
        }

        // the one toast host, for every family
        ToastHost {
            anchors.fill: parent
            z: 11
        }
        // the one dialog host, for every family
        DialogHost {
            anchors.fill: parent
            z: 11
            router: root.router
            fallbackFocus: routed
        }
    }
    }
}
