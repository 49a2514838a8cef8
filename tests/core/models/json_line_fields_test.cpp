/*
 * Holds the direct line reader and writer of Movie, Series and StreamItem against the general
 * route through QJsonDocument and fromJson. A line goes through lineFieldsAllAgree, which asks
 * each record type to read it directly and, if that succeeds, compares the result and its written
 * form with the general ones. Declining a line is allowed, so tables and counters also record
 * which lines must be taken on. Fixed tables cover the known edge cases, and generated and damaged
 * lines cover the rest. The JsonWrite tests check string escaping and that written records read
 * back as they were.
 */
#include "core/models/json_line_fields.h"
#include "core/models/json_write.h"
#include "core/models/movie.h"
#include "core/models/series.h"
#include "core/models/stream_item.h"

#include "model_test_printers.h"

#include "framework/utf8_data.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <random>

using namespace tavoro;

namespace {

// The general reading of a line: nothing when the JSON parser refuses it or it is no object.
std::optional<QJsonObject> lineFieldsGeneralObject(const QByteArray &line)
{
    QJsonParseError error;
    const QJsonDocument doc = fw::parseJsonData(line, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

// Whenever the line reader takes a line on, the general parser must accept it and read the same
// record from it. Gives whether the line reader took it on.
// The line form written straight from the bytes is taken on exactly when the record reader takes
// the line on, and is then the general reading's record written out, after what the buffer held.
template<typename T>
bool lineFieldsAgreeWithGeneral(const QByteArray &line)
{
    const std::optional<T> fast = T::fromJsonLine(line);
    // The opening text shows that writing appends to the buffer, and that a declined line leaves
    // nothing half-written behind.
    QByteArray written = "held,";
    const bool wrote = T::appendJsonTextOfLine(line, written);
    EXPECT_EQ(wrote, fast.has_value()) << line.toStdString();
    if (!wrote)
        EXPECT_EQ(written, "held,") << "declined but written: " << line.toStdString();
    // Declining is no failure: such a line belongs to the general parser, and there is nothing to
    // compare.
    if (!fast)
        return false;
    // Agreement is asked in one direction only. A line taken on must be valid JSON with the same
    // contents, while a valid line may still be declined.
    const std::optional<QJsonObject> json = lineFieldsGeneralObject(line);
    EXPECT_TRUE(json.has_value()) << "taken on but refused by QJsonDocument: " << line.toStdString();
    if (json) {
        const T general = T::fromJson(*json);
        EXPECT_TRUE(general == *fast) << line.toStdString() << "\n  general: " << general.toJsonText().toStdString()
                                      << "\n  line:    " << fast->toJsonText().toStdString();
        if (wrote)
            EXPECT_EQ(written.toStdString(), "held," + general.toJsonText().toStdString()) << line.toStdString();
    }
    return true;
}

// All three record types are checked, but only Movie's answer is returned: the types may differ in
// which lines they take on, so the expected answers below are Movie's.
bool lineFieldsAllAgree(const QByteArray &line)
{
    const bool movie = lineFieldsAgreeWithGeneral<Movie>(line);
    lineFieldsAgreeWithGeneral<Series>(line);
    lineFieldsAgreeWithGeneral<StreamItem>(line);
    return movie;
}

struct LineFieldsCase {
    QByteArray line;
    // whether the movie reader takes it on (otherwise the general parser reads it)
    bool taken;
};

// An object whose second member is depth arrays deep. The table expects 30 to be taken on and 40
// to be declined, so the reader's limit lies between them.
QByteArray lineFieldsNested(int depth)
{
    return "{\"name\":\"x\",\"deep\":" + QByteArray(depth, '[') + QByteArray(depth, ']') + "}";
}

}  // namespace

TEST(JsonLineFields, TrickyLinesReadAsTheGeneralParserReadsThem)
{
    // Taken on does not mean that a value fits its field: true as an id or a list as a name is
    // accepted, as long as both routes read the same from it. Some close pairs mark the border: a
    // repeated unknown member is accepted but a repeated "name" is not, the text "1e3" is accepted
    // but the bare number 1e3 is not, and a whole number of 18 digits passes where one of 19 does
    // not.
    const std::vector<LineFieldsCase> cases = {
        // plain lines and lenient kinds
        {R"({"stream_id":7,"name":"Film","rating":"7.5","category_id":12,"stream_icon":"http://i/x.jpg"})", true},
        {R"({"stream_id":" 42 ","series_id":"0042","added":1500000000,"tmdb_id":"603","rating":7})", true},
        {R"({"stream_id":42.0,"rating":42.5,"rating_5based":3.8,"year":2019.0,"added":"-12","tv_archive":1.5})", true},
        {R"({"stream_id":-0.0,"rating":-0,"container_extension":"12","custom_sid":"x","tv_archive_duration":" 3 "})", true},
        {R"({"stream_id":"4.2","rating":" 7.25 ","added":0.000001,"year":0.1,"duration":-3.75})", true},
        {R"({"stream_id":null,"name":null,"backdrop_path":null,"_match":null,"rating":null,"info":null})", true},
        {R"({"stream_id":true,"name":["x"],"category_id":{"a":1},"rating":false,"added":[1],"genre":true})", true},
        {R"({"name":123456789012345678,"plot":-999999999999999999,"cast":12.34567890123456789})", true},
        {"{}", true},
        {" \t{ \"name\" : \"x\" , \"stream_id\" : 5 }\t ", true},
        // texts
        {R"({"name":"A \"quoted\" \\ back\/slash \b\f\n\r\t \u00e9\u0041 \u0000 end"})", true},
        {R"({"name":"\ud83c\udfac film \uD83D\uDE00","plot":"\u20ac"})", true},
        {"{\"name\":\"\xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8e\xac \xc3\x9c\",\"cover\":\"x\xef\xbb\xbf\"}", true},
        {"{\"name\":\"\xef\xbf\xbf\xef\xb7\x90\xf4\x8f\xbf\xbf\x7f\"}", true},
        // escapes the stored form writes differently: named, as \u00XX, or as the character itself
        {R"({"name":"\ufeffA \ufeff","plot":"\uFEFF","cast":"x\uFeFf","genre":"\u007f\u001f\u0022\u005c\u002f\u0008\u000c"})", true},
        {R"({"name":"\u000a\u000d\u0009\u0020\u00A9\u0800\uffff\uDBFF\uDFFF","year":"\u0032\u0030\u0031\u0039"})", true},
        {"{\"name\":\"\xef\xbb\xbf\\ufeff\",\"plot\":\"\\ufeff\xef\xbb\xbf\",\"stream_icon\":\"\xef\xbb\xbf\"}", true},
        // numbers as texts and texts as numbers, in every field kind
        {R"({"stream_id":"-9223372036854775808","rating":"7","added":"9223372036854775808","year":" 2019","tv_archive":"+1"})", true},
        {R"({"rating":"007","stream_id":"1e3","added":"-0","custom_sid":" - 1","tv_archive_duration":"","container_extension":" "})", true},
        {R"({"rating":"7.","rating_5based":2.5,"year":0.000001,"duration":123456789.125,"added":-0.5})", true},
        {R"({"rating":"-12.5","stream_id":" +42 ","name":12.5,"plot":1e-0,"category_id":0.1})", false},
        {R"({"rating":"12345678901234567.5","series_id":"00","tmdb_id":"  7  ","genre":-0.000001,"cast":100000000000000000})", true},
        {R"({"rating":"1.5e3","rating_5based":"Infinity","year":"0x10","duration":"\u0037"})", true},
        // objects inside a record
        {R"({"stream_id":3,"info":{"tmdb_id":"77","cast":{"a":["\ud83c\udfac",{"b":null}]}},"name":"x","category_ids":[1,"2",[3]]})", true},
        // unknown members of every kind, also repeated
        {R"({"stream_id":1,"x":[[1,[2,{"a":[]}]],{"b":{"c":null}}],"name":"n","y":{},"z":[]})", true},
        {"{\"x\":1,\"x\":\"two\",\"name\":\"n\",\"category_ids\":[5,6],\"\xc3\xa9\":1}", true},
        {lineFieldsNested(30), true},
        // TMDB ids at the top or in "info"
        {R"({"stream_id":1,"info":{"tmdb_id":"550","other":[1]}})", true},
        {R"({"tmdb_id":0,"tmdb":7,"info":{"tmdb_id":5}})", true},
        {R"({"tmdb_id":null,"tmdbId":"12","themoviedb_id":3})", true},
        {R"({"tmdbID":-4,"info":{"tmdb":"9"}})", true},
        {R"({"tmdb_id":"abc","info":{"tmdb_id":1}})", true},
        {R"({"info":{"tmdbId":2.0,"tmdb_id":null}})", true},
        {R"({"info":[{"tmdb_id":1}]})", true},
        // match keys and backdrops
        {R"({"_match":[1,"key","2019"],"name":"x"})", true},
        {R"({"_match":[1.0,"key",null]})", true},
        {R"({"_match":[2,"k",null]})", true},
        {R"({"_match":[1,"k"]})", true},
        {R"({"_match":[1,"k",null,4]})", true},
        {R"({"_match":["1","k",null]})", true},
        {R"({"_match":[1,5,"2019"]})", true},
        {R"({"_match":[1,"k",2019]})", true},
        {R"({"_match":{"0":1}})", true},
        {R"({"backdrop_path":[]})", true},
        {R"({"backdrop_path":["a","b"]})", true},
        {R"({"backdrop_path":[5.5]})", true},
        {R"({"backdrop_path":[[1]]})", true},
        {R"({"backdrop_path":[null,"b"]})", true},
        {R"({"backdrop_path":"a"})", true},
        // live programme keys, first non-blank wins
        {R"({"current_program":"  ","now_playing":"News &amp; more","epg_title":"Late"})", true},
        {R"({"current_program":null,"now_playing_title":7,"program_title":"x"})", true},
        // left to the general parser
        {R"({"stream_id":1e3})", false},
        {R"({"rating":1.5E+3})", false},
        {R"({"stream_id":12345678901234567890})", false},
        {R"({"added":1234567890123456789})", false},
        {R"({"x":0.123456789012345678})", false},
        {R"({"name":"\ud800"})", false},
        {R"({"name":"\udc00x"})", false},
        {R"({"name":"\ud83cx"})", false},
        {R"({"name":"\ud83c\u0041"})", false},
        {R"({"name":"a","name":"b"})", false},
        {R"({"n\u0061me":"x"})", false},
        {R"({"k\"q":2,"name":"x"})", false},
        {"{\"cover\":\"\xef\xbb\xbfx\"}", true},
        {"{\"\xef\xbb\xbfname\":\"x\"}", true},
        {R"({"name":"\x"})", false},
        {R"({"name":"\U0041"})", false},
        {"{\"name\":\"a\x01" "b\"}", false},
        {R"({"rating":1.})", false},
        {R"({"rating":.5})", false},
        {lineFieldsNested(40), false},
        {"\xef\xbb\xbf{\"name\":\"x\"}", false},
        {R"({"info":{"tmdb_id":1,"tmdb_id":2}})", false},
        {R"({"info":{"tmdb\u005fid":1}})", false},
        // malformed: the general parser refuses them too
        {R"({"name":"x")", false},
        {R"({"name":"x",})", false},
        {R"({"name":"x"}})", false},
        {R"({"name" "x"})", false},
        {R"({name:"x"})", false},
        {R"({"a":tru})", false},
        {R"({"a":nul})", false},
        {R"({"a":[1,]})", false},
        {R"({"a":01})", false},
        {R"({"a":-01})", false},
        {R"({"a":-})", false},
        {R"({"a":+1})", false},
        {R"({"a":1}x)", false},
        {"{\"a\":1}\x0b", false},
        {"{\"a\":\"\xc0\x80\"}", false},
        {"{\"a\":\"\xed\xa0\x80\"}", false},
        {"{\"a\":\"\xf4\x90\x80\x80\"}", false},
        {"{\"a\":\"\xff\"}", false},
        {"{\"a\":\"\xe6\x97\"}", false},
        {"{\"a\xff\":1}", false},
        {"{\"name\":\"x\xc3\"}", false},
        // valid JSON that is no object, and blank text
        {"[1]", false},
        {"\"x\"", false},
        {"   ", false},
        {"", false},
    };
    // The table fixes the answer in both directions, so a reader that starts to decline a plain
    // line fails here even though every record would still be right.
    for (const LineFieldsCase &c : cases)
        EXPECT_EQ(lineFieldsAllAgree(c.line), c.taken) << c.line.toStdString();
}

TEST(JsonLineFields, ObjectFollowedByMoreTextIsReadWithItsSize)
{
    // The first object has an escaped quote, a brace and a bracket inside its name, so counting
    // brackets without following strings would end it too early. The second opens with blanks,
    // which count towards the size used.
    const QList<QByteArray> objects = {
        R"({"stream_id":7,"name":"Film \"}\" ]","info":{"tmdb_id":"5","x":[{}]}})",
        " \n{\"name\":\"\xEF\xBB\xBF\\ud83c\\udfac\",\"added\":\" 12 \"}",
        "{}",
    };
    for (const QByteArray &object : objects) {
        // With a size to fill in, whatever comes after the closing brace is left alone, even a
        // stray "}" that makes the reader decline the line when no size is asked for. The size
        // stops at the brace, so a following blank is not counted.
        for (const QByteArray tail : {"", " ", ",{\"name\":\"next\"}]", "]", "}", "garbage"}) {
            const QByteArray text = object + tail;
            // No size can be -1, so a reader that forgets to set it is noticed.
            qsizetype used = -1;
            const std::optional<StreamItem> item = StreamItem::fromJsonLine(text, &used);
            ASSERT_TRUE(item.has_value()) << text.toStdString();
            EXPECT_EQ(used, object.size()) << text.toStdString();
            EXPECT_EQ(*item, *StreamItem::fromJsonLine(object));
            used = -1;
            const std::optional<Movie> movie = Movie::fromJsonLine(text, &used);
            ASSERT_TRUE(movie.has_value()) << text.toStdString();
            EXPECT_EQ(used, object.size());
            EXPECT_EQ(*movie, *Movie::fromJsonLine(object));
        }
        // cut anywhere inside, the object is never taken on
        for (qsizetype cut = 0; cut < object.size(); ++cut) {
            // A cut object stays incomplete even when more text is allowed to follow: for "{}"
            // both the empty text and "{" must be declined.
            qsizetype used = -1;
            EXPECT_FALSE(Series::fromJsonLine(object.first(cut), &used)) << object.first(cut).toStdString();
        }
    }
}

TEST(JsonLineFields, TextsOfAnyLengthReadAsTheGeneralParserReadsThem)
{
    // short texts and long ones are decoded by different steps; the lengths straddle the switch
    const QList<QByteArray> pieces = {"\xC3\xA9", "a\xC3\xA9", "\\u00e9", "\\\"", "\xF0\x9F\x8E\xAC", "\\ud83c\\udfac", "\xE6\x97\xA5"};
    // Two to twelve bytes each, raw and escaped, so that a change of decoding step can fall within
    // a character or an escape.
    for (const QByteArray &piece : pieces) {
        // The extra "x" shifts every piece by one byte, which gives odd lengths to pieces of two
        // bytes. The byte order mark needs care of its own at the start of a text.
        for (const QByteArray opening : {"", "\xEF\xBB\xBF", "x"}) {
            for (int bytes : {1, 200, 250, 253, 254, 255, 256, 257, 258, 300, 2000}) {
                QByteArray text = opening;
                // The text grows by whole pieces and may end past the wanted length: 22 pieces of
                // 12 bytes make 264 for 254. The lengths count bytes in the line, not decoded
                // characters.
                while (text.size() < bytes)
                    text += piece;
                const QByteArray line = "{\"name\":\"" + text + "\",\"stream_id\":1}";
                EXPECT_TRUE(lineFieldsAllAgree(line)) << line.toStdString();
            }
        }
    }
}

TEST(JsonLineFields, TextsOpeningWithByteOrderMarkKeepIt)
{
    const QString bom(QChar(0xFEFF));
    // The literal is split before "Film" because F is a hex digit and would be read as part of the
    // escape before it. The key with a mark in front is a different key, so its 9 must not become
    // the stream id.
    const QByteArray line = "{\"name\":\"\xef\xbb\xbf" "Film\",\"\xef\xbb\xbfstream_id\":9,\"stream_id\":4}";
    const std::optional<StreamItem> fast = StreamItem::fromJsonLine(line);
    ASSERT_TRUE(fast.has_value());
    EXPECT_EQ(fast->name, bom + "Film");
    EXPECT_EQ(fast->streamId, 4);
    // The general route must keep the mark as well, or the two readings would part on such names.
    EXPECT_EQ(StreamItem::fromJson(*lineFieldsGeneralObject(line)), *fast);
}

TEST(JsonLineFields, GeneratedAndDamagedLinesNeverDisagreeWithTheGeneralParser)
{
    std::mt19937 rng(20240611);
    const auto pick = [&rng](std::initializer_list<const char *> options) {
        return QByteArray(options.begin()[rng() % options.size()]);
    };
    // Joins up to three pieces with no regard for sense, so number-like texts, blanks, marks and
    // escapes meet in any order.
    const auto text = [&] {
        QByteArray s = "\"";
        for (int i = int(rng() % 4); i > 0; --i)
            s += pick({"abc", "\xc3\x9cn\xc3\xaf", "\\u00e9", "\\ud83c\\udfac", "\\\"", "\\\\", "\\/", "\\n\\t", "\xe6\x97\xa5",
                       "\xf0\x9f\x8e\xac", " ", " 7.5 ", "42", "-3", "XXX ", "[4K]", "\\u0000", "\xef\xbb\xbf", "\t"});
        return s + "\"";
    };
    // A std::function, because the lambda has to call itself for nested values.
    std::function<QByteArray(int)> value = [&](int depth) -> QByteArray {
        // Below the third level only the five scalar cases can be drawn, which ends the recursion:
        // values at depth 0 to 2 may hold others, those at depth 3 may not.
        switch (rng() % (depth > 2 ? 5 : 7)) {
        case 0:
        case 1:
            return text();
        case 2:
            // Exponents and the 21-digit number are valid JSON that the line reader leaves to the
            // general parser, so both outcomes turn up.
            return pick({"0", "42", "-7", "42.0", "42.5", "3.8", "1e3", "7.25", "1500000000", "0.1", "-0", "1E-7",
                         "100000000000000000000", "2.50", "-0.0"});
        case 3:
            return pick({"true", "false"});
        case 4:
            return "null";
        case 5: {
            QByteArray a = "[";
            // i counts down, so i > 1 puts a comma after each element but the last.
            for (int i = int(rng() % 4); i > 0; --i)
                a += value(depth + 1) + (i > 1 ? "," : "");
            return a + "]";
        }
        default: {
            QByteArray o = "{";
            // With three names to draw from, repeated ids inside "info" are likely, a case where
            // the direct reader has to give way.
            for (int i = int(rng() % 3); i > 0; --i)
                o += pick({"\"tmdb_id\":", "\"k\":", "\"tmdb\":"}) + value(depth + 1) + (i > 1 ? "," : "");
            return o + "}";
        }
        }
    };
    // Names the records read, mixed with "extra" as a name they do not. Up to seven are drawn per
    // line with repeats allowed, so doubled fields occur too.
    const QList<QByteArray> keys = {"stream_id", "series_id", "name", "rating", "rating_5based", "added", "category_id",
                                    "backdrop_path", "_match", "info", "tmdb_id", "tmdb", "year", "current_program",
                                    "now_playing", "tv_archive", "container_extension", "extra"};
    // The counters keep the test from passing emptily: a reader that declined every line would
    // never disagree with anything.
    int taken = 0;
    int damagedTaken = 0;
    for (int n = 0; n < 4000; ++n) {
        QByteArray line = "{";
        for (int i = int(rng() % 8); i > 0; --i) {
            const QByteArray &key = keys[int(rng() % keys.size())];
            QByteArray v = value(0);
            // A random value is hardly ever a list of the right shape for a match key, so half of
            // these members get one made for them, with a text or null as its last part.
            if (key == "_match" && rng() % 2)
                v = "[1," + text() + "," + (rng() % 2 ? text() : QByteArray("null")) + "]";
            line += '"' + key + "\":" + v + (i > 1 ? (rng() % 5 ? "," : " , ") : "");
        }
        line += "}";
        taken += lineFieldsAllAgree(line) ? 1 : 0;
        // the same line cut short, with a byte changed, or with a byte put in
        QByteArray damaged = line;
        // The line has at least its two braces, so the remainder is defined; cutting at 0 leaves
        // an empty line.
        const qsizetype at = qsizetype(rng() % quint32(line.size()));
        switch (rng() % 3) {
        case 0: damaged.truncate(at); break;
        // The new byte may equal the old one or fall harmlessly inside a text, so a damaged line
        // can still be rightly taken on. That is why only agreement is checked for it.
        case 1: damaged[at] = char(rng() % 256); break;
        default: damaged.insert(at, char(rng() % 256)); break;
        }
        damagedTaken += lineFieldsAllAgree(damaged) ? 1 : 0;
    }
    // both readings were really exercised
    EXPECT_GT(taken, 1000);
    EXPECT_LT(taken, 4000);
    EXPECT_GT(damagedTaken, 0);
}

TEST(JsonWrite, TextsAreEscapedAndWrittenAsUtf8)
{
    const struct {
        QString text;
        QByteArray json;
    } cases[] = {
        {u"plain"_qs, R"("plain")"},
        {QString(), R"("")"},
        {u"q\"b\\s/"_qs, R"("q\"b\\s/")"},
        {u"\b\f\n\r\t"_qs, R"("\b\f\n\r\t")"},
        {QString(QChar(0)) + QChar(0x1f) + QChar(0x7f), "\"\\u0000\\u001f\x7f\""},
        {u"\u00e9\u20ac\U0001F3AC"_qs, "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xac\""},
        {QString(QChar(0xD800)) + u'x' + QChar(0xDC00), "\"\xef\xbf\xbdx\xef\xbf\xbd\""},
        // an opening byte order mark is escaped, as Qt's reader drops it when written plainly
        {u"\ufeffa\ufeff"_qs, "\"\\ufeffa\xef\xbb\xbf\""},
    };
    for (const auto &c : cases) {
        // The text already in the buffer must stay in front, as records are built by appending one
        // field after another.
        QByteArray out("prefix:");
        appendJsonString(out, c.text);
        EXPECT_EQ(out, "prefix:" + c.json);
    }
}

// Long runs of plain ASCII are copied eight units at a time: random texts of plain runs, escapes,
// other letters and surrogate halves are written as their characters written one by one, and
// read back as the text itself.
TEST(JsonWrite, LongTextsAreWrittenAsTheirCharactersOneByOne)
{
    std::mt19937 rng(11);
    // Units that break a plain run: characters to escape, letters of two and three bytes, a byte
    // order mark, and both halves of a surrogate pair, which may land together or apart.
    const char16_t odd[] = {u'"', u'\\', u'\n', 0x01, 0x1f, 0x7f, 0x80, 0xe9, 0x627, 0xfeff, 0xd83c, 0xdfac, 0xffff};
    for (int n = 0; n < 3000; ++n) {
        QString text;
        // Up to 47 units, so a text can span several blocks of eight and end partway through one,
        // with odd units at any place in a block.
        for (int len = int(rng() % 48); len > 0; --len) {
            const quint32 pick = rng() % 10;
            // The plain range runs from 0x20 to 0x7f and so holds the quote and the backslash as
            // well.
            text += pick < 7 ? QChar(char16_t(0x20 + rng() % 0x60)) : QChar(odd[rng() % std::size(odd)]);
        }
        QByteArray expected("\"");
        QString readBack;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A high and a low half side by side are one character and must be written together;
            // taken singly each would become U+FFFD.
            const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            const QStringView piece = QStringView(text).sliced(i, pair ? 2 : 1);
            // Written alone, an inner byte order mark would open its own string and be escaped.
            // Within the text it is written plainly, so its bytes are added by hand.
            if (piece[0] == QChar(0xfeff) && i > 0) {
                expected += "\xef\xbb\xbf";
            } else {
                QByteArray one;
                appendJsonString(one, piece);
                // Drops the quotes around the single piece, leaving only its escaped form.
                expected += one.sliced(1, one.size() - 2);
            }
            // Lone surrogates are lost in writing, so the text expected back has U+FFFD in their
            // place.
            readBack += pair || !piece[0].isSurrogate() ? piece.toString() : QString(QChar(0xfffd));
            // Steps over the low half of a pair, which has already been written.
            i += pair ? 1 : 0;
        }
        expected += '"';
        QByteArray out("x");
        appendJsonString(out, text);
        ASSERT_EQ(out, "x" + expected) << text.toStdString();
        // sliced(1) removes the "x" put in front, and the brackets make the string an element of
        // an array document, which QJsonDocument can hold.
        EXPECT_EQ(QJsonDocument::fromJson("[" + out.sliced(1) + "]").array().at(0).toString(), readBack);
    }
}

TEST(JsonWrite, TextOpeningWithAByteOrderMarkReadsBackWhole)
{
    const QString text = u"\ufeffTitle"_qs;
    QByteArray out("[");
    appendJsonString(out, text);
    out += ']';
    // Read with Qt's own parser rather than fw::parseJsonData, so the escaped mark must survive
    // without help from the project's reading.
    EXPECT_EQ(QJsonDocument::fromJson(out).array().at(0).toString(), text);
}

TEST(JsonWrite, RecordsAppendTheirTextAfterWhatTheBufferHolds)
{
    Movie m;
    m.streamId = 3;
    m.name = u"Film \"x\""_qs;
    m.backdrop = u"b.jpg"_qs;
    // A key without a year is written with null in its third place, as the opening of the text
    // checked below shows.
    m.titleMatchKey = CatalogTitleMatchKey{u"film x"_qs, std::nullopt};
    Series s;
    s.seriesId = 4;
    s.name = u"Show"_qs;
    StreamItem c;
    c.streamId = 5;
    c.name = u"Channel"_qs;
    QByteArray buffer("line\n");
    m.appendJsonText(buffer);
    s.appendJsonText(buffer);
    c.appendJsonText(buffer);
    // Three different record types go into one buffer with nothing between them, so any that
    // cleared the buffer or added a separator would be found out.
    EXPECT_EQ(buffer, "line\n" + m.toJsonText() + s.toJsonText() + c.toJsonText());
    EXPECT_TRUE(m.toJsonText().startsWith(R"({"_match":[1,"film x",null],"stream_id":3,"name":"Film \"x\"")"));
    // An empty optional is unequal to one with a value, so these comparisons also require the line
    // reader to take on what the records write, not leave it to the general parser.
    EXPECT_EQ(Movie::fromJsonLine(m.toJsonText()), std::optional<Movie>(m));
    EXPECT_EQ(Series::fromJsonLine(s.toJsonText()), std::optional<Series>(s));
    EXPECT_EQ(StreamItem::fromJsonLine(c.toJsonText()), std::optional<StreamItem>(c));
}
