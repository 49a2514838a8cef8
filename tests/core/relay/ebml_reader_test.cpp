/*
 * Covers EBML parsing at two levels: functions that decode headers, sizes and values at an offset
 * in a byte array, and a stream reader that pulls chunks from a source. The stream tests feed
 * hand-built elements in chosen piece sizes, so headers and payloads fall across chunk borders.
 * Damaged input has to throw, while input that merely ends early gives an empty or false result
 * from the header and stream calls.
 */
#include "core/relay/ebml_reader.h"

#include "ebml_builder.h"

#include <gtest/gtest.h>

using namespace tavoro::relay;
using namespace tavoro::relay::testing;

TEST(EbmlReader, ReadsHeaderIdSizeAndLength)
{
    // The first byte 1A has its top set bit in fourth place, so the ID takes four bytes. A3 is a
    // one-byte size: without its marker bit it is 0x23, or 35, and the header is 4 + 1 bytes long.
    const auto h = readEbmlHeader(hexBytes("1A45DFA3A3"), 0);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->elementId, 0x1A45DFA3);
    EXPECT_EQ(h->dataSize, 35);
    EXPECT_EQ(h->headerLength, 5);
}

TEST(EbmlReader, SizesWithAllValueBitsSetAreUnknown)
{
    // 7FFE is one below the two-byte all-ones pattern, so it is a real size: 0x3FFE, or 16382.
    // Zero spread over eight bytes is longer than needed but still valid.
    struct Case {
        const char *hex;
        std::optional<std::int64_t> value;
        int length;
    } cases[] = {
        {"FF", std::nullopt, 1},
        {"7FFF", std::nullopt, 2},
        {"7FFE", 16382, 2},
        {"01FFFFFFFFFFFFFF", std::nullopt, 8},
        {"0100000000000000", 0, 8},
        {"81", 1, 1},
    };
    for (const Case &c : cases) {
        const EbmlSize s = readEbmlSize(hexBytes(c.hex), 0);
        EXPECT_EQ(s.value, c.value) << c.hex;
        EXPECT_EQ(s.length, c.length) << c.hex;
    }
}

TEST(EbmlReader, InvalidIdsAndSizesAreFormatErrors)
{
    // In order: a first byte without a marker bit, an ID marked as five bytes long where four is
    // the limit, and a good ID followed by a size byte without a marker. The lone digit 4 decodes
    // to byte 04, which announces six bytes where one exists.
    EXPECT_THROW(readEbmlHeader(hexBytes("0081"), 0), RelayFormatError);
    EXPECT_THROW(readEbmlHeader(hexBytes("08000000000081"), 0), RelayFormatError);
    EXPECT_THROW(readEbmlHeader(hexBytes("A300"), 0), RelayFormatError);
    EXPECT_THROW(readEbmlSize(hexBytes("4"), 0), RelayRangeError);
    // a header cut off by the end of the buffer is not an error
    EXPECT_FALSE(readEbmlHeader(hexBytes("1A45DF"), 0));
    EXPECT_FALSE(readEbmlHeader(hexBytes("1A45DFA340"), 0));
}

// An unknown size leaves no way to tell where the next sibling starts, so the walk yields that
// child and ends: "cd" is not counted.
TEST(EbmlReader, ChildWalkStopsAfterAChildOfUnknownSize)
{
    const QByteArray b = el(0xEC, "ab") + unknownSizeEl(0xA3, "xyz") + el(0xEC, "cd");
    EbmlChildWalk walk(b, 0, b.size());
    int n = 0;
    while (walk.next())
        ++n;
    EXPECT_EQ(n, 2);
}

TEST(EbmlReader, ValueReaders)
{
    EXPECT_EQ(readEbmlString(QByteArray("matroska\0\0", 10), 0, 10), QStringLiteral("matroska"));
    EXPECT_EQ(readEbmlUint(hexBytes("03E8"), 0, 2), 1000u);
    EXPECT_EQ(readEbmlUint(QByteArray(), 0, 0), 0u);
    // 46FA0000 has exponent 14 and mantissa 1.953125, and 16384 * 1.953125 is 32000.
    EXPECT_DOUBLE_EQ(readEbmlFloat(hexBytes("46FA0000"), 0, 4), 32000.0);
    EXPECT_THROW(readEbmlFloat(hexBytes("46FA00"), 0, 3), RelayRangeError);
    EXPECT_THROW(readEbmlUint(hexBytes("46FA00"), 2, 5), RelayRangeError);
}

TEST(EbmlStreamReader, ReadsHeadersSplitAcrossChunks)
{
    const QByteArray body = el(0x1A45DFA3, "abcdef") + el(0xA3, "xy");
    for (qsizetype piece : {1, 2, 3, 5, 100}) {
        VectorChunkSource source(body, piece);
        EbmlStreamReader reader(source);
        auto h = reader.readHeader();
        ASSERT_TRUE(h) << piece;
        EXPECT_EQ(h->elementId, 0x1A45DFA3);
        EXPECT_EQ(reader.read(*h->dataSize), QByteArray("abcdef"));
        h = reader.readHeader();
        ASSERT_TRUE(h);
        EXPECT_EQ(h->elementId, 0xA3);
        EXPECT_TRUE(reader.skip(2));
        EXPECT_FALSE(reader.readHeader());
    }
}

TEST(EbmlStreamReader, EndOfBodyIsNotAnError)
{
    VectorChunkSource source(el(0xA3, "abcdef"), 2);
    EbmlStreamReader reader(source);
    ASSERT_TRUE(reader.readHeader());
    // The payload has six bytes, so asking for ten, or skipping seven below, reaches the end of
    // the body. The skip needs its own source because this one is drained.
    EXPECT_FALSE(reader.read(10));
    VectorChunkSource again(el(0xA3, "abcdef"), 2);
    EbmlStreamReader skipper(again);
    ASSERT_TRUE(skipper.readHeader());
    EXPECT_FALSE(skipper.skip(7));
}

TEST(EbmlStreamReader, BufferHoldsOnlyUnreadBytesWhileSkipping)
{
    // 8 MiB element skipped in 64 KiB chunks: the buffer never grows past one chunk
    QByteArray body = ebmlId(0xEC) + ebmlSize(8 << 20) + QByteArray(8 << 20, 'x') + el(0xA3, "ok");
    VectorChunkSource source(body, 64 * 1024);
    EbmlStreamReader reader(source);
    const auto h = reader.readHeader();
    ASSERT_TRUE(h);
    EXPECT_TRUE(reader.skip(*h->dataSize));
    EXPECT_LE(reader.bufferedBytes(), 64 * 1024);
    const auto next = reader.readHeader();
    ASSERT_TRUE(next);
    EXPECT_EQ(reader.read(2), QByteArray("ok"));
    EXPECT_LE(reader.bufferedBytes(), 64 * 1024);
}

TEST(EbmlStreamReader, RefusesToBufferAnElementPastTheLimit)
{
    // The body stops after the header, so the throw must come from the declared size alone;
    // running into the end would give an empty result instead.
    VectorChunkSource source(ebmlId(0xA3) + ebmlSize(EbmlStreamReader::kMaxRead + 1), 16);
    EbmlStreamReader reader(source);
    const auto h = reader.readHeader();
    ASSERT_TRUE(h);
    EXPECT_THROW(reader.read(*h->dataSize), RelayFormatError);
}
