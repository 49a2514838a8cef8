import QtQuick
import TavoroTV.Framework
import TavoroTV.OfflineLibrary

// "/offline-library": every completed download on this device and the active profile's
// transfers, as movies and series.
OfflineLibraryPage {
    objectName: "offlineLibraryScreen"
    vm: OfflineLibraryViewModel { page: "library" }
}
