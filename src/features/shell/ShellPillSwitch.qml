import QtQuick
import TavoroTV.Shared
import TavoroTV.Shell

// Switches one status pill by its key: when the key changes the pill that was there fades out
// (sliding back to 6 % of its width to the right and 12 % of its height up) while the new one
// comes in the same way, 220 ms each. `content` is the pill's look with its key, or null for the
// empty box; a pill that leaves keeps the look it had under its own key. The box is as large as
// the pills in it, so the pills below move up once the last one has left.
Item {
    id: host

    property var content: null
    // false: the pills only cross-fade
    property bool slide: true
    readonly property Item current: currentEntry
    property Item currentEntry: null
    signal tapped(string key)
    signal buttonClicked(string key)

    width: entries().reduce((w, e) => Math.max(w, e.width), 0)
    height: entries().reduce((h, e) => Math.max(h, e.height), 0)

    function entries() {
        // read for the bindings above: they follow pills arriving and leaving
        host.revision
        const out = []
        for (let i = 0; i < host.children.length; ++i) {
            const c = host.children[i]
            if (c.pillKey !== undefined && !c.gone)
                out.push(c)
        }
        return out
    }
    property int revision: 0

    onContentChanged: {
        const key = content ? content.key : ""
        if (currentEntry && currentEntry.pillKey === key) {
            currentEntry.look = content
            return
        }
        if (currentEntry) {
            currentEntry.pill.enabled = false
            currentEntry.pill.objectName = "leaving-" + currentEntry.pillKey
            currentEntry.transition.leave()
            currentEntry = null
        }
        if (content) {
            currentEntry = entryComponent.createObject(host, { pillKey: key, look: content })
            currentEntry.transition.enter()
        }
        revision++
    }
    Component.onCompleted: {
        // a content that changed while the switch was being made already has its entry; a second
        // one would be left behind, shown for good
        if (content && !currentEntry) {
            currentEntry = entryComponent.createObject(host, { pillKey: content.key, look: content })
            currentEntry.transition.show()
            revision++
        }
    }

    Component {
        id: entryComponent
        Item {
            id: entry
            property string pillKey
            property var look
            property bool gone: false
            readonly property alias pill: bubble
            readonly property alias transition: transition
            anchors.right: parent ? parent.right : undefined
            width: bubble.width
            height: bubble.height
            onWidthChanged: host.revision++
            onHeightChanged: host.revision++

            ShellPillTransition {
                id: transition
                onLeft: {
                    entry.gone = true
                    entry.visible = false
                    entry.destroy()
                    host.revision++
                }
            }

            ShellStatusBubble {
                id: bubble
                objectName: entry.pillKey
                opacity: transition.value
                transform: Translate {
                    x: host.slide ? (1 - transition.value) * bubble.width * 0.06 : 0
                    y: host.slide ? -(1 - transition.value) * bubble.height * 0.12 : 0
                }
                icon: entry.look.icon || ""
                accent: entry.look.accent || Theme.text
                busy: !!entry.look.busy
                progress: entry.look.progress || 0
                title: entry.look.title || ""
                detail: entry.look.detail || ""
                buttonIcon: entry.look.buttonIcon || ""
                buttonTip: entry.look.buttonTip || ""
                tappable: !!entry.look.tappable && enabled
                statusStyle: entry.look.statusStyle !== false
                onTapped: host.tapped(entry.pillKey)
                onButtonClicked: host.buttonClicked(entry.pillKey)
            }
        }
    }
}
