// The cells behind a film's detail page: its TMDB cast (by id, or by title and year), the other
// catalogue entries of the same film (its variant group, else titles matched on a title index of
// the catalogue, helped by the film's TMDB titles and translations), those ranked best first with
// the entries TMDB ties to the film, and the sources the viewer picked by hand.
#pragma once

#include "core/models/movie.h"
#include "core/models/title_normalization.h"
#include "core/tmdb/enrichment_cells.h"
#include "core/tmdb/tmdb_service.h"
#include "framework/cells.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace tavoro {

namespace moviedetail {
// A cast fetch that failed is asked again after this long; "none" from TMDB is kept.
inline constexpr std::chrono::minutes creditsRetryAfter{2};
} // namespace moviedetail

using CastList = QList<QJsonObject>;
extern const fw::FutureProviderFamily<std::optional<CastList>, qint64> movieCreditsByTmdbIdProvider;
extern const fw::FutureProviderFamily<std::optional<CastList>, EnrichMovieKey> movieCreditsByTitleProvider;

struct MovieSourceKey {
    qint64 streamId{0};
    std::optional<qint64> tmdbId;
    bool operator==(const MovieSourceKey &) const = default;
};
size_t qHash(const MovieSourceKey &key, size_t seed = 0);

struct AlternativeSource {
    Movie movie;
    NormalizedTitle title;
    std::optional<MovieTranslationInfo> translation;
    std::optional<QString> flag;
    bool operator==(const AlternativeSource &) const = default;
};

// The flag of the first (sorted) language a name shows; none without one.
std::optional<QString> movieSourceFlag(const Movie &movie);

// The raw catalogue by stream id and by title key, with a word index so that a title is matched
// against a few candidates instead of the whole catalogue.
class MovieTitleIndex {
public:
    static QCoro::Task<std::shared_ptr<const MovieTitleIndex>> build(QList<Movie> movies);

    const QList<Movie> &movies() const { return m_movies; }
    const Movie *byId(qint64 streamId) const;

    struct Match {
        qsizetype position{0};
        NormalizedTitle title;
        std::optional<qsizetype> translation;
    };
    // Entries naming the same film as the target (itself left out): by the target's own key
    // alone, or, once TMDB titles or translations are known, by any of them.
    QList<Match> sameFilm(qint64 streamId, const QString &targetName, const std::optional<QString> &targetYear,
                          const QStringList &identityTitles, const QList<MovieTranslationInfo> &translations) const;

private:
    QList<qsizetype> candidates(const QString &key) const;

    QList<Movie> m_movies;
    QHash<qint64, qsizetype> m_byId;
    QList<QString> m_keys;
    QList<std::optional<QString>> m_years;
    QHash<QString, QList<qsizetype>> m_byKey;
    QHash<QString, QList<qsizetype>> m_byWord;
};

// Built once per loaded raw catalogue; none while there is none.
extern const fw::FutureProvider<std::shared_ptr<const MovieTitleIndex>> movieTitleIndexProvider;

extern const fw::FutureProviderFamily<QList<AlternativeSource>, MovieSourceKey> alternativeMovieSourcesProvider;
// Entries of other variant groups that TMDB ties to the same film.
extern const fw::FutureProviderFamily<QList<AlternativeSource>, MovieSourceKey> sameFilmMovieSourcesProvider;
// Both lists joined and ranked best first for the profile; grows as each arrives.
extern const fw::ProviderFamily<QList<AlternativeSource>, MovieSourceKey> movieDetailSourcesProvider;

// The stream ids the viewer picked by hand; emptied when the profile changes.
class ChosenMovieSourcesNotifier : public fw::Notifier<QSet<qint64>> {
public:
    QSet<qint64> build() override;
    void choose(qint64 streamId);
};
extern const fw::NotifierProvider<ChosenMovieSourcesNotifier> chosenMovieSourcesProvider;

// The translation a matched entry's key names best: equal key first, else most shared words.
std::optional<qsizetype> pickTranslationForEntry(const QString &entryKey, const std::optional<QString> &entryYear,
                                                 const QList<MovieTranslationInfo> &translations,
                                                 const std::optional<QString> &targetYear);

} // namespace tavoro
