/*
 * Pins down how the two decoders and the JSON parser treat U+FEFF and malformed bytes. A mark
 * inside a text is an ordinary character to all three, while bad bytes separate the decoders: the
 * strict one gives no result, the lenient one puts in replacement characters.
 */
#include "framework/utf8_data.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonParseError>

#include <gtest/gtest.h>

using tavoro::fw::decodeStrictUtf8Data;
using tavoro::fw::decodeUtf8Data;
using tavoro::fw::parseJsonData;

namespace {
// Built from the code point, because QString::fromUtf8 drops a leading mark and would give an
// empty string here.
const QString kBom(QChar(0xFEFF));
}

TEST(Utf8Data, LeadingByteOrderMarkIsKeptAsACharacter)
{
    struct Case {
        QByteArray bytes;
        QString text;
    };
    // EF BB BF 6B must give two characters, U+FEFF and "k". The last row keeps empty input apart
    // from a refusal: the strict decoder has to return an empty text.
    const Case cases[] = {
        {"\xEF\xBB\xBFk", kBom + "k"},
        {"\xEF\xBB\xBF\xEF\xBB\xBFk", kBom + kBom + "k"},
        {"\xEF\xBB\xBF", kBom},
        {"k\xEF\xBB\xBF", "k" + kBom},
        {"caf\xC3\xA9", QString::fromUtf8("caf\xC3\xA9")},
        {"", QString()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(decodeUtf8Data(c.bytes), c.text) << c.bytes.toHex().constData();
        EXPECT_EQ(decodeStrictUtf8Data(c.bytes), c.text) << c.bytes.toHex().constData();
    }
}

TEST(Utf8Data, StrictDecodingRefusesWhatLenientDecodingReplaces)
{
    const QByteArray broken[] = {
        "\xC0\xAF",         // overlong "/"
        "\xED\xA0\x80",     // surrogate
        "\xF4\x90\x80\x80", // above U+10FFFF
        "\xEF\xBB",         // cut off
        "\xEF\xBB\xBF\xFF", // a kept mark does not hide a bad byte after it
    };
    for (const QByteArray &bytes : broken) {
        EXPECT_FALSE(decodeStrictUtf8Data(bytes)) << bytes.toHex().constData();
        EXPECT_TRUE(decodeUtf8Data(bytes).contains(QChar::ReplacementCharacter)) << bytes.toHex().constData();
    }
}

TEST(Utf8Data, JsonTextsAndKeysKeepALeadingByteOrderMark)
{
    QJsonParseError error;
    // The first mark stands before the document and is accepted there. If marks were dropped from
    // keys, both would read "id" and the object would hold one entry, not two.
    const QJsonDocument doc = parseJsonData("\xEF\xBB\xBF{\"\xEF\xBB\xBFid\":\"\xEF\xBB\xBFx\",\"id\":[\"\xEF\xBB\xBF\\n\"]}", &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonObject o = doc.object();
    EXPECT_EQ(o.size(), 2);
    EXPECT_EQ(o.value(kBom + "id").toString(), kBom + "x");
    EXPECT_EQ(o.value("id").toArray().at(0).toString(), kBom + "\n");
}

TEST(Utf8Data, JsonByteOrderMarkOutsideATextStaysInvalid)
{
    // One mark after the document, one between array elements, and one between a backslash and the
    // character it should escape.
    const QByteArray invalid[] = {"{\"a\":1}\xEF\xBB\xBF", "[1,\xEF\xBB\xBF 2]", "[\"\\\xEF\xBB\xBF\"]"};
    for (const QByteArray &json : invalid) {
        QJsonParseError error;
        parseJsonData(json, &error);
        EXPECT_NE(error.error, QJsonParseError::NoError) << json.toHex().constData();
    }
}
