import QtQuick
import TavoroTV.Updates

// Over every page: the update-required screen while the running version is no longer
// supported, nothing otherwise. It has no way out.
Item {
    id: gate

    property UpdateGateModel model: UpdateGateModel {}
    visible: model.blocked
    z: 1000

    Loader {
        anchors.fill: parent
        active: gate.model.blocked
        focus: true
        sourceComponent: UpdateRequiredScreen { model: gate.model }
    }
}
