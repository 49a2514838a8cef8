/*
 * Tests the path from Matroska blocks to the frames of one segment. Single blocks are parsed
 * first, for keyframe flags, lacing and frame durations. Then whole cluster bodies go through a
 * chunk source and a stream reader into readMkvSegmentFrames, which picks video by keyframe
 * borders and audio by time window. Timecodes are in milliseconds throughout, as kMs is passed as
 * the timecode scale, while frame times come back in nanoseconds. Several tests also check when
 * the walk stops pulling from the source.
 */
#include "core/relay/mkv_blocks.h"

#include "core/relay/ebml_reader.h"
#include "ebml_builder.h"

#include <gtest/gtest.h>

using namespace tavoro::relay;
using namespace tavoro::relay::testing;
namespace id = tavoro::relay::mkv_id;

namespace {

constexpr std::int64_t kMs = 1000000;

// Block layout: track number coded like an EBML size, a 16-bit signed big-endian timecode relative
// to the cluster, a flags byte, then the payload. A relative time of -5 is stored as FF FB.
QByteArray blockBytes(int trackNo, int relative, std::uint8_t flags, const QByteArray &payload)
{
    QByteArray b = ebmlSize(trackNo);
    b.append(char((relative >> 8) & 0xFF));
    b.append(char(relative & 0xFF));
    b.append(char(flags));
    return b + payload;
}

QByteArray simpleEl(int trackNo, int relative, bool key, const QByteArray &payload)
{
    return el(id::simpleBlock, blockBytes(trackNo, relative, key ? 0x80 : 0x00, payload));
}

QByteArray clusterEl(int timecode, const QByteArray &blocks) { return el(id::cluster, uintEl(id::timecode, timecode) + blocks); }

// Track number 1 has to match the number written into the block fixtures, and the audio track
// below uses 2. Type 1 is video and type 2 audio.
MkvTrack blockVideoTrack()
{
    MkvTrack t;
    t.trackNumber = 1;
    t.trackType = 1;
    t.codecId = "V_MPEG4/ISO/AVC";
    return t;
}

MkvTrack blockAacTrack()
{
    MkvTrack t;
    t.trackNumber = 2;
    t.trackType = 2;
    t.codecId = "A_AAC";
    t.samplingFrequency = 48000;
    return t;
}

// The 7-byte pieces make element headers and blocks straddle chunk borders. An empty end stands
// for the last segment, which has no closing keyframe.
MkvSegmentFrames walkBody(const QByteArray &body, std::optional<MkvTrack> audio, std::int64_t start, std::optional<std::int64_t> end,
                      bool *cancelled = nullptr)
{
    VectorChunkSource source(body, 7);
    EbmlStreamReader reader(source);
    MkvSegmentFrames frames = readMkvSegmentFrames(reader, blockVideoTrack(), audio, start, end, kMs);
    if (cancelled)
        *cancelled = source.cancelled();
    return frames;
}

QList<std::int64_t> frameTimes(const QList<MkvFrame> &frames)
{
    QList<std::int64_t> out;
    for (const MkvFrame &f : frames)
        out.append(f.timeNs);
    return out;
}

} // namespace

TEST(MkvBlocks, KeyframeFlags)
{
    EXPECT_TRUE(MkvBlock::parse(blockBytes(1, 0, 0x80, "x"), std::nullopt)->keyframe);
    EXPECT_FALSE(MkvBlock::parse(blockBytes(1, 0, 0x00, "x"), std::nullopt)->keyframe);
    // The flags byte is 0 here, so the keyframe result comes from the group holding no reference
    // block. Adding one turns it into a dependent frame, and a group without a block gives
    // nothing.
    const QByteArray inner = el(id::block, blockBytes(1, -5, 0, "x"));
    const auto key = MkvBlock::fromGroup(inner);
    ASSERT_TRUE(key);
    EXPECT_TRUE(key->keyframe);
    EXPECT_EQ(key->relativeTimecode, -5);
    EXPECT_FALSE(MkvBlock::fromGroup(inner + uintEl(id::referenceBlock, 1))->keyframe);
    EXPECT_FALSE(MkvBlock::fromGroup(uintEl(id::referenceBlock, 1)));
    EXPECT_FALSE(MkvBlock::parse(QByteArray(), std::nullopt));
    // Two bytes cover the track number but not the whole timecode and flags. In the next case FF
    // is the unknown-size pattern, which is no track number.
    EXPECT_FALSE(MkvBlock::parse(hexBytes("81 00"), std::nullopt));
    EXPECT_FALSE(MkvBlock::parse(hexBytes("FF000080"), std::nullopt));
}

TEST(MkvBlocks, Lacing)
{
    // Each laced payload starts with the frame count minus one, and the last frame takes what the
    // listed sizes leave. Xiph adds bytes up to one below 255: FF 0A is 265. EBML gives the first
    // size directly (E4 is 100), then signed differences: B5 is 53, less the bias of 63 is -10, so
    // 90 follows. In the overrun case a size of 100 exceeds the data, and no frames are returned.
    struct Case {
        const char *name;
        std::uint8_t flags;
        QByteArray laced;
        QList<qsizetype> sizes;
    } cases[] = {
        {"xiph", 0x02, hexBytes("01FF0A") + QByteArray(265, 'a') + QByteArray(5, 'b'), {265, 5}},
        {"fixed", 0x04, hexBytes("02") + QByteArray(30, 'c'), {10, 10, 10}},
        {"ebml", 0x06, hexBytes("02E4B5") + QByteArray(100 + 90 + 7, 'd'), {100, 90, 7}},
        {"sizes past the block", 0x02, hexBytes("0264") + QByteArray(50, 'e'), {}},
        {"no lacing", 0x00, QByteArray(9, 'f'), {9}},
    };
    for (const Case &c : cases) {
        const auto block = MkvBlock::parse(blockBytes(1, 0, c.flags, c.laced), std::nullopt);
        ASSERT_TRUE(block) << c.name;
        QList<qsizetype> sizes;
        for (const QByteArray &f : block->frames())
            sizes.append(f.size());
        EXPECT_EQ(sizes, c.sizes) << c.name;
    }
}

TEST(MkvBlocks, FrameDurations)
{
    // An AAC frame holds 1024 samples: 1024 / 48000 s is 21333333 ns, rounded down. A default
    // duration in the track takes precedence, and with neither that nor a sampling rate the result
    // is 0.
    EXPECT_EQ(mkvFrameDurationNs(blockAacTrack()), 21333333);
    MkvTrack fixed = blockAacTrack();
    fixed.defaultDurationNs = 40 * kMs;
    EXPECT_EQ(mkvFrameDurationNs(fixed), 40 * kMs);
    EXPECT_EQ(mkvFrameDurationNs(blockVideoTrack()), 0);
    MkvTrack silent = blockAacTrack();
    silent.samplingFrequency = 0;
    EXPECT_EQ(mkvFrameDurationNs(silent), 0);
}

TEST(MkvBlocks, VideoRunsFromTheFirstKeyframeToTheNextSegmentsKeyframe)
{
    // non-keyframes before the start are dropped; a keyframe 0.5 ms early starts the segment;
    // a non-keyframe past the end that comes before the closing keyframe is kept
    const QByteArray body = unknownSizeEl(id::cluster, uintEl(id::timecode, 5990)
        + simpleEl(1, 0, false, "p0") + simpleEl(1, 5, false, "p1") + simpleEl(1, 9, true, "k0")
        + simpleEl(1, 3000, false, "p2") + simpleEl(1, 6050, false, "late") + simpleEl(1, 6010, true, "next") + simpleEl(1, 6100, false, "after"));
    // With the cluster at 5990, k0 lies at 5999 ms against a start of 5999.5. The frame "late" has
    // time 12040 but is stored before "next" at 12000, so stored order, not time, decides that it
    // belongs to this segment.
    const MkvSegmentFrames frames = walkBody(body, std::nullopt, 5999 * kMs + 500000, 12000 * kMs);
    ASSERT_EQ(frames.video.size(), 3);
    EXPECT_EQ(frames.video[0].data, QByteArray("k0"));
    EXPECT_TRUE(frames.video[0].keyframe);
    EXPECT_EQ(frames.video[2].data, QByteArray("late"));
}

TEST(MkvBlocks, AudioWindowAndLacedFrameTimes)
{
    const QByteArray four = hexBytes("03") + QByteArray(40, 'a'); // fixed lacing, 4 frames
    // Flags 0x84 combine the keyframe bit with fixed lacing. The laced block starts at 11990,
    // inside the window of 11600 to 12000, so all four frames are kept although the later ones run
    // past the end. A block at exactly 12000 is left to the next segment.
    const QByteArray body = clusterEl(11000, simpleEl(1, 0, true, "k") + simpleEl(2, 500, false, "early")
                                               + el(id::simpleBlock, blockBytes(2, 990, 0x84, four))
                                               + simpleEl(2, 1000, false, "atEnd") + simpleEl(2, 1010, false, "past")
                                               + simpleEl(1, 1000, true, "next"));
    const MkvSegmentFrames frames = walkBody(body, blockAacTrack(), 11000 * kMs + 600 * kMs, 12000 * kMs);
    // Later frames are spaced by multiples of the rounded-down duration, so the last lies at
    // 63999999 ns and not at 64 ms.
    const QList<std::int64_t> expected{11990 * kMs, 11990 * kMs + 21333333, 11990 * kMs + 42666666, 11990 * kMs + 63999999};
    EXPECT_EQ(frameTimes(frames.audio), expected);
    // the keyframe at 11 s lies before the start; the one at the end is the first one taken
    ASSERT_EQ(frames.video.size(), 1);
    EXPECT_EQ(frames.video[0].data, QByteArray("next"));
}

TEST(MkvBlocks, LastSegmentRunsToTheCuesAndCancelsTheBody)
{
    // The cluster after the cues holds a keyframe that would show up in the result if the walk
    // went on. Stopping with body left unread is also what calls for the cancel.
    const QByteArray body = clusterEl(0, simpleEl(1, 0, true, "a") + simpleEl(1, 40, false, "b")) + clusterEl(80, simpleEl(1, 0, false, "c"))
        + el(id::cues, QByteArray(10, 'z')) + clusterEl(200, simpleEl(1, 0, true, "never"));
    bool cancelled = false;
    const MkvSegmentFrames frames = walkBody(body, std::nullopt, 0, std::nullopt, &cancelled);
    EXPECT_EQ(frameTimes(frames.video), (QList<std::int64_t>{0, 40 * kMs, 80 * kMs}));
    EXPECT_TRUE(cancelled);
}

TEST(MkvBlocks, WithoutAudioTheWalkEndsAtTheClosingKeyframe)
{
    // The megabyte of zeros makes an overrun visible: the closing keyframe lies in the first few
    // 64-byte pieces, so consumed() stays small. Zeros are no valid element ID either, so reading
    // on would throw.
    VectorChunkSource source(clusterEl(0, simpleEl(1, 0, true, "a") + simpleEl(1, 6000, true, "b")) + QByteArray(1 << 20, '\0'), 64);
    EbmlStreamReader reader(source);
    const MkvSegmentFrames frames = readMkvSegmentFrames(reader, blockVideoTrack(), std::nullopt, 0, 6000 * kMs, kMs);
    EXPECT_EQ(frames.video.size(), 1);
    EXPECT_LT(source.consumed(), 1024);
}

TEST(MkvBlocks, DamagedElementFailsTheSegment)
{
    // A 00 byte cannot start an element ID. The source is built here, not in walkBody, because it
    // has to outlive the exception for the check that the body was cancelled.
    VectorChunkSource source(clusterEl(0, simpleEl(1, 0, true, "a")) + hexBytes("00FF"), 64);
    EbmlStreamReader reader(source);
    EXPECT_THROW(readMkvSegmentFrames(reader, blockVideoTrack(), std::nullopt, 0, std::nullopt, kMs), RelayFormatError);
    EXPECT_TRUE(source.cancelled());
}
