// The inputs of the genre rows beyond the history and the catalogue: the weekly rotation period,
// the viewer's stored genre scores that seed the choice of families, the most voted TMDB titles
// of those families (popularity lists, fetched and cached per family), and the signature of
// every input that stamps the stored result.
#pragma once

#include "home_genre_rows.h"

#include "core/storage/local_storage.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

namespace tavoro {

inline constexpr qint64 kGenreRotationPeriodMs = 604'800'000;
inline constexpr int kGenrePopularityMaxPages = 4;
inline constexpr std::chrono::milliseconds kGenrePopularityWait{12000};

// Whole weeks since 1 January 1970 UTC (changes every Thursday at 00:00 UTC).
int currentGenreRotationPeriod(qint64 nowMsUtc);
int currentGenreRotationPeriod();

// The stored genre affinity as scores (both watched sets empty); the empty value when there is
// none or it cannot be read.
HomeGenrePreferenceScores _seededGenrePreferenceScores(const LocalStorage &storage, const QString &language);

// Family key -> popularity list ({"title", "originalTitle", "date"} for films, {"title", "date"}
// for shows).
using GenrePopularity = QHash<QString, QList<QVariantMap>>;

// "family:count:first title" per family of both maps, sorted and joined by "|".
QString _popularitySignature(const GenrePopularity &moviePopularity, const GenrePopularity &seriesPopularity);

// Hash of every input of the stored genre result ("v6" first); a path that is absent mixes 0, a
// file that cannot be examined mixes a single 0.
QString _homeGenreDiskSignature(const QString &hiddenStamp, const QString &historyKey, const QString &language,
                                const QHash<QString, QString> &movieCategoryNames,
                                const std::optional<QString> &moviePath, int period,
                                const QString &popularitySignature,
                                const QHash<QString, QString> &seriesCategoryNames,
                                const std::optional<QString> &seriesPath);

// What fetching popularity needs of TMDB and the cache, for one kind and language.
struct GenrePopularitySource {
    // The family's TMDB genre ids (none: the family is skipped).
    std::function<QList<int>(const QString &family)> genreIds;
    std::function<std::optional<QList<QVariantMap>>(const QString &family)> readCached;
    std::function<void(const QString &family, const QList<QVariantMap> &items)> storeCached;
    // One page of the most voted titles of the genres, as popularity maps; throws on failure.
    std::function<QCoro::Task<QList<QVariantMap>>(QList<int> genreIds, int page)> fetchPage;
};

// Pages 1 to 4 in turn; an empty page or a failure ends the paging with what was gathered.
QCoro::Task<QList<QVariantMap>> _fetchOneGenrePopularity(GenrePopularitySource source, QString family);

// Cached families at once, the others fetched together for at most `wait` in total. A family
// that finishes later is still stored in the cache, so the next computation has it; the result
// keeps every family that finished in time.
QCoro::Task<GenrePopularity> _fetchGenrePopularity(GenrePopularitySource source, QStringList families,
                                                   std::chrono::milliseconds wait = kGenrePopularityWait);

} // namespace tavoro
