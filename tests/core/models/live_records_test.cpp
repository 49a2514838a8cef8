/*
 * Feeds small JSON objects and texts to the readers of live TV and account records and checks what
 * comes out. Many tests build a QJsonObject with obj(), pass it to a type's fromJson and compare
 * fields; the writing tests go through toJson or toJsonText and read the result again. Others call
 * the free functions for guide texts, timestamps, progress and JSON coercion directly. Input of
 * the wrong kind is expected to give a default or no value rather than an error.
 */
#include "core/models/category.h"
#include "core/models/epg_text.h"
#include "core/models/json_read.h"
#include "core/models/short_epg_listing.h"
#include "core/models/stream_item.h"
#include "core/models/xtream_account_info.h"

#include "model_test_printers.h"
#include "case_names.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using namespace tavoro;

namespace {

// Broken JSON is reported but does not stop the test: an empty object comes back, and later checks
// see a record without keys. The literal must hold an object at the top, as object() is empty for
// a list too.
QJsonObject obj(const char *json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return doc.object();
}

// json is both the input and, through namedBy, the source of the case's name.
struct StreamIdCase {
    const char *json;
    qint64 expected;
};

class StreamItemStreamId : public ::testing::TestWithParam<StreamIdCase> {};

// 0 stands for no usable id, be the key missing, null, a list or a fraction. Text is trimmed and
// must then be a plain whole number, so " 42 " gives 42 but "42.0" gives 0.
TEST_P(StreamItemStreamId, AcceptsNumbersAndNumericText)
{
    EXPECT_EQ(StreamItem::fromJson(obj(GetParam().json)).streamId, GetParam().expected);
}

// Qt's JSON model keeps 42.0 as the integer 42, so only a real fraction is refused.
INSTANTIATE_TEST_SUITE_P(Shapes, StreamItemStreamId,
                         ::testing::Values(StreamIdCase{R"({"stream_id":42})", 42},
                                           StreamIdCase{R"({"stream_id":"42"})", 42},
                                           StreamIdCase{R"({"stream_id":" 42 "})", 42},
                                           StreamIdCase{R"({"stream_id":"42.0"})", 0},
                                           StreamIdCase{R"({"stream_id":42.5})", 0},
                                           StreamIdCase{R"({"stream_id":[42]})", 0},
                                           StreamIdCase{R"({"stream_id":null})", 0},
                                           StreamIdCase{R"({})", 0}),
    ::tavoro::testing::namedBy([](const StreamIdCase &c) { return std::string(c.json); }));

TEST(StreamItem, WrongKindsGiveDefaults)
{
    // Some kinds are converted and some dropped: category_id 7 becomes text and
    // tv_archive_duration "7" a number, while an object, a list, or true for added leaves the
    // field at its default.
    const StreamItem s = StreamItem::fromJson(obj(R"({"name":{"x":1},"stream_icon":[1],"category_id":7,
        "container_extension":"ts","tv_archive":1,"tv_archive_duration":"7","added":true})"));
    EXPECT_EQ(s.name, QString());
    EXPECT_EQ(s.streamIcon, std::nullopt);
    EXPECT_EQ(s.categoryId, QStringLiteral("7"));
    EXPECT_EQ(s.containerExtension, std::nullopt);
    EXPECT_TRUE(s.hasCatchup());
    EXPECT_EQ(s.tvArchiveDuration, 7);
    EXPECT_EQ(s.added, std::nullopt);
    // A duration alone does not make catch-up; without tv_archive the answer is false.
    EXPECT_FALSE(StreamItem::fromJson(obj(R"({"tv_archive_duration":7})")).hasCatchup());
}

// The blank current_program and the null now_playing are passed over, now_playing_title is taken
// and epg_title behind it is ignored. The chosen text is still trimmed, as " News " shows.
TEST(StreamItem, CurrentProgramTakesFirstNonBlankKeyAsSent)
{
    // panels send the programme on air as plain text: nothing in it is taken for base64
    const StreamItem s = StreamItem::fromJson(
        obj(R"({"current_program":"  ","now_playing":null,"now_playing_title":"TGF0ZSBOaWdodCBTaG93","epg_title":"x"})"));
    EXPECT_EQ(s.currentProgram, QStringLiteral("TGF0ZSBOaWdodCBTaG93"));
    EXPECT_EQ(StreamItem::fromJson(obj(R"({"epg_title":" News "})")).currentProgram, QStringLiteral("News"));
    EXPECT_EQ(StreamItem::fromJson(obj(R"({})")).currentProgram, std::nullopt);
}

TEST(StreamItem, WrittenFormReadsBackAndKeepsKeyOrder)
{
    StreamItem s;
    s.streamId = 9;
    s.name = QStringLiteral("Arte HD");
    s.categoryId = QStringLiteral("3");
    s.containerExtension = 8;
    s.currentProgram = QStringLiteral("Arte Journal");
    s.tvArchive = 1;
    s.tvArchiveDuration = 3;
    EXPECT_EQ(StreamItem::fromJson(s.toJson()), s);
    // Key order can only be checked on this text, because QJsonObject keeps its keys sorted.
    // Absent values are written as null instead of being left out, as stream_icon and direct_url
    // show.
    const QByteArray text = s.toJsonText();
    EXPECT_TRUE(text.startsWith(R"({"stream_id":9,"name":"Arte HD","stream_icon":null,)")) << text.constData();
    EXPECT_TRUE(text.endsWith(R"("tv_archive":1,"tv_archive_duration":3,"direct_url":null})")) << text.constData();
    EXPECT_EQ(StreamItem::fromJson(QJsonDocument::fromJson(text).object()), s);
}

TEST(StreamItem, WithCatchupOfCopiesOnlyArchiveFlags)
{
    StreamItem a;
    a.streamId = 1;
    a.name = QStringLiteral("A");
    StreamItem b;
    b.streamId = 2;
    b.tvArchive = 1;
    b.tvArchiveDuration = 5;
    // Gives a changed copy: id and name stay those of a, and the archive values come from b.
    const StreamItem c = a.withCatchupOf(b);
    EXPECT_EQ(c.streamId, 1);
    EXPECT_EQ(c.name, QStringLiteral("A"));
    EXPECT_EQ(c.tvArchiveDuration, 5);
}

TEST(Category, ReadsLenientlyAndWritesParentAsNumber)
{
    // The id arrives as a number and is written as text; the parent arrives as text and is written
    // as a number. An unreadable parent such as "x" becomes null, while a missing id or name
    // becomes an empty text.
    const Category c = Category::fromJson(obj(R"({"category_id":12,"category_name":"Sport","parent_id":"0"})"));
    EXPECT_EQ(c.categoryId, QStringLiteral("12"));
    EXPECT_EQ(c.parentId, 0);
    EXPECT_EQ(c.toJsonText(), QByteArray(R"({"category_id":"12","category_name":"Sport","parent_id":0})"));
    EXPECT_EQ(Category::fromJson(obj(R"({"parent_id":"x"})")).toJsonText(),
              QByteArray(R"({"category_id":"","category_name":"","parent_id":null})"));
}

// Where expected repeats input, the text has to be left as it stands.
struct GuideTextCase {
    const char *input;
    const char *expected;
};

class DecodeEpgDisplayText : public ::testing::TestWithParam<GuideTextCase> {};

TEST_P(DecodeEpgDisplayText, DecodesOnlyRealBase64Text)
{
    EXPECT_EQ(decodeEpgDisplayText(QString::fromUtf8(GetParam().input)), QString::fromUtf8(GetParam().expected));
}

// Being valid base64 is not enough. "News" decodes to the bytes 35 EC 2C, and EC needs a
// continuation byte behind it in UTF-8, so the word stays. "Film" gives 16 29 66, where 16 is a
// control character. "w6k=" gives C3 A9, which is é and is accepted.
INSTANTIATE_TEST_SUITE_P(
    Titles, DecodeEpgDisplayText,
    ::testing::Values(GuideTextCase{"TGUgSm91cm5hbCBkZSAyMGg=", "Le Journal de 20h"},
                      GuideTextCase{"  TcOpdMOpbyBkdSBqb3Vy  ", "Météo du jour"},
                      // plain words that happen to be valid base64 of malformed UTF-8 stay as they are
                      GuideTextCase{"Newsroom", "Newsroom"}, GuideTextCase{"Cartoons", "Cartoons"},
                      GuideTextCase{"Football", "Football"},
                      GuideTextCase{"News", "News"}, GuideTextCase{"Evening News", "Evening News"},
                      GuideTextCase{"ICAgIA==", "ICAgIA=="},  // decodes to blanks only
                      GuideTextCase{"AAECAwQFBgc=", "AAECAwQFBgc="},  // control characters
                      GuideTextCase{"", ""},
                      // short titles are encoded too: 1-3 characters give 4 base64 letters
                      GuideTextCase{"VGcx", "Tg1"}, GuideTextCase{"USZB", "Q&A"}, GuideTextCase{"SGk=", "Hi"},
                      GuideTextCase{"w6k=", "é"}, GuideTextCase{"Film", "Film"}, GuideTextCase{"Sky1", "Sky1"},
                      GuideTextCase{"BBC1", "BBC1"}, GuideTextCase{"AAAA", "AAAA"}, // decodes to control bytes
                      GuideTextCase{"Sport", "Sport"}),
    ::tavoro::testing::namedBy([](const GuideTextCase &c) { return std::string(c.input); }));

TEST(GuideText, ProgrammeTitlesOfEveryLengthReadTheSameInBothForms)
{
    // the guide answers carry them in base64, a channel's programme on air as plain text
    const char *titles[] = {
        "Q", "Up", "Tg1", "Q&A", "Kids", "Miss", "Wiki", "Lilo", "Home", "Nova", "Heidi", "Sports", "Rugby 7",
        "Newsroom", "Cartoons", "Télématin", "Das Erste", "Le Journal", "Tagesschau", "Новости", "أخبار", "ニュース",
        "Κάτι άλλο", "Match of the Day 2", "Die Sendung mit der Maus", "Coupe du monde : France – Brésil 🏉",
        "Un documentaire sur les glaciers des Alpes, tourné pendant trois hivers.\nAvec sous-titres."};
    for (const char *title : titles) {
        const QString text = QString::fromUtf8(title);
        const QString encoded = QString::fromLatin1(text.toUtf8().toBase64());
        // The last title holds a line break, so the refusal of control characters must let that
        // one through.
        EXPECT_EQ(decodeEpgDisplayText(encoded), text) << title;
        QJsonObject listing{{"title", encoded}, {"description", encoded}};
        const ShortEpgListing read = ShortEpgListing::fromJson(listing);
        EXPECT_EQ(read.title, text) << title;
        EXPECT_EQ(read.description, text) << title;
        for (const char *key : {"now_playing", "current_program", "epg_title"})
            EXPECT_EQ(StreamItem::fromJson(QJsonObject{{key, text}}).currentProgram, text) << key << ": " << title;
        // what is written reads back unchanged, however often
        StreamItem item;
        item.currentProgram = text;
        // Reads, writes and reads again, so a step that altered the text a little on each pass
        // would show.
        EXPECT_EQ(StreamItem::fromJson(StreamItem::fromJson(item.toJson()).toJson()).currentProgram, text) << title;
    }
}

TEST(DecodeEpgDisplayText, NullableFormGivesNoneForEmpty)
{
    // Two blanks are trimmed to nothing and give no value rather than an empty text.
    EXPECT_EQ(decodeEpgDisplayTextNullable(u"  "), std::nullopt);
    EXPECT_EQ(decodeEpgDisplayTextNullable(u"Hi"), QStringLiteral("Hi"));
}

TEST(ParseEpgTimestamp, EpochSecondsMillisecondsAndLocalText)
{
    // Both texts name one instant, so the size of the number has to decide between seconds and
    // milliseconds.
    const auto seconds = parseEpgTimestamp(QStringLiteral("1700000000"));
    const auto millis = parseEpgTimestamp(QStringLiteral("1700000000000"));
    ASSERT_TRUE(seconds && millis);
    EXPECT_EQ(seconds->toMSecsSinceEpoch(), millis->toMSecsSinceEpoch());
    // A dashed date without a zone is taken in the machine's local time. The expected value is
    // built with Qt::LocalTime too, so the result does not depend on where the test runs.
    const auto local = parseEpgTimestamp(QStringLiteral("2024-03-01 20:45:00"));
    ASSERT_TRUE(local);
    EXPECT_EQ(*local, QDateTime(QDate(2024, 3, 1), QTime(20, 45), Qt::LocalTime));
    EXPECT_EQ(parseEpgTimestamp(QStringLiteral("  ")), std::nullopt);
    EXPECT_EQ(parseEpgTimestamp(QStringLiteral("later")), std::nullopt);
    EXPECT_EQ(parseEpgTimestamp(std::nullopt), std::nullopt);
}

// Taken as milliseconds, 20240301204500 would land in the year 2611, so fourteen digits are read
// as a date and time. Without an offset this form means UTC, unlike the dashed one, which is
// local.
TEST(ParseEpgTimestamp, FourteenDigitsAreAnXmltvDateNotEpochMilliseconds)
{
    // The accepted forms all name this instant: 21:45 at +0100 less one hour, and 16:15 at -0430
    // plus four and a half hours, are both 20:45 UTC. Month 13 and a zone given by name are
    // refused.
    const QDateTime utc(QDate(2024, 3, 1), QTime(20, 45), Qt::UTC);
    const struct {
        const char *text;
        std::optional<QDateTime> expected;
    } cases[] = {
        {"20240301204500", utc},
        {"20240301214500 +0100", utc},
        {"20240301161500 -0430", utc},
        {"20241301204500", std::nullopt},
        {"20240301204500 CET", std::nullopt},
    };
    for (const auto &c : cases) {
        const auto parsed = parseEpgTimestamp(QString::fromLatin1(c.text));
        EXPECT_EQ(parsed.has_value(), c.expected.has_value()) << c.text;
        if (parsed && c.expected)
            EXPECT_EQ(parsed->toMSecsSinceEpoch(), c.expected->toMSecsSinceEpoch()) << c.text;
    }
    EXPECT_EQ(parseEpgTimestamp(QStringLiteral("1700000000000"))->toMSecsSinceEpoch(), 1700000000000) << "13 digits stay milliseconds";
}

// The programme lasts 3600 seconds and both ends count as inside, so 1800 seconds in gives 0.5. A
// moment before the start, an end that precedes the start and a missing end give no value.
TEST(EpgProgress, FractionInsideTheProgrammeOnly)
{
    const QString start = QStringLiteral("1700000000");
    const QString end = QStringLiteral("1700003600");
    const auto at = [](qint64 s) { return QDateTime::fromSecsSinceEpoch(s, QTimeZone::utc()); };
    EXPECT_EQ(epgProgress(start, end, at(1700000000)), 0.0);
    EXPECT_EQ(epgProgress(start, end, at(1700003600)), 1.0);
    EXPECT_EQ(epgProgress(start, end, at(1700001800)), 0.5);
    EXPECT_EQ(epgProgress(start, end, at(1699999999)), std::nullopt);
    EXPECT_EQ(epgProgress(end, start, at(1700001800)), std::nullopt);
    EXPECT_EQ(epgProgress(start, std::nullopt, at(1700001800)), std::nullopt);
}

TEST(ShortEpgListing, DecodesTextAndReadsTimestamps)
{
    // An empty description and a stop_timestamp of 0 both become no value, so 0 is not read as
    // 1970. start stays the text that was sent, while start_timestamp may be numeric text and
    // becomes a date.
    const ShortEpgListing l = ShortEpgListing::fromJson(
        obj(R"({"title":"TGUgSm91cm5hbCBkZSAyMGg=","description":"","start":"2024-01-01 20:00:00",
                "start_timestamp":"1704135600","stop_timestamp":0})"));
    EXPECT_EQ(l.title, QStringLiteral("Le Journal de 20h"));
    EXPECT_EQ(l.description, std::nullopt);
    EXPECT_EQ(l.start, QStringLiteral("2024-01-01 20:00:00"));
    ASSERT_TRUE(l.startTimestamp);
    EXPECT_EQ(l.startTimestamp->toSecsSinceEpoch(), 1704135600);
    EXPECT_EQ(l.stopTimestamp, std::nullopt);
}

TEST(XtreamAccountInfo, ExpiryForms)
{
    const auto exp = [](const QJsonValue &v) { return XtreamAccountInfo::parseExpirationDate(v); };
    // An account without an end date and one with an unreadable date, such as "soon" below, both
    // give no value, so callers cannot tell them apart.
    EXPECT_EQ(exp(QStringLiteral("0")), std::nullopt);
    EXPECT_EQ(exp(QStringLiteral("null")), std::nullopt);
    EXPECT_EQ(exp(QStringLiteral("Unlimited")), std::nullopt);
    EXPECT_EQ(exp(QJsonValue::Null), std::nullopt);
    const qint64 secs = 1767225600;  // 2026-01-01T00:00:00Z
    EXPECT_EQ(exp(QString::number(secs))->toSecsSinceEpoch(), secs);
    EXPECT_EQ(exp(double(secs))->toSecsSinceEpoch(), secs);
    EXPECT_EQ(exp(QString::number(secs * 1000))->toSecsSinceEpoch(), secs);
    EXPECT_EQ(exp(QStringLiteral("2026-01-01 00:00:00Z"))->toSecsSinceEpoch(), secs);
    EXPECT_EQ(exp(QStringLiteral("soon")), std::nullopt);
}

TEST(XtreamAccountInfo, ConnectionCountsAndAccountBlock)
{
    // "-1" is a number but not a possible count, so it gives no value; 2.0 is whole and gives 2.
    auto info = XtreamAccountInfo::fromAuthenticatePayload(
        obj(R"({"user_info":{"exp_date":"1767225600","max_connections":"-1","active_cons":2.0}})"));
    EXPECT_EQ(info.maxConnections, std::nullopt);
    EXPECT_EQ(info.activeConnections, 2);
    ASSERT_TRUE(info.expiration);
    // With no user_info, the camel-case keys at the top are read. As text "2.0" is refused,
    // although the number 2.0 passed above.
    info = XtreamAccountInfo::fromAuthenticatePayload(obj(R"({"maxConnections":"2.0","activeConnections":"1"})"));
    EXPECT_EQ(info.maxConnections, std::nullopt);
    EXPECT_EQ(info.activeConnections, 1);
    // A user_info that is present but not an object does not make the reader fall back to the
    // max_connections beside it.
    info = XtreamAccountInfo::fromAuthenticatePayload(obj(R"({"user_info":"broken","max_connections":3})"));
    EXPECT_EQ(info.maxConnections, std::nullopt);
    // Casting a double as large as 1e300 to an integer is undefined in C++, so the range has to be
    // checked before any conversion.
    info = XtreamAccountInfo::fromAuthenticatePayload(
        obj(R"({"user_info":{"max_connections":1e300,"active_cons":-1e300,"exp_date":1e300}})"));
    EXPECT_EQ(info.maxConnections, std::nullopt);
    EXPECT_EQ(info.activeConnections, std::nullopt);
    EXPECT_EQ(info.expiration, std::nullopt);
}

TEST(XtreamAccountInfo, DaysUntilExpirationCountsLocalMidnights)
{
    XtreamAccountInfo info;
    EXPECT_EQ(info.daysUntilExpiration(QDateTime::currentDateTime()), std::nullopt);
    const QDateTime now(QDate(2026, 3, 10), QTime(23, 30), Qt::LocalTime);
    // Stored in UTC but counted in local dates: from 23:30 on the 10th to 00:30 on the 12th only
    // 25 hours pass, yet two midnights, hence 2. Dividing the hours by 24 would give 1.
    info.expiration = QDateTime(QDate(2026, 3, 12), QTime(0, 30), Qt::LocalTime).toUTC();
    EXPECT_EQ(info.daysUntilExpiration(now), 2);
    info.expiration = QDateTime(QDate(2026, 3, 9), QTime(12, 0), Qt::LocalTime).toUTC();
    EXPECT_EQ(info.daysUntilExpiration(now), -1);
}

TEST(JsonCoercion, NumbersGetTheirJavaScriptTextForm)
{
    // JavaScript writes plain digits from 1e-6 up to just below 1e21 and an exponent outside that
    // range, so 1e20 is spelled out and 1e21 is not.
    const std::pair<double, const char *> cases[] = {
        {42.5, "42.5"},   {-0.5, "-0.5"},    {0.1, "0.1"},       {0.00001, "0.00001"}, {1e-7, "1e-7"},
        {1e20, "100000000000000000000"},     {1e21, "1e+21"},    {1.5e300, "1.5e+300"}, {3.9, "3.9"}};
    for (const auto &[value, text] : cases)
        EXPECT_EQ(jsNumberText(value), QString::fromLatin1(text)) << text;
    EXPECT_EQ(jsonText(QJsonValue(7.25)), QStringLiteral("7.25"));
    // This is 2^53 + 1, which no double can hold, so it passes only if the value stays a 64-bit
    // integer all the way to its text.
    EXPECT_EQ(jsonText(QJsonValue(qint64(9007199254740993))), QStringLiteral("9007199254740993"));
    EXPECT_EQ(jsonText(QJsonValue(true)), QStringLiteral("true"));
    EXPECT_EQ(jsonText(QJsonValue(QJsonArray{})), std::nullopt);
}

// Any double: the text reads back as the same number, with no more digits than Qt's shortest form,
// in the fixed or exponent layout that JavaScript picks for its size; the bytes and the text agree.
TEST(JsonCoercion, NumberTextsReadBackInTheShortestDigits)
{
    std::mt19937_64 rng(4021);
    std::uniform_int_distribution<int> exponents(-30, 30);
    for (int i = 0; i < 20000; ++i) {
        double value = 0;
        switch (i % 3) {
        case 0: { // any bit pattern that is a finite number
            const quint64 bits = rng();
            std::memcpy(&value, &bits, sizeof value);
            // Skips to the next i: NaN cannot equal itself after reading back, and the special
            // values are covered by the edges below.
            if (!std::isfinite(value))
                continue;
            break;
        }
        // Hundredths up to 10000.00 either way, scaled by 10^-30 to 10^30, which reaches across
        // both layout limits. The remainder is cast to a signed type before the subtraction, as
        // unsigned arithmetic would wrap.
        case 1: value = double(qint64(rng() % 2000001) - 1000000) / 100.0 * std::pow(10.0, exponents(rng)); break;
        default: value = double(rng() % 100) / 10.0; break;
        }
        char bytes[jsNumberTextMost];
        // The writer returns the position behind its last character, so the difference is the
        // length and no closing zero is relied on.
        const QByteArray text(bytes, writeJsNumberText(bytes, value) - bytes);
        ASSERT_EQ(QString::fromLatin1(text), jsNumberText(value));
        bool ok = false;
        EXPECT_EQ(text.toDouble(&ok), value == 0 ? 0.0 : value) << text.constData();
        EXPECT_TRUE(ok) << text.constData();
        // significant digits: the mantissa without sign, point and the zeros around it
        const auto significant = [](QByteArray t) {
            // 1.5e+300 becomes 15, while 0.00001 and 100000000000000000000 both become 1, so
            // layout plays no part in the comparison. Zero ends up as an empty text on both sides.
            t = t.left(t.contains('e') ? t.indexOf('e') : t.size()).replace('-', "").replace('.', "");
            while (t.startsWith('0'))
                t.remove(0, 1);
            while (t.endsWith('0'))
                t.chop(1);
            return t;
        };
        const QByteArray qtShortest = QString::number(value, 'e', QLocale::FloatingPointShortest).toLatin1();
        EXPECT_EQ(significant(text), significant(qtShortest)) << text.constData() << " against " << qtShortest.constData();
        const double magnitude = std::fabs(value);
        const bool exponent = value != 0 && (magnitude < 1e-6 || magnitude >= 1e21);
        EXPECT_EQ(text.contains('e'), exponent) << text.constData();
    }
    // The longest text here, -1.7976931348623157e+308, takes 24 bytes, which jsNumberTextMost must
    // cover. Negative zero loses its sign.
    const std::pair<double, const char *> edges[] = {
        {std::numeric_limits<double>::denorm_min(), "5e-324"}, {-std::numeric_limits<double>::max(), "-1.7976931348623157e+308"},
        {-0.0, "0"}, {std::nan(""), "NaN"}, {-std::numeric_limits<double>::infinity(), "-Infinity"},
        {123456789012345680000.0, "123456789012345680000"}, {0.000001, "0.000001"}, {1.5e-7, "1.5e-7"}};
    for (const auto &[value, text] : edges) {
        char bytes[jsNumberTextMost];
        EXPECT_EQ(QByteArray(bytes, writeJsNumberText(bytes, value) - bytes), QByteArray(text)) << text;
    }
}

TEST(JsonCoercion, ListsMapsAndKeyedEntries)
{
    // A wrong kind gives an empty map here but no value from asJsonMapOrNull, so only the latter
    // tells a wrong kind from an empty map.
    EXPECT_EQ(asJsonMap(QJsonValue(3)), QJsonObject());
    EXPECT_EQ(asJsonMapOrNull(QJsonValue(QJsonArray{})), std::nullopt);
    EXPECT_EQ(asJsonList(obj(R"({"a":1,"b":2})")), (QJsonArray{1, 2}));
    EXPECT_EQ(asJsonList(QJsonValue(QStringLiteral("x"))), QJsonArray());
    // index-keyed maps come back in index order, not text order
    EXPECT_EQ(asJsonList(obj(R"({"0":"a","1":"b","2":"c","10":"k"})")), (QJsonArray{"a", "b", "c", "k"}));
    // A plain list gets its positions as text keys, and empty members keep their place.
    const auto entries = asJsonKeyedEntries(QJsonArray{QJsonArray{}, QJsonArray{}});
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].first, QStringLiteral("0"));
    EXPECT_EQ(entries[1].first, QStringLiteral("1"));
    EXPECT_TRUE(asJsonKeyedEntries(QJsonArray{}).isEmpty());
    EXPECT_TRUE(asJsonKeyedEntries(QJsonValue(5)).isEmpty());
}

}  // namespace

namespace {

TEST(JsonText, EscapesAndEncodesEveryTextSoItReadsBack)
{
    StreamItem s;
    s.name = QStringLiteral("Quote \" back\\ tab\t nl\n bell\u0007 é € 🇫🇷");
    s.directUrl = QStringLiteral("http://x/a?b=1&c=\"2\"");
    const QByteArray text = s.toJsonText();
    QJsonParseError error;
    const QJsonObject back = QJsonDocument::fromJson(text, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << text.constData();
    EXPECT_EQ(StreamItem::fromJson(back).name, s.name);
    EXPECT_EQ(StreamItem::fromJson(back).directUrl, s.directUrl);
    EXPECT_TRUE(text.contains("\\u0007"));

    QString lone = QStringLiteral("a");
    lone += QChar(0xDC00);
    s.name = lone;
    EXPECT_EQ(StreamItem::fromJson(QJsonDocument::fromJson(s.toJsonText()).object()).name, QStringLiteral("a\uFFFD"));
}

}  // namespace
