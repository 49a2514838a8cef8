// The download of one kind inside a refresh run: the whole kind in one request when the panel
// has enough categories and the answer agrees with categories asked alone, otherwise category by
// category with a few requests started ahead. Live TV switches to one request for the rest of
// its categories once the panel has rate-limited the run.
#include "xtream_playlist_refresh.h"

#include "core/catalog_store/catalog_file_readers.h"
#include "core/catalog_store/catalog_yield.h"
#include "core/models/movie.h"
#include "core/models/series.h"
#include "core/models/stream_item.h"
#include "playlist_refresh_labels.h"

#include "framework/background_job.h"
#include "framework/caught.h"
#include "framework/worker_pool.h"

#include <QFile>
#include <QRunnable>

namespace tavoro {

namespace {

// One JSON text per record, in the order of the records.
template<typename Record>
QList<QByteArray> linesOf(const QList<Record> &records)
{
    QList<QByteArray> out;
    out.reserve(records.size());
    for (const Record &record : records)
        out.append(record.toJsonText());
    return out;
}

// Encoding a category's records as lines, and freeing them, is work the size of the category
// (tens of milliseconds for ten thousand films): it runs on a worker, not between two frames.
template<typename Record>
QCoro::Task<QList<QByteArray>> linesOnWorker(QList<Record> records)
{
    co_return co_await fw::runInBackground(fw::WorkerPool::shared(), std::move(records),
                                           [](QList<Record> held) { return linesOf(held); });
}

// Cancellation and an exhausted rate-limit budget end the run; other failures are the caller's.
void rethrowIfRunEnding(std::exception_ptr failure)
{
    // A spent failure budget is not thrown again here. It stays spent in the pacing object, so the
    // next fetchWithRetries throws PlaylistRefreshTooSlow on entry.
    if (fw::failureAs<PlaylistRefreshCancelled>(failure) || fw::failureAs<XtreamRateLimitedException>(failure))
        std::rethrow_exception(failure);
}

} // namespace

// The categories of a kind the user has not hidden, in their stored order. Ids are compared
// trimmed, so the hidden set has to hold trimmed ids, but the returned categories keep their id as
// it came. A blank id is dropped.
QList<Category> XtreamPlaylistRefresh::visibleCategories(const QString &kind) const
{
    const QSet<QString> hidden = m_in.hidden.value(kind);
    QList<Category> out;
    for (const Category &c : m_categories.value(kind)) {
        const QString id = c.categoryId.trimmed();
        if (!id.isEmpty() && !hidden.contains(id))
            out.append(c);
    }
    return out;
}

QCoro::Task<QList<QByteArray>> XtreamPlaylistRefresh::categoryLines(QString kind, QString categoryId)
{
    // A coroutine lambda reads its captures from the closure, not from its own frame. Holding it
    // in a local keeps kind and categoryId alive until the await below has ended.
    std::function<QCoro::Task<Lines>()> ask = [this, kind, categoryId]() -> QCoro::Task<Lines> {
        if (kind == catalogkind::live)
            co_return co_await linesOnWorker(co_await m_in.service->getLiveStreams(categoryId));
        if (kind == catalogkind::movies)
            co_return co_await linesOnWorker(co_await m_in.service->getVodStreams(categoryId));
        co_return co_await linesOnWorker(co_await m_in.service->getSeries(categoryId));
    };
    co_return co_await runWhileForeground(m_in.foregroundGate.get(), ask);
}

QCoro::Task<std::optional<XtreamWholeList>> XtreamPlaylistRefresh::wholeListOf(QString kind, QSet<QString> ids)
{
    using Answer = std::optional<XtreamWholeList>;
    // The size cap goes along with the request; loadWhole catches the exception for an answer that
    // is too large and falls back to single categories.
    std::function<QCoro::Task<Answer>()> ask = [this, kind, ids]() -> QCoro::Task<Answer> {
        if (kind == catalogkind::live)
            co_return co_await m_in.service->getLiveStreamsWhole(ids, xtream_refresh::wholeListCapBytes);
        if (kind == catalogkind::movies)
            co_return co_await m_in.service->getVodStreamsWhole(ids, xtream_refresh::wholeListCapBytes);
        co_return co_await m_in.service->getSeriesWhole(ids, xtream_refresh::wholeListCapBytes);
    };
    co_return co_await runWhileForeground(m_in.foregroundGate.get(), ask);
}

// Tries a login to tell a banned address from a single refused request. Just a 403 with an HTML
// page counts as banned; a login that times out or fails in another way gives false and the run
// goes on. The null check comes first because isRefusedAddressAnswer throws the failure again.
QCoro::Task<bool> XtreamPlaylistRefresh::addressBanned()
{
    std::exception_ptr failure;
    try {
        co_await m_in.service->authenticate();
    } catch (...) {
        failure = std::current_exception();
    }
    co_return failure && isRefusedAddressAnswer(failure);
}

// Asks for one category again on behalf of the emptied-category guard. It uses no retry ladder and
// spends nothing of the failure budget: a failure other than a cancellation or a rate limit gives
// empty lines, which the guard cannot tell from a category that really is empty. After a
// rate-limit pause it asks again, until waitOut throws because the run's waiting budget is used
// up.
QCoro::Task<QList<QByteArray>> XtreamPlaylistRefresh::quietRefetch(QString kind, QString categoryId)
{
    while (true) {
        std::exception_ptr failure;
        try {
            co_return co_await categoryLines(kind, categoryId);
        } catch (const PlaylistRefreshCancelled &) {
            throw;
        } catch (...) {
            failure = std::current_exception();
        }
        // Handled after the catch block, since co_await is not allowed inside a handler.
        const auto limited = rateLimitOf(failure);
        if (!limited)
            co_return Lines{};
        if (!co_await m_pacing.waitOut(*limited))
            throw PlaylistRefreshCancelled();
    }
}

// Encoding the lines into the raw file and the shard is disk and CPU work the size of the
// category: it runs on a worker so a 50,000-title category does not stall the screens. The
// lines are freed there too, with the job's input.
QCoro::Task<> XtreamPlaylistRefresh::writeCategory(QString kind, QString categoryId, Lines lines, bool shard)
{
    // Without a store the lines are collected in memory per kind, and the shard flag has no
    // effect.
    if (!m_in.store) {
        m_inMemory[kind].append(lines);
        co_return;
    }
    struct Write {
        CatalogDiskWriter *writer;
        const CatalogDiskStore *store;
        QString profileId, kind, categoryId;
        Lines lines;
        bool shard;
    };
    // The job holds plain pointers to the writer and the store, so both must stay in place until
    // this await ends. The writer of the kind must exist already, as at() does not create one.
    // loadByCategory awaits each write before the next, so a writer is used by one thread at a
    // time and gets the categories in order.
    co_await fw::runInBackground(fw::WorkerPool::shared(),
                                 Write{m_writers.at(kind).get(), &*m_in.store, m_in.profileId, kind, categoryId,
                                       std::move(lines), shard},
                                 [](Write w) {
                                     for (const QByteArray &line : std::as_const(w.lines))
                                         w.writer->addLine(QByteArrayView(line));
                                     if (w.shard)
                                         w.store->writeStagedCategoryShardLines(w.profileId, w.kind, w.categoryId,
                                                                                w.lines);
                                 });
}

// A category skipped after its retries keeps its titles: the lines of its stored shard (movies,
// series) or of the stored raw file (live) go into the new raw file in its place.
void XtreamPlaylistRefresh::carryOverSkipped(const QString &kind, const QString &categoryId)
{
    // Without a store there are no earlier rows to keep, and the skipped category stays empty.
    if (!m_in.store)
        return;
    CatalogDiskWriter &writer = *m_writers.at(kind);
    const bool live = kind == catalogkind::live;
    const QString path = live ? m_in.store->_path(m_in.profileId, kind)
                              : m_in.store->categoryShardPath(m_in.profileId, kind, categoryId);
    QFile file(path);
    // A category that was not stored before has no file here; that is no error and carries nothing
    // over.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString wanted = categoryId.trimmed();
    qint64 carried = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty())
            continue;
        // A shard holds one category, but the live file holds the whole kind, so each line is
        // parsed and matched by its trimmed id. Lines that do not parse, or that have no category,
        // are passed over.
        if (live) {
            const auto item = StreamItem::fromJsonLine(line);
            if (!item || item->categoryId.value_or(QString()).trimmed() != wanted)
                continue;
        }
        // The stored bytes go over as they are, without being encoded again.
        writer.addLine(QByteArrayView(line));
        ++carried;
    }
    if (carried > 0)
        logCatalogLine(kind + QStringLiteral(" category ") + categoryId + QStringLiteral(": kept ") +
                       QString::number(carried) + QStringLiteral(" stored rows"));
}

// Downloads one kind and writes it category by category. The lines come from the whole list when
// loadWhole returns one, otherwise from single requests, and both sources go through the same
// guard, write and progress steps. The kind's writer must be open beforehand when there is a
// store.
QCoro::Task<> XtreamPlaylistRefresh::loadByCategory(int kindIndex, const QString &kind)
{
    const QList<Category> visible = visibleCategories(kind);
    const int n = int(visible.size());
    m_visibleCount[kind] = n;
    if (n == 0)
        co_return;
    const bool live = kind == catalogkind::live;
    // The guard is used for movies and series with a store; live TV is written without it.
    std::unique_ptr<EmptiedCategoryGuard> guard;
    if (!live && m_in.store)
        guard = std::make_unique<EmptiedCategoryGuard>(*m_in.store, kind, m_in.profileId);

    std::optional<WholeMap> whole = co_await loadWhole(kind, visible);
    CategoryPrefetcher<Lines> prefetcher(
        [this, kind, visible](int i) { return categoryLines(kind, visible[i].categoryId); }, n, m_pacing);
    // start() ignores an index past the last category, so a kind with few categories needs no
    // check here.
    if (!whole)
        for (int i = 0; i < xtream_refresh::startedAhead; ++i)
            prefetcher.start(i);

    // Limits the one-request attempt for live TV to once per run. It is already true when the
    // whole list was taken, as there is nothing left to ask.
    bool triedAtOnce = whole.has_value();
    QStringList seen;
    for (int i = 0; i < n; ++i) {
        const Category &c = visible[i];
        if (cancelled())
            throw PlaylistRefreshCancelled();
        // Tested before each category, so the switch begins with the first one not yet written: a
        // pause met during index 4 of 30 leaves indexes 5 to 29, 25 categories, for the single
        // request.
        if (live && m_pacing.rateLimited() && !triedAtOnce) {
            const QList<Category> rest = visible.mid(i);
            if (auto atOnce = co_await loadRemainingLiveAtOnce(rest)) {
                for (const Category &r : rest) {
                    // the same trimmed key the answer was grouped by
                    const auto found = atOnce->constFind(r.categoryId.trimmed());
                    if (found != atOnce->cend())
                        co_await writeCategory(kind, r.categoryId, *found, false);
                }
                // Equals the loop's own formula at the last category of kind index 0: 1 / 3 * 0.9
                // = 0.3.
                progress(0.3, playlistKindProgressLabel(kind, n, n));
                co_return;
            }
            triedAtOnce = true;
        }
        std::optional<Lines> lines;
        if (!whole) {
            // Started before take(i), so the requests ahead go on while this one is awaited. After
            // a rate limit start() does nothing, and take(i) then asks when its turn comes unless
            // a request is already held.
            prefetcher.start(i + xtream_refresh::startedAhead);
            lines = co_await downloadRefreshCategory<Lines>(
                kind, c, m_failures[kind], m_pacing, [this] { return addressBanned(); }, prefetcher.take(i));
        } else {
            const auto found = whole->constFind(c.categoryId.trimmed());
            // A category the whole list does not mention counts as answered but empty, not as
            // skipped. It therefore goes through the guard and is not filled by carryOverSkipped.
            lines = found == whole->cend() ? Lines{} : found->lines();
        }
        if (lines && guard) {
            const QString id = c.categoryId;
            // The id is copied into the callback. settle may call it to ask for the category once
            // more, and its result replaces the lines.
            lines = co_await guard->settle(id, *lines, [this, kind, id] { return quietRefetch(kind, id); });
        }
        if (!lines) {
            // Stored rows are carried over just for categories that downloadRefreshCategory gave
            // up on.
            if (m_failures[kind].skipped.contains(c.categoryId))
                carryOverSkipped(kind, c.categoryId);
            seen << c.categoryId;
        } else {
            co_await writeCategory(kind, c.categoryId, std::move(*lines), !live);
            seen << c.categoryId;
        }
        // The three kinds share the range up to 0.9: category 5 of 10 in kind index 1 gives (1 +
        // 0.5) / 3 * 0.9 = 0.45.
        progress((kindIndex + double(i + 1) / n) / 3.0 * 0.9, playlistKindProgressLabel(kind, i + 1, n));
        co_await yieldToEventLoop();
    }
    // freeing a whole kind's lines touches every one of them
    if (whole)
        fw::releaseOnWorker(std::move(*whole));
    if (guard) {
        if (auto refused = guard->finish())
            m_emptied.insert(kind, *refused);
    }
    // Holds the skipped categories as well as the written ones. A kind with no visible category,
    // or live TV finished by one request, returns earlier and leaves no entry.
    m_shardKeep.insert(kind, seen);
}

// Asks for the whole kind in one request and returns its lines grouped by trimmed category id.
// None means the caller has to go category by category: too few categories, a failed or oversized
// answer, or one that disagrees with categories asked alone. A cancelled run, a used-up rate-limit
// budget and a refused address are thrown instead.
QCoro::Task<std::optional<XtreamPlaylistRefresh::WholeMap>>
XtreamPlaylistRefresh::loadWhole(const QString &kind, const QList<Category> &visible)
{
    if (visible.size() < xtream_refresh::wholeListFromCategories)
        co_return std::nullopt;
    QSet<QString> ids;
    for (const Category &c : visible)
        ids.insert(c.categoryId.trimmed());
    // Shared with the request so that the reason can still be read after it has finished. The
    // oversized answer is turned into an empty result inside the request: fetchWithRetries sees no
    // failure, does not repeat it and charges nothing to the failure budget.
    auto tooLarge = std::make_shared<bool>(false);
    QElapsedTimer stopwatch;
    stopwatch.start();
    RefreshRequest<std::optional<XtreamWholeList>> request =
        [this, kind, ids, tooLarge]() -> QCoro::Task<std::optional<XtreamWholeList>> {
        std::optional<XtreamWholeList> answer;
        try {
            answer = co_await wholeListOf(kind, ids);
        } catch (const XtreamResponseTooLargeException &) {
            *tooLarge = true;
        }
        co_return answer;
    };
    std::optional<XtreamWholeList> whole;
    std::exception_ptr failure;
    try {
        whole = co_await fetchWithRetries(request, m_pacing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        rethrowIfRunEnding(failure);
        // The extra login is tried after a refusal page and not after other failures. If the login
        // works, the refusal concerns this list alone and single categories are still worth
        // asking.
        if (isRefusedAddressAnswer(failure) && co_await addressBanned()) {
            logCatalogLine(kind + QStringLiteral(" whole list refused, and so is the login: the provider is "
                                                 "refusing this address, run stopped"));
            throw PanelRefusedAddress(kind, failure);
        }
        // The time includes retries and rate-limit pauses, as the stopwatch started before the
        // first attempt.
        logCatalogLine(kind + QStringLiteral(" whole list failed after ") + QString::number(stopwatch.elapsed()) +
                       QStringLiteral("ms: ") + refreshErrorText(failure) +
                       QStringLiteral(", asking category by category"));
        co_return std::nullopt;
    }
    if (!whole) {
        logCatalogLine(*tooLarge ? kind + QStringLiteral(" whole list over ") +
                                       QString::number(xtream_refresh::wholeListCapBytes) +
                                       QStringLiteral(" bytes, asking category by category")
                                 : kind + QStringLiteral(" whole list: not a list, asking category by category"));
        co_return std::nullopt;
    }
    logCatalogLine(kind + QStringLiteral(" whole list downloaded: ") + QString::number(stopwatch.elapsed()) +
                   QStringLiteral("ms"));
    XtreamCategoryLinesFetch alone = [this, kind](QString id) { return categoryLines(kind, id); };
    // Sample categories are fetched alone and compared with the whole list. On a disagreement the
    // downloaded list is dropped entirely, not used in part.
    const bool agrees = co_await wholeListAgreesWithCategories(*whole, visible, kind, alone, &isPlaylistRefreshCancelled,
                                                               &logRefreshLine);
    if (!agrees)
        co_return std::nullopt;
    co_return std::move(whole->byCategory);
}

// Fetches all live channels in one request and keeps those of the categories still to be written.
// None sends the caller back to single requests, where downloadRefreshCategory also makes the
// refused-address check that is not made here.
QCoro::Task<std::optional<QHash<QString, QList<QByteArray>>>>
XtreamPlaylistRefresh::loadRemainingLiveAtOnce(QList<Category> rest)
{
    RefreshRequest<QList<StreamItem>> request = [this]() -> QCoro::Task<QList<StreamItem>> {
        RefreshRequest<QList<StreamItem>> ask = [this] {
            return m_in.service->getLiveStreams(std::nullopt, xtream_refresh::liveAtOnceMaxChars);
        };
        co_return co_await runWhileForeground(m_in.foregroundGate.get(), ask);
    };
    QList<StreamItem> channels;
    std::exception_ptr failure;
    try {
        channels = co_await fetchWithRetries(request, m_pacing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        rethrowIfRunEnding(failure);
        // An oversized list is logged without the word failed; both cases lead to the same
        // fallback.
        const bool tooLarge = fw::failureAs<XtreamResponseTooLargeException>(failure).has_value();
        logCatalogLine((tooLarge ? QStringLiteral("live list in one request: ")
                                 : QStringLiteral("live list in one request failed: ")) +
                       refreshErrorText(failure));
        co_return std::nullopt;
    }
    QSet<QString> ids;
    for (const Category &c : rest)
        ids.insert(c.categoryId.trimmed());
    QHash<QString, Lines> byCategory;
    for (const StreamItem &channel : channels) {
        const QString id = channel.categoryId.value_or(QString()).trimmed();
        // Leaves out hidden categories and those already written. Without this an answer holding
        // nothing but such channels would pass the empty check below.
        if (!channel.categoryId || !ids.contains(id))
            continue;
        byCategory[id].append(channel.toJsonText());
    }
    // The first number counts the whole answer, including channels left out above; the second
    // counts the remaining categories that got at least one channel.
    logCatalogLine(QStringLiteral("live list in one request: ") + QString::number(channels.size()) +
                   QStringLiteral(" channels, ") + QString::number(byCategory.size()) + u'/' +
                   QString::number(rest.size()) + QStringLiteral(" categories"));
    // An answer with nothing for the remaining categories is treated as no answer, so they are
    // asked one by one and not left without rows.
    if (byCategory.isEmpty())
        co_return std::nullopt;
    co_return byCategory;
}

} // namespace tavoro
