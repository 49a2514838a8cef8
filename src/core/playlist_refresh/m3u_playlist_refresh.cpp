/*
 * Downloads an M3U playlist into a temporary file, has it parsed and written on a compute worker,
 * and brings the profile's stored catalogue up to date. refreshM3uPlaylistCache drives everything
 * in a fixed order: download, read the stored category ids, parse, compare signatures, build the
 * derived catalogue, then save categories and the new signature. Cancellation is polled between
 * these steps and leaves as M3uRefreshCancelled. With both preferences and a store the result
 * lives on disk; without either, the parsed lists go straight into the cache.
 */
#include "m3u_playlist_refresh.h"

#include "core/api/xtream_panel_check.h"
#include "core/catalog_build/catalog_disk_pipeline.h"
#include "core/catalog_store/catalog_compute_gate.h"
#include "core/catalog_store/playlist_catalog_cache.h"
#include "core/catalog_store/playlist_refresh_state.h"
#include "framework/http_error.h"
#include "framework/http_network_client.h"
#include "m3u_catalog_writer.h"
#include "playlist_refresh_labels.h"

#include <QDir>
#include <QTemporaryFile>

namespace tavoro {

namespace {

const QString kParseLabel = QStringLiteral("m3u-parse");

void m3uProgress(const M3uRefreshInputs &in, double value, const QString &label)
{
    if (in.onProgress)
        in.onProgress(value, label);
}

void throwIfCancelled(const M3uRefreshInputs &in)
{
    if (in.isCancelled && in.isCancelled())
        throw M3uRefreshCancelled();
}

// Whole binary megabytes, the remainder dropped: 512 * 1024 * 1024 bytes gives "512 MB", 1048575
// bytes give "0 MB".
QString megabytes(qint64 bytes)
{
    return QString::number(bytes / (1024 * 1024)) + QStringLiteral(" MB");
}

M3uRefreshFailure tooLargeFailure(qint64 cap)
{
    return M3uRefreshFailure(QStringLiteral("playlist is larger than ") + megabytes(cap));
}

// The body goes to a private file as it arrives; silence, a trickle or the deadline ends a slow download.
QCoro::Task<std::unique_ptr<QTemporaryFile>> downloadM3u(const M3uRefreshInputs &in)
{
    // The caller's folder wins, then the store's root; the system's temporary folder serves only
    // when there is no store.
    QString dir = in.downloadDir;
    if (dir.isEmpty())
        dir = in.store ? in.store->rootPath() : QDir::tempPath();
    QDir().mkpath(dir);
    // QTemporaryFile deletes its file when destroyed, so each throw below also removes a partly
    // written body.
    auto file = std::make_unique<QTemporaryFile>(dir + QStringLiteral("/m3u-download-XXXXXX.part"));
    if (!file->open())
        throw M3uRefreshFailure(QStringLiteral("cannot create the download file"));
    file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    std::shared_ptr<fw::HttpClient> client = in.http;
    if (!client)
        client = std::make_shared<fw::HttpNetworkClient>();
    fw::HttpRequest request = fw::HttpRequest::get(QUrl(in.playlistUrl.trimmed()));
    request.connectTimeout = m3u_refresh::connectTimeout;
    request.receiveTimeout = in.inactivityTimeout;
    request.totalTimeout = in.downloadDeadline;
    request.minimumRate = in.minimumRate;
    request.maxBodyBytes = in.maxBodyBytes;
    // The callback only notes a short write and ignores later chunks; the check after the send
    // turns the note into a failure. The flag is shared because the callback moves away with the
    // request while this coroutine still has to read it.
    auto writeFailed = std::make_shared<bool>(false);
    QTemporaryFile *target = file.get();
    request.onData = [target, writeFailed](const QByteArray &chunk) {
        if (!*writeFailed && target->write(chunk) != chunk.size())
            *writeFailed = true;
    };
    try {
        co_await client->send(std::move(request));
    } catch (const fw::HttpError &error) {
        // A bad response with a status becomes a short message such as "HTTP 404", and an exceeded
        // body limit names the cap. Other errors, timeouts among them, pass through unchanged so
        // callers can still tell them apart by type.
        if (error.kind() == fw::HttpFailureKind::badResponse && error.statusCode())
            throw M3uRefreshFailure(QStringLiteral("HTTP ") + QString::number(*error.statusCode()));
        if (error.bodyLimit())
            throw tooLargeFailure(in.maxBodyBytes);
        throw;
    }
    // Writes are buffered, so a full disk may show up only at the flush. The parser opens the file
    // by name and would miss bytes still held in the buffer.
    if (*writeFailed || !file->flush())
        throw M3uRefreshFailure(QStringLiteral("cannot write the download file"));
    co_return file;
}

// Gives the writer the category ids of the catalogue before this download, one set for each kind.
// Without a cache or a store the map stays empty.
QCoro::Task<QHash<QString, QSet<QString>>> storedCategoryIds(const M3uRefreshInputs &in)
{
    QHash<QString, QSet<QString>> out;
    if (!in.cache || !in.store)
        co_return out;
    const auto idsOf = [](const QList<Category> &list) {
        QSet<QString> ids;
        for (const Category &c : list)
            ids.insert(c.categoryId);
        return ids;
    };
    out.insert(catalogkind::live, idsOf(co_await in.cache->getCachedLiveCategories(in.profileId)));
    out.insert(catalogkind::movies, idsOf(co_await in.cache->getCachedVodCategories(in.profileId)));
    out.insert(catalogkind::series, idsOf(co_await in.cache->getCachedSeriesCategories(in.profileId)));
    co_return out;
}

QCoro::Task<> saveCategories(const M3uRefreshInputs &in, const M3uWriteResult &result)
{
    if (!in.cache)
        co_return;
    co_await in.cache->saveCachedLiveCategories(result.liveCategories, in.profileId);
    co_await in.cache->saveCachedVodCategories(result.vodCategories, in.profileId);
    co_await in.cache->saveCachedSeriesCategories(result.seriesCategories, in.profileId);
}

} // namespace

// The base class gets the prefixed text, so what() and text() agree while message() stays bare.
M3uRefreshFailure::M3uRefreshFailure(const QString &message, QMap<QString, QString> reportTags)
    : std::runtime_error(("M3uRefreshFailure: " + message).toStdString()), m_message(message),
      m_reportTags(std::move(reportTags))
{
}

QString M3uRefreshFailure::text() const
{
    return QStringLiteral("M3uRefreshFailure: ") + m_message;
}

M3uRefreshFailure m3uNoEntriesFailure(QMap<QString, QString> tags)
{
    // A copy, taken before the tags are moved into the failure. A kind other than the three below,
    // or a missing tag, leaves the message without a hint.
    const QString kind = tags.value(QStringLiteral("m3u_body"));
    QString message = QStringLiteral("no playable entries found in playlist");
    if (kind == QLatin1String("html"))
        message += QStringLiteral(" (the address answered with a web page)");
    else if (kind == QLatin1String("json"))
        message += QStringLiteral(" (the address answered with JSON)");
    else if (kind == QLatin1String("empty"))
        message += QStringLiteral(" (the address answered with an empty body)");
    return M3uRefreshFailure(message, std::move(tags));
}

// The inputs are taken by value so they live in the coroutine's frame across each suspension; the
// helpers only borrow them by reference.
QCoro::Task<bool> refreshM3uPlaylistCache(M3uRefreshInputs in)
{
    if (in.playlistUrl.trimmed().isEmpty())
        throw M3uRefreshFailure(QStringLiteral("empty M3U URL"));
    m3uProgress(in, 0.03, refresh_label::loadingLive);
    // Must stay in scope until the writer is done: the job carries only the file's name, and
    // destroying this object removes the file.
    const std::unique_ptr<QTemporaryFile> body = co_await downloadM3u(in);
    throwIfCancelled(in);

    m3uProgress(in, 0.35, refresh_label::building);
    M3uWriteJob job;
    job.bodyPath = body->fileName();
    job.maxBodyBytes = in.maxBodyBytes;
    // The job gets the store only when there are preferences, since the derived builds need both.
    // From here on job.store decides which of the two paths runs.
    job.store = in.preferences ? in.store : std::nullopt;
    job.profileId = in.profileId;
    job.previousCategoryIds = co_await storedCategoryIds(in);
    M3uWriteResult result =
        co_await CatalogComputeGate::instance().compute([](M3uWriteJob j) { return writeM3uCatalog(j); }, job, kParseLabel);
    // Only a written result goes on. The other statuses throw before the cached categories or the
    // stored signature are touched.
    switch (result.status) {
    case M3uWriteResult::Status::tooLarge:
        throw tooLargeFailure(in.maxBodyBytes);
    case M3uWriteResult::Status::unreadable:
        throw M3uRefreshFailure(QStringLiteral("playlist is a damaged gzip file"));
    case M3uWriteResult::Status::noEntries:
        throw m3uNoEntriesFailure(result.bodyTags);
    case M3uWriteResult::Status::held:
        throw M3uRefreshFailure(result.heldMessage);
    case M3uWriteResult::Status::written:
        break;
    }
    throwIfCancelled(in);

    // No signature is compared or stored on this path, so a run that gets here reports a rewrite
    // each time.
    if (!job.store) {
        m3uProgress(in, 0.9, refresh_label::saving);
        if (in.cache) {
            co_await saveCategories(in, result);
            co_await in.cache->saveCachedLiveStreams(result.liveItems, in.profileId);
            co_await in.cache->saveCachedVodMovies(result.movieItems, in.profileId);
            co_await in.cache->saveCachedSeries(result.seriesItems, in.profileId);
        }
        co_return true;
    }

    // Hidden categories and preferences go in beside the content, so a changed setting leads to a
    // rebuild even when the playlist is the same.
    const QString signature =
        playlistContentSignature(in.credentialFingerprint, in.hidden, result.liveCategories, result.vodCategories,
                                 result.seriesCategories, result.live, result.movies, result.series, *in.preferences);
    const std::optional<QString> stored =
        in.refreshState ? in.refreshState->getPlaylistContentSignature(in.profileId) : std::nullopt;
    // A matching signature is not enough: if the derived files are gone they are built again.
    // Without a refreshState nothing is stored to match, so the builds run.
    if (stored == signature && in.store->hasDerivedCatalogArtifacts(in.profileId)) {
        m3uProgress(in, 0.97, refresh_label::saving);
        co_return false;
    }

    // a run cancelled between the builds (its session closed) builds and stores no more
    CatalogDiskPipeline pipeline(*in.store, in.computeGate);
    m3uProgress(in, 0.6, refresh_label::building);
    co_await pipeline.buildCanonicalMovies(in.hidden.value(catalogkind::movies), *in.preferences, in.profileId);
    throwIfCancelled(in);
    m3uProgress(in, 0.75, refresh_label::building);
    co_await pipeline.buildCanonicalSeries(in.hidden.value(catalogkind::series), *in.preferences, in.profileId);
    throwIfCancelled(in);
    m3uProgress(in, 0.88, refresh_label::building);
    co_await pipeline.buildCanonicalLive(in.hidden.value(catalogkind::live), *in.preferences, in.profileId);
    throwIfCancelled(in);

    m3uProgress(in, 0.97, refresh_label::saving);
    co_await saveCategories(in, result);
    // The cache's older lists go only after all three builds succeeded; a build that throws or a
    // cancelled run leaves them in place.
    if (in.cache) {
        co_await in.cache->deleteDiskBackedRawPlaylistCacheForProfile(in.profileId);
        co_await in.cache->deleteDiskBackedCanonicalPlaylistCacheForProfile(in.profileId);
    }
    // Saved last: a run that ended earlier has not recorded its signature, so unfinished work is
    // not taken for a finished catalogue.
    if (in.refreshState)
        in.refreshState->setPlaylistContentSignature(signature, in.profileId);
    co_return true;
}

} // namespace tavoro
