// Downloaded poster and backdrop files under the application cache folder ("poster_cache/tmdb"
// for the TMDB image host, "poster_cache/other" for the rest), one download per URL at a time,
// bounded to 400 MiB by a least-recently-used prune on a background worker.
#pragma once

#include "framework/cells.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tavoro::fw {
class HttpClient;
class WorkerPool;
} // namespace tavoro::fw

namespace tavoro {

class PosterPendingBytes;

// A poster that could not be loaded: a status other than 200, an empty body, or a URL that is
// not http or https.
class PosterLoadError : public std::runtime_error {
public:
    PosterLoadError(const QString &message, QString url, std::optional<int> statusCode = std::nullopt)
        : std::runtime_error(message.toStdString()), m_url(std::move(url)), m_statusCode(statusCode)
    {
    }
    const QString &url() const { return m_url; }
    std::optional<int> statusCode() const { return m_statusCode; }

private:
    QString m_url;
    std::optional<int> m_statusCode;
};

struct PosterPruneInput {
    QString root;
    qint64 cap{0};
    qint64 nowMs{0};
};

class PosterDiskCache {
public:
    static constexpr qint64 kMaxPosterBytes = 20LL * 1024 * 1024;
    static constexpr qint64 kTouchAfterSeconds = 86'400;
    static constexpr qint64 kOtherMaxAgeSeconds = 1'209'600;
    // A file time further ahead than this was set under a wrong clock: the file counts as old.
    static constexpr qint64 kFutureSlackMs = 60'000;

    struct Options {
        // The application cache folder; the platform's when unset.
        std::optional<QString> cacheFolder;
        std::optional<qint64> maxBytes;
        // The pool the prune runs on; the shared one when unset.
        fw::WorkerPool *pool{nullptr};
    };

    PosterDiskCache();
    explicit PosterDiskCache(Options options);
    ~PosterDiskCache();
    PosterDiskCache(const PosterDiskCache &) = delete;
    PosterDiskCache &operator=(const PosterDiskCache &) = delete;

    // The one instance of the application.
    static PosterDiskCache &instance();

    // The picture's bytes; fails with the download's error.
    QCoro::Task<QByteArray> fetch(QString url);
    // Makes sure the picture is on disk; never fails.
    QCoro::Task<> prefetch(QString url);
    // The file for the URL (it need not exist), or none without a root.
    QCoro::Task<std::optional<QString>> fileFor(QString url);
    // A cached file was just shown: TMDB posters get a fresh time at most once a day.
    void markRead(const QString &file);
    // A cached file that does not decode.
    void discard(const QString &file);
    QCoro::Task<> clear();
    QCoro::Task<> prune();

    int inFlightCount() const { return int(m_inFlight.size()); }
    bool isStored(const QString &url) const { return m_stored.contains(url); }

    QCoro::Task<std::optional<QString>> _resolveRoot();
    std::optional<QString> _createRoot();
    QCoro::Task<> _download(QString url, std::shared_ptr<PosterPendingBytes> pending);
    QCoro::Task<QByteArray> _get(QString url);
    QCoro::Task<> _store(QString url, QByteArray bytes);
    QCoro::Task<std::optional<QByteArray>> _readStored(QString url);
    static bool _createFolders(const QString &root);
    static bool _isTmdb(const QString &url);
    static void _touchIfStale(const QString &file, qint64 nowMs);
    static qint64 _maxBytesForLayout() { return 419'430'400; }
    static QString fileName(const QString &url);

private:
    const std::optional<QString> &rootNow();
    std::optional<QString> fileForRoot(const QString &root, const QString &url) const;
    fw::HttpClient &client();
    fw::WorkerPool &pool();

    Options m_options;
    QHash<QString, std::shared_ptr<PosterPendingBytes>> m_inFlight;
    QSet<QString> m_stored;
    bool m_rootResolved{false};
    std::optional<QString> m_root;
    std::unique_ptr<fw::HttpClient> m_client;
};

// The application's one poster cache as a cell (tests override it with their own).
inline const auto posterDiskCacheProvider = fw::Provider<PosterDiskCache *>(
    [](fw::Ref &) { return &PosterDiskCache::instance(); }, {.name = "posterDiskCacheProvider"});

QString _trashPath(const QString &root);
// Deletes a leftover trash folder, "other" files older than 14 days, then the oldest files until
// the total is at most the cap. Synchronous; runs on a worker.
void _pruneFolders(const PosterPruneInput &input);
QCoro::Task<> _pruneInBackground(fw::WorkerPool &pool, QString root, qint64 cap, qint64 nowMs);

} // namespace tavoro
