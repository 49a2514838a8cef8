import QtQuick
import TavoroTV.Framework

// The shell's branches laid on top of each other. Only the current one is shown and can take
// focus; the others keep their pages and history. A branch's pages exist from its first visit.
FocusScope {
    id: container

    required property Router router
    // held false, no branch's pages are made yet: a shell can draw its first frame without them
    property bool building: true

    Repeater {
        model: container.router.branches

        delegate: FocusScope {
            id: branch

            required property int branchIndex
            required property bool built
            required property bool current

            objectName: "shellBranch-" + branchIndex
            width: container.width
            height: container.height
            visible: current
            enabled: current
            focus: current

            Loader {
                anchors.fill: parent
                active: branch.built && container.building
                focus: true
                sourceComponent: RouterStackView {
                    focus: true
                    router: container.router
                    stack: container.router.branchStack(branch.branchIndex)
                }
            }
        }
    }
}
