#pragma once

// Finds every copy of one film or show in the catalogue (other providers, categories, qualities)
// from its TMDB id, its titles and its year, for the alternative sources of a detail page. Built
// once per catalogue list, on a worker thread (a whole catalogue's keys take a tenth of a second
// of hashing, which the event loop's thread is spared); lookups are hash reads.

#include "framework/background_job.h"
#include "core/models/movie.h"
#include "core/models/series.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tavoro {

namespace samefilm {

struct Item {
    qint64 id{0};
    std::optional<qint64> tmdbId;
    QString key;
    std::optional<QString> year;
    std::optional<QString> added;
};

// Positions into the item list: sure matches, then possible ones.
struct Positions {
    QList<int> sure;
    QList<int> possible;
};

// The key without anything but a-z and 0-9; none when shorter than 8.
std::optional<QString> bareKey(const QString &key);

class Core {
public:
    void add(Item item);
    Positions find(const QStringList &titles, qint64 tmdbId, const std::optional<QString> &year) const;

private:
    bool possible(const Item &item, qint64 tmdbId, const std::optional<QString> &year) const;

    QList<Item> m_items;
    QHash<QString, QList<int>> m_byKey;
    QHash<QString, QList<int>> m_byBareKey;
    QHash<qint64, QList<int>> m_byTmdbId;
};

}  // namespace samefilm

template<typename T>
class CatalogSameFilmLookup {
public:
    struct Matches {
        QList<T> sure;
        QList<T> possible;
    };

    static QCoro::Task<CatalogSameFilmLookup<Movie>> movies(QList<Movie> list);
    static QCoro::Task<CatalogSameFilmLookup<Series>> series(QList<Series> list);

    // titles: TMDB title, original and translated titles; year: the year or release date.
    Matches find(const QStringList &titles, qint64 tmdbId, const std::optional<QString> &year) const
    {
        const samefilm::Positions p = m_core.find(titles, tmdbId, year);
        Matches out;
        for (int pos : p.sure)
            out.sure.append(m_items[pos]);
        for (int pos : p.possible)
            out.possible.append(m_items[pos]);
        return out;
    }

private:
    template<typename U> friend class CatalogSameFilmLookup;

    template<typename Describe>
    static QCoro::Task<CatalogSameFilmLookup<T>> _build(QList<T> list, Describe describe)
    {
        co_return co_await fw::runInBackground(fw::WorkerPool::shared(), std::move(list), [describe](QList<T> items) {
            CatalogSameFilmLookup<T> lookup;
            for (const T &item : std::as_const(items))
                lookup.m_core.add(describe(item));
            lookup.m_items = std::move(items);
            return lookup;
        });
    }

    QList<T> m_items;
    samefilm::Core m_core;
};

samefilm::Item sameFilmMovieItem(const Movie &movie);
samefilm::Item sameFilmSeriesItem(const Series &series);

template<typename T>
QCoro::Task<CatalogSameFilmLookup<Movie>> CatalogSameFilmLookup<T>::movies(QList<Movie> list)
{
    return CatalogSameFilmLookup<Movie>::_build(std::move(list), &sameFilmMovieItem);
}

template<typename T>
QCoro::Task<CatalogSameFilmLookup<Series>> CatalogSameFilmLookup<T>::series(QList<Series> list)
{
    return CatalogSameFilmLookup<Series>::_build(std::move(list), &sameFilmSeriesItem);
}

using CatalogMovieSameFilmLookup = CatalogSameFilmLookup<Movie>;
using CatalogSeriesSameFilmLookup = CatalogSameFilmLookup<Series>;

// True when the normalised title shares at least 60 % of the smaller word set with one of the
// raw titles (normalised here); words are pieces of 2+ characters or numbers.
bool sharesTitleWords(const QString &normalizedTitle, const QSet<QString> &rawTitles);

// Best score first; equal scores keep their input order.
template<typename T, typename Score>
QList<T> sortedBestFirst(const QList<T> &items, Score score)
{
    std::vector<std::pair<qint64, qsizetype>> ranked;
    ranked.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        ranked.emplace_back(qint64(score(items[i])), i);
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QList<T> out;
    out.reserve(items.size());
    for (const auto &r : ranked)
        out.append(items[r.second]);
    return out;
}

// One item per film identity (missing or non-positive identities are all kept); a later item
// takes the earlier one's place only with a strictly higher score.
template<typename T, typename FilmId, typename Score>
QList<T> keepBestOfEachFilm(const QList<T> &items, FilmId filmId, Score score)
{
    QList<T> out;
    QHash<qint64, qsizetype> slotOf;
    QHash<qsizetype, qint64> heldScore;
    for (const T &item : items) {
        const std::optional<qint64> id = filmId(item);
        if (!id || *id <= 0) {
            out.append(item);
            continue;
        }
        const auto it = slotOf.constFind(*id);
        if (it == slotOf.cend()) {
            slotOf.insert(*id, out.size());
            out.append(item);
            continue;
        }
        const qsizetype slot = *it;
        auto held = heldScore.find(slot);
        if (held == heldScore.end())
            held = heldScore.insert(slot, qint64(score(out[slot])));
        const qint64 s = qint64(score(item));
        if (s > *held) {
            out[slot] = item;
            *held = s;
        }
    }
    return out;
}

}  // namespace tavoro
