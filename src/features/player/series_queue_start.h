// The series queue behind a playing episode: the player starts it from the series' details when
// it opens an episode of a series it has no queue of, and otherwise moves it to the episode.
#pragma once

#include "framework/cells.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavoro {

QCoro::Task<> ensureSeriesQueue(fw::ProviderContainer &container, qint64 seriesId, QString episodeId,
                                std::optional<QString> posterUrl);

} // namespace tavoro
