// Official artwork and series details as the home data asks for them. The movie and series
// artwork cells and the series details sit above this library; start-up overrides the cell with
// a lookup built on them. Without one, titles have no official artwork (identities fall back to
// the catalogue's TMDB ids, titles to the history names, posters to the catalogue's).
#pragma once

#include "core/models/movie.h"
#include "core/models/series.h"
#include "core/models/series_info.h"
#include "framework/cells.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavoro {

struct OfficialArtwork {
    std::optional<qint64> tmdbId;
    QString title;
    std::optional<QString> posterUrl;
    bool operator==(const OfficialArtwork &) const = default;
};

class HomeArtworkLookup {
public:
    virtual ~HomeArtworkLookup() = default;
    // The official artwork of a catalogue film (by its artwork key).
    virtual QCoro::Task<std::optional<OfficialArtwork>> movieArtwork(Movie movie) = 0;
    // The same for a key of a clean title and year only (no added date, no TMDB id).
    virtual QCoro::Task<std::optional<OfficialArtwork>> movieArtworkByTitle(QString cleanTitle,
                                                                          std::optional<QString> year) = 0;
    virtual QCoro::Task<std::optional<OfficialArtwork>> seriesArtwork(Series series) = 0;
    virtual QCoro::Task<std::optional<SeriesInfo>> seriesInfo(qint64 seriesId) = 0;
};

inline const auto homeArtworkLookupProvider = fw::Provider<std::shared_ptr<HomeArtworkLookup>>(
    [](fw::Ref &) { return std::shared_ptr<HomeArtworkLookup>(); }, {.name = "homeArtworkLookupProvider"});

} // namespace tavoro
