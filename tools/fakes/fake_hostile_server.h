// A misbehaving provider on 127.0.0.1: an Xtream panel's catalogue lists and an M3U playlist served
// in one hostile way at a time (endless, trickling, gzip bombs, cut short, silent), for the
// refresh's failure tests and the memory benchmark. The login and category lists answer well.
#pragma once

#include "fake_server.h"

#include <QByteArray>

#include <chrono>
#include <mutex>
#include <optional>

namespace tavoro::fakes {

enum class HostileMode {
    healthy,          // small valid answers
    endless,          // a JSON array (or a playlist) that never ends
    trickle,          // a valid answer, one byte per trickle pause
    gzipBombFile,     // a gzip file that unpacks to far more than it weighs (the playlist)
    gzipBombEncoding, // the same sent as Content-Encoding: gzip
    truncated,        // the connection closes half way through the announced length
    silent,           // the head, then nothing
};

const char *hostileModeName(HostileMode mode);

// Gzip of about `unpacked` zero bytes (endless when none): repeated members, or one member
// deflated as the client reads it (a transfer encoding ends with its first member).
std::function<std::optional<QByteArray>(qint64)> gzipZerosProducer(std::optional<qint64> unpacked, bool oneMember);

// Routes: /player_api.php (login and category lists answer well unless told otherwise;
// get_live_streams, get_vod_streams and get_series misbehave) and /playlist.m3u.
class FakeHostileServer : public FakeServer {
public:
    explicit FakeHostileServer(HostileMode mode = HostileMode::healthy);
    ~FakeHostileServer() override;

    void setMode(HostileMode mode);
    HostileMode mode() const;
    void setTricklePause(std::chrono::milliseconds pause);
    // what a gzip bomb unpacks to; none: endless
    void setBombBytes(std::optional<qint64> bytes);
    // categories per kind (20 and more: the refresh asks for whole lists)
    void setCategoryCount(int count);
    // the category lists misbehave too (their answers are held in memory, not spooled)
    void setHostileCategories(bool hostile);

    // The healthy answers, for comparison.
    QByteArray healthyList(const QString &action) const;
    QByteArray healthyPlaylist() const;

private:
    void install();
    FakeReply hostile(QByteArray healthy, QByteArray contentType, const std::function<std::optional<QByteArray>(qint64)> &endless);

    mutable std::mutex m_lock;
    HostileMode m_mode;
    std::chrono::milliseconds m_tricklePause{20000};
    std::optional<qint64> m_bombBytes;
    int m_categories{3};
    bool m_hostileCategories{false};
};

} // namespace tavoro::fakes
