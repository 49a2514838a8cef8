/*
 * Downloads posters, stores them in one of two folders by image host, and keeps those folders
 * within a size limit. A fetch joins a running download of the same URL, else reads a file stored
 * by this object, else starts a download that writes the file before it answers its waiters. The
 * maps of running and stored URLs have no lock, so methods must be called on one thread; file
 * reads, file writes and the pruning go to the worker pool. Clearing renames the folder away and
 * deletes it afterwards, while the prune removes by age and then by size.
 */
#include "poster_disk_cache.h"

#include "core/models/tmdb_image_host.h"
#include "framework/background_job.h"
#include "framework/caught.h"
#include "framework/clock.h"
#include "framework/http_network_client.h"
#include "framework/worker_pool.h"
#include "poster_pending_bytes.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <vector>

namespace tavoro {

namespace {

const QString posterRootName = QStringLiteral("poster_cache");
// The folder name also carries meaning later: markRead and the prune tell TMDB files from the rest
// by it alone.
const QString posterTmdbFolder = QStringLiteral("tmdb");
const QString posterOtherFolder = QStringLiteral("other");

bool posterSchemeAllowed(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

// Runs a recursive delete on the pool without anyone waiting; the outcome is ignored.
void posterDeleteTreeLater(fw::WorkerPool &pool, QString path)
{
    // The pool and path are parameters rather than captures, because the coroutine keeps its
    // parameters but not the lambda object, which is gone once this function returns.
    [](fw::WorkerPool &p, QString target) -> QCoro::Task<> {
        try {
            auto job = fw::runInBackground(p, std::move(target), [](const QString &t) { QDir(t).removeRecursively(); });
            co_await std::move(job);
        } catch (const std::exception &) {
            fw::logCaught("tavoro.caches", "deleting an old poster folder");
        }
    }(pool, std::move(path));
}

} // namespace

PosterDiskCache::PosterDiskCache() : PosterDiskCache(Options{}) {}

PosterDiskCache::PosterDiskCache(Options options) : m_options(std::move(options)) {}

PosterDiskCache::~PosterDiskCache() = default;

PosterDiskCache &PosterDiskCache::instance()
{
    // Never destroyed: its network client must not outlive the application object at exit.
    static auto *cache = new PosterDiskCache();
    return *cache;
}

fw::HttpClient &PosterDiskCache::client()
{
    // Created on the first download, so a cache that only looks up files never builds a network
    // client.
    if (!m_client) {
        fw::HttpClientOptions options;
        options.connectTimeout = std::chrono::seconds(10);
        options.receiveTimeout = std::chrono::seconds(30);
        options.maxBodyBytes = kMaxPosterBytes;
        // Bytes are stored exactly as the server sent them.
        options.defaultHeaders.append(std::pair<QByteArray, QByteArray>("Accept-Encoding", "identity"));
        m_client = std::make_unique<fw::HttpNetworkClient>(options);
    }
    return *m_client;
}

fw::WorkerPool &PosterDiskCache::pool()
{
    return m_options.pool ? *m_options.pool : fw::WorkerPool::shared();
}

// ---------------------------------------------------------------- root and files

bool PosterDiskCache::_createFolders(const QString &root)
{
    QDir dir;
    // mkpath also succeeds for a folder that already exists, so this can be repeated freely.
    return dir.mkpath(QDir(root).filePath(posterTmdbFolder)) && dir.mkpath(QDir(root).filePath(posterOtherFolder));
}

std::optional<QString> PosterDiskCache::_createRoot()
{
    QString cacheFolder = m_options.cacheFolder.value_or(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
    // An empty path would make the root relative to the working directory, so it counts as having
    // no root.
    if (cacheFolder.isEmpty())
        return std::nullopt;
    const QString root = QDir(cacheFolder).filePath(posterRootName);
    if (!_createFolders(root))
        return std::nullopt;
    return root;
}

const std::optional<QString> &PosterDiskCache::rootNow()
{
    // The outcome is remembered even when it is a failure: without a root, this object keeps
    // nothing on disk for the rest of its life, though fetch still delivers bytes.
    if (!m_rootResolved) {
        m_root = _createRoot();
        m_rootResolved = true;
    }
    return m_root;
}

QCoro::Task<std::optional<QString>> PosterDiskCache::_resolveRoot()
{
    co_return rootNow();
}

bool PosterDiskCache::_isTmdb(const QString &url)
{
    const QUrl parsed(url);
    // The whole host must match, ignoring case; a subdomain of it goes to the other folder. The
    // folder is worked out from the host name on every call, so that name should not change once
    // files exist.
    return parsed.isValid() && !parsed.host().isEmpty()
        && parsed.host().compare(tmdbImageHostName(), Qt::CaseInsensitive) == 0;
}

QString PosterDiskCache::fileName(const QString &url)
{
    // Hashes the address exactly as given into 40 hex digits with no file extension. Two spellings
    // of one address, even differing by a trailing space, become two files.
    return QString::fromLatin1(QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex());
}

std::optional<QString> PosterDiskCache::fileForRoot(const QString &root, const QString &url) const
{
    return QDir(root).filePath((_isTmdb(url) ? posterTmdbFolder : posterOtherFolder) + QLatin1Char('/') + fileName(url));
}

QCoro::Task<std::optional<QString>> PosterDiskCache::fileFor(QString url)
{
    const auto root = co_await _resolveRoot();
    if (!root)
        co_return std::nullopt;
    co_return fileForRoot(*root, url);
}

// ---------------------------------------------------------------- fetching

QCoro::Task<QByteArray> PosterDiskCache::fetch(QString url)
{
    for (;;) {
        // Checked before the stored set, so callers asking for the same URL at the same time share
        // one request.
        if (auto it = m_inFlight.constFind(url); it != m_inFlight.cend()) {
            // The copy keeps the pending object alive while this caller waits, even after the
            // download has taken it out of the map.
            std::shared_ptr<PosterPendingBytes> pending = it.value();
            auto awaiter = pending->wait();
            co_return co_await awaiter;
        }
        if (m_stored.contains(url)) {
            // The file may have been pruned or discarded since it was stored. A missing or empty
            // one is forgotten and the loop starts over, because another caller may have begun a
            // download while this one was reading.
            if (auto bytes = co_await _readStored(url); bytes && !bytes->isEmpty())
                co_return *bytes;
            m_stored.remove(url);
            continue;
        }
        auto pending = std::make_shared<PosterPendingBytes>();
        // Registered before the download starts, so any caller that arrives from then on finds it
        // and joins.
        m_inFlight.insert(url, pending);
        // Not awaited: the download runs on its own and reports through the pending object to
        // everyone waiting on it, this caller included.
        _download(url, pending);
        auto awaiter = pending->wait();
        co_return co_await awaiter;
    }
}

QCoro::Task<> PosterDiskCache::_download(QString url, std::shared_ptr<PosterPendingBytes> pending)
{
    QByteArray bytes;
    try {
        bytes = co_await _get(url);
    } catch (...) {
        // Removed only if the entry is still this download's own, and before the waiters hear of
        // the failure, so one that retries at once starts a new request instead of joining the
        // failed one.
        if (m_inFlight.value(url) == pending)
            m_inFlight.remove(url);
        pending->fail(std::current_exception());
        co_return;
    }
    // stored before the waiters hear: one that asks again next finds the file
    try {
        co_await _store(url, bytes);
    } catch (const fw::JobCancelled &) {
        // the pool is shutting down: the bytes are still good, only not kept
    }
    pending->succeed(bytes);
    if (m_inFlight.value(url) == pending)
        m_inFlight.remove(url);
}

QCoro::Task<QByteArray> PosterDiskCache::_get(QString url)
{
    // Surrounding spaces are dropped for the request only; the file name and both maps keep the
    // address as it was passed in.
    const QUrl target = QUrl(url.trimmed());
    // Provider and account data choose these addresses: nothing but the web goes out.
    if (!posterSchemeAllowed(target))
        throw PosterLoadError(QStringLiteral("Poster address is not http or https"), url);
    fw::HttpResponse response;
    try {
        response = co_await client().get(target);
    } catch (const fw::HttpError &e) {
        // Only a bad response with a status is turned into a PosterLoadError. Other HTTP failures,
        // which have no such status to report, pass on unchanged.
        if (e.kind() == fw::HttpFailureKind::badResponse && e.statusCode())
            throw PosterLoadError(QStringLiteral("Poster request failed with status %1").arg(*e.statusCode()), url,
                                  e.statusCode());
        throw;
    }
    // Other success codes are refused too: a 206, for one, may carry just part of the picture, and
    // it would be stored as if it were whole.
    if (response.statusCode != 200)
        throw PosterLoadError(QStringLiteral("Poster request failed with status %1").arg(response.statusCode), url,
                              response.statusCode);
    // An empty body would otherwise become an empty file, which fetch treats as not stored and
    // would download again each time.
    if (response.body.isEmpty())
        throw PosterLoadError(QStringLiteral("Poster is an empty file: ") + url, url, 200);
    co_return response.body;
}

namespace {

// Bundles path and bytes, since a background job takes a single input.
struct PosterFileWrite {
    QString file;
    QByteArray bytes;
};

// Through a temporary beside it, so a reader never sees half a file.
bool posterWriteFile(const PosterFileWrite &write)
{
    const QString temporary = write.file + QStringLiteral(".tmp");
    QFile out(temporary);
    // A short write, as on a full disk, counts as a failure, so the target is not replaced by a
    // cut-off picture.
    bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(write.bytes) == write.bytes.size();
    out.close();
    if (ok) {
        std::error_code error;
        // This rename replaces an existing target, whereas QFile::rename refuses when the target
        // exists, so a poster downloaded again can overwrite its old file.
        std::filesystem::rename(temporary.toStdString(), write.file.toStdString(), error);
        ok = !error;
    }
    if (!ok)
        QFile::remove(temporary);
    return ok;
}

std::optional<QByteArray> posterReadFile(const QString &file)
{
    // A file that cannot be opened gives none, while an empty file gives empty bytes; fetch
    // rejects both.
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    return in.readAll();
}

} // namespace

// The disk is written and read on the pool: a screen of new tiles stores and reads a screen of
// posters at once, and the application's thread draws the frames meanwhile.
QCoro::Task<> PosterDiskCache::_store(QString url, QByteArray bytes)
{
    const auto &root = rootNow();
    if (!root)
        co_return;
    // the job is made before the co_await: g++ 12 destroys temporaries of a co_await operand early
    auto job = fw::runInBackground(pool(), PosterFileWrite{*fileForRoot(*root, url), std::move(bytes)}, &posterWriteFile);
    // The URL counts as stored only once the file is in place. After a failed write the waiters
    // still get their bytes, and the next fetch downloads again.
    if (co_await std::move(job))
        m_stored.insert(url);
}

QCoro::Task<std::optional<QByteArray>> PosterDiskCache::_readStored(QString url)
{
    const auto &root = rootNow();
    if (!root)
        co_return std::nullopt;
    auto job = fw::runInBackground(pool(), *fileForRoot(*root, url), &posterReadFile);
    co_return co_await std::move(job);
}

QCoro::Task<> PosterDiskCache::prefetch(QString url)
{
    try {
        const auto file = co_await fileFor(url);
        // Looks at the disk itself rather than the set of stored URLs, so files from an earlier
        // run also save a download. Only existence is checked, not the content.
        if (file && QFileInfo::exists(*file))
            co_return;
        co_await fetch(url);
    } catch (const std::exception &) {
        fw::logCaught("tavoro.caches", "prefetching a poster");
    }
}

// ---------------------------------------------------------------- reads, discards, clearing

void PosterDiskCache::_touchIfStale(const QString &file, qint64 nowMs)
{
    QFile f(file);
    const QDateTime modified = QFileInfo(file).lastModified();
    // A missing file has no valid time and stops here; opening it for reading and writing below
    // would create an empty one.
    if (!modified.isValid())
        return;
    const qint64 modifiedMs = modified.toMSecsSinceEpoch();
    // Times from one day back to one minute ahead are left alone, which spares a disk write on
    // most views. With now at 100,000,000 ms, anything from 13,600,000 to 100,060,000 stays as it
    // is.
    if (modifiedMs >= nowMs - kTouchAfterSeconds * 1000 && modifiedMs <= nowMs + kFutureSlackMs)
        return;
    if (f.open(QIODevice::ReadWrite))
        f.setFileTime(QDateTime::fromMSecsSinceEpoch(nowMs), QFileDevice::FileModificationTime);
}

void PosterDiskCache::markRead(const QString &file)
{
    // Files in the other folder keep the time they were written, so their 14 days run from the
    // download and viewing them does not extend it.
    if (QFileInfo(file).dir().dirName() != posterTmdbFolder)
        return;
    _touchIfStale(file, fw::Clock::instance().nowMs());
}

void PosterDiskCache::discard(const QString &file)
{
    // The URL may still be listed as stored; the next fetch then finds no file, forgets the entry
    // and downloads again.
    QFile::remove(file);
}

QString _trashPath(const QString &root)
{
    // cleanPath drops a trailing slash, so "/c/poster_cache/" becomes "/c/poster_cache_trash", a
    // sibling of the root and not a folder inside it.
    QString path = QDir::cleanPath(root);
    return path + QStringLiteral("_trash");
}

QCoro::Task<> PosterDiskCache::clear()
{
    m_stored.clear();
    const auto root = co_await _resolveRoot();
    if (!root)
        co_return;
    const QString trash = _trashPath(*root);
    bool moved = false;
    try {
        // A folder left from an earlier clear has to go first, or the rename below would find its
        // target taken.
        if (QFileInfo::exists(trash)) {
            auto job = fw::runInBackground(pool(), trash, [](const QString &t) { QDir(t).removeRecursively(); });
            co_await std::move(job);
        }
        moved = !QFileInfo::exists(trash) && QDir().rename(*root, trash);
    } catch (const std::exception &) {
        moved = false;
    }
    if (moved) {
        // The rename alone empties the cache for readers, so the slow deletion of the files need
        // not hold up the caller.
        posterDeleteTreeLater(pool(), trash);
    } else {
        try {
            // When the folder could not be moved, it is deleted in place, and this time the caller
            // waits for it.
            auto job = fw::runInBackground(pool(), *root, [](const QString &r) { QDir(r).removeRecursively(); });
            co_await std::move(job);
        } catch (const std::exception &) {
            fw::logCaught("tavoro.caches", "clearing the poster folder");
        }
    }
    // Needed on both paths: the root is resolved only once per object, so nothing later would
    // create the folders again and writes would fail.
    _createFolders(*root);
}

// ---------------------------------------------------------------- pruning

void _pruneFolders(const PosterPruneInput &input)
{
    // Finishes a clear whose background deletion was cut short, for example by the application
    // closing.
    QDir(_trashPath(input.root)).removeRecursively();
    struct Recorded {
        QString path;
        qint64 modifiedMs;
        qint64 size;
    };
    std::vector<Recorded> files;
    qint64 total = 0;
    for (const QString &folder : {posterTmdbFolder, posterOtherFolder}) {
        const QDir dir(QDir(input.root).filePath(folder));
        if (!dir.exists())
            continue;
        const bool other = folder == posterOtherFolder;
        // Takes every plain file, so a temporary file left by an interrupted write is counted and
        // aged like a poster. Symbolic links are skipped.
        const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
        for (const QFileInfo &info : entries) {
            const QDateTime modified = info.lastModified();
            if (!modified.isValid())
                continue;
            qint64 modifiedMs = modified.toMSecsSinceEpoch();
            // dated ahead of now: it would never age out nor be least recently used
            const bool future = modifiedMs > input.nowMs + PosterDiskCache::kFutureSlackMs;
            // The lowest possible time puts such a file first in the deletion order below.
            if (future)
                modifiedMs = std::numeric_limits<qint64>::min();
            // Only the other folder has an age limit, 1,209,600 seconds or 14 days; TMDB files
            // leave only when space is short. Files removed here do not count towards the total.
            if (other && (future || modifiedMs < input.nowMs - PosterDiskCache::kOtherMaxAgeSeconds * 1000)) {
                QFile::remove(info.filePath());
                continue;
            }
            files.push_back({info.filePath(), modifiedMs, info.size()});
            total += info.size();
        }
    }
    if (total <= input.cap)
        return;
    std::stable_sort(files.begin(), files.end(), [](const Recorded &a, const Recorded &b) { return a.modifiedMs < b.modifiedMs; });
    for (const Recorded &file : files) {
        if (total <= input.cap)
            break;
        // Only a successful removal lowers the total, so a file that cannot be deleted makes the
        // loop go on to the next one. With a cap of 100 and sizes 40, 50 and 30 from oldest to
        // newest, the first removal brings 120 down to 80 and ends it.
        if (QFile::remove(file.path))
            total -= file.size;
    }
}

QCoro::Task<> _pruneInBackground(fw::WorkerPool &pool, QString root, qint64 cap, qint64 nowMs)
{
    // The job is made before the co_await: g++ 12 destroys temporaries of a co_await operand
    // (here the braced input and the defaulted job options) twice.
    PosterPruneInput input{std::move(root), cap, nowMs};
    auto job = fw::runInBackground(pool, std::move(input), &_pruneFolders);
    co_await std::move(job);
}

QCoro::Task<> PosterDiskCache::prune()
{
    try {
        const auto root = co_await _resolveRoot();
        if (!root)
            co_return;
        // The limit is 419,430,400 bytes (400 MiB) unless the options set another. The clock is
        // read here, so the worker judges all files against one moment.
        co_await _pruneInBackground(pool(), *root, m_options.maxBytes.value_or(_maxBytesForLayout()),
                                    fw::Clock::instance().nowMs());
    } catch (const std::exception &e) {
        qWarning().noquote() << "[PosterCache] prune failed:" << e.what();
    }
}

} // namespace tavoro
