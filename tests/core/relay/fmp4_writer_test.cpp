/*
 * Checks the fragmented MP4 output by reading sizes and fields straight from the bytes. Boxes are
 * located by their type text, and fields by fixed offsets from the start of the box. The init
 * segment tests look at track order and counts, and the media segment tests follow each run's data
 * offset into mdat to prove that it lands on the right samples.
 */
#include "core/relay/fmp4_writer.h"

#include "core/relay/mp4_boxes.h"

#include <gtest/gtest.h>

using namespace tavoro::relay;

namespace {

// The casts to uint8 matter: where char is signed, a byte such as 0xF1 would otherwise sign-extend
// and corrupt the higher bits.
std::uint32_t be32(const QByteArray &b, qsizetype at)
{
    return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint8_t(b[at + 1]) << 16) | (std::uint8_t(b[at + 2]) << 8) | std::uint8_t(b[at + 3]);
}

// Offset of the first box of this type at any depth (boxes found by their type text).
qsizetype boxAt(const QByteArray &b, const char *type) { return b.indexOf(type) - 4; }

Fmp4Track fmp4VideoTrack() { return {1, true, 90000, mp4Box("avc1", {}), 1920, 1080}; }
Fmp4Track fmp4AudioTrack() { return {2, false, 48000, mp4Box("mp4a", {}), 0, 0}; }

} // namespace

TEST(Fmp4Writer, InitSegmentListsTracksVideoFirst)
{
    const QByteArray one = fmp4InitSegment({fmp4VideoTrack()});
    const qsizetype mvhd = boxAt(one, "mvhd");
    // The last field of mvhd is the next free track ID, found by adding the box's own size and
    // stepping back four bytes.
    EXPECT_EQ(be32(one, mvhd + be32(one, mvhd) - 4), 2u);
    EXPECT_EQ(one.count("trex"), 1);
    const qsizetype tkhd = boxAt(one, "tkhd");
    // Width and height are 16.16 fixed point: 1920 is 0x780, stored as 0x07800000.
    EXPECT_EQ(be32(one, tkhd + 84), 0x07800000u);
    EXPECT_EQ(be32(one, tkhd + 88), 0x04380000u);

    const QByteArray two = fmp4InitSegment({fmp4VideoTrack(), fmp4AudioTrack()});
    const qsizetype mvhd2 = boxAt(two, "mvhd");
    EXPECT_EQ(be32(two, mvhd2 + be32(two, mvhd2) - 4), 3u);
    EXPECT_EQ(two.count("trak"), 2);
    EXPECT_EQ(two.count("trex"), 2);
    EXPECT_LT(two.indexOf("vide"), two.indexOf("soun"));
    EXPECT_TRUE(two.startsWith(QByteArray::fromHex("0000001C") + "ftypiso6"));
}

TEST(Fmp4Writer, MediaSegmentOffsetsPointIntoMdat)
{
    Fmp4Run video{fmp4VideoTrack(), 1000, {{3600, true, -3600, QByteArray(10, 'v')}, {3600, false, 0, QByteArray(20, 'w')}}};
    const QByteArray seg = fmp4MediaSegment(1, {video});
    EXPECT_EQ(be32(seg, 0), 120u);
    EXPECT_EQ(be32(seg, boxAt(seg, "traf")), 96u);
    EXPECT_EQ(be32(seg, boxAt(seg, "trun")), 52u);
    // The data offset counts from the start of moof: 120 bytes of moof plus the 8-byte mdat header
    // give 128.
    EXPECT_EQ(be32(seg, boxAt(seg, "trun") + 16), 128u);
    EXPECT_EQ(be32(seg, boxAt(seg, "mfhd") + 12), 1u);
    EXPECT_EQ(seg.mid(be32(seg, boxAt(seg, "trun") + 16), 10), QByteArray(10, 'v'));
    // The first sample entry starts 20 bytes into trun, and its fourth field is the signed
    // composition offset: -3600 is FFFFF1F0.
    EXPECT_EQ(seg.mid(boxAt(seg, "trun") + 20 + 12, 4), QByteArray::fromHex("FFFFF1F0"));

    Fmp4Run audio{fmp4AudioTrack(), 0, {{1024, true, 0, QByteArray(3, 'a')}, {1024, true, 0, QByteArray(3, 'b')}, {1024, true, 0, QByteArray(3, 'c')}}};
    const QByteArray both = fmp4MediaSegment(2, {video, audio});
    EXPECT_EQ(be32(both, 0), 208u);
    const qsizetype firstTrun = boxAt(both, "trun");
    // Starting past the first type text keeps the search from finding the same box again.
    const qsizetype secondTrun = both.indexOf("trun", firstTrun + 8) - 4;
    EXPECT_EQ(be32(both, firstTrun + 16), 216u);
    // Audio follows the 10 + 20 video bytes in the shared mdat, so its offset is 216 + 30 = 246.
    // The mdat size checked below is 8 + 30 + 9.
    EXPECT_EQ(be32(both, secondTrun + 16), 216u + 30u);
    EXPECT_EQ(both.mid(246, 3), QByteArray("aaa"));
    EXPECT_EQ(be32(both, 208), 8u + 39u);
}
