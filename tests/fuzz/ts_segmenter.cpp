// MPEG transport streams as a provider serves them: the probe, the programme tables and the
// segments. Served in order, the segments without their added PAT and PMT are the file itself.

#include "core/relay/mpeg_ts.h"
#include "core/relay/relay_source.h"
#include "core/relay/ts_hls_segmenter.h"
#include "fuzz_support.h"

using namespace tavoro::relay;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray b = tavoro::fuzz::bytes(data, size);
    TsProgramTables tables;
    tables.parse(b);
    if (tables.videoPid)
        findTsRandomAccessPoint(b, qsizetype(size % 400), *tables.videoPid, tables.videoStreamType);
    tsPcrSeconds(b, true);

    RelayMemorySource source(b, 1 + qsizetype(size % 4096));
    CastRelayTsHls segmenter(source);
    if (!segmenter.ensureProbe())
        return 0;
    tavoro::fuzz::check(segmenter.segmentBytes() % kTsPacket == 0, "segments are whole packets");
    const auto playlist = segmenter.playlist(QStringLiteral("http://h/x"));
    tavoro::fuzz::check(playlist && playlist->endsWith(QLatin1String("#EXT-X-ENDLIST\n")), "a probed stream has a playlist");
    if (segmenter.segmentCount() > 64)
        return 0;
    QByteArray joined;
    // the probe parses the head twice: a PMT before the PAT is learnt on the second pass
    TsProgramTables probed;
    probed.parse(b);
    probed.parse(b);
    for (int i = 0; i < segmenter.segmentCount(); ++i) {
        auto bytes = segmenter.segment(i);
        tavoro::fuzz::check(bytes.has_value(), "a listed segment is served");
        if (i > 0 && probed.patPacket && probed.pmtPacket)
            bytes->remove(0, 2 * kTsPacket);
        joined += *bytes;
    }
    tavoro::fuzz::check(!segmenter.segment(segmenter.segmentCount()), "nothing is served past the list");
    if (b.size() <= CastRelayTsHls::kMaxSegmentBytes)
        tavoro::fuzz::check(joined == b, "in order, the segments are the file");
    return 0;
}
