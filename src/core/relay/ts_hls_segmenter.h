// A recorded MPEG transport stream as a VOD HLS presentation without rewriting it: segments are
// byte ranges of about 6 s that start at a video random-access packet, each after the first
// prefixed with the file's PAT and PMT. Safe to call from several request threads.
#pragma once

#include "core/relay/mpeg_ts.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

namespace tavoro::relay {

class RelaySource;

using RelayLog = std::function<void(const QString &)>;

// About 6 s of bytes at the rate, a whole number of the head's key-frame intervals when it
// shows two, a multiple of the packet size and at least 100 packets.
std::int64_t tsSegmentSizeFor(const QByteArray &head, double bytesPerSecond, std::optional<int> videoPid, int streamType);

class CastRelayTsHls {
public:
    static constexpr std::int64_t kMaxSegmentBytes = 24 * 1024 * 1024;

    explicit CastRelayTsHls(RelaySource &upstream, RelayLog log = {});

    bool ensureProbe();
    std::optional<QString> playlist(const QString &baseUrl);
    // None past the end; throws RelayUpstreamError when the bytes cannot be read.
    std::optional<QByteArray> segment(int index);

    std::int64_t segmentBytes() const { return m_segmentBytes; }
    int segmentCount() const { return m_segmentCount; }

private:
    bool runProbe();
    std::optional<QByteArray> readProbeHead();
    std::int64_t boundary(int index);
    std::int64_t findRandomAccessPointFrom(std::int64_t offset);
    std::optional<QByteArray> takeHeadFor(std::int64_t length);
    std::optional<qsizetype> rap(const QByteArray &b, qsizetype from) const;

    RelaySource &m_upstream;
    RelayLog m_log;
    TsProgramTables m_tables;
    std::mutex m_probeMutex;
    std::optional<bool> m_probe;
    std::mutex m_stateMutex;
    QMap<int, std::int64_t> m_boundaries;
    std::optional<QByteArray> m_probeHead;
    std::int64_t m_sourceSize{0};
    double m_durationSeconds{0};
    std::int64_t m_segmentBytes{0};
    int m_segmentCount{1};
};

} // namespace tavoro::relay
