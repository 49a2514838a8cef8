/*
 * Drives one refresh as a chain of coroutines. run() opens the disk drafts and sends the kinds
 * through downloadKind() in turn; onKindDownloaded() then decides whether a draft is published and
 * built, published without a build, or dropped in favour of the stored catalogue. Kinds to build
 * pass through m_buildQueue to a single build chain, which may overlap the next download. Outcomes
 * gather in m_result, m_newSignatures and m_buildFailures, and run() writes caches and signatures
 * only once drainBuilds() has returned.
 */
#include "xtream_playlist_refresh.h"

#include "core/catalog_store/catalog_yield.h"
#include "core/catalog_store/playlist_catalog_cache.h"
#include "core/models/movie.h"
#include "core/models/series.h"
#include "core/models/stream_item.h"
#include "core/observability/report_error.h"
#include "playlist_refresh_labels.h"

namespace tavoro {

namespace {

const QString kReportContext = QStringLiteral("playlist refresh");

// A line that fromJsonLine() cannot turn into a record is left out, so three lines with one
// unreadable give two records. The order of the others is kept.
template<typename Record>
QList<Record> recordsOfLines(const QList<QByteArray> &lines)
{
    QList<Record> out;
    out.reserve(lines.size());
    for (const QByteArray &line : lines)
        if (auto record = Record::fromJsonLine(line))
            out.append(std::move(*record));
    return out;
}

} // namespace

QString EmptyCatalogDownload::text() const
{
    return kind + QStringLiteral(" returned no item while a catalog was already stored: keeping the stored one");
}

QString rateLimitedRefreshCompletedText(int pauses, fw::Millis waited)
{
    return QStringLiteral("Playlist refresh rate limited: ") + QString::number(pauses) + QStringLiteral(" pauses, ") +
           QString::number(waited.count() / 1000) + QStringLiteral("s waited");
}

XtreamPlaylistRefresh::XtreamPlaylistRefresh(XtreamRefreshInputs inputs, RateLimitPacing &pacing)
    : m_in(std::move(inputs)), m_pacing(pacing)
{
}

// Also runs after a normal finish, so abort() has to be harmless on a writer that has already
// committed or aborted.
XtreamPlaylistRefresh::~XtreamPlaylistRefresh()
{
    abortWrites();
}

void XtreamPlaylistRefresh::abortWrites()
{
    for (auto &[kind, writer] : m_writers)
        if (writer)
            writer->abort();
    // The set is emptied before the loop, so a second call, such as the destructor after a failed
    // run, finds no stage left to drop.
    if (m_in.store)
        for (const QString &kind : std::exchange(m_staged, {}))
            m_in.store->dropShardStage(m_in.profileId, kind);
}

void XtreamPlaylistRefresh::progress(double value, const QString &label)
{
    if (m_in.onProgress)
        m_in.onProgress(value, label);
}

QCoro::Task<XtreamRefreshResult> XtreamPlaylistRefresh::run()
{
    if (m_in.store) {
        // a publish a kill interrupted is finished before its drafts are written over
        m_in.store->recoverShardPublishes(m_in.profileId);
        // Every kind gets a writer before the first download starts. Only movies and series get a
        // shard stage as well; m_staged remembers which stages are still open.
        for (const QString &kind : playlistRefreshKinds) {
            m_writers[kind] = m_in.store->openWriter(m_in.profileId, kind);
            if (kind != catalogkind::live) {
                m_in.store->openShardStage(m_in.profileId, kind);
                m_staged.insert(kind);
            }
        }
        // Without a pipeline enqueueBuild() returns at once and allBuilt below stays false.
        if (m_in.preferences)
            m_pipeline = std::make_unique<CatalogDiskPipeline>(*m_in.store, m_in.computeGate);
    }
    if (m_in.refreshState)
        m_previousSignatures =
            decodePlaylistContentSignatures(m_in.refreshState->getPlaylistContentSignature(m_in.profileId));

    // The failure is carried out of the handler because co_await is not allowed inside a catch
    // block, and the builds still have to be awaited before it is rethrown.
    std::exception_ptr failure;
    try {
        for (int k = 0; k < playlistRefreshKinds.size(); ++k)
            co_await downloadKind(k, playlistRefreshKinds[k]);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        abortWrites();
        // a cold profile still gets the canonical catalogue of the kinds already committed
        if (m_in.onColdStage && !isPlaylistRefreshCancelled(failure)) {
            for (const QString &kind : std::exchange(m_deferredBuilds, {}))
                enqueueBuild(kind);
            m_downloadsFinished = true;
            emitBuildProgress();
        }
        // builds in flight never outlive the run
        co_await drainBuilds();
        std::rethrow_exception(failure);
    }

    // Holds the kinds put off on machines with few processors. They are queued before
    // m_downloadsFinished is set, so the build total is final when the first build progress is
    // shown.
    for (const QString &kind : std::exchange(m_deferredBuilds, {}))
        enqueueBuild(kind);
    m_downloadsFinished = true;
    emitBuildProgress();
    co_await drainBuilds();
    // The build chain skips queued kinds silently once the run is cancelled. This check turns that
    // into an exception before any signature is stored for a kind that was not built.
    if (cancelled())
        throw PlaylistRefreshCancelled();

    // Empty when each kind was either unchanged or kept. The final category, cache and signature
    // writes are then skipped too.
    if (m_result.changed.isEmpty()) {
        logCatalogLine(QStringLiteral("content unchanged: skipping canonical rebuild"));
        progress(0.97, refresh_label::saving);
        co_return m_result;
    }
    // A signature stored for a kind whose build failed could make a later run take the content as
    // unchanged and skip the build it still needs.
    for (auto it = m_buildFailures.cbegin(); it != m_buildFailures.cend(); ++it)
        m_newSignatures.remove(it.key());
    const bool allBuilt = m_pipeline && m_buildFailures.isEmpty();
    progress(0.97, refresh_label::saving);
    // A kept kind is passed over here, so the category list of a discarded download is not saved
    // beside titles from an older one.
    for (const QString &kind : playlistRefreshKinds)
        if (!m_result.kept.contains(kind))
            co_await saveCategories(kind);
    // With a store the raw cache goes whatever the builds did, but the canonical cache goes only
    // if no build failed.
    if (m_in.cache) {
        if (m_in.store) {
            co_await m_in.cache->deleteDiskBackedRawPlaylistCacheForProfile(m_in.profileId);
            if (allBuilt)
                co_await m_in.cache->deleteDiskBackedCanonicalPlaylistCacheForProfile(m_in.profileId);
        } else {
            co_await storeInMemoryLists();
        }
    }
    // Walks playlistRefreshKinds because a QHash has no dependable order. Kinds that were kept,
    // partial or failed to build have no entry and are left out of the encoded text.
    if (!m_newSignatures.isEmpty() && m_in.refreshState) {
        PlaylistKindSignatures next;
        for (const QString &kind : playlistRefreshKinds)
            if (m_newSignatures.contains(kind))
                next.emplace_back(kind, m_newSignatures.value(kind));
        m_in.refreshState->setPlaylistContentSignature(encodePlaylistContentSignatures(next), m_in.profileId);
    }
    co_return m_result;
}

QCoro::Task<> XtreamPlaylistRefresh::downloadKind(int index, const QString &kind)
{
    if (cancelled())
        throw PlaylistRefreshCancelled();
    // Downloads fill 0 to 0.9 in equal thirds: the kind at index 1 starts at 0.3 and ends at 0.6.
    // The divisor is 3.0 because an integer division would give 0 for every index.
    progress(index / 3.0 * 0.9, playlistKindLoadingLabel(kind));
    QElapsedTimer stopwatch;
    stopwatch.start();

    // The foreground wait is inside the request handed to fetchWithRetries(), so a repeated
    // attempt passes through it again. The closures hold their own copy of kind, and list stays in
    // this frame until the fetch has finished.
    RefreshRequest<QList<Category>> list = [this, kind]() -> QCoro::Task<QList<Category>> {
        RefreshRequest<QList<Category>> ask = [this, kind] {
            if (kind == catalogkind::live)
                return m_in.service->getLiveCategories();
            if (kind == catalogkind::movies)
                return m_in.service->getVodCategories();
            return m_in.service->getSeriesCategories();
        };
        co_return co_await runWhileForeground(m_in.foregroundGate.get(), ask);
    };
    std::exception_ptr failure;
    try {
        m_categories[kind] = co_await fetchWithRetries(list, m_pacing);
        logCatalogLine(kind + QStringLiteral(" categories: ") + QString::number(stopwatch.elapsed()) +
                       QStringLiteral("ms count=") + QString::number(m_categories[kind].size()));
    } catch (const PlaylistRefreshCancelled &) {
        // Cancellation passes straight through, without the failure line logged for other errors.
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logCatalogLine(kind + QStringLiteral(" categories failed after ") + QString::number(stopwatch.elapsed()) +
                       QStringLiteral("ms: ") + refreshErrorText(failure));
        std::rethrow_exception(failure);
    }
    co_await publishCategoriesEarly(kind);
    co_await yieldToEventLoop();
    co_await loadByCategory(index, kind);
    co_await yieldToEventLoop();
    // a list downloaded for a session that closed meanwhile is not committed
    if (cancelled())
        throw PlaylistRefreshCancelled();
    progress((index + 1) / 3.0 * 0.9, playlistKindLoadingLabel(kind));
    onKindDownloaded(kind, stopwatch.elapsed());
}

QCoro::Task<> XtreamPlaylistRefresh::publishCategoriesEarly(QString kind)
{
    if (!m_in.onCategoriesPublished)
        co_return;
    // Saved before the callback, so a listener that reads the cache finds the new list.
    co_await saveCategories(kind);
    m_in.onCategoriesPublished(kind);
}

QCoro::Task<> XtreamPlaylistRefresh::saveCategories(QString kind)
{
    if (!m_in.cache)
        co_return;
    const QList<Category> list = m_categories.value(kind);
    if (kind == catalogkind::live)
        co_await m_in.cache->saveCachedLiveCategories(list, m_in.profileId);
    else if (kind == catalogkind::movies)
        co_await m_in.cache->saveCachedVodCategories(list, m_in.profileId);
    else
        co_await m_in.cache->saveCachedSeriesCategories(list, m_in.profileId);
}

// Needs m_in.cache to be set, which run() checks before calling. A kind with no entry in
// m_inMemory is saved as an empty list.
QCoro::Task<> XtreamPlaylistRefresh::storeInMemoryLists()
{
    co_await m_in.cache->saveCachedLiveStreams(recordsOfLines<StreamItem>(m_inMemory.value(catalogkind::live)),
                                               m_in.profileId);
    co_await m_in.cache->saveCachedVodMovies(recordsOfLines<Movie>(m_inMemory.value(catalogkind::movies)),
                                             m_in.profileId);
    co_await m_in.cache->saveCachedSeries(recordsOfLines<Series>(m_inMemory.value(catalogkind::series)),
                                          m_in.profileId);
}

void XtreamPlaylistRefresh::onKindDownloaded(const QString &kind, qint64 elapsedMs)
{
    auto found = m_writers.find(kind);
    // With no disk draft there is nothing to compare or publish: the kind counts as changed and
    // run() stores its lists from memory.
    if (!m_in.store || found == m_writers.end() || !found->second) {
        m_result.changed.insert(kind);
        return;
    }
    CatalogDiskWriter &writer = *found->second;
    const qint64 count = writer.lineCount();
    const int visible = m_visibleCount.value(kind, 0);
    const bool stored = m_in.store->hasNonEmptyRawCatalog(m_in.profileId, kind);
    // Tells an empty result caused by hiding from an empty answer. With 12 categories and none
    // visible, zero lines are expected and get published; with 10 visible and a stored catalogue,
    // zero lines mean the stored one is kept.
    const bool allHidden = !m_categories.value(kind).isEmpty() && visible == 0;
    if (count < 1 && stored && !allHidden) {
        dropWrites(kind);
        m_result.kept.insert(kind);
        const QString text = EmptyCatalogDownload{kind}.text();
        logCatalogLine(text);
        reportError(text, {}, kReportContext);
        return;
    }
    // A kind listed in m_emptied is kept even if its draft has lines.
    if (m_emptied.contains(kind)) {
        dropWrites(kind);
        m_result.kept.insert(kind);
        const QString text = m_emptied.value(kind).text();
        logCatalogLine(text);
        reportError(text, {}, kReportContext, true);
        return;
    }
    // remove() is true only for a kind whose stage is still open, and it also takes the stage off
    // the list abortWrites() would drop. Live has no stage, so its writer commits alone.
    if (m_staged.remove(kind))
        m_in.store->publishKind(m_in.profileId, kind, &writer, m_shardKeep.value(kind));
    else
        writer.commit();
    const QSet<QString> hidden = m_in.hidden.value(kind);
    m_in.store->setRawSkippedCategories(m_in.profileId, kind, QStringList(hidden.begin(), hidden.end()));
    logCatalogLine(QStringLiteral("download ") + kind + QStringLiteral(": ") + QString::number(elapsedMs) +
                   QStringLiteral("ms items=") + QString::number(count));
    if (m_in.onColdStage)
        m_in.onColdStage(kind, ColdCatalogStage::rawReady);

    // Stays empty without a fingerprint or preferences, and the kind then always counts as
    // changed.
    std::optional<QString> signature;
    if (m_in.credentialFingerprint && m_in.preferences)
        signature = playlistKindContentSignature(m_categories.value(kind), writer.contentHash(), writer.lineCount(),
                                                 *m_in.credentialFingerprint, hidden, kind, *m_in.preferences);
    // A partial list gets no signature, so a later run cannot match against a list with skipped
    // categories.
    if (signature && m_failures[kind].skipped.isEmpty())
        m_newSignatures.insert(kind, *signature);
    if (!m_failures[kind].skipped.isEmpty())
        m_result.partial.insert(kind);
    // Equal content is not enough: if the derived artifacts are gone, the kind is built again.
    if (signature && signature == playlistKindSignature(m_previousSignatures, kind) &&
        m_in.store->hasDerivedCatalogArtifactsForKind(m_in.profileId, kind)) {
        logCatalogLine(kind + QStringLiteral(" unchanged: skipping canonical build"));
        if (m_in.onColdStage)
            m_in.onColdStage(kind, ColdCatalogStage::canonicalReady);
        return;
    }
    m_result.changed.insert(kind);
    // From four processors up the build starts while the next kind downloads. Below that it waits
    // in m_deferredBuilds until the downloads end.
    if (m_in.processorCount >= 4)
        enqueueBuild(kind);
    else
        m_deferredBuilds.append(kind);
}

// The kind must have a writer, since at() throws for an unknown key and the result is
// dereferenced. onKindDownloaded() checks this first.
void XtreamPlaylistRefresh::dropWrites(const QString &kind)
{
    m_writers.at(kind)->abort();
    if (m_staged.remove(kind))
        m_in.store->dropShardStage(m_in.profileId, kind);
}

void XtreamPlaylistRefresh::enqueueBuild(const QString &kind)
{
    if (!m_pipeline || !m_in.preferences)
        return;
    m_buildsQueued += 1;
    m_buildQueue.append(kind);
    if (!m_chainRunning) {
        // Set before the call because a QCoro task starts running at once and may reach its end,
        // clearing the flag, before emplace() stores it. A chain already running picks up the new
        // kind on its next pass.
        m_chainRunning = true;
        m_buildChain.emplace(runBuildChain());
    }
}

QCoro::Task<> XtreamPlaylistRefresh::runBuildChain()
{
    // builds run one at a time, in the order the kinds finished
    while (!m_buildQueue.isEmpty()) {
        const QString kind = m_buildQueue.takeFirst();
        if (cancelled())
            continue;
        QElapsedTimer stopwatch;
        stopwatch.start();
        const QSet<QString> hidden = m_in.hidden.value(kind);
        // A failed build is recorded rather than thrown, so the kinds behind it are still built.
        // It counts as done, which lets the progress reach its end.
        std::exception_ptr failure;
        try {
            int count = 0;
            if (kind == catalogkind::live)
                count = co_await m_pipeline->buildCanonicalLive(hidden, *m_in.preferences, m_in.profileId);
            else if (kind == catalogkind::movies)
                count = co_await m_pipeline->buildCanonicalMovies(hidden, *m_in.preferences, m_in.profileId);
            else
                count = co_await m_pipeline->buildCanonicalSeries(hidden, *m_in.preferences, m_in.profileId);
            logCatalogLine(QStringLiteral("build ") + kind + QStringLiteral(": ") +
                           QString::number(stopwatch.elapsed()) + QStringLiteral("ms count=") +
                           QString::number(count));
            if (m_in.onColdStage)
                m_in.onColdStage(kind, ColdCatalogStage::canonicalReady);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            m_buildFailures.insert(kind, refreshErrorText(failure));
            logCatalogLine(QStringLiteral("build ") + kind + QStringLiteral(" failed: ") + refreshErrorText(failure));
        }
        m_buildsDone += 1;
        emitBuildProgress();
    }
    m_chainRunning = false;
}

QCoro::Task<> XtreamPlaylistRefresh::drainBuilds()
{
    while (m_buildChain) {
        // Moved out and reset before the wait, so a chain started meanwhile has a free slot and is
        // awaited on the next pass.
        QCoro::Task<> chain = std::move(*m_buildChain);
        m_buildChain.reset();
        co_await std::move(chain);
    }
}

void XtreamPlaylistRefresh::emitBuildProgress()
{
    // Silent during downloads, whose own values would otherwise make the bar jump back. The zero
    // check also prevents a division by zero. With 1 of 3 builds done the value is 0.9 + 0.07 / 3,
    // about 0.923.
    if (!m_downloadsFinished || m_buildsQueued <= 0)
        return;
    progress(0.9 + double(m_buildsDone) / m_buildsQueued * 0.07, refresh_label::building);
}

} // namespace tavoro
