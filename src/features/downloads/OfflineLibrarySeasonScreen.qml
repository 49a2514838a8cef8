import QtQuick
import TavoroTV.Framework
import TavoroTV.OfflineLibrary

// ".../season/<number or none>": the episodes of one season of a series.
OfflineLibraryPage {
    id: screen
    property string seriesKey
    property string season

    objectName: "offlineLibrarySeasonScreen"
    vm: OfflineLibraryViewModel { page: "season"; seriesKey: screen.seriesKey; seasonText: screen.season }
}
