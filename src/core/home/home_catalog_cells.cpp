/*
 * Works out what the home page shows from the catalogue: top picks, whether a kind has anything
 * visible, the first live channels and the favourites. The top picks start from the screen's list
 * cell and rank it in place when it is short; a long list goes through the compute gate to a job
 * that returns ids only, which are then turned back into the records already held. The has-any
 * checks skip the list cells' records and read a catalogue file on a worker up to its first
 * visible record. The public build functions subscribe to the catalogue first and then hand over
 * to the shared templates.
 */
#include "home_catalog_cells.h"

#include "core/arrangement/category_visibility.h"
#include "core/catalog_store/catalog_cold_window.h"
#include "core/catalog_state/catalog_disk_reads.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/catalog_state/canonical_catalog_jobs.h"
#include "core/catalog_state/profile_catalog.h"
#include "core/catalog_store/catalog_compute_gate.h"
#include "core/catalog_store/catalog_publication.h"
#include "core/history/favorites_notifier.h"
#include "core/models/preferred_language_ranking.h"
#include "core/prefs/interface_language.h"
#include "framework/background_job.h"
#include "framework/build_guard.h"

#include <QFileInfo>

#include <algorithm>

namespace tavoro {

namespace {

// These two overloads let the templates below treat films and series alike, although their id
// fields have different names.
qint64 homeIdOf(const Movie &m)
{
    return m.streamId;
}
qint64 homeIdOf(const Series &s)
{
    return s.seriesId;
}

// Scores each title by its language boost and sorts only as far as the limit. With a limit of 2
// and (boost, id) pairs (25, 9), (0, 1) and (25, 4), the result is 4, 9.
template<typename T>
QList<qint64> pickTopIds(const TopPicksJob<T> &job)
{
    // Also keeps a negative limit from turning into a huge number in the size_t conversion further
    // down.
    if (job.limit < 1)
        return {};
    const QString lang = job.lang.value_or(QStringLiteral("en-US"));
    struct Scored {
        int score;
        qint64 id;
    };
    std::vector<Scored> scored;
    scored.reserve(size_t(job.items.size()));
    for (const T &item : job.items) {
        const qint64 id = homeIdOf(item);
        if (id < 1)
            continue;
        scored.push_back({vodCatalogLanguageBoost(lang, item.name), id});
    }
    const size_t keep = std::min(scored.size(), size_t(job.limit));
    // Breaking ties by id makes the order independent of the list's order, which partial_sort
    // would not preserve for equal scores.
    std::partial_sort(scored.begin(), scored.begin() + qsizetype(keep), scored.end(),
                      [](const Scored &a, const Scored &b) { return a.score != b.score ? a.score > b.score : a.id < b.id; });
    QList<qint64> ids;
    ids.reserve(qsizetype(keep));
    for (size_t i = 0; i < keep; ++i)
        ids.append(scored[i].id);
    return ids;
}

// The caller subscribes to the catalogue lists before calling this. pickOnMain and job are two
// routes to the same kind of answer: the first returns records, the second ids.
template<typename T, typename ScreenCell, typename PickOnMain, typename Job>
QCoro::Task<QList<T>> buildTopPicks(fw::Ref &ref, const QString &kind, const ScreenCell &screenCell,
                                    PickOnMain pickOnMain, Job job, QString label)
{
    fw::BuildGuard guard(ref);
    // While the canonical file is still pending in the cold window, the build waits here instead
    // of ranking a list that is about to be replaced.
    if (coldWindowCanonicalPending(ref, kind))
        co_await guard.holdUntilOvertaken();
    const QString language = ref.watch(tmdbContentLanguageProvider);
    QList<T> items = co_await ref.watchAsync(screenCell);
    // The wait for the list may have been long, so the guard is asked again before the items are
    // used.
    guard.check();
    // Below this size the ranking runs right here, without a trip through the gate and a worker.
    if (items.size() < kCatalogBackgroundMergeFrom)
        co_return pickOnMain(items, language);
    // The job's copy of items shares its data with the local list, as QList copies do, so no
    // records are duplicated here.
    auto running = gatedCatalogCompute(job, TopPicksJob<T>{language, kHomeTopPicks, items}, std::move(label));
    const QList<qint64> ids = co_await std::move(running);
    // Maps each id to its position, so that turning the ids back into records takes one lookup
    // each rather than a scan of the list.
    QHash<qint64, qsizetype> index;
    index.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        index.insert(homeIdOf(items.at(i)), i);
    QList<T> out;
    // Walking the ids rather than the items keeps the ranking order in the output.
    for (const qint64 id : ids) {
        if (const auto at = index.constFind(id); at != index.cend())
            out.append(items.at(*at));
    }
    co_return out;
}

// Returns one record at most. A missing file and a file whose records are all hidden both give an
// empty list, so a caller who must tell them apart checks for the file first, as buildHasAny does.
template<typename T>
QList<T> readPreviewRecords(const QString &path, const QSet<QString> &hidden)
{
    QList<T> out;
    if (!QFile::exists(path))
        return out;
    // Stops at the first record outside the hidden categories.
    _forEachJsonlLine(path, [&](const char *bytes, qsizetype start, qsizetype end, qint64) {
        // The direct parser is tried first; a line it cannot take is decoded as a full JSON
        // object, and a line that fails that too is passed over.
        std::optional<T> record = T::fromJsonLine(QByteArrayView(bytes + start, end - start));
        if (!record) {
            const std::optional<QJsonObject> json = _decodeJsonlLineBytes(bytes, start, end);
            if (!json)
                return false;
            record = T::fromJson(*json);
        }
        if (inHiddenCategory(*record, hidden))
            return false;
        // Returning true after the first kept record ends the read; the false returns above go on
        // to the next line.
        out.append(std::move(*record));
        return true;
    });
    return out;
}

struct PreviewJob {
    QString path;
    QSet<QString> hidden;
};

template<typename T>
QCoro::Task<QList<T>> readPreview(QString path, QSet<QString> hidden)
{
    return fw::runInBackground(fw::WorkerPool::shared(), PreviewJob{std::move(path), std::move(hidden)},
                               [](const PreviewJob &j) { return readPreviewRecords<T>(j.path, j.hidden); });
}

// Tries the canonical file, then the raw one. The first file that can be read decides: if the
// canonical file holds only hidden titles the answer is false and the raw file is not opened.
template<typename T>
QCoro::Task<bool> buildHasAny(fw::Ref &ref, const QString &kind,
                              const fw::NotifierProvider<HiddenCategoriesNotifier> &hiddenCell)
{
    watchCatalogLists(ref, kind);
    const ProfileCatalog catalog = ref.watch(profileCatalogProvider);
    const QSet<QString> hidden = ref.watch(hiddenCell);
    // a named array lives in the coroutine's frame; a braced list's array may not outlive a suspension
    const bool canonicalFirst[] = {true, false};
    for (const bool canonical : canonicalFirst) {
        const auto path = _catalogDiskPathIfExists(catalog, kind, canonical);
        if (!path)
            continue;
        try {
            const QList<T> preview = co_await readPreview<T>(*path, hidden);
            co_return !preview.isEmpty();
        } catch (const std::exception &e) {
            // A failed read is no answer, so the loop goes on to the next file.
            qDebug().noquote() << "[CATALOG] preview of" << *path << "failed:" << e.what();
        }
    }
    // With no readable file nothing is known yet, and the kind counts as present rather than
    // empty.
    co_return true;
}

} // namespace

QList<qint64> _pickTopMovieIdsInBackground(const TopPicksJob<Movie> &job)
{
    return pickTopIds(job);
}

QList<qint64> _pickTopSeriesIdsInBackground(const TopPicksJob<Series> &job)
{
    return pickTopIds(job);
}

// Not a coroutine itself: the subscription happens at once, during the call, and the task of
// buildTopPicks is passed on.
QCoro::Task<QList<Movie>> buildHomeMovies(fw::Ref &ref)
{
    watchCatalogLists(ref, catalogkind::movies);
    return buildTopPicks<Movie>(
        ref, catalogkind::movies, vodMoviesCatalogProvider,
        [](const QList<Movie> &l, const QString &lang) { return pickTopMoviesByCatalogLanguage(l, lang); },
        &_pickTopMovieIdsInBackground, QStringLiteral("pick_top_movies"));
}

QCoro::Task<QList<Series>> buildHomeSeries(fw::Ref &ref)
{
    watchCatalogLists(ref, catalogkind::series);
    return buildTopPicks<Series>(
        ref, catalogkind::series, vodSeriesCatalogProvider,
        [](const QList<Series> &l, const QString &lang) { return pickTopSeriesByCatalogLanguage(l, lang); },
        &_pickTopSeriesIdsInBackground, QStringLiteral("pick_top_series"));
}

QCoro::Task<bool> buildHomeHasMovies(fw::Ref &ref)
{
    return buildHasAny<Movie>(ref, catalogkind::movies, hiddenVodCategoryIdsProvider);
}

QCoro::Task<bool> buildHomeHasSeries(fw::Ref &ref)
{
    return buildHasAny<Series>(ref, catalogkind::series, hiddenSeriesCategoryIdsProvider);
}

QCoro::Task<QList<StreamItem>> buildHomeLiveStreams(fw::Ref &ref)
{
    QList<StreamItem> channels = co_await ref.watchAsync(liveStreamsCatalogProvider);
    // A list shorter than the limit is returned whole.
    co_return channels.mid(0, kHomeLiveStreams);
}

QCoro::Task<QList<StreamItem>> buildHomeFavoriteChannels(fw::Ref &ref)
{
    const QSet<QString> favorites = ref.watch(favoritesProvider);
    // Without favourites the channel list is not even watched; the watch on the favourites above
    // brings the build back when one is added.
    if (favorites.isEmpty())
        co_return QList<StreamItem>{};
    const QList<StreamItem> channels = co_await ref.watchAsync(allLiveStreamsProvider);
    QList<StreamItem> out;
    // Walks the channels, not the set, because a QSet has no useful order; the rail follows the
    // channel list.
    for (const StreamItem &channel : channels)
        if (favorites.contains(FavoritesNotifier::favoriteKey(QStringLiteral("live"), channel.streamId)))
            out.append(channel);
    co_return out;
}

// Either file is enough. A catalogue that is not on disk answers true, so a missing file only
// counts where files are expected.
bool buildCatalogKindOnDisk(fw::Ref &ref, const QString &kind)
{
    watchCatalogFiles(ref, kind);
    const ProfileCatalog catalog = ref.watch(profileCatalogProvider);
    if (!catalog.onDisk())
        return true;
    return _catalogDiskPathIfExists(catalog, kind, true) || _catalogDiskPathIfExists(catalog, kind, false);
}

QCoro::Task<QList<Movie>> _readDiskMoviesPreview(QString path, QSet<QString> hiddenCategoryIds)
{
    return readPreview<Movie>(std::move(path), std::move(hiddenCategoryIds));
}

QCoro::Task<QList<Series>> _readDiskSeriesPreview(QString path, QSet<QString> hiddenCategoryIds)
{
    return readPreview<Series>(std::move(path), std::move(hiddenCategoryIds));
}

} // namespace tavoro
