// The home genre rails kept in a per-profile result file ("home_genre"): the cell that serves the
// stored result at once (and revalidates it in the background when its inputs changed) or
// computes it in the foreground when there is none, and the gated run that streams the
// canonical catalogues on a worker, computes the rails and publishes its draft only while it is
// the newest run for that file.
#pragma once

#include "home_genre_rows.h"
#include "home_genre_signature.h"

#include "core/discovery/discovery_genre_families.h"
#include "framework/cells.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavoro {

class LocalStorage;
class PlaylistCatalogCache;
class TmdbService;

// The input of one run, handed whole to its worker; a kind that takes no part has empty paths.
struct _HomeGenreDiskArgs {
    QString movieCanonicalPath;
    QString seriesCanonicalPath;
    QString movieScoringPath;
    QString seriesScoringPath;
    QString resultPath;
    QString signature;
    QHash<QString, QString> movieCategoryNames;
    QHash<QString, QString> seriesCategoryNames;
    QList<QVariantMap> history;
    GenrePopularity moviePopularity;
    GenrePopularity seriesPopularity;
    int periodIndex{0};
    QString language;
    QSet<QString> hiddenMovieCategoryIds;
    QSet<QString> hiddenSeriesCategoryIds;
    QString hiddenStamp;
};

// The first three families of the rotated pool of the stored scores: whose popularity is fetched.
QStringList _genrePopularityFamilies(const QList<HomeGenreScore> &scores, DiscoveryContentKind kind, int periodIndex);

// Popularity lists from TMDB discover (most voted first) with the seven-day cache.
GenrePopularitySource genrePopularitySource(std::shared_ptr<const TmdbService> tmdb, std::shared_ptr<LocalStorage> storage,
                                            std::shared_ptr<PlaylistCatalogCache> cache, DiscoveryContentKind kind,
                                            QString language);

// The body of a run, on a worker: the result object, also written to the draft path.
QJsonObject _homeGenreDiskCompute(const _HomeGenreDiskArgs &args, const QString &draftPath);
QCoro::Task<QJsonObject> _isolateHomeGenreDiskCompute(_HomeGenreDiskArgs args, QString draftPath);
// Through the catalogue gate ("genre_rails"); a background run already superseded when its turn
// comes gives an empty object without computing.
QCoro::Task<QJsonObject> _runHomeGenreDiskCompute(_HomeGenreDiskArgs args, bool background = false);
void _scheduleHomeGenreRevalidate(_HomeGenreDiskArgs args);

// The rails and scores of the stored or computed result; none when there is no store, no
// profile, a required kind without a canonical file, or any failure (the rows then fall back).
extern const fw::FutureProvider<std::optional<_HomeGenreDiskResult>> _homeGenreDiskResultProvider;

void invalidateHomeGenreDiskResult(fw::Ref &ref);
void invalidateHomeGenreDiskResultForWidget(fw::ProviderContainer &container);

} // namespace tavoro
