/*
 * Reads lists of JSON objects through one shared JsonLineTextBlocks and checks that sharing memory
 * between texts does not show in the records. Helpers build the objects as raw bytes, join them
 * into a list and walk it record by record; the results are compared with the same object read
 * alone and with the general parser. Other tests compare string data pointers to see which texts
 * share memory, then change the texts or drop the source they came from.
 */
#include "core/models/json_line_text_blocks.h"
#include "core/models/json_line_fields.h"
#include "core/models/movie.h"
#include "core/models/series.h"
#include "core/models/stream_item.h"

#include "model_test_printers.h"

#include "framework/utf8_data.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <random>

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

// Joins with a bare comma and no spaces, because the reading loop steps over exactly one comma
// between records.
QByteArray textBlocksList(const QList<QByteArray> &objects)
{
    return "[" + objects.join(',') + "]";
}

// The records of a list text read one after another, their texts sharing the list's blocks.
template<typename T>
QList<T> textBlocksReadList(const QByteArray &list)
{
    // Dies when the function returns, so the records handed back have to keep their blocks alive
    // on their own.
    JsonLineTextBlocks texts(list);
    QList<T> out;
    // Starts behind the opening bracket, and end stops short of the closing one; for "[]" the two
    // meet and nothing is read.
    const char *p = list.constData() + 1;
    const char *end = list.constData() + list.size() - 1;
    while (p < end) {
        qsizetype used = 0;
        // The view reaches to the end of the whole list, not of one object, so the reader must
        // stop at the closing brace by itself and report through used how far it got.
        std::optional<T> record = T::fromJsonLine(QByteArrayView(p, end), &used, &texts);
        // A refused record ends the walk, as the start of the next one is then unknown; callers
        // notice through the size of the result.
        if (!record) {
            ADD_FAILURE() << "not taken on: " << QByteArray(p, end - p).left(200).toStdString();
            break;
        }
        out.append(std::move(*record));
        p += used;
        if (p < end && *p == ',')
            ++p;
    }
    return out;
}

// Each record read within its list is the record read alone and the general parser's record.
template<typename T>
void textBlocksExpectSameAsAlone(const QList<QByteArray> &objects)
{
    const QList<T> records = textBlocksReadList<T>(textBlocksList(objects));
    // ASSERT leaves this helper only, not the test that called it, so the next record type is
    // still tried.
    ASSERT_EQ(records.size(), objects.size());
    for (qsizetype i = 0; i < objects.size(); ++i) {
        const std::optional<T> alone = T::fromJsonLine(objects[i]);
        ASSERT_TRUE(alone.has_value()) << objects[i].toStdString();
        EXPECT_TRUE(records[i] == *alone) << objects[i].left(200).toStdString() << "\n  in list: "
                                          << records[i].toJsonText().left(300).toStdString();
        const T general = T::fromJson(fw::parseJsonData(objects[i]).object());
        EXPECT_TRUE(records[i] == general) << objects[i].left(200).toStdString();
    }
}

void textBlocksExpectAllSameAsAlone(const QList<QByteArray> &objects)
{
    textBlocksExpectSameAsAlone<StreamItem>(objects);
    textBlocksExpectSameAsAlone<Movie>(objects);
    textBlocksExpectSameAsAlone<Series>(objects);
}

// The names are pasted in as raw JSON, so the caller must already have escaped quotes and
// backslashes. Each goes into four keys, which makes a text recur inside a record as well as
// between records.
QList<QByteArray> textBlocksNamed(std::initializer_list<const char *> names)
{
    QList<QByteArray> objects;
    for (const char *name : names)
        objects.append(QByteArray("{\"stream_id\":1,\"name\":\"") + name + "\",\"stream_icon\":\"" + name
                       + "\",\"category_id\":\"" + name + "\",\"plot\":\"" + name + "\"}");
    return objects;
}

}  // namespace

TEST(JsonLineTextBlocks, RecordsOfOneListReadAsEachReadAlone)
{
    const QList<QList<QByteArray>> lists = {
        // equal up to a point, then different, longer or shorter
        textBlocksNamed({"Sport 1 HD", "Sport 1 HD+", "Sport 1", "Sport 1 HD", "Sport 1 HE", "S"}),
        // the same text spelled with escapes or as UTF-8, and texts that differ only in an escape
        textBlocksNamed({"caf\\u00e9", "caf\xC3\xA9", "cafe", "caf\\u00e9 ", "a\\\"b", "a\\\\b", "a\\/b", "a/b", "a\\nb"}),
        // around the length up to which short plain texts are shared from a cache
        textBlocksNamed({"12345678", "123456789", "1234567", "12345678", "1234567\\u0038", "12345678\xC3\xA9"}),
        // an opening byte order mark is kept as data, written raw or escaped
        textBlocksNamed({"\xEF\xBB\xBFx", "\\ufeffx", "x", "\xEF\xBB\xBF", "\\ud83c\\udfac\xF0\x9F\x8E\xAC"}),
        textBlocksNamed({"", " ", ""}),
        // other kinds among texts, and the texts inside match keys and backdrop lists
        {R"({"name":12.5,"stream_icon":null,"category_id":7,"epg_channel_id":["x"]})",
         R"({"_match":[1,"film key","2019"],"name":"Film","backdrop_path":["http://b/1.jpg","http://b/2.jpg"]})",
         R"({"_match":[1,"film key",null],"name":"Film","backdrop_path":["http://b/1.jpg"],"current_program":"  News "})",
         R"({"name":"","stream_icon":"","added":"1688000000","rating":" 7.5 ","year":"2019","genre":"Drama, Crime"})"},
        // texts too long to share a block
        {"{\"name\":\"" + QByteArray(300000, 'a') + "\",\"plot\":\"p\"}", R"({"name":"after","plot":"q"})",
         "{\"name\":\"" + QByteArray(150000, 'b') + "\\u00e9\"}"},
    };
    for (const QList<QByteArray> &objects : lists)
        textBlocksExpectAllSameAsAlone(objects);
}

TEST(JsonLineTextBlocks, TextsGrowingLongerDownTheListSpreadOverMoreBlocks)
{
    // blocks are sized from the texts read so far; a list whose texts grow keeps outgrowing them
    QList<QByteArray> objects;
    for (int i = 0; i < 3000; ++i) {
        // The first 1000 texts have 1 to 3 digits; then the length jumps to 333 letters and climbs
        // to 999, each with an escaped é behind. At i = 1000 the text is 333 times m.
        const QByteArray text = i < 1000 ? QByteArray::number(i) : QByteArray(i / 3, char('a' + i % 26)) + "\\u00e9";
        objects.append("{\"stream_id\":" + QByteArray::number(i) + ",\"name\":\"" + text + "\",\"stream_icon\":\"x" + text
                       + "\"}");
    }
    textBlocksExpectSameAsAlone<StreamItem>(objects);
}

TEST(JsonLineTextBlocks, ChangingOneRecordsTextLeavesTheOthersAlone)
{
    const QByteArray list = textBlocksList(textBlocksNamed({"First name", "Second name", "Third name"}));
    QList<StreamItem> records = textBlocksReadList<StreamItem>(list);
    ASSERT_EQ(records.size(), 3);
    // Growing into the memory behind the text would write over a neighbour in the same block; the
    // untouched streamIcon of this record is checked for that.
    records[0].name.append(u" and more text than the block had room for after it");
    records[1].name[0] = u'Z';
    records[1].name.prepend(u"<");
    // Both words have four letters, so nothing has to grow, yet the text must still part from
    // shared memory before it is written.
    records[2].streamIcon->replace(u"name"_qs, u"NAME"_qs);
    EXPECT_EQ(records[0].name, u"First name and more text than the block had room for after it"_qs);
    EXPECT_EQ(records[0].streamIcon, u"First name"_qs);
    EXPECT_EQ(records[1].name, u"<Zecond name"_qs);
    EXPECT_EQ(records[1].streamIcon, u"Second name"_qs);
    EXPECT_EQ(records[2].name, u"Third name"_qs);
    EXPECT_EQ(records[2].streamIcon, u"Third NAME"_qs);
}

TEST(JsonLineTextBlocks, TheLastTextLeftOfItsBlockIsChangedWhereItLies)
{
    // long enough a list for small blocks and ones of a whole huge page
    QList<QByteArray> objects;
    for (int i = 0; i < 4000; ++i)
        objects.append("{\"name\":\"" + QByteArray::number(i) + QByteArray(600, 'n') + "\",\"epg_channel_id\":\"ch"
                       + QByteArray::number(i) + ".guide\"}");
    QList<StreamItem> records = textBlocksReadList<StreamItem>(textBlocksList(objects));
    ASSERT_EQ(records.size(), objects.size());
    // the first name in each block, which mostly opens it
    QList<QString> kept;
    QSet<const void *> blocks;
    for (const StreamItem &record : std::as_const(records)) {
        // data_ptr().d is Qt's header of the allocation, and texts cut from one block carry the
        // same one, so it serves as the identity of the block.
        if (!blocks.contains(record.name.data_ptr().d)) {
            blocks.insert(record.name.data_ptr().d);
            kept.append(record.name);
        }
    }
    ASSERT_GT(blocks.size(), 2);
    // The addresses in the set are not used past here. From now on the kept texts are what holds
    // their blocks.
    records.clear();
    for (qsizetype i = 0; i < kept.size(); ++i) {
        QString &text = kept[i];
        const QString before = text;
        text.squeeze();
        EXPECT_EQ(text, before);
        text.append(QString(5000, u'+'));
        text.insert(0, u'>');
        // 5000 plus signs went on and 4990 come off, which leaves the 10 expected below.
        text.chop(4990);
        EXPECT_EQ(text, u'>' + before + QString(10, u'+'));
        // utf16() promises a zero behind the last character, so reading at index size() is allowed
        // and has to give 0.
        EXPECT_EQ(text.utf16()[text.size()], 0);
    }
}

TEST(JsonLineTextBlocks, TextsOutliveTheirListAndEndInAZero)
{
    QList<StreamItem> records;
    {
        QByteArray list = textBlocksList(textBlocksNamed({"Caf\xC3\xA9 Noir", "Caf\\u00e9 Blanc", "Plain ASCII name"}));
        records = textBlocksReadList<StreamItem>(list);
        // Overwrites the source while the records still exist, and the scope then frees it; a text
        // that merely pointed into the list would turn into # signs.
        list.fill('#');
    }
    ASSERT_EQ(records.size(), 3);
    const QStringList expected = {u"Caf\u00e9 Noir"_qs, u"Caf\u00e9 Blanc"_qs, u"Plain ASCII name"_qs};
    for (qsizetype i = 0; i < records.size(); ++i) {
        for (const QString &text : {records[i].name, *records[i].streamIcon, *records[i].categoryId}) {
            EXPECT_EQ(text, expected[i]);
            EXPECT_EQ(text.utf16()[text.size()], 0) << text.toStdString();
        }
    }
}

TEST(JsonLineTextBlocks, LinesReadAPieceAtATimeShareFewBlocks)
{
    // as a file read in blocks: each line lies in a buffer of its own, its place in the source told
    QList<QByteArray> lines;
    qint64 sourceBytes = 0;
    for (int i = 0; i < 20000; ++i) {
        const QByteArray name = i % 7 == 0 ? "Caf\\u00e9 " + QByteArray::number(i) : "Film number " + QByteArray::number(i * 31);
        lines.append("{\"stream_id\":" + QByteArray::number(i + 1) + ",\"name\":\"" + name
                     + "\",\"stream_icon\":\"http://img.example.net/p/" + QByteArray::number(i) + ".jpg\",\"added\":\"16"
                     + QByteArray::number(10000000 + i) + "\"}");
        // The extra byte stands for the line break, as it does in offset below; the two counts
        // must agree so that the last line ends at sourceBytes.
        sourceBytes += lines.back().size() + 1;
    }
    JsonLineTextBlocks texts(sourceBytes);
    QList<Movie> records;
    QSet<const void *> blocks;
    qint64 offset = 0;
    for (const QByteArray &line : std::as_const(lines)) {
        const QByteArray piece = line;  // a buffer of its own
        // Has to come before the read, since it ties this buffer's address to the line's place in
        // the source.
        texts.atLine(piece.constData(), offset);
        std::optional<Movie> record = Movie::fromJsonLine(piece, nullptr, &texts);
        ASSERT_TRUE(record.has_value()) << line.toStdString();
        const std::optional<Movie> alone = Movie::fromJsonLine(line);
        ASSERT_TRUE(*record == *alone) << line.toStdString();
        // Taken before the move below, after which the name in record can no longer be relied on.
        blocks.insert(record->name.data_ptr().d);
        records.append(std::move(*record));
        offset += line.size() + 1;
    }
    // the texts went into blocks sized from the source, not one allocation each
    EXPECT_LT(blocks.size(), 40);
    for (qsizetype i = 0; i < records.size(); ++i)
        ASSERT_EQ(records[i].name.utf16()[records[i].name.size()], 0);
}

namespace {

// genre and rating are complete JSON values, quotes included, so a caller can pass a text, a
// number or null. Both ids are written so that Movie and Series can read the same object.
QByteArray textBlocksWithGenre(int id, const QByteArray &genre, const QByteArray &rating)
{
    return "{\"stream_id\":" + QByteArray::number(id) + ",\"series_id\":" + QByteArray::number(id) + ",\"name\":\"Title "
           + QByteArray::number(id) + "\",\"genre\":" + genre + ",\"rating_5based\":" + rating + ",\"rating\":" + rating
           + "}";
}

}  // namespace

TEST(JsonLineTextBlocks, RecurringGenresAndRatingsReadAsEachReadAlone)
{
    // a few texts and numbers again and again, among ones that differ by an escape, a kind or a sign
    const QList<QByteArray> genres = {"\"Drama, Crime\"", "\"Drama, Crime \"", "\"Com\\u00e9die\"", "\"Com\xC3\xA9" "die\"",
                                      "\"Action\"", "\"\"", "null", "12", "\"" + QByteArray(47, 'g') + "\"",
                                      "\"" + QByteArray(48, 'g') + "\"", "\"" + QByteArray(49, 'g') + "\""};
    const QList<QByteArray> ratings = {"3.5", "\"3.5\"", "0", "-0", "0.0", "-0.0", "7", "7.0", "12.125", "-3", "\"4.25 \"", "null"};
    QList<QByteArray> objects;
    // 11 genres and 12 ratings are stepped through by 7 and 5, which share no factor with those
    // counts. So all 132 pairs occur, each about three times in 400 objects.
    for (int i = 0; i < 400; ++i)
        objects.append(textBlocksWithGenre(i + 1, genres[(i * 7) % genres.size()], ratings[(i * 5) % ratings.size()]));
    textBlocksExpectSameAsAlone<Movie>(objects);
    textBlocksExpectSameAsAlone<Series>(objects);
}

TEST(JsonLineTextBlocks, ManyDifferentGenresReadAsEachReadAlone)
{
    // far more texts than are remembered, so they keep taking each other's places
    std::mt19937 random(20261220);
    QList<QByteArray> objects;
    for (int i = 0; i < 5000; ++i) {
        // 900 numbers in two spellings allow up to 1800 different genres among the 5000 objects.
        const QByteArray genre = "\"Genre " + QByteArray::number(random() % 900) + (random() % 3 == 0 ? "\\u00e9\"" : "\"");
        const QByteArray rating = random() % 2 ? QByteArray::number(double(random() % 100) / 8.0)
                                               : QByteArray::number(int(random() % 1000) - 500);
        objects.append(textBlocksWithGenre(i + 1, genre, rating));
    }
    textBlocksExpectSameAsAlone<Movie>(objects);
    textBlocksExpectSameAsAlone<Series>(objects);
}

TEST(JsonLineTextBlocks, ARecurringGenreIsOneTextThatChangesApartInEachRecord)
{
    QList<QByteArray> objects;
    for (int i = 0; i < 6; ++i)
        objects.append(textBlocksWithGenre(i + 1, i % 2 ? "\"Horror, Thriller\"" : "\"Family, Animation\"", "2.25"));
    QList<Movie> films = textBlocksReadList<Movie>(textBlocksList(objects));
    ASSERT_EQ(films.size(), 6);
    // Even records have one genre and odd ones the other, so i - 2 is the nearest earlier record
    // with the same text. Equal pointers prove one shared buffer, where comparing the texts would
    // also accept copies.
    for (qsizetype i = 2; i < films.size(); ++i) {
        EXPECT_EQ(films[i].genre->constData(), films[i - 2].genre->constData());
        EXPECT_EQ(films[i].rating5based->constData(), films[0].rating5based->constData());
    }
    // Records 0 and 4 shared the old text with this one and must keep it.
    films[2].genre = films[2].genre->toUpper();
    EXPECT_EQ(films[2].genre, u"FAMILY, ANIMATION"_qs);
    EXPECT_EQ(films[0].genre, u"Family, Animation"_qs);
    EXPECT_EQ(films[4].genre, u"Family, Animation"_qs);
    EXPECT_EQ(films[4].rating5based, u"2.25"_qs);
}
