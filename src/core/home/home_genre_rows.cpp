/*
 * Converts genre rails between stored JSON, the computation's requests and answers, and the rows
 * shown. The readers are lenient: malformed elements are skipped and rows without titles are
 * dropped before display, so partly bad data costs some rows and not the whole list. Labels are
 * made from the family key on reading, as the writers here leave them out. Catalogue walks are
 * coroutines that own their arguments and give the event loop regular turns. A generation counter
 * per result path, raised by deletion too, lets a run find out that it is no longer the newest.
 */
#include "home_genre_rows.h"

#include "core/arrangement/category_visibility.h"
#include "core/caches/derived_result_caches.h"
#include "core/discovery/discovery_genre_families.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/catalog_store/catalog_yield.h"
#include "core/history/watch_history_store.h"
#include "core/models/loose_values.h"
#include "core/prefs/interface_language.h"
#include "core/prefs/preference_cell.h"
#include "core/prefs/refresh_preferences.h"
#include "core/profiles/active_profile.h"
#include "core/storage/local_storage_provider.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>

#include <cmath>

namespace tavoro {

namespace {

const QString kMovie = QStringLiteral("movie");
const QString kSeries = QStringLiteral("series");
// 31,536,000,000 ms, which does not fit in 32 bits; the LL on the first factor makes the whole
// product 64-bit.
constexpr qint64 kHistoryMaxAgeMs = 365LL * 24 * 3600 * 1000;
// Items handled between two turns of the event loop: a walk over 1,200 items yields after the
// 500th and the 1,000th.
constexpr int kYieldEvery = 500;

QString kindText(HomeGenreRecommendationKind kind)
{
    return kind == HomeGenreRecommendationKind::series ? kSeries : kMovie;
}

// Single place where a score gets its label, so a change of language needs no change to stored
// data. The 64-bit value read from JSON is narrowed to int here.
HomeGenreScore scoreOf(const QString &key, qint64 score, const QString &language)
{
    return HomeGenreScore{key, homeGenreFamilyLabel(key, language), int(score)};
}

// Leaves the label out, which keeps the encoded text the same in every language;
// _persistGenreAffinity relies on that when it compares texts.
QJsonArray scoresToJson(const QList<HomeGenreScore> &scores)
{
    QJsonArray out;
    for (const HomeGenreScore &s : scores)
        out.append(QJsonObject{{QStringLiteral("familyKey"), s.familyKey}, {QStringLiteral("score"), s.score}});
    return out;
}

// A value that is not an array reads as an empty list, and elements that are not objects are
// passed over.
template<typename T>
QList<T> titlesOf(const QJsonValue &raw)
{
    QList<T> out;
    for (const QJsonValue &item : raw.toArray()) {
        if (item.isObject())
            out.append(T::fromJson(item.toObject()));
    }
    return out;
}

template<typename T>
QList<T> visibleOnly(const QList<T> &items, const QSet<QString> &hidden)
{
    QList<T> out;
    for (const T &item : items) {
        // A title without a category cannot be hidden by category, so it stays.
        if (!item.categoryId || !hidden.contains(*item.categoryId))
            out.append(item);
    }
    return out;
}

// Maps a result path to the last number handed out for it. Entries are not removed, since a path
// that restarted at 1 could match the number of an older run.
QHash<QString, int> &cacheGenerations()
{
    // Main thread only.
    static QHash<QString, int> generations;
    return generations;
}

// Picks the wanted titles in one pass. The arguments are taken by value because the coroutine
// suspends, and a caller's references could be gone by the time it resumes.
template<typename T, typename IdOf>
QCoro::Task<QHash<qint64, T>> subsetById(QList<T> catalog, QList<qint64> ids, IdOf idOf)
{
    QSet<qint64> wanted(ids.cbegin(), ids.cend());
    QHash<qint64, T> out;
    qsizetype walked = 0;
    for (const T &item : std::as_const(catalog)) {
        if (wanted.isEmpty())
            break;
        // Removing the id on its first hit makes the first of several equal ids in the catalogue
        // win and lets the walk end early: for ids 7, 7, 9 and a catalogue 3, 7, 9, 7 it takes the
        // second and third items and stops at the fourth.
        if (wanted.remove(idOf(item)))
            out.insert(idOf(item), item);
        if (++walked % kYieldEvery == 0)
            co_await yieldToEventLoop();
    }
    co_return out;
}

// An unset value becomes JSON null, so the key is still present in the payload. The overloads
// below do the same for the compact optional types of the models.
template<typename T>
QJsonValue optionalJson(const std::optional<T> &v)
{
    return v ? QJsonValue(*v) : QJsonValue();
}

template<typename T>
QJsonValue optionalJson(const InlineOptionalNumber<T> &v)
{
    return v ? QJsonValue(*v) : QJsonValue();
}

QJsonValue optionalJson(const InlineOptionalText &v)
{
    return v ? QJsonValue(*v) : QJsonValue();
}

// The list and the converter both live in the coroutine frame, so the callers can return the task
// at once without keeping anything alive.
template<typename T, typename ToJson>
QCoro::Task<QJsonArray> catalogPayload(QList<T> items, ToJson toJson)
{
    QJsonArray out;
    qsizetype done = 0;
    for (const T &item : std::as_const(items)) {
        out.append(toJson(item));
        if (++done % kYieldEvery == 0)
            co_await yieldToEventLoop();
    }
    co_return out;
}

} // namespace

QString toString(HomeGenreRecommendationKind kind)
{
    return QStringLiteral("HomeGenreRecommendationKind.") + kindText(kind);
}

// An empty key gives an empty label without a lookup.
QString homeGenreFamilyLabel(const QString &familyKey, const QString &language)
{
    if (familyKey.isEmpty())
        return QString();
    return discoveryGenreLabel(familyKey, language);
}

qint64 _readJsonInt(const QJsonValue &value)
{
    return readIntValue(value.toVariant());
}

// Keeps the order and any repeated families as they come; only elements that are not objects or
// lack a family key are left out.
QList<HomeGenreScore> _scoresFromRaw(const QJsonValue &raw, const QString &language)
{
    QList<HomeGenreScore> out;
    for (const QJsonValue &element : raw.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject o = element.toObject();
        const QString key = o.value(QStringLiteral("familyKey")).toVariant().toString();
        if (key.isEmpty())
            continue;
        out.append(scoreOf(key, _readJsonInt(o.value(QStringLiteral("score"))), language));
    }
    return out;
}

// Ids must be positive, so zero and negative values are dropped, while order and repeats stay:
// [12, 0, -3, 12] gives 12, 12, which _intSetFromRaw then reduces to one 12.
QList<qint64> _intListFromRaw(const QJsonValue &raw)
{
    QList<qint64> out;
    for (const QJsonValue &element : raw.toArray()) {
        if (const qint64 v = _readJsonInt(element); v > 0)
            out.append(v);
    }
    return out;
}

QSet<qint64> _intSetFromRaw(const QJsonValue &raw)
{
    const QList<qint64> list = _intListFromRaw(raw);
    return QSet<qint64>(list.cbegin(), list.cend());
}

// A row whose id list turns out empty is still returned here; _rowsOfTitles drops it later. A kind
// other than "series", or none at all, is read as movie.
QList<_HomeGenreRowIds> _rowIdsFromRaw(const QJsonValue &raw, const QString &language)
{
    QList<_HomeGenreRowIds> out;
    for (const QJsonValue &element : raw.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject o = element.toObject();
        const QString key = o.value(QStringLiteral("familyKey")).toVariant().toString();
        if (key.isEmpty())
            continue;
        const auto kind = o.value(QStringLiteral("kind")).toVariant().toString() == kSeries
                              ? HomeGenreRecommendationKind::series
                              : HomeGenreRecommendationKind::movie;
        out.append({kind, scoreOf(key, _readJsonInt(o.value(QStringLiteral("score"))), language),
                    _intListFromRaw(o.value(QStringLiteral("ids")))});
    }
    return out;
}

// A missing member gives an empty list, so an empty answer object becomes an empty result and not
// an error.
_HomeGenreComputationResult _HomeGenreComputationResult::fromJson(const QJsonObject &answer, const QString &language)
{
    return {_scoresFromRaw(answer.value(QStringLiteral("movieScores")), language),
            _scoresFromRaw(answer.value(QStringLiteral("seriesScores")), language),
            _rowIdsFromRaw(answer.value(QStringLiteral("rows")), language)};
}

// Absent, unreadable, empty or malformed files and a top level that is not an object all give
// nullopt, so the caller has one case for "no stored result".
std::optional<QJsonObject> _readHomeGenreCacheFile(const QString &path)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

// Rows in the result file carry whole titles under "items", with the kind telling which type to
// parse. The cached rows read by _genreRowFromJson use separate "movies" and "series" arrays, so
// the two formats are not interchangeable.
_HomeGenreDiskResult _diskResultFromRaw(const QJsonObject &raw, const QString &language)
{
    _HomeGenreDiskResult result;
    result.preferences.movieScores = _scoresFromRaw(raw.value(QStringLiteral("movieScores")), language);
    result.preferences.seriesScores = _scoresFromRaw(raw.value(QStringLiteral("seriesScores")), language);
    result.preferences.watchedMovieIds = _intSetFromRaw(raw.value(QStringLiteral("watchedMovieIds")));
    result.preferences.watchedSeriesIds = _intSetFromRaw(raw.value(QStringLiteral("watchedSeriesIds")));
    for (const QJsonValue &element : raw.value(QStringLiteral("rows")).toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject o = element.toObject();
        const QString key = o.value(QStringLiteral("familyKey")).toVariant().toString();
        const QJsonValue items = o.value(QStringLiteral("items"));
        if (key.isEmpty() || !items.isArray())
            continue;
        HomeGenreRecommendationRow row;
        row.score = scoreOf(key, _readJsonInt(o.value(QStringLiteral("score"))), language);
        if (o.value(QStringLiteral("kind")).toVariant().toString() == kSeries) {
            row.kind = HomeGenreRecommendationKind::series;
            row.series = titlesOf<Series>(items);
        } else {
            row.movies = titlesOf<Movie>(items);
        }
        // Titles may all have been skipped as malformed, and an empty rail must not reach the
        // page.
        if (!row.movies.isEmpty() || !row.series.isEmpty())
            result.rows.append(std::move(row));
    }
    return result;
}

QString homeGenreDiskPath(const CatalogDiskStore &store, const QString &profileId)
{
    return store.derivedPath(profileId, QStringLiteral("home_genre"));
}

// Makes the caller the newest for this path: the first call returns 1, the next 2, and a holder of
// 1 can then see that it has been overtaken by comparing with homeGenreCacheGeneration.
int takeHomeGenreCacheGeneration(const QString &outputPath)
{
    return ++cacheGenerations()[outputPath];
}

int homeGenreCacheGeneration(const QString &outputPath)
{
    // Uses value() and not operator[], so asking about an unknown path gives 0 and adds no entry.
    return cacheGenerations().value(outputPath, 0);
}

QCoro::Task<> deleteHomeGenreDiskCache(std::optional<CatalogDiskStore> store, QString profileId)
{
    if (!store)
        co_return;
    const QString path = homeGenreDiskPath(*store, profileId);
    // The number is taken before the file goes, so a run in progress stops being the newest: if it
    // holds 3, the counter now says 4. Without this it could put the deleted result back.
    takeHomeGenreCacheGeneration(path);
    // The outcome is ignored, as a file that does not exist is already the wanted state.
    QFile::remove(path);
    co_return;
}

QJsonObject _genreRowToJson(const HomeGenreRecommendationRow &row)
{
    QJsonArray movies;
    for (const Movie &m : row.movies)
        movies.append(m.toJson());
    QJsonArray series;
    for (const Series &s : row.series)
        series.append(s.toJson());
    return QJsonObject{{QStringLiteral("kind"), kindText(row.kind)},
                       {QStringLiteral("familyKey"), row.score.familyKey},
                       {QStringLiteral("score"), row.score.score},
                       {QStringLiteral("movies"), movies},
                       {QStringLiteral("series"), series}};
}

// Counterpart of _genreRowToJson. The kind decides which array is read and the other one is
// ignored; a missing key or a row without titles gives nullopt.
std::optional<HomeGenreRecommendationRow> _genreRowFromJson(const QJsonObject &map, const QString &language)
{
    const QString key = map.value(QStringLiteral("familyKey")).toVariant().toString();
    if (key.isEmpty())
        return std::nullopt;
    HomeGenreRecommendationRow row;
    row.score = scoreOf(key, _readJsonInt(map.value(QStringLiteral("score"))), language);
    if (map.value(QStringLiteral("kind")).toVariant().toString() == kSeries) {
        row.kind = HomeGenreRecommendationKind::series;
        row.series = titlesOf<Series>(map.value(QStringLiteral("series")));
    } else {
        row.movies = titlesOf<Movie>(map.value(QStringLiteral("movies")));
    }
    if (row.movies.isEmpty() && row.series.isEmpty())
        return std::nullopt;
    return row;
}

// Takes the rows by value so that each can be filtered in place and moved out. A rail whose titles
// are all hidden disappears with them.
QList<HomeGenreRecommendationRow> withoutHiddenGenreTitles(QList<HomeGenreRecommendationRow> rows,
                                                            const QSet<QString> &hiddenMovieCategoryIds,
                                                            const QSet<QString> &hiddenSeriesCategoryIds)
{
    QList<HomeGenreRecommendationRow> out;
    for (HomeGenreRecommendationRow &row : rows) {
        row.movies = visibleOnly(row.movies, hiddenMovieCategoryIds);
        row.series = visibleOnly(row.series, hiddenSeriesCategoryIds);
        if (!row.movies.isEmpty() || !row.series.isEmpty())
            out.append(std::move(row));
    }
    return out;
}

QCoro::Task<QList<HomeGenreRecommendationRow>> buildCachedHomeGenreRows(fw::Ref &ref)
{
    // Everything needed from ref is fetched before the await below; after it the code works on
    // locals alone.
    const QString language = ref.watch(tmdbContentLanguageProvider);
    const std::optional<QString> profileId = ref.watch(activeProfileIdProvider);
    const QSet<QString> hiddenMovies = ref.watch(hiddenVodCategoryIdsProvider);
    const QSet<QString> hiddenSeries = ref.watch(hiddenSeriesCategoryIdsProvider);
    std::shared_ptr<LocalStorage> storage = ref.read(localStorageProvider);
    std::shared_ptr<PlaylistCatalogCache> catalogCache = ref.read(playlistCatalogCacheProvider);
    // The cache helper is built on plain references, so the two shared pointers above must stay in
    // this frame until the await is done.
    const QList<QJsonObject> stored = co_await DerivedResultCaches(*storage, *catalogCache).getCachedHomeGenreRows(profileId);
    QList<HomeGenreRecommendationRow> rows;
    for (const QJsonObject &map : stored) {
        if (auto row = _genreRowFromJson(map, language))
            rows.append(std::move(*row));
    }
    // Hiding is applied on reading and the stored rows are left as they are, so titles of a
    // category that is shown again can return from the same stored data.
    co_return withoutHiddenGenreTitles(std::move(rows), hiddenMovies, hiddenSeries);
}

void _persistCachedGenreRows(fw::Ref &ref, const QList<HomeGenreRecommendationRow> &rows)
{
    // An empty result does not overwrite the rows kept for the next first paint.
    if (rows.isEmpty())
        return;
    const std::optional<QString> profileId = ref.read(activeProfileIdProvider);
    QList<QJsonObject> maps;
    for (const HomeGenreRecommendationRow &row : rows)
        maps.append(_genreRowToJson(row));
    // Runs detached, since the page must not wait for the write. The lambda object is gone after
    // the first suspension, so it has no captures: its data comes in as parameters, which are kept
    // in the coroutine frame.
    [](std::shared_ptr<LocalStorage> storage, std::shared_ptr<PlaylistCatalogCache> cache, QList<QJsonObject> m,
       std::optional<QString> id) -> QCoro::Task<> {
        // Nobody awaits this task, so a failure has to be reported here or it would go unnoticed.
        try {
            co_await DerivedResultCaches(*storage, *cache).saveCachedHomeGenreRows(std::move(m), std::move(id));
        } catch (const std::exception &e) {
            qWarning().noquote() << "[HOME] genre rows not stored:" << e.what();
        }
    }(ref.read(localStorageProvider), ref.read(playlistCatalogCacheProvider), std::move(maps), profileId);
}

// QJsonObject keeps its keys sorted and the compact form has no optional spacing, so equal scores
// in equal order give equal text, which makes a plain string comparison enough.
QString _encodeGenreAffinity(const QList<HomeGenreScore> &movieScores, const QList<HomeGenreScore> &seriesScores)
{
    const QJsonObject o{{QStringLiteral("movieScores"), scoresToJson(movieScores)},
                        {QStringLiteral("seriesScores"), scoresToJson(seriesScores)}};
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

void _persistGenreAffinity(fw::Ref &ref, const QList<HomeGenreScore> &movieScores,
                           const QList<HomeGenreScore> &seriesScores)
{
    // The caller gets here after long awaits, and the cell may have been disposed of meanwhile;
    // nothing may be read through ref then.
    if (!ref.mounted())
        return;
    std::shared_ptr<LocalStorage> storage = ref.read(localStorageProvider);
    const QString encoded = _encodeGenreAffinity(movieScores, seriesScores);
    // Unchanged scores end here, which spares both the write and the push of preferences after
    // each recomputation.
    if (getGenreAffinity(*storage) == encoded)
        return;
    // Stored before the push, so that the push finds the new value in place.
    setGenreAffinity(*storage, encoded);
    pushActivePreferences(ref);
}

// Reduces the history to usable movie and series entries in their given order. The time of
// watching serves as a filter and is not passed on.
QList<QVariantMap> _homeGenreHistoryPayload(const WatchHistoryEntries &history, qint64 nowMs)
{
    QList<QVariantMap> out;
    for (const QVariantMap &entry : history) {
        const QString type = entry.value(historyfield::type).toString();
        if (type != kMovie && type != kSeries)
            continue;
        const qint64 id = readIntValue(entry.value(historyfield::id));
        const double progress = readDoubleValue(entry.value(historyfield::progress));
        // NaN compares false with everything, so "progress < 0" would let it through; it needs its
        // own test.
        if (id <= 0 || progress < 0 || std::isnan(progress))
            continue;
        const qint64 timestamp = readIntValue(entry.value(historyfield::timestamp));
        // Entries without a positive timestamp count as undated and are kept. With nowMs
        // 1,800,000,000,000 the limit is 1,768,464,000,000: an entry exactly at it stays, one a
        // millisecond older is dropped.
        if (timestamp > 0 && timestamp < nowMs - kHistoryMaxAgeMs)
            continue;
        const QVariant name = entry.value(historyfield::name);
        out.append(QVariantMap{{QStringLiteral("type"), type},
                               {QStringLiteral("id"), id},
                               {QStringLiteral("seriesId"), readIntValue(entry.value(historyfield::seriesId))},
                               {QStringLiteral("name"), name.isNull() ? QString() : name.toString()},
                               {QStringLiteral("progress"), progress}});
    }
    return out;
}

// Takes the loader by value, which keeps its captures alive in this frame while the load is
// suspended. When an id occurs twice, the later name wins.
QCoro::Task<QHash<QString, QString>> _categoryNames(std::function<QCoro::Task<QList<Category>>()> loader)
{
    QHash<QString, QString> names;
    try {
        const QList<Category> categories = co_await loader();
        for (const Category &c : categories) {
            // Trimming is for the blank test alone; the id is stored untouched, so it still
            // matches the categoryId of the titles exactly.
            if (!c.categoryId.trimmed().isEmpty())
                names.insert(c.categoryId, c.categoryName);
        }
    } catch (const std::exception &e) {
        qDebug().noquote() << "[HOME] category names unavailable:" << e.what();
        // Names are a help to the computation and not a condition for it, so a failed load gives
        // an empty map and not a partial one.
        names.clear();
    }
    co_return names;
}

// Sends just the listed fields, not the whole model. This is a plain function that returns the
// inner task; the list is moved into that task's frame, so nothing here needs to outlive the call.
QCoro::Task<QJsonArray> _movieHomeGenreCatalogPayload(QList<Movie> movies)
{
    return catalogPayload(std::move(movies), [](const Movie &m) {
        return QJsonObject{{QStringLiteral("id"), m.streamId},
                           {QStringLiteral("name"), m.name},
                           {QStringLiteral("rating"), optionalJson(m.rating)},
                           {QStringLiteral("rating5based"), optionalJson(m.rating5based)},
                           {QStringLiteral("added"), optionalJson(m.added)},
                           {QStringLiteral("genre"), optionalJson(m.genre)},
                           {QStringLiteral("categoryId"), optionalJson(m.categoryId)},
                           {QStringLiteral("releaseDate"), optionalJson(m.releaseDate.toOptional())},
                           {QStringLiteral("year"), optionalJson(m.year)},
                           {QStringLiteral("tmdbId"), optionalJson(m.tmdbId)}};
    });
}

// Same shape as the movie payload, with seriesId as the id and without "rating5based" and "added".
QCoro::Task<QJsonArray> _seriesHomeGenreCatalogPayload(QList<Series> series)
{
    return catalogPayload(std::move(series), [](const Series &s) {
        return QJsonObject{{QStringLiteral("id"), s.seriesId},
                           {QStringLiteral("name"), s.name},
                           {QStringLiteral("rating"), optionalJson(s.rating)},
                           {QStringLiteral("genre"), optionalJson(s.genre)},
                           {QStringLiteral("categoryId"), optionalJson(s.categoryId)},
                           {QStringLiteral("releaseDate"), optionalJson(s.releaseDate)},
                           {QStringLiteral("year"), optionalJson(s.year)},
                           {QStringLiteral("tmdbId"), optionalJson(s.tmdbId)}};
    });
}

// Keyed by streamId, the same field the movie payload sends as "id", so ids from the answer can be
// looked up directly.
QCoro::Task<QHash<qint64, Movie>> _movieSubsetByStreamIdCooperatively(QList<Movie> catalog, QList<qint64> ids)
{
    return subsetById(std::move(catalog), std::move(ids), [](const Movie &m) { return m.streamId; });
}

QCoro::Task<QHash<qint64, Series>> _seriesSubsetByIdCooperatively(QList<Series> catalog, QList<qint64> ids)
{
    return subsetById(std::move(catalog), std::move(ids), [](const Series &s) { return s.seriesId; });
}

// Joins computed ids with the titles found for them, keeping the order of both rows and ids. An id
// with no title is skipped: ids 9, 4, 7 with 4 missing give the titles 9 and 7.
QList<HomeGenreRecommendationRow> _rowsOfTitles(const QList<_HomeGenreRowIds> &rows,
                                                 const QHash<qint64, Movie> &movies,
                                                 const QHash<qint64, Series> &series)
{
    QList<HomeGenreRecommendationRow> out;
    for (const _HomeGenreRowIds &ids : rows) {
        HomeGenreRecommendationRow row{ids.kind, ids.score, {}, {}};
        for (const qint64 id : ids.ids) {
            // The kind picks the hash, because a movie and a series may share a number.
            if (ids.kind == HomeGenreRecommendationKind::series) {
                if (const auto it = series.constFind(id); it != series.cend())
                    row.series.append(*it);
            } else if (const auto it = movies.constFind(id); it != movies.cend()) {
                row.movies.append(*it);
            }
        }
        // Drops a rail when none of its ids was found, for example after the catalogue changed
        // between the computation and this lookup.
        if (!row.movies.isEmpty() || !row.series.isEmpty())
            out.append(std::move(row));
    }
    return out;
}

} // namespace tavoro
