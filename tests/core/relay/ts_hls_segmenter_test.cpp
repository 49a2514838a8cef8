/*
 * Checks how MPEG transport streams are recognised, measured and cut into HLS segments. The first
 * tests feed hand-built packets to the free functions for sync detection, random access points,
 * segment sizes and clock references. The later ones run the segmenter over FFmpeg-made files,
 * write its playlist and segments to a folder and compare the video frames read back with those of
 * the source. The last two cover inputs that must be turned down, with the log line each one
 * leaves.
 */
#include "core/relay/ts_hls_segmenter.h"

#include "core/relay/relay_source.h"
#include "ebml_builder.h"
#include "relay_test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "case_names.h"

#include <gtest/gtest.h>

using namespace tavoro::relay;
using namespace tavoro::relay::testing;

namespace {

// Builds one packet with no adaptation field: sync byte, unit start flag with the 13-bit PID, then
// the payload, with 0xFF filling the rest. PID 0x100 with a unit start gives 47 41 00 10. The
// payload must fit behind the four header bytes, or the packet would grow.
QByteArray videoPacket(int pid, const QByteArray &payload, bool unitStart = true)
{
    QByteArray p(kTsPacket, char(0xFF));
    p[0] = 0x47;
    p[1] = char((unitStart ? 0x40 : 0) | ((pid >> 8) & 0x1F));
    p[2] = char(pid & 0xFF);
    p[3] = 0x10;
    p.replace(4, payload.size(), payload);
    return p;
}

// Puts the NAL bytes straight after a start code, without a PES header, so the result depends on
// the NAL type and the codec alone.
bool rapWith(const char *nalHex, int streamType)
{
    return isTsRandomAccessPoint(videoPacket(0x100, hexBytes("000001") + hexBytes(nalHex)), 0, 0x100, streamType);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(MpegTs, StreamDetectionNeedsFourAlignedSyncBytes)
{
    // Four whole packets take 752 bytes. All four sync bytes are present here, but the data is one
    // byte short until the append below.
    QByteArray b(751, '\0');
    for (int i : {0, 188, 376, 564})
        b[i] = 0x47;
    EXPECT_FALSE(looksLikeMpegTs(b));
    b.append('\0');
    EXPECT_TRUE(looksLikeMpegTs(b));
    QByteArray shifted(752, '\0');
    // The same spacing of 188 starting at offset 5: the stream need not begin on a packet
    // boundary.
    for (int i : {5, 193, 381, 569})
        shifted[i] = 0x47;
    EXPECT_TRUE(looksLikeMpegTs(shifted));
    // With the fourth sync byte gone, the three left are not enough.
    shifted[569] = 0;
    EXPECT_FALSE(looksLikeMpegTs(shifted));
}

TEST(MpegTs, RandomAccessPacketsByCodec)
{
    EXPECT_TRUE(rapWith("65", kTsStreamH264));  // IDR slice
    EXPECT_TRUE(rapWith("67", kTsStreamH264));  // SPS
    EXPECT_FALSE(rapWith("41", kTsStreamH264)); // non-IDR slice
    // HEVC keeps its NAL type in bits 1-6: an IDR reads as type 6 and a CRA as 10 with H.264's bits
    EXPECT_TRUE(rapWith("2601", kTsStreamHevc));  // IDR_W_RADL
    // The type is the first byte shifted right by one: 0x2A gives 21, 0x40 gives 32 and 0x02 gives
    // 1.
    EXPECT_TRUE(rapWith("2A01", kTsStreamHevc));  // CRA
    EXPECT_TRUE(rapWith("4001", kTsStreamHevc));  // VPS
    EXPECT_FALSE(rapWith("0201", kTsStreamHevc)); // TRAIL_R
    EXPECT_FALSE(rapWith("2601", kTsStreamH264));
    // wrong PID, or no payload unit start
    EXPECT_FALSE(isTsRandomAccessPoint(videoPacket(0x101, hexBytes("00000165")), 0, 0x100, kTsStreamH264));
    // This payload holds an IDR slice and the PID is right, so the missing unit start alone
    // decides the answer.
    EXPECT_FALSE(isTsRandomAccessPoint(videoPacket(0x100, hexBytes("00000165"), false), 0, 0x100, kTsStreamH264));
}

TEST(MpegTs, SegmentSizes)
{
    // Six times the rate is 6000000, rounded down to whole packets: 31914 * 188 = 5999832.
    EXPECT_EQ(tsSegmentSizeFor(QByteArray(), 1000000, std::nullopt, kTsStreamH264), 5999832);
    // Six times 10 would be less than one packet, so the lower limit of 100 packets applies.
    EXPECT_EQ(tsSegmentSizeFor(QByteArray(), 10, std::nullopt, kTsStreamH264), 18800);
    // Two key packets 1880000 bytes apart show the key frame spacing. The size becomes a whole
    // number of those intervals: three make 5640000, while four would pass 6000000.
    QByteArray head(1880000 + 2 * kTsPacket, char(0xFF));
    const QByteArray key = videoPacket(0x100, hexBytes("00000165"));
    head.replace(0, kTsPacket, key);
    head.replace(1880000, kTsPacket, key);
    EXPECT_EQ(tsSegmentSizeFor(head, 1000000, 0x100, kTsStreamH264), 5640000);
}

TEST(MpegTs, ClockReferences)
{
    // Builds a packet that is all adaptation field. Byte 5 flags a clock reference, and the 33-bit
    // base is spread over bytes 6 to 10, its lowest bit landing at the top of byte 10.
    const auto pcrPacket = [](std::int64_t base) {
        QByteArray p(kTsPacket, '\0');
        p[0] = 0x47;
        p[3] = 0x20;
        p[4] = 7;
        p[5] = 0x10;
        p[6] = char((base >> 25) & 0xFF);
        p[7] = char((base >> 17) & 0xFF);
        p[8] = char((base >> 9) & 0xFF);
        p[9] = char((base >> 1) & 0xFF);
        p[10] = char((base & 1) << 7);
        return p;
    };
    // The first base is 180000 / 90000 = 2 seconds. The second is odd, so it comes out right only
    // if that lowest bit is read. The flag picks the first reference or the last.
    const QByteArray two = pcrPacket(180000) + pcrPacket(540001);
    EXPECT_EQ(tsPcrSeconds(two, false), 2.0);
    EXPECT_DOUBLE_EQ(*tsPcrSeconds(two, true), 540001 / 90000.0);
    // A packet without a clock reference gives no value, not zero.
    EXPECT_FALSE(tsPcrSeconds(QByteArray(kTsPacket, '\0'), false));
}

class TsSegmenterMedia : public ::testing::TestWithParam<std::pair<const char *, const char *>> {};

TEST_P(TsSegmenterMedia, SegmentsReassembleTheSourceFrames)
{
    const QString source = madeMedia(QString::fromLatin1(GetParam().first), QString::fromLatin1(GetParam().second), "mpegts", 20);
    ASSERT_FALSE(source.isEmpty());
    RelayFileSource file(source);
    QStringList log;
    CastRelayTsHls segmenter(file, [&](const QString &line) { log << line; });
    ASSERT_TRUE(segmenter.ensureProbe()) << log.join('\n').toStdString();
    // With a single segment, the boundaries between segments would go untested.
    ASSERT_GE(segmenter.segmentCount(), 2);

    QTemporaryDir out;
    const auto playlist = segmenter.playlist(QStringLiteral("."));
    ASSERT_TRUE(playlist);
    EXPECT_EQ(strictHlsProblems(*playlist), QStringList());
    QString local = *playlist;
    // The URIs are made local in two steps: "./seg.ts?i=1" becomes "seg1" here and "seg1.ts" in
    // the loop, where the line feed in the pattern keeps seg1 from matching seg10.
    local.replace(QStringLiteral("./seg.ts?i="), QStringLiteral("seg"));
    for (int i = 0; i < segmenter.segmentCount(); ++i) {
        const auto bytes = segmenter.segment(i);
        ASSERT_TRUE(bytes) << i;
        if (i > 0) {
            EXPECT_EQ(bytes->at(0), 0x47);
            // Two sync bytes one packet apart show that the segment starts on a packet boundary.
            EXPECT_EQ(bytes->at(kTsPacket), 0x47);
        }
        const QString name = out.filePath(QStringLiteral("seg%1").arg(i));
        writeFile(name, *bytes);
        local.replace(QStringLiteral("seg%1\n").arg(i), QStringLiteral("seg%1.ts\n").arg(i));
        QFile::rename(name, name + ".ts");
        // Each segment is probed alone, so it must hold what a reader needs to find the video
        // without the ones before it.
        const ToolRun probe = runTool("ffprobe", {"-v", "error", "-show_entries", "stream=codec_type", "-of", "csv=p=0", name + ".ts"});
        EXPECT_EQ(probe.exitCode, 0) << i;
        EXPECT_TRUE(probe.out.contains("video")) << i;
    }
    EXPECT_FALSE(segmenter.segment(segmenter.segmentCount()));

    // asked for in reverse order, the segments come out the same
    CastRelayTsHls reversed(file);
    ASSERT_TRUE(reversed.ensureProbe());
    // A new segmenter has served nothing yet, so starting at the end shows that a segment does not
    // depend on earlier ones having been requested.
    for (int i = reversed.segmentCount() - 1; i >= 0; --i) {
        QFile inOrder(out.filePath(QStringLiteral("seg%1.ts").arg(i)));
        ASSERT_TRUE(inOrder.open(QIODevice::ReadOnly));
        EXPECT_EQ(reversed.segment(i), inOrder.readAll()) << i;
    }
    writeFile(out.filePath("index.m3u8"), local.toUtf8());
    const QStringList expected = videoFrameHashes(source);
    // Rules out a failed FFmpeg run, whose empty list could equal another empty one.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(videoFrameHashes(out.filePath("index.m3u8")), expected);
}

INSTANTIATE_TEST_SUITE_P(Codecs, TsSegmenterMedia,
                         ::testing::Values(std::pair{"h264", "aac"}, std::pair{"hevc", "ac3"}, std::pair{"hevc", "aac"}),
                         tavoro::testing::namedBy([](const auto &p) { return std::string(p.first) + "_" + p.second; }));

TEST(TsSegmenter, AudioOnlyStreamIsNotOffered)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("audio.ts");
    ASSERT_EQ(runTool("ffmpeg", {"-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i", "sine=duration=5", "-c:a", "aac", "-f", "mpegts", path}).exitCode, 0);
    RelayFileSource file(path);
    QStringList log;
    CastRelayTsHls segmenter(file, [&](const QString &line) { log << line; });
    // Called without ensureProbe, so the playlist call has to find out by itself that there is no
    // video.
    EXPECT_FALSE(segmenter.playlist("http://x"));
    EXPECT_EQ(log, QStringList{"TS relay: no video PID found"});
}

TEST(TsSegmenter, NotATransportStream)
{
    QTemporaryDir dir;
    // The filler holds no 0x47, so no sync byte can be found at any offset.
    writeFile(dir.filePath("x.bin"), QByteArray(300000, 'x'));
    RelayFileSource file(dir.filePath("x.bin"));
    QStringList log;
    CastRelayTsHls segmenter(file, [&](const QString &line) { log << line; });
    EXPECT_FALSE(segmenter.ensureProbe());
    EXPECT_FALSE(segmenter.segment(0));
    // Two calls were refused but one line is expected, so asking for a segment after a failed
    // probe must not log again.
    EXPECT_EQ(log, QStringList{"TS relay: not an MPEG-TS, no HLS wrapping"});
}
