// Official artwork that the watch history asks for when an entry's poster is missing or fails to
// load. The metadata enrichment and the series artwork cells sit above this library; start-up
// overrides the cell with a lookup built on them. Without one, no poster repair is tried.
#pragma once

#include "core/models/series.h"
#include "framework/cells.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavoro {

class HistoryArtworkLookup {
public:
    virtual ~HistoryArtworkLookup() = default;
    // The poster address of the series' official artwork (by its artwork key), or nothing.
    virtual QCoro::Task<std::optional<QString>> officialSeriesPoster(Series series) = 0;
    // The poster of the enrichment found for a clean film title (and year), or nothing; run
    // under the system-wide enrichment limit.
    virtual QCoro::Task<std::optional<QString>> enrichMoviePoster(QString cleanTitle, std::optional<QString> year) = 0;
    virtual QCoro::Task<std::optional<QString>> enrichSeriesPoster(QString cleanTitle) = 0;
};

inline const auto historyArtworkLookupProvider = fw::Provider<std::shared_ptr<HistoryArtworkLookup>>(
    [](fw::Ref &) { return std::shared_ptr<HistoryArtworkLookup>(); }, {.name = "historyArtworkLookupProvider"});

} // namespace tavoro
