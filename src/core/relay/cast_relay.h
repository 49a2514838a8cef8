// A small HTTP server on the local network that re-serves one provider stream to a television:
// the file with byte ranges, a transport stream as HLS, a Matroska film repackaged as fMP4 HLS,
// and a provider's live HLS playlist with its segments. Every path carries a random per-session
// token; only the upstream addresses of the last rewritten live playlist are proxied.
#pragma once

#include "core/relay/mkv_hls_repackager.h"
#include "core/relay/relay_upstream.h"
#include "core/relay/ts_hls_segmenter.h"

#include <QHostAddress>
#include <QSet>
#include <QString>
#include <QUrl>

#include <QList>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <semaphore>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace tavoro::relay {

class LocalHttpServer;

struct CastRelayOptions {
    // None: the address facing the local network (localAddressFacing).
    std::optional<QHostAddress> bindAddress;
    // Threads for connections at once; more connections wait their turn.
    int threads{64};
    // Lines for the diagnostics; addresses in them are already scrubbed of credentials.
    std::function<void(const QString &)> log;
};

class CastRelay {
public:
    // None when no local address is usable or the server cannot be bound.
    static std::unique_ptr<CastRelay> start(const QUrl &source, CastRelayOptions options = {});
    ~CastRelay();

    // Final: closes the upstream reader, ends copies in progress and the server.
    void stop();

    QString baseUrl() const { return m_baseUrl; }
    QString vodUrl() const { return m_baseUrl + QStringLiteral("/vod.mp4"); }
    QString tsHlsUrl() const { return m_baseUrl + QStringLiteral("/hls.m3u8"); }
    QString mkvHlsUrl() const { return m_baseUrl + QStringLiteral("/mkv.m3u8"); }
    QString liveHlsUrl() const { return m_baseUrl + QStringLiteral("/live.m3u8"); }

    bool isTransportStream() { return m_tsHls->ensureProbe(); }
    MkvHlsSupport matroskaSupport() { return m_mkvHls->ensureProbe(); }

private:
    CastRelay() = default;
    void handle(const httplib::Request &req, httplib::Response &res);
    void route(const QString &path, const httplib::Request &req, httplib::Response &res);
    void serveMkvHls(const QString &path, const httplib::Request &req, httplib::Response &res);
    void proxyVod(const httplib::Request &req, httplib::Response &res);
    void serveLivePlaylist(const httplib::Request &req, httplib::Response &res);
    void proxyLiveSegment(const httplib::Request &req, httplib::Response &res);
    // Copies the upstream body after its first `skip` bytes, `length` of them when given.
    void pipe(std::shared_ptr<UpstreamResponse> upstream, httplib::Response &res, const char *contentType, std::int64_t skip,
              std::optional<std::int64_t> length);
    void say(const QString &line) const;
    using SegmentBytes = std::shared_ptr<const QByteArray>; // null: no such segment
    // One build per segment however many clients ask for it at once, kept for the next few
    // askers; the build holds a build slot, the clients waiting for it hold none. A client that
    // leaves stops waiting, and a build that no client waits for any more is abandoned.
    SegmentBytes sharedSegment(const QString &key, const httplib::Request &req,
                               const std::function<std::optional<QByteArray>()> &build);

    CastRelayOptions m_options;
    QString m_token;
    QString m_baseUrl;
    std::unique_ptr<CastRelayUpstream> m_upstream;
    std::unique_ptr<CastRelayTsHls> m_tsHls;
    std::unique_ptr<CastRelayMkvHls> m_mkvHls;
    std::unique_ptr<LocalHttpServer> m_server;
    // Segments are built whole in memory: only a few at once, whatever the number of clients.
    static constexpr int kConcurrentBuilds = 6;
    std::counting_semaphore<> m_builds{kConcurrentBuilds};
    std::atomic<bool> m_stopped{false};
    struct SharedBuild {
        QString key;
        std::uint64_t id;
        std::shared_future<SegmentBytes> bytes;
        // clients waiting for the build other than the one it was started for
        std::shared_ptr<std::atomic<int>> otherWaiters;
    };
    // Built segments kept: a television asks the next segment soon after, viewers of one cast
    // ask the same ones, and a segment is a few megabytes.
    static constexpr int kKeptSegments = 6;
    std::mutex m_sharedMutex;
    QList<SharedBuild> m_shared;
    std::uint64_t m_nextSharedId{0};
    std::mutex m_liveMutex;
    QSet<QString> m_liveSegments;
};

// 16 random bytes from the system's secure source in URL-safe Base64 without padding.
QString randomUrlToken();

} // namespace tavoro::relay
