#include "core/relay/mkv_hls_repackager.h"

#include "core/relay/ebml_reader.h"
#include "core/relay/mp4_boxes.h"
#include "core/relay/relay_abandon.h"
#include "core/relay/relay_source.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavoro::relay {

namespace {

constexpr std::int64_t kSixSeconds = 6000000000;
constexpr std::int64_t kProbeBytes = 1024 * 1024;

// Stops the body whatever happens to the walk that reads it.
struct BodyCloser {
    ChunkSource *body;
    ~BodyCloser()
    {
        if (body)
            body->cancel();
    }
};

} // namespace

QList<MkvPlannedSegment> planMkvSegments(const QList<MkvCuePoint> &cues, std::int64_t durationNs)
{
    QList<MkvPlannedSegment> plan;
    for (const MkvCuePoint &cue : cues) {
        if (!plan.isEmpty() && cue.timeNs - plan.last().startNs < kSixSeconds)
            continue;
        if (cue.timeNs >= durationNs)
            break;
        plan.append({cue.clusterOffset, cue.timeNs});
    }
    return plan;
}

CastRelayMkvHls::CastRelayMkvHls(RelaySource &upstream, Log log) : m_upstream(upstream), m_log(std::move(log)) {}

void CastRelayMkvHls::say(const QString &line) const
{
    if (m_log)
        m_log(line);
}

MkvHlsSupport CastRelayMkvHls::ensureProbe()
{
    std::lock_guard lock(m_probeMutex);
    if (!m_support)
        m_support = runProbe();
    return *m_support;
}

std::optional<std::pair<QByteArray, qsizetype>> CastRelayMkvHls::readElement(std::int64_t offset)
{
    const auto head = m_upstream.readRange(offset, 16);
    if (!head)
        return std::nullopt;
    std::optional<EbmlHeader> header;
    try {
        header = readEbmlHeader(*head, 0);
    } catch (const RelayFormatError &) {
        return std::nullopt;
    }
    // an index element is a few megabytes at most; a damaged size must not make us fetch the film
    if (!header || !header->dataSize || *header->dataSize > EbmlStreamReader::kMaxRead)
        return std::nullopt;
    auto bytes = m_upstream.readRange(offset, header->headerLength + *header->dataSize);
    if (!bytes)
        return std::nullopt;
    return std::pair{*bytes, qsizetype(header->headerLength)};
}

MkvHlsSupport CastRelayMkvHls::runProbe()
{
    const auto head = m_upstream.readRange(0, kProbeBytes);
    if (!head || !looksLikeMatroska(*head))
        return MkvHlsSupport::notMatroska;
    try {
        m_header = parseMkvHeader(*head);
    } catch (const RelayFormatError &e) {
        say(QStringLiteral("MKV relay: unreadable header (%1)").arg(QString::fromUtf8(e.what())));
        return MkvHlsSupport::noIndex;
    } catch (const RelayRangeError &e) {
        say(QStringLiteral("MKV relay: unreadable header (%1)").arg(QString::fromUtf8(e.what())));
        return MkvHlsSupport::noIndex;
    }
    QList<MkvTrack> tracks = m_header.tracks;
    if (tracks.isEmpty() && m_header.tracksPosition) {
        if (const auto element = readElement(wrapAdd(m_header.segmentDataStart, *m_header.tracksPosition)))
            tracks = parseMkvTracks(element->first, element->second, element->first.size() - element->second);
    }
    const auto video = std::find_if(tracks.cbegin(), tracks.cend(), [](const MkvTrack &t) { return t.trackType == 1; });
    if (video == tracks.cend() || video->unsupportedEncoding || (video->codec() != MkvCodec::avc && video->codec() != MkvCodec::hevc)) {
        say(QStringLiteral("MKV relay: video %1 not playable over AirPlay").arg(video == tracks.cend() ? QStringLiteral("null") : video->codecId));
        return MkvHlsSupport::unsupportedVideo;
    }
    m_video = *video;
    QStringList listed;
    for (const MkvTrack &t : tracks)
        listed << QString::number(t.trackNumber) + QLatin1Char(':') + t.codecId + (t.isDefault ? QStringLiteral("*") : QString());
    say(QStringLiteral("MKV relay: tracks ") + listed.join(QLatin1Char(' ')));

    QList<MkvTrack> usable;
    int audioTracks = 0;
    for (const MkvTrack &t : tracks) {
        if (t.trackType != 2)
            continue;
        ++audioTracks;
        if (!t.unsupportedEncoding && t.codec() != MkvCodec::other)
            usable.append(t);
    }
    if (audioTracks > 0 && usable.isEmpty()) {
        say(QStringLiteral("MKV relay: no AirPlay audio among %1 tracks").arg(audioTracks));
        return MkvHlsSupport::unsupportedAudio;
    }
    const auto preferred = std::find_if(usable.cbegin(), usable.cend(), [](const MkvTrack &t) { return t.isDefault; });
    if (preferred != usable.cend())
        m_audio = *preferred;
    else if (!usable.isEmpty())
        m_audio = usable.first();

    QList<MkvCuePoint> cues;
    if (m_header.cuesPosition) {
        if (const auto element = readElement(wrapAdd(m_header.segmentDataStart, *m_header.cuesPosition)))
            cues = parseMkvCues(element->first, element->second, element->first.size() - element->second, m_header.segmentDataStart,
                                m_header.timecodeScale, m_video.trackNumber);
    }
    if (cues.isEmpty())
        return MkvHlsSupport::noIndex;
    m_durationNs = m_header.durationNs().value_or(wrapAdd(cues.last().timeNs, kSixSeconds));
    m_plan = planMkvSegments(cues, m_durationNs);
    // a damaged duration can leave no segment before it: nothing to offer then
    if (m_plan.isEmpty())
        return MkvHlsSupport::noIndex;
    say(QStringLiteral("MKV relay: %1 + %2, %3 segments")
            .arg(m_video.codecId, m_audio ? m_audio->codecId : QStringLiteral("null"))
            .arg(m_plan.size()));
    return MkvHlsSupport::supported;
}

MkvSegmentFrames CastRelayMkvHls::readFrames(std::int64_t offset, std::int64_t startNs, std::optional<std::int64_t> endNs,
                                             std::optional<std::int64_t> audioFromNs)
{
    UpstreamResponse response = m_upstream.open("bytes=" + QByteArray::number(offset) + "-");
    BodyCloser closer{response.body.get()};
    if (response.status > 399)
        throw RelayUpstreamError("Upstream answered " + std::to_string(response.status));
    if (!response.body)
        throw RelayUpstreamError("Upstream sent no body");
    EbmlStreamReader reader(*response.body);
    return readMkvSegmentFrames(reader, m_video, m_audio, startNs, endNs, m_header.timecodeScale, audioFromNs);
}

CastRelayMkvHls::FramesPtr CastRelayMkvHls::frames(int index)
{
    for (;;) {
        std::shared_future<FramesPtr> future;
        std::optional<std::promise<FramesPtr>> mine;
        std::uint64_t id = 0;
        {
            std::lock_guard lock(m_cacheMutex);
            for (const CacheEntry &entry : m_cache)
                if (entry.index == index)
                    future = entry.future;
            if (!future.valid()) {
                mine.emplace();
                future = mine->get_future().share();
                id = ++m_nextCacheId;
                m_cache.append({index, id, future});
                if (m_cache.size() > kFrameCacheEntries)
                    m_cache.removeFirst();
            }
        }
        // the request that stored the entry reads; the others wait for its result
        if (mine) {
            try {
                const MkvPlannedSegment &seg = m_plan[index];
                const std::optional<std::int64_t> end = index + 1 < m_plan.size() ? std::optional(m_plan[index + 1].startNs) : std::nullopt;
                // audio often starts a frame before the first video key frame: the first segment keeps it
                const std::optional<std::int64_t> audioFrom = index == 0 ? std::optional(std::numeric_limits<std::int64_t>::min()) : std::nullopt;
                mine->set_value(std::make_shared<const MkvSegmentFrames>(readFrames(seg.clusterOffset, seg.startNs, end, audioFrom)));
            } catch (...) {
                mine->set_exception(std::current_exception());
                std::lock_guard lock(m_cacheMutex);
                m_cache.removeIf([id](const CacheEntry &entry) { return entry.id == id; });
            }
            return future.get();
        }
        try {
            return awaitShared<FramesPtr>(future, [] { return AbandonWatch::abandonedHere(); });
        } catch (const RelayAbandoned &) {
            // the reader's own clients left while this one still waits: read it here
            if (AbandonWatch::abandonedHere())
                throw;
        }
    }
}

std::optional<QByteArray> CastRelayMkvHls::firstAudioFrame(const FramesPtr &segmentZero)
{
    if (!segmentZero->audio.isEmpty())
        return segmentZero->audio.first().data;
    // audio that starts after the first segment still belongs in the initialisation segment
    const MkvSegmentFrames later = readFrames(m_plan.first().clusterOffset, m_plan.first().startNs,
                                              wrapAdd(m_plan.first().startNs, 4 * kSixSeconds));
    if (!later.audio.isEmpty())
        return later.audio.first().data;
    return std::nullopt;
}

const CastRelayMkvHls::Description &CastRelayMkvHls::description()
{
    // called with m_initMutex held
    if (m_description)
        return *m_description;
    Description d;
    if (const auto videoEntry = mp4SampleEntry(m_video, std::nullopt)) {
        d.tracks.append({1, true, 90000, *videoEntry, m_video.pixelWidth, m_video.pixelHeight});
        if (m_audio) {
            std::optional<QByteArray> first;
            if (m_audio->codec() == MkvCodec::ac3 || m_audio->codec() == MkvCodec::eac3)
                first = firstAudioFrame(frames(0));
            if (const auto audioEntry = mp4SampleEntry(*m_audio, first)) {
                const double rate = std::round(m_audio->samplingFrequency);
                const std::int64_t timescale = rate >= 1 && rate < 1e9 ? std::int64_t(rate) : 48000;
                d.tracks.append({2, false, timescale, *audioEntry, 0, 0});
            }
        }
    }
    m_description = d;
    return *m_description;
}

Fmp4Run CastRelayMkvHls::videoRun(const Fmp4Track &track, const QList<MkvFrame> &frames) const
{
    QList<std::int64_t> pts;
    pts.reserve(frames.size());
    for (const MkvFrame &f : frames)
        pts.append(wrapMul(f.timeNs, 9) / 100000);
    QList<std::int64_t> dts = pts;
    std::sort(dts.begin(), dts.end());
    const std::int64_t fallback = m_video.defaultDurationNs ? wrapMul(*m_video.defaultDurationNs, 9) / 100000 : 3600;
    Fmp4Run run{track, dts.value(0), {}};
    run.samples.reserve(frames.size());
    for (qsizetype j = 0; j < frames.size(); ++j) {
        std::int64_t duration;
        if (j + 1 < frames.size())
            duration = dts[j + 1] - dts[j];
        else
            duration = j > 0 ? dts[j] - dts[j - 1] : fallback;
        if (duration < 1)
            duration = fallback;
        run.samples.append({duration, frames[j].keyframe, pts[j] - dts[j], frames[j].data});
    }
    return run;
}

Fmp4Run CastRelayMkvHls::audioRun(const Fmp4Track &track, const QList<MkvFrame> &frames) const
{
    const MkvCodec codec = m_audio->codec();
    Fmp4Run run{track, frames.isEmpty() ? 0 : std::int64_t((__int128(frames.first().timeNs) * track.timescale) / 1000000000), {}};
    run.samples.reserve(frames.size());
    for (const MkvFrame &f : frames) {
        std::int64_t samples = 1024;
        if (codec == MkvCodec::eac3) {
            samples = 1536;
            if (f.data.size() > 4) {
                const auto b4 = std::uint8_t(f.data[4]);
                static const int blocks[] = {1, 2, 3, 6};
                if ((b4 >> 6) != 3)
                    samples = blocks[(b4 >> 4) & 3] * 256;
            }
        } else if (codec == MkvCodec::ac3) {
            samples = 1536;
        } else if (codec == MkvCodec::mp3) {
            samples = 1152;
        }
        run.samples.append({samples, true, 0, f.data});
    }
    return run;
}

std::optional<QByteArray> CastRelayMkvHls::initSegment()
{
    if (ensureProbe() != MkvHlsSupport::supported)
        return std::nullopt;
    std::lock_guard lock(m_initMutex);
    if (!m_init) {
        const Description &d = description();
        m_init = d.tracks.isEmpty() ? std::nullopt : std::optional(fmp4InitSegment(d.tracks));
    }
    return *m_init;
}

std::optional<QByteArray> CastRelayMkvHls::segment(int index)
{
    if (ensureProbe() != MkvHlsSupport::supported || index < 0 || index >= m_plan.size())
        return std::nullopt;
    QList<Fmp4Track> tracks;
    {
        std::lock_guard lock(m_initMutex);
        tracks = description().tracks;
    }
    const FramesPtr f = frames(index);
    if (tracks.isEmpty() || f->video.isEmpty())
        throw RelayUpstreamError("No frames for segment " + std::to_string(index));
    QList<Fmp4Run> runs{videoRun(tracks[0], f->video)};
    if (tracks.size() > 1 && !f->audio.isEmpty())
        runs.append(audioRun(tracks[1], f->audio));
    return fmp4MediaSegment(index + 1, runs);
}

double CastRelayMkvHls::segmentSeconds(int index) const
{
    const std::int64_t end = index + 1 < m_plan.size() ? m_plan[index + 1].startNs : m_durationNs;
    return double(end - m_plan[index].startNs) / 1e9;
}

std::optional<QString> CastRelayMkvHls::mediaPlaylist(const QString &base)
{
    if (ensureProbe() != MkvHlsSupport::supported)
        return std::nullopt;
    double longest = 0;
    for (int i = 0; i < m_plan.size(); ++i)
        longest = std::max(longest, segmentSeconds(i));
    QString out = QStringLiteral("#EXTM3U\n#EXT-X-VERSION:7\n#EXT-X-TARGETDURATION:%1\n").arg(std::int64_t(std::ceil(longest)));
    out += QStringLiteral("#EXT-X-PLAYLIST-TYPE:VOD\n#EXT-X-INDEPENDENT-SEGMENTS\n");
    out += QStringLiteral("#EXT-X-MAP:URI=\"") + base + QStringLiteral("/mkv-init.mp4\"\n");
    for (int i = 0; i < m_plan.size(); ++i)
        out += QStringLiteral("#EXTINF:%1,\n").arg(segmentSeconds(i), 0, 'f', 3) + base + QStringLiteral("/mkv-seg.m4s?i=")
            + QString::number(i) + QLatin1Char('\n');
    out += QStringLiteral("#EXT-X-ENDLIST\n");
    return out;
}

std::optional<QString> CastRelayMkvHls::masterPlaylist(const QString &base)
{
    if (ensureProbe() != MkvHlsSupport::supported)
        return std::nullopt;
    QStringList codecs;
    if (const auto v = rfc6381Codec(m_video))
        codecs << *v;
    if (m_audio)
        if (const auto a = rfc6381Codec(*m_audio))
            codecs << *a;
    QString resolution;
    if (m_video.pixelWidth >= 1 && m_video.pixelHeight >= 1)
        resolution = QStringLiteral(",RESOLUTION=%1x%2").arg(m_video.pixelWidth).arg(m_video.pixelHeight);
    return QStringLiteral("#EXTM3U\n#EXT-X-VERSION:7\n#EXT-X-INDEPENDENT-SEGMENTS\n#EXT-X-STREAM-INF:BANDWIDTH=10000000,CODECS=\"")
        + codecs.join(QLatin1Char(',')) + QLatin1Char('"') + resolution + QLatin1Char('\n') + base + QStringLiteral("/mkv-media.m3u8\n");
}

} // namespace tavoro::relay
