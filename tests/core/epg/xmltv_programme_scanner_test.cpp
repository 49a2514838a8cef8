/*
 * Tests the reading of XMLTV guides that arrive as bytes in pieces of any size. Each piece goes to
 * the scanner's add, and finish then returns the programmes along with a flag telling whether the
 * guide was complete; a filter, which here accepts everything, decides what is kept. The main rule
 * is that the place of a cut must not change the result. The tests check it by cutting at every
 * byte position or into uneven pieces, and by comparing with a scan of the whole text, with
 * QXmlStreamReader or with xmltvElementText.
 */
#include "core/epg/xmltv_programme_scanner.h"
#include "fake_catalog_generator.h"

#include <QTimeZone>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <random>

namespace tavoro {
namespace {

// Keeps every programme, its text as the scanner made it.
class KeepAll : public XmltvProgrammeFilter {
public:
    bool wants(const QString &, const QDateTime &, const QDateTime &) const override { return true; }
    // Here the text is known as well, unlike in wants, which is asked with only the channel and
    // the times. An empty return would drop the programme.
    std::optional<XmltvProgramme> keep(const QString &channel, const QDateTime &start, const QDateTime &stop,
                                       const QString &text) const override
    {
        return XmltvProgramme{channel, start, stop, text};
    }
};

// Each call makes its own scanner, so no bytes or counts carry over from one case to the next.
// finish comes after the last piece, since only then can the end of the guide be judged.
XmltvGuideRead scanInChunks(const QList<QByteArray> &chunks)
{
    XmltvProgrammeScanner scanner(std::make_shared<KeepAll>());
    for (const QByteArray &chunk : chunks)
        scanner.add(chunk);
    return scanner.finish();
}

QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
}

TEST(ParseXmltvTime, OffsetsShortFormsAndTrailingText)
{
    struct Case {
        const char *text;
        std::optional<QDateTime> expected;
    };
    // The offset is subtracted to reach UTC: 21:00 +0200 is 19:00, and 21:00 -0530 is 02:30 the
    // next day. Without an offset the time is taken as UTC. Twelve digits are enough, with seconds
    // as zero, but ten are not. In the rollover case 32 December is 1 January, and its hour 25
    // makes that 01:00 on 2 January.
    const std::vector<Case> cases{
        {"20260715210000 +0200", utc(2026, 7, 15, 19, 0)},
        {"20260715210000 -0530", utc(2026, 7, 16, 2, 30)},
        {"20260715210000", utc(2026, 7, 15, 21, 0)},
        {"202607152100", utc(2026, 7, 15, 21, 0)},
        {"  20260715210030+0100 extra words", utc(2026, 7, 15, 20, 0, 30)},
        {"20261232250000 +0000", utc(2027, 1, 2, 1, 0)}, // rolls over like calendar arithmetic
        {"2026071521", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseXmltvTime(c.text), c.expected) << c.text;
}

TEST(XmltvElementText, ReferencesAndCdata)
{
    struct Case {
        const char *body;
        const char *expected;
    };
    // A reference that is unknown or badly formed stays in the text as written; 1114112 is one
    // above the highest Unicode code point. CDATA is not decoded but is still trimmed at its ends.
    // The first element of the name wins, so "sub" matches or later titles do not count, and a
    // missing, empty or unclosed element gives empty text.
    const std::vector<Case> cases{
        {"<title lang=\"fr\">Tom &amp; Jerry</title>", "Tom & Jerry"},
        {"<title>Caf&#233; &#x41;&#X42; &lt;b&gt; &quot;q&quot; &apos;a&apos; a&nbsp;b</title>", "Café AB <b> \"q\" 'a' a b"},
        {"<title>&unknown; &#12a; &#x; &#1114112; & alone</title>", "&unknown; &#12a; &#x; &#1114112; & alone"},
        {"<title><![CDATA[ Raw &amp; <kept> ]]></title>", "Raw &amp; <kept>"},
        {"<title/>", ""},
        {"<desc>only a desc</desc>", ""},
        {"<title>  first </title><title>second</title>", "first"},
        {"<title>never closed", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(xmltvElementText(c.body, "title"), QString::fromUtf8(c.expected)) << c.body;
}

TEST(XmltvProgrammeScanner, AttributesInAnyOrderAndQuotingSelfClosingAndSkips)
{
    const QByteArray guide =
        "<tv><programme channel=' BBC.One ' stop=\"20260715210000 +0000\" start = '20260715200000 +0000'>"
        "<title>News</title><desc>Daily</desc></programme>"
        "<programme start=\"20260715210000\" stop=\"20260715220000\" channel=\"c2\"/>"
        "<programme start=\"bad\" stop=\"20260715220000\" channel=\"c3\"><title>Skipped</title></programme>"
        "<programme start=\"20260715210000\" stop=\"20260715220000\"><title>No channel</title></programme>"
        "</tv>";
    const XmltvGuideRead read = scanInChunks({guide});
    // Two of the four programmes remain: one is skipped for a start time that cannot be read, the
    // other for having no channel.
    ASSERT_EQ(read.programmes.size(), 2);
    // The channel is trimmed and lower-cased, and the text is title and description joined by a
    // space.
    EXPECT_EQ(read.programmes[0], (XmltvProgramme{"bbc.one", utc(2026, 7, 15, 20, 0), utc(2026, 7, 15, 21, 0), "News Daily"}));
    EXPECT_EQ(read.programmes[1].channel, QStringLiteral("c2"));
    // A self-closing programme is kept with empty text, since only the channel and the two times
    // are required.
    EXPECT_EQ(read.programmes[1].text, QString());
    EXPECT_TRUE(read.complete);
}

TEST(XmltvProgrammeScanner, CompleteOnlyWithAProgrammeAndTheEnd)
{
    const QByteArray one = "<programme start=\"20260715200000\" stop=\"20260715210000\" channel=\"c\"></programme>";
    // Three cases in turn: a programme without the closing tag, the closing tag without a
    // programme, and both together with the tag split between two pieces, which forces the scanner
    // to remember the start of a tag.
    EXPECT_FALSE(scanInChunks({"<tv>" + one}).complete);
    EXPECT_FALSE(scanInChunks({"<tv><channel id=\"c\"/></tv>"}).complete);
    EXPECT_TRUE(scanInChunks({"<tv>" + one + "</t", "v>"}).complete);
    // an end before the last programme is not the guide's end, however the bytes are cut
    const QByteArray early = "<tv></tv>" + one;
    // The cuts run from 0 to the full size, so an empty first piece and an empty last piece are
    // tried too.
    for (qsizetype cut = 0; cut <= early.size(); ++cut)
        EXPECT_FALSE(scanInChunks({early.left(cut), early.mid(cut)}).complete) << "cut at " << cut;
}

TEST(XmltvProgrammeScanner, SameEndWhateverTheCut)
{
    // The length is passed explicitly because the text holds zero bytes, at which an ordinary C
    // string would end.
    const QByteArray garbled(
        "0<?xml version=\"1.0\"?>|tv><progra\x14\x01\x00\x00=\"c\"8></tv>st0<pro0<?xml version=gramme ston=\"1.0\"?>"
        "|tv><progra\x05\x05\x05\x05\x05\x05\x05\x05\x05\x05\x14\x01\x00\x00st0<programme start=\"20260715200000 +art="
        "ramme start=\"20260715200000 +rt=\"02\xFF\xFF\x37\x31)220000\" channel=\"c\"t=\"02\xFF\xFF\x37\x31)220000\" "
        "channel=\"c\"/>2",
        246);
    const QByteArray one = "<programme start=\"20260715200000\" stop=\"20260715210000\" channel=\"c\"/>";
    // Besides the garbled text, one guide has an unfinished programme after its end and one has an
    // end on both sides of its programme. No expected values are written down: the uncut scan is
    // the measure, so this shows that the cuts agree and not what the right answer is.
    for (const QByteArray &text : {garbled, "<tv>" + one + "</tv><programme start=\"1\">", "<tv></tv>" + one + "</tv>"}) {
        const XmltvGuideRead whole = scanInChunks({text});
        for (qsizetype cut = 0; cut <= text.size(); ++cut) {
            const XmltvGuideRead two = scanInChunks({text.left(cut), text.mid(cut)});
            EXPECT_EQ(two.complete, whole.complete) << text.toStdString() << " cut at " << cut;
            EXPECT_EQ(two.programmes, whole.programmes) << text.toStdString() << " cut at " << cut;
        }
    }
}

TEST(XmltvProgrammeScanner, ElementThatNeverClosesIsGivenUpAndScanningGoesOn)
{
    XmltvProgrammeScanner scanner(std::make_shared<KeepAll>());
    scanner.add("<tv><programme start=\"20260715200000\" stop=\"20260715210000\" channel=\"c\"><title>");
    // 24 pieces of 256 KiB make 6 MiB. That total has to stay above maxElementBytes, so a larger
    // limit needs more pieces here.
    const QByteArray filler(256 * 1024, 'x');
    for (int i = 0; i < 24; ++i) {
        scanner.add(filler);
        // What the scanner holds back may pass the limit by at most one piece, so memory stays
        // bounded however long the element runs on.
        EXPECT_LE(scanner.carried(), xmltv_scan::maxElementBytes + filler.size());
    }
    scanner.add("<programme start=\"20260715210000\" stop=\"20260715220000\" channel=\"d\"><title>Next</title></programme></tv>");
    const XmltvGuideRead read = scanner.finish();
    // The open element is counted once and its programme is lost, while the one that follows is
    // read normally.
    EXPECT_EQ(scanner.skippedElements(), 1);
    ASSERT_EQ(read.programmes.size(), 1);
    EXPECT_EQ(read.programmes[0].channel, QStringLiteral("d"));
}

// What an XML parser finds in the same guide: programmes with their attributes and the first
// title and description, as the scanner would make their text.
QList<XmltvProgramme> readWithXmlParser(const QByteArray &guide)
{
    QList<XmltvProgramme> out;
    QXmlStreamReader xml(guide);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("programme"))
            continue;
        // The attributes belong to the current start element, so they must be read before the
        // parser moves on to the children.
        const auto attrs = xml.attributes();
        const auto start = parseXmltvTime(attrs.value(QLatin1String("start")).toUtf8());
        const auto stop = parseXmltvTime(attrs.value(QLatin1String("stop")).toUtf8());
        const QString channel = attrs.value(QLatin1String("channel")).toString().trimmed().toLower();
        QString title, desc;
        bool hasTitle = false, hasDesc = false;
        // This returns false at the programme's own end tag, which keeps the inner loop from
        // running into the next programme.
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("title") && !hasTitle) {
                title = xml.readElementText().trimmed();
                hasTitle = true;
            } else if (xml.name() == QLatin1String("desc") && !hasDesc) {
                desc = xml.readElementText().trimmed();
                hasDesc = true;
            } else {
                // Repeated titles and other children are skipped whole; otherwise the loop would
                // step into their nested elements.
                xml.skipCurrentElement();
            }
        }
        if (start && stop && !channel.isEmpty())
            out.append({channel, *start, *stop, (title + QLatin1Char(' ') + desc).trimmed()});
    }
    // A parse error would end the loop early and leave a short list that looks like a valid
    // expectation, so it is reported here.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return out;
}

TEST(XmltvProgrammeScanner, FindsWhatAnXmlParserFindsInAGeneratedGuide)
{
    fakes::FakeGuideShape shape;
    shape.channels = 40;
    shape.programmesPerChannel = 60;
    shape.footballEvery = 7;
    const QByteArray guide = fakes::fakeGuide(shape);
    const QList<XmltvProgramme> expected = readWithXmlParser(guide);
    // 40 channels with 60 programmes each make 2400. The check keeps the comparison from passing
    // on two empty lists.
    ASSERT_EQ(expected.size(), 2400);
    const XmltvGuideRead read = scanInChunks({guide});
    EXPECT_TRUE(read.complete);
    EXPECT_TRUE(read.programmes == expected);
    // and in uneven pieces
    QList<QByteArray> pieces;
    // The piece sizes run 1, 8, 57, 400, 2801, 9635 and so on, up to 9973 at most. The added 1
    // keeps a step from being zero, which would loop forever. The position moves by the old step
    // before the next one is computed, so the pieces join without gap or overlap.
    for (qsizetype at = 0, step = 1; at < guide.size(); at += step, step = step * 7 % 9973 + 1)
        pieces.append(guide.mid(at, step));
    EXPECT_TRUE(scanInChunks(pieces).programmes == expected);
}

TEST(XmltvProgrammeScanner, EveryCutOfAShortGuideGivesTheSameProgrammes)
{
    // The guide mixes both quote styles, a line break between attributes, CDATA, references and
    // characters of several bytes, so some cut falls inside each of them.
    const QByteArray guide = "<?xml version=\"1.0\"?>\n<tv>\n"
                             "<programme start=\"20260715200000 +0200\"\n   stop='20260715210000 +0200' channel=\"Ch.1\">\n"
                             "  <title lang=\"fr\">Journal &amp; météo — été</title>\n"
                             "  <desc><![CDATA[Les <titres> du jour]]></desc>\n</programme>\n"
                             "<programme channel=\"ch.2\" start=\"20260715203000 -0530\" stop=\"20260715213000 -0530\">"
                             "<title>Ünïcödé &#x263A;</title></programme>\n</tv>\n";
    const QList<XmltvProgramme> expected = readWithXmlParser(guide);
    ASSERT_EQ(expected.size(), 2);
    EXPECT_EQ(expected[0].text, QStringLiteral("Journal & météo — été Les <titres> du jour"));
    for (qsizetype cut = 0; cut <= guide.size(); ++cut) {
        const XmltvGuideRead read = scanInChunks({guide.left(cut), guide.mid(cut)});
        EXPECT_TRUE(read.programmes == expected) << "cut at " << cut;
        EXPECT_TRUE(read.complete) << "cut at " << cut;
    }
}

TEST(XmltvProgrammeScanner, MalformedBytesAreReplacedAndScanningGoesOn)
{
    // 0xC3 opens a two-byte character, but 0x28 cannot continue it. Only the first byte is
    // replaced by U+FFFD; the second is kept as the "(" it stands for.
    const QByteArray guide = "<tv><programme start=\"20260715200000\" stop=\"20260715210000\" channel=\"c\">"
                             "<title>Bad \xC3\x28 byte</title></programme></tv>";
    const XmltvGuideRead read = scanInChunks({guide});
    ASSERT_EQ(read.programmes.size(), 1);
    EXPECT_EQ(read.programmes[0].text, QStringLiteral("Bad \uFFFD( byte"));
}

} // namespace
} // namespace tavoro

namespace tavoro {
namespace {

// Random programme bodies (references, CDATA, Unicode and broken UTF-8, byte order marks, odd
// white space, missing or empty elements) and channel attributes in runs: every text is the
// title and description as xmltvElementText reads them, joined by a space and trimmed, and
// every channel the attribute trimmed and lower-cased.
TEST(XmltvProgrammeScanner, RandomProgrammesGiveTheElementTextsJoined)
{
    // The bits are joined at random, so a CDATA opening may lack its end, a closing mark may come
    // too early, and half a character may be followed by anything.
    static const char *bits[] = {"a",     "Zé",      " ",      "\t",         "\xC2\xA0", "\xE2\x80\x83", "\xC3",
                                 "\xFF",  "\xEF\xBB\xBF", "&amp;", "&#32;",  "&#x20;",  "&nbsp;",   "&bogus;",
                                 "&",     "<![CDATA[",    "]]>",   "\xF0\x9F\x98\x80", "\xE2\x82", "\n", "&#xD800;"};
    // The fixed seed lets a failure be repeated with the same build.
    std::mt19937 rng(5);
    const auto randomText = [&] {
        QByteArray t;
        const int n = int(rng() % 9);
        for (int k = 0; k < n; ++k)
            t += bits[rng() % std::size(bits)];
        return t;
    };
    // One time in six the element is missing, one in six it is self-closing, one in six its text
    // is wrapped in CDATA, and otherwise the text is plain.
    const auto element = [&](const char *name) -> QByteArray {
        switch (rng() % 6) {
        case 0: return {};
        case 1: return "<" + QByteArray(name) + "/>";
        case 2: return "<" + QByteArray(name) + " lang=\"fr\"><![CDATA[" + randomText() + "]]></" + name + ">";
        default: return "<" + QByteArray(name) + ">" + randomText() + "</" + name + ">";
        }
    };
    static const char *channels[] = {"c1", " C1 ", "Ch.Two", "ch.two", "\xC3\x89t\xC3\xA9", " ", "c1"};
    QByteArray guide = "<tv>";
    QList<XmltvProgramme> expected;
    QByteArray channel = channels[0];
    for (int i = 0; i < 3000; ++i) {
        if (rng() % 4 == 0)
            channel = channels[rng() % std::size(channels)];
        // The sub-title is there to be mistaken for a title. About a third of the bodies end with
        // another title, which counts only if the first one is missing.
        const QByteArray body = element("title") + "<sub-title>x</sub-title>" + element("desc") +
                                (rng() % 3 ? QByteArray() : element("title"));
        guide += "<programme start=\"20260715200000\" stop=\"20260715210000\" channel=\"" + channel + "\">" + body +
                 "</programme>\n";
        const QString id = QString::fromUtf8(channel).trimmed().toLower();
        // The blank channel trims to nothing, and the scanner skips such programmes, so none is
        // expected.
        if (!id.isEmpty())
            expected.append({id, utc(2026, 7, 15, 20, 0), utc(2026, 7, 15, 21, 0),
                             (xmltvElementText(body, "title") + QLatin1Char(' ') + xmltvElementText(body, "desc")).trimmed()});
    }
    guide += "</tv>";
    QList<QByteArray> pieces;
    // Sizes run 1, 6, 31, 156, 781, 3906 and so on, never zero and at most 4093.
    for (qsizetype at = 0, step = 1; at < guide.size(); at += step, step = step * 5 % 4093 + 1)
        pieces.append(guide.mid(at, step));
    const XmltvGuideRead read = scanInChunks(pieces);
    // The sizes must agree first, because the loop indexes both lists together. It then stops at
    // the first difference, as one misplaced programme would shift all that follow.
    ASSERT_EQ(read.programmes.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        ASSERT_EQ(read.programmes[i], expected[i]) << "programme " << i << ": " << read.programmes[i].text.toStdString()
                                                   << " | " << expected[i].text.toStdString();
}

} // namespace
} // namespace tavoro
