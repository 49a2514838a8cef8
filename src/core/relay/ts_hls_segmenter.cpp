/*
 * Presents a transport stream, read by byte ranges, as numbered HLS segments. A single probe fixes
 * the size, duration, segment size and count, and both the playlist and the segments run it first.
 * Cut positions are found only when a segment is asked for and are kept in m_boundaries, so that
 * neighbouring segments agree on where one ends and the next starts. The probe results are written
 * under m_probeMutex and stay unchanged afterwards; m_stateMutex guards the cut positions and the
 * saved head, and is not held during upstream reads.
 */
#include "core/relay/ts_hls_segmenter.h"

#include "core/relay/relay_source.h"

#include <cmath>

namespace tavoro::relay {

namespace {
constexpr std::int64_t kMiB = 1024 * 1024;
}

// The source is held by reference and must outlive this object; nothing is read until the first
// probe.
CastRelayTsHls::CastRelayTsHls(RelaySource &upstream, RelayLog log) : m_upstream(upstream), m_log(std::move(log)) {}

// The result is an offset within b, so callers add the file position at which b starts.
std::optional<qsizetype> CastRelayTsHls::rap(const QByteArray &b, qsizetype from) const
{
    if (!m_tables.videoPid)
        return std::nullopt;
    return findTsRandomAccessPoint(b, from, *m_tables.videoPid, m_tables.videoStreamType);
}

bool CastRelayTsHls::ensureProbe()
{
    // Held for the whole probe, so callers arriving at the same time wait and share one result. A
    // false result is kept too, but an exception leaves m_probe empty and the next call probes
    // again.
    std::lock_guard lock(m_probeMutex);
    if (!m_probe)
        m_probe = runProbe();
    return *m_probe;
}

std::optional<QByteArray> CastRelayTsHls::readProbeHead()
{
    std::optional<QByteArray> head;
    // Reads from byte 0 with growing sizes, 256 KiB, 1 MiB and 4 MiB, until two random-access
    // points are seen; tsSegmentSizeFor() needs both to measure their distance. If a larger read
    // fails, the previous head is still used.
    for (std::int64_t size = 256 * 1024; size <= 6 * kMiB; size *= 4) {
        const auto bytes = m_upstream.readRange(0, size);
        if (!bytes)
            break;
        if (!looksLikeMpegTs(*bytes))
            return bytes;
        if (!m_tables.videoPid)
            m_tables.parse(*bytes);
        head = bytes;
        if (m_tables.videoPid) {
            const auto first = rap(*bytes, 0);
            // Starts one packet further on, or the search would find the same point again.
            if (first && rap(*bytes, *first + kTsPacket))
                break;
        }
        // A short answer means the source has ended, so a larger request would bring nothing new.
        if (bytes->size() < size)
            break;
    }
    std::lock_guard lock(m_stateMutex);
    // Kept so that the first segment can be served without reading the same bytes again.
    m_probeHead = head;
    return head;
}

bool CastRelayTsHls::runProbe()
{
    const auto say = [this](const QString &line) {
        if (m_log)
            m_log(line);
    };
    const auto head = readProbeHead();
    if (!head || !looksLikeMpegTs(*head)) {
        say(QStringLiteral("TS relay: not an MPEG-TS, no HLS wrapping"));
        return false;
    }
    const auto size = m_upstream.totalBytes();
    const auto first = tsPcrSeconds(*head, false);
    if (!size || !first || *size <= 0) {
        say(QStringLiteral("TS relay: size or PCR unknown"));
        return false;
    }
    // A file smaller than 256 KiB is read whole, which keeps the start offset from going negative.
    const std::int64_t tailLength = std::min<std::int64_t>(256 * 1024, *size);
    const auto tail = m_upstream.readRange(*size - tailLength, tailLength);
    const auto last = tail ? tsPcrSeconds(*tail, true) : std::nullopt;
    // The duration is the last clock value minus the first, so a clock that ends at or below its
    // start gives none.
    if (!last || *last <= *first) {
        say(QStringLiteral("TS relay: duration unreadable"));
        return false;
    }
    if (!m_tables.videoPid)
        m_tables.parse(*head);
    if (!m_tables.videoPid) {
        say(QStringLiteral("TS relay: no video PID found"));
        return false;
    }
    m_sourceSize = *size;
    m_durationSeconds = *last - *first;
    m_segmentBytes = tsSegmentSizeFor(*head, double(m_sourceSize) / m_durationSeconds, m_tables.videoPid, m_tables.videoStreamType);
    // Rounds up so that the remainder gets a segment: 10,000,000 bytes in segments of 1,880,000
    // give 6.
    m_segmentCount = int(std::max<std::int64_t>(1, (m_sourceSize + m_segmentBytes - 1) / m_segmentBytes));
    say(QStringLiteral("TS relay: total=%1 duration=%2s segmentBytes=%3")
            .arg(m_sourceSize)
            .arg(m_durationSeconds, 0, 'f', 1)
            .arg(m_segmentBytes));
    return true;
}

std::int64_t tsSegmentSizeFor(const QByteArray &head, double rate, std::optional<int> videoPid, int streamType)
{
    // At 500,000 bytes per second the target is 3,000,000. With access points 940,000 bytes apart,
    // 3.19 intervals round to 3 and the size becomes 2,820,000; without two points the target
    // itself is used.
    const double target = std::round(rate * 6.0);
    double size = target;
    const auto k1 = videoPid ? findTsRandomAccessPoint(head, 0, *videoPid, streamType) : std::nullopt;
    const auto k2 = k1 ? findTsRandomAccessPoint(head, *k1 + kTsPacket, *videoPid, streamType) : std::nullopt;
    if (k1 && k2 && *k2 > *k1) {
        const double g = double(*k2 - *k1);
        // At least one full interval, even when the access points lie further apart than the
        // target.
        size = g * std::max(1.0, std::round(target / g));
    }
    // a rate near zero or absurdly high must still give a sane segment size
    size = std::isfinite(size) ? std::clamp(size, 0.0, double(CastRelayTsHls::kMaxSegmentBytes)) : 0.0;
    const auto bytes = std::int64_t(size);
    return std::max<std::int64_t>(bytes - bytes % kTsPacket, 18800);
}

std::optional<QString> CastRelayTsHls::playlist(const QString &baseUrl)
{
    if (!ensureProbe())
        return std::nullopt;
    // Every entry gets the same average duration, since the real cuts are not known until segments
    // are read.
    const double d = m_durationSeconds / m_segmentCount;
    QString out = QStringLiteral("#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-PLAYLIST-TYPE:VOD\n");
    // One second above the rounded-up average: 5.4 s gives 7. It leaves room for segments that run
    // past their nominal end to reach an access point.
    out += QStringLiteral("#EXT-X-TARGETDURATION:%1\n#EXT-X-MEDIA-SEQUENCE:0\n").arg(std::int64_t(std::ceil(d)) + 1);
    const QString extinf = QStringLiteral("#EXTINF:%1,\n").arg(d, 0, 'f', 3);
    for (int i = 0; i < m_segmentCount; ++i)
        out += extinf + baseUrl + QStringLiteral("/seg.ts?i=") + QString::number(i) + QLatin1Char('\n');
    out += QStringLiteral("#EXT-X-ENDLIST\n");
    return out;
}

std::int64_t CastRelayTsHls::boundary(int index)
{
    if (index < 1)
        return 0;
    {
        std::lock_guard lock(m_stateMutex);
        if (const auto it = m_boundaries.constFind(index); it != m_boundaries.cend())
            return *it;
    }
    // Searched without the lock, so two threads may look for the same index at once; the later
    // insert stands.
    const std::int64_t start = findRandomAccessPointFrom(std::min<std::int64_t>(std::int64_t(index) * m_segmentBytes, m_sourceSize));
    std::lock_guard lock(m_stateMutex);
    m_boundaries.insert(index, start);
    return start;
}

std::int64_t CastRelayTsHls::findRandomAccessPointFrom(std::int64_t s)
{
    if (s < 1)
        return 0;
    if (s >= m_sourceSize)
        return m_sourceSize;
    // Tries up to four adjoining windows of 2 MiB and takes the first access point. If there is
    // none, or a read fails, the cut falls back to the packet start at or before s, such as 940
    // for s = 1000.
    for (std::int64_t a = s; a - s < 8 * kMiB && a < m_sourceSize;) {
        const std::int64_t c = std::min<std::int64_t>(2 * kMiB, m_sourceSize - a);
        if (c < kTsPacket)
            break;
        const auto bytes = m_upstream.readRange(a, c);
        if (!bytes)
            break;
        if (const auto k = rap(*bytes, 0))
            return a + *k;
        a += c;
    }
    return s - s % kTsPacket;
}

std::optional<QByteArray> CastRelayTsHls::takeHeadFor(std::int64_t n)
{
    std::optional<QByteArray> head;
    {
        std::lock_guard lock(m_stateMutex);
        // Moves the head out, so it serves one request at most and its memory is released; later
        // requests for segment 0 read the source.
        head = std::exchange(m_probeHead, std::nullopt);
    }
    if (!head)
        return std::nullopt;
    if (head->size() > n)
        head->truncate(qsizetype(n));
    // Unless the head holds the whole file, it must contain an access point at or past the nominal
    // end, otherwise the segment's cut could not be found in it.
    if (head->size() < m_sourceSize && !rap(*head, qsizetype(std::min<std::int64_t>(m_segmentBytes, head->size()))))
        return std::nullopt;
    return head;
}

std::optional<QByteArray> CastRelayTsHls::segment(int index)
{
    if (!ensureProbe() || !m_tables.videoPid || index < 0 || index >= m_segmentCount)
        return std::nullopt;
    const std::int64_t start = boundary(index);
    const bool last = index == m_segmentCount - 1;
    // Segment i ends at the first random-access packet at or past (i + 1) x segmentBytes, so
    // the cuts never drift past the end of the file while the playlist still lists segments.
    const std::int64_t nominalEnd = std::int64_t(index + 1) * m_segmentBytes;
    std::optional<std::int64_t> knownEnd;
    {
        std::lock_guard lock(m_stateMutex);
        if (const auto it = m_boundaries.constFind(index + 1); it != m_boundaries.cend())
            knownEnd = *it;
    }
    QByteArray body;
    // Two indices can resolve to the same access point when these lie further apart than
    // m_segmentBytes; the segment between them is then empty and needs no read.
    if (start < m_sourceSize && (!knownEnd || *knownEnd > start)) {
        std::int64_t length = m_sourceSize - start;
        // Reads 1 MiB past the nominal end to find the cut there. For start 0 and segments of
        // 1,880,000 bytes it asks for 2,928,576. The start may already lie past the nominal end,
        // hence the floor of 0.
        if (!last)
            length = std::min(length, std::max<std::int64_t>(nominalEnd - start, 0) + kMiB);
        length = std::min(length, kMaxSegmentBytes);
        std::optional<QByteArray> bytes;
        if (start == 0)
            bytes = takeHeadFor(length);
        if (!bytes)
            bytes = m_upstream.readRange(start, length);
        if (!bytes)
            throw RelayUpstreamError("Upstream failed");
        qsizetype cut = bytes->size();
        // An end that is already known wins over a new search, because the next segment may have
        // been served from it.
        if (knownEnd && *knownEnd - start <= bytes->size())
            cut = qsizetype(*knownEnd - start);
        else if (!last)
            cut = rap(*bytes, qsizetype(std::max<std::int64_t>(nominalEnd - start, 0))).value_or(bytes->size());
        if (!knownEnd) {
            std::lock_guard lock(m_stateMutex);
            // Stored even when no access point was found, so the next segment starts exactly where
            // this one stops.
            m_boundaries.insert(index + 1, start + cut);
        }
        bytes->truncate(cut);
        body = std::move(*bytes);
    } else if (!knownEnd) {
        // an empty segment ends where it starts, so the next one does not search again
        std::lock_guard lock(m_stateMutex);
        m_boundaries.insert(index + 1, start);
    }
    // a listed segment whose range came out empty is still a decodable (empty) segment
    if (start != 0 && m_tables.patPacket && m_tables.pmtPacket)
        return *m_tables.patPacket + *m_tables.pmtPacket + body;
    return body;
}

} // namespace tavoro::relay
