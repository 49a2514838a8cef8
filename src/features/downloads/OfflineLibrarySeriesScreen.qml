import QtQuick
import TavoroTV.Framework
import TavoroTV.OfflineLibrary

// ".../series/<key>": one series' seasons, or its episodes when it has one season.
OfflineLibraryPage {
    property string seriesKey

    objectName: "offlineLibrarySeriesScreen"
    id: screen
    vm: OfflineLibraryViewModel { page: "series"; seriesKey: screen.seriesKey }
}
