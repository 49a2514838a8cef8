import QtQuick
import TavoroTV.Shared

// Registers a shell branch's main list (0 home, 1 live TV, 2 movies, 3 series) with the branch
// scroll registry while it stands, so the shell can bring the branch back to its top. A list
// that is replaced, or a registration that goes, takes back only its own entry: a newer page of
// the same branch keeps its own.
QtObject {
    id: registration

    property int branch: -1
    property Item list: null

    property Item _registered: null
    property int _registeredBranch: -1

    function _release() {
        if (registration._registered && registration._registeredBranch >= 0)
            BranchScroll.unregisterList(registration._registeredBranch, registration._registered)
        registration._registered = null
        registration._registeredBranch = -1
    }
    function _follow() {
        if (registration._registered === registration.list && registration._registeredBranch === registration.branch)
            return
        registration._release()
        if (!registration.list || registration.branch < 0)
            return
        BranchScroll.registerList(registration.branch, registration.list)
        registration._registered = registration.list
        registration._registeredBranch = registration.branch
    }

    onListChanged: _follow()
    onBranchChanged: _follow()
    Component.onCompleted: _follow()
    Component.onDestruction: _release()
}
