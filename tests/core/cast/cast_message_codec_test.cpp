/*
 * Pins the Cast wire format from both ends: messages are encoded and decoded as protobuf fields,
 * and a reader cuts the incoming byte stream into length-prefixed frames. Expected bytes are
 * written by hand, so a mistake made equally in the encoder and decoder still shows. Damaged input
 * falls into two groups, faults that end decoding but keep earlier fields and faults that throw.
 */
#include "core/cast/cast_message_codec.h"

#include <gtest/gtest.h>

using namespace tavoro::cast;

namespace {

QByteArray castHex(const char *hex)
{
    return QByteArray::fromHex(QByteArray(hex));
}

// Builds one length-delimited protobuf field. Key and length take a single byte each, so the value
// must stay below 128 bytes; from there on a varint length needs a second byte.
QByteArray lengthField(int key, const QByteArray &value)
{
    QByteArray out;
    out.append(char(key));
    out.append(char(value.size()));
    return out + value;
}

}  // namespace

TEST(CastMessageCodec, HeartbeatPingIsByteExact)
{
    const QString ping = QStringLiteral(R"({"type":"PING"})");
    const QByteArray bytes = CastMessageCodec::encode(QStringLiteral("sender-0"), QStringLiteral("receiver-0"),
                                                      QStringLiteral("urn:x-cast:com.google.cast.tp.heartbeat"), ping);
    // Six fields in ascending order, with the two zero-valued varints written out rather than
    // omitted. The sizes add up to 2 + 10 + 12 + 41 + 2 + 17 = 84, which is the 0x54 in the
    // big-endian frame header below.
    const QByteArray expected = castHex("0800") + castHex("1208") + "sender-0" + castHex("1A0A") + "receiver-0"
        + castHex("2227") + "urn:x-cast:com.google.cast.tp.heartbeat" + castHex("2800") + castHex("320F")
        + ping.toUtf8();
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes.size(), 84);
    EXPECT_EQ(CastMessageCodec::frame(bytes), castHex("00000054") + expected);
}

TEST(CastMessageCodec, LongTextsCarryMultiByteLengthsAndRoundTrip)
{
    const QString payload(200, QLatin1Char('a'));
    const QByteArray bytes = CastMessageCodec::encode({}, {}, {}, payload);
    // 200 does not fit in seven bits: the low seven give 0x48, sent as 0xC8 with the continuation
    // bit, and the rest gives 0x01. Key and length are 3 bytes, hence 203 from the end.
    EXPECT_EQ(bytes.mid(bytes.size() - 203, 3), castHex("32C801"));
    EXPECT_EQ(CastMessageCodec::decode(bytes).payloadUtf8, payload);

    const QString arabic = QStringLiteral("{\"title\":\"قناة\"}");
    const CastMessage m = CastMessageCodec::decode(
        CastMessageCodec::encode(QStringLiteral("s"), QStringLiteral("d"), QStringLiteral("n"), arabic));
    EXPECT_EQ(m.sourceId, QStringLiteral("s"));
    EXPECT_EQ(m.destinationId, QStringLiteral("d"));
    EXPECT_EQ(m.nameSpace, QStringLiteral("n"));
    EXPECT_EQ(m.payloadUtf8, arabic);
}

TEST(CastMessageCodec, DecodingKeepsWhatCameBeforeAFaultAndSkipsUnknownFields)
{
    // An empty source or payload means the field was never reached. The fixed32 row loses even the
    // valid field after it, because decoding stops there. The truncated row announces 5 bytes and
    // supplies 2. The huge length must be checked without adding it to an offset, which could
    // overflow.
    struct Case {
        const char *name;
        QByteArray bytes;
        QString source;
        QString payload;
    } cases[] = {
        {"binary payload after the text is ignored",
         castHex("0800") + lengthField(0x12, "a") + lengthField(0x32, "{}") + lengthField(0x3A, "\x01\x02"), "a", "{}"},
        {"fixed32 first ends decoding", castHex("0D01020304") + lengthField(0x12, "a"), {}, {}},
        {"truncated last field keeps the fields before it", lengthField(0x12, "a") + castHex("3205") + "{}", "a", {}},
        {"a later field replaces an earlier one", lengthField(0x12, "a") + lengthField(0x12, "b"), "b", {}},
        {"a varint key that never ends", castHex("FFFFFFFFFFFFFFFFFFFFFF"), {}, {}},
        {"a huge length", lengthField(0x12, "a") + castHex("32FFFFFFFFFFFFFFFF7F"), "a", {}},
        {"empty input", {}, {}, {}},
    };
    for (const Case &c : cases) {
        const CastMessage m = CastMessageCodec::decode(c.bytes);
        EXPECT_EQ(m.sourceId, c.source) << c.name;
        EXPECT_EQ(m.payloadUtf8, c.payload) << c.name;
    }
}

TEST(CastMessageCodec, MalformedUtf8InATextFieldIsAFormatError)
{
    // C0 AF is an overlong encoding, which UTF-8 forbids.
    EXPECT_THROW(CastMessageCodec::decode(lengthField(0x22, castHex("C0AF"))), CastFormatError);
    // the binary payload is not text
    EXPECT_NO_THROW(CastMessageCodec::decode(lengthField(0x3A, castHex("C0AF"))));
}

TEST(CastMessageCodec, PayloadJsonIsAnObjectOrNothing)
{
    // The result is optional: arrays, bare words and empty text give nothing, while an empty
    // object gives a present but empty map.
    auto json = [](const char *text) { return CastMessage{{}, {}, {}, QString::fromUtf8(text)}.payloadJson(); };
    EXPECT_FALSE(json("[1,2]"));
    EXPECT_FALSE(json("PING"));
    EXPECT_FALSE(json(""));
    ASSERT_TRUE(json("{}"));
    EXPECT_TRUE(json("{}")->isEmpty());
    EXPECT_EQ(json(R"({"type":"PONG"})")->value(QStringLiteral("type")).toString(), QStringLiteral("PONG"));
}

TEST(CastFrameReader, CutsFramesArrivingInPiecesAndTogether)
{
    const QByteArray a = CastMessageCodec::frame("first");
    const QByteArray b = CastMessageCodec::frame("second");
    // The third frame has an empty body, so the reader must tell an empty frame from no frame at
    // all.
    const QByteArray stream = a + b + CastMessageCodec::frame({});
    CastFrameReader reader;
    QList<QByteArray> bodies;
    for (char byte : stream) {
        reader.append(QByteArrayView(&byte, 1));
        while (auto body = reader.next())
            bodies.append(*body);
    }
    EXPECT_EQ(bodies, (QList<QByteArray>{"first", "second", ""}));

    CastFrameReader together;
    together.append(stream);
    EXPECT_EQ(together.next(), QByteArray("first"));
    EXPECT_EQ(together.next(), QByteArray("second"));
    EXPECT_EQ(together.next(), QByteArray(""));
    EXPECT_FALSE(together.next());
    EXPECT_FALSE(together.failed());
}

TEST(CastFrameReader, AFrameAboveTheCapFailsTheReaderBeforeItsBytesArrive)
{
    CastFrameReader atCap;
    atCap.append(CastMessageCodec::frame(QByteArray(CastFrameReader::kMaxFrameBytes, 'x')));
    ASSERT_TRUE(atCap.next());
    EXPECT_EQ(atCap.buffered(), 0);

    CastFrameReader over;
    // The header announces 65537 bytes and no body follows, so the refusal rests on the length
    // alone and nothing that large is ever buffered.
    over.append(castHex("00010001"));
    EXPECT_FALSE(over.next());
    EXPECT_TRUE(over.failed());
    // Failure is permanent: with the frame boundary lost, later bytes cannot be trusted to start a
    // frame, so they are dropped instead of stored.
    over.append(CastMessageCodec::frame("later"));
    EXPECT_FALSE(over.next());
    EXPECT_EQ(over.buffered(), 0);
}
