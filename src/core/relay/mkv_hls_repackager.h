// A Matroska film as HLS with fragmented-MP4 segments, repackaged on the fly without
// re-encoding: H.264/HEVC video and one AAC, AC-3, E-AC-3 or MP3 track, cut at the cue index.
// Every byte comes from ranged reads of the source; at most two segments' frames are held.
// Safe to call from several request threads.
#pragma once

#include "core/relay/fmp4_writer.h"
#include "core/relay/mkv_blocks.h"
#include "core/relay/mkv_header.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>

namespace tavoro::relay {

class RelaySource;

enum class MkvHlsSupport { supported, notMatroska, unsupportedVideo, unsupportedAudio, noIndex };

struct MkvPlannedSegment {
    std::int64_t clusterOffset{0};
    std::int64_t startNs{0};
    bool operator==(const MkvPlannedSegment &) const = default;
};

// Segments of at least 6 s, each starting at a cue point, none at or past the duration.
QList<MkvPlannedSegment> planMkvSegments(const QList<MkvCuePoint> &cues, std::int64_t durationNs);

class CastRelayMkvHls {
public:
    using Log = std::function<void(const QString &)>;
    static constexpr int kFrameCacheEntries = 2;

    explicit CastRelayMkvHls(RelaySource &upstream, Log log = {});

    MkvHlsSupport ensureProbe();
    std::optional<QString> masterPlaylist(const QString &baseUrl);
    std::optional<QString> mediaPlaylist(const QString &baseUrl);
    // Throws RelayUpstreamError or RelayFormatError when the source cannot be read.
    std::optional<QByteArray> initSegment();
    std::optional<QByteArray> segment(int index);

    QList<MkvPlannedSegment> plan() const { return m_plan; }
    std::int64_t durationNs() const { return m_durationNs; }

private:
    using FramesPtr = std::shared_ptr<const MkvSegmentFrames>;
    struct Description {
        QList<Fmp4Track> tracks; // empty: no video sample entry
    };

    MkvHlsSupport runProbe();
    std::optional<std::pair<QByteArray, qsizetype>> readElement(std::int64_t offset);
    FramesPtr frames(int index);
    MkvSegmentFrames readFrames(std::int64_t offset, std::int64_t startNs, std::optional<std::int64_t> endNs,
                                std::optional<std::int64_t> audioFromNs = std::nullopt);
    const Description &description();
    std::optional<QByteArray> firstAudioFrame(const FramesPtr &segmentZero);
    Fmp4Run videoRun(const Fmp4Track &track, const QList<MkvFrame> &frames) const;
    Fmp4Run audioRun(const Fmp4Track &track, const QList<MkvFrame> &frames) const;
    double segmentSeconds(int index) const;
    void say(const QString &line) const;

    RelaySource &m_upstream;
    Log m_log;
    std::mutex m_probeMutex;
    std::optional<MkvHlsSupport> m_support;
    MkvHeader m_header;
    MkvTrack m_video;
    std::optional<MkvTrack> m_audio;
    QList<MkvPlannedSegment> m_plan;
    std::int64_t m_durationNs{0};

    std::mutex m_initMutex;
    std::optional<Description> m_description;
    std::optional<std::optional<QByteArray>> m_init;

    struct CacheEntry {
        int index;
        std::uint64_t id;
        std::shared_future<FramesPtr> future;
    };
    std::mutex m_cacheMutex;
    QList<CacheEntry> m_cache; // oldest first
    std::uint64_t m_nextCacheId{0};
};

} // namespace tavoro::relay
