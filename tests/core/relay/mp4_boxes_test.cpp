/*
 * Checks the builders for MP4 boxes, sample entries and codec strings against bytes worked out by
 * hand. Most cases make a track from a Matroska codec ID and optional private data, then compare
 * the result with a hex string. The AC-3 and E-AC-3 cases start from a frame header instead, since
 * their boxes are filled from its bit fields.
 */
#include "core/relay/mp4_boxes.h"

#include "ebml_builder.h"

#include <gtest/gtest.h>

using namespace tavoro::relay;
using namespace tavoro::relay::testing;

namespace {

MkvTrack trackOf(const char *codecId, std::optional<QByteArray> priv = std::nullopt)
{
    MkvTrack t;
    t.codecId = QString::fromLatin1(codecId);
    t.codecPrivate = std::move(priv);
    return t;
}

} // namespace

TEST(Mp4Boxes, Framing)
{
    // The size counts the 8 header bytes: 8 + 3 is 0x0B. A full box adds one version byte and
    // three flag bytes, giving 0x0C below.
    EXPECT_EQ(mp4Box("mdat", {hexBytes("010203")}), hexBytes("0000000B") + "mdat" + hexBytes("010203"));
    EXPECT_EQ(mp4FullBox("tfhd", 0, 0x020000, {}), hexBytes("0000000C") + "tfhd" + hexBytes("00020000"));
    EXPECT_EQ(u32(-3600), hexBytes("FFFFF1F0"));
    EXPECT_EQ(u64(0x123456789A), hexBytes("000000123456789A"));
    // Only the low 16 bits are kept.
    EXPECT_EQ(u16(0x12345), hexBytes("2345"));
}

TEST(Mp4Boxes, AacAudioSpecificConfig)
{
    // The bits are object type 2 in five, the rate index in four and the channels in four: 00010
    // 0011 0010 000 is 1190.
    EXPECT_EQ(aacLcAudioSpecificConfig(48000, 2), hexBytes("1190"));
    EXPECT_EQ(aacLcAudioSpecificConfig(44100, 2), hexBytes("1210"));
    // 22000 has no rate index and gets 3, that of 48000, while 9 channels become 7.
    EXPECT_EQ(aacLcAudioSpecificConfig(22000, 9), hexBytes("11B8"));
}

TEST(Mp4Boxes, AacWithoutCodecPrivateGetsAGeneratedConfig)
{
    MkvTrack t = trackOf("A_AAC");
    t.samplingFrequency = 44100;
    t.channels = 2;
    const auto entry = mp4SampleEntry(t, std::nullopt);
    ASSERT_TRUE(entry);
    // Tag 05, a length of 2 spread over four bytes, then the generated config 1210.
    EXPECT_TRUE(entry->contains(hexBytes("05808080021210")));
    EXPECT_EQ(rfc6381Codec(t), QStringLiteral("mp4a.40.2"));
    // The top five bits of 2B are 00101, object type 5.
    EXPECT_EQ(rfc6381Codec(trackOf("A_AAC", hexBytes("2B"))), QStringLiteral("mp4a.40.5"));
}

TEST(Mp4Boxes, Mp3EsdsHasNoDecoderSpecificInfo)
{
    const auto entry = mp4SampleEntry(trackOf("A_MPEG/L3"), std::nullopt);
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->contains(hexBytes("0580808002")));
    // Length 0x0D covers just the 13 bytes of fixed fields, leaving no room for a nested config.
    EXPECT_TRUE(entry->contains(hexBytes("048080800D6B15")));
    EXPECT_EQ(rfc6381Codec(trackOf("A_MPEG/L3")), QStringLiteral("mp4a.40.34"));
}

TEST(Mp4Boxes, CodecStrings)
{
    EXPECT_EQ(rfc6381Codec(trackOf("V_MPEG4/ISO/AVC", hexBytes("0164001F"))), QStringLiteral("avc1.64001F"));
    // Too short to hold the level byte, so a default profile and level are used.
    EXPECT_EQ(rfc6381Codec(trackOf("V_MPEG4/ISO/AVC", hexBytes("016400"))), QStringLiteral("avc1.640028"));
    // The compatibility flags are written in reversed bit order, so 60000000 becomes 6. The last
    // byte, 0x78, is level 120.
    EXPECT_EQ(rfc6381Codec(trackOf("V_MPEGH/ISO/HEVC", hexBytes("01016000000090000000000078"))), QStringLiteral("hvc1.1.6.L120.90"));
    // 0x22 sets the tier bit, giving H, and profile 2.
    EXPECT_EQ(rfc6381Codec(trackOf("V_MPEGH/ISO/HEVC", hexBytes("01226000000090000000000078"))), QStringLiteral("hvc1.2.6.H120.90"));
    EXPECT_FALSE(rfc6381Codec(trackOf("V_MPEGH/ISO/HEVC", hexBytes("010160000000900000000000"))));
    EXPECT_FALSE(rfc6381Codec(trackOf("A_DTS")));
    EXPECT_EQ(rfc6381Codec(trackOf("A_EAC3")), QStringLiteral("ec-3"));
}

TEST(Mp4Boxes, Ac3SpecificBox)
{
    // 48 kHz, frmsizecod 28, bsid 8, bsmod 0, acmod 7 (two mix levels of 2 bits) with LFE
    const QByteArray frame = hexBytes("0B770000" "1C" "40" "E1" "00");
    const auto box = mp4Dac3(frame);
    ASSERT_TRUE(box);
    // Bit rate code 14 is frmsizecod 28 halved. Packed: 00 01000 000 111 1 01110 00000.
    EXPECT_EQ(box->mid(8), hexBytes("103DC0"));
    MkvTrack t = trackOf("A_AC3");
    EXPECT_FALSE(mp4SampleEntry(t, std::nullopt));
    // The same frame without its sync word is refused.
    EXPECT_FALSE(mp4SampleEntry(t, hexBytes("0000") + frame.mid(2)));
    EXPECT_TRUE(mp4SampleEntry(t, frame));
}

TEST(Mp4Boxes, Eac3SpecificBox)
{
    // strmtyp 0, substream 0, frmsiz 767, fscod 0, numblkscod 3, acmod 2, lfeon 0, bsid 16
    const auto frameOf = [](std::uint32_t fscod, std::uint32_t next2) {
        std::uint64_t bits = 0;
        bits = (bits << 2) | 0;
        bits = (bits << 3) | 0;
        bits = (bits << 11) | 767;
        bits = (bits << 2) | fscod;
        bits = (bits << 2) | next2;
        bits = (bits << 3) | 2;
        bits = (bits << 1) | 0;
        bits = (bits << 5) | 16;
        bits <<= 3; // 29 bits, padded to 32
        QByteArray f = hexBytes("0B77");
        for (int i = 3; i >= 0; --i)
            f.append(char((bits >> (8 * i)) & 0xFF));
        return f + hexBytes("0000");
    };
    const auto box = mp4Dec3(frameOf(0, 3));
    ASSERT_TRUE(box);
    const QByteArray payload = box->mid(8);
    // The data rate fills the first 13 bits. A frame of (767 + 1) * 2 = 1536 bytes lasts 1536
    // samples, or 32 ms at 48 kHz, which makes 384 kbit/s.
    EXPECT_EQ((std::uint8_t(payload[0]) << 5) | (std::uint8_t(payload[1]) >> 3), 384);
    const auto reduced = mp4Dec3(frameOf(3, 0));
    ASSERT_TRUE(reduced);
    EXPECT_EQ((std::uint8_t(reduced->at(9)) >> 6) & 3, 0); // fscod written as 0
    EXPECT_FALSE(mp4Dec3(frameOf(3, 3))); // sample rate 0
}
