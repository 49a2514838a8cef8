// Opens the episode download picker of a series over the current page, in one call, from any
// screen family (the downloads family owns the picker; nothing else needs to be wired):
//
//   C++ (a series detail view model):
//       openEpisodeDownloadPicker({.info = seriesInfo, .poster = posterUrl, .initialEpisodeId = resumeEpisodeId});
//   QML, with a request a view model hands out as a QVariant (episodeDownloadPickerRequest below):
//       Dialogs.open("OfflineLibrary/EpisodeDownloadPicker.qml", { request: vm.downloadPickerRequest })
//
// The initial episode (the one the detail's play action would open: its resume target, else the
// first episode) chooses the season the picker opens on and the row it scrolls to. The picker
// reads the active profile's download records and acts through the downloads notifier; it gives
// no answer, and downloads asked for go on after it closes.
#pragma once

#include "core/models/series_info.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

namespace tavoro {

struct EpisodeDownloadPickerRequest {
    SeriesInfo info;
    QString poster;
    std::optional<qint64> initialEpisodeId;
};

inline constexpr auto kEpisodeDownloadPickerComponent = "OfflineLibrary/EpisodeDownloadPicker.qml";

void openEpisodeDownloadPicker(EpisodeDownloadPickerRequest request);

// The request as the picker's "request" property takes it.
QVariant episodeDownloadPickerRequest(EpisodeDownloadPickerRequest request);

} // namespace tavoro

Q_DECLARE_METATYPE(tavoro::EpisodeDownloadPickerRequest)
