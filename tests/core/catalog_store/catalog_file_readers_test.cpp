/*
 * Checks the readers of line-based catalog files by giving them small handmade files and comparing
 * what comes back. The readers work at several levels: batches of JSON objects, typed records,
 * plain lines, lookups by id, and byte ranges taken from a line index. Some tests send one file
 * through two of them and demand equal results. Malformed JSON or invalid UTF-8 in a line that
 * gets decoded raises CatalogReadError. A missing file reads as empty through the object and
 * record readers, but raises FileSystemError from the line reader and the indexer.
 */
#include "core/catalog_store/atomic_file_replace.h"
#include "core/catalog_store/catalog_file_readers.h"

#include "core/models/movie.h"
#include "test_support.h"

#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace tavoro;
using tavoro::testing::TempDir;

namespace {

// Calls that keep the default name overwrite one another within a folder, so a test that needs two
// files at once must name them. The file is closed, and so complete, once the call returns.
QString writeFile(const TempDir &dir, const QByteArray &bytes, const QString &name = "f.jsonl")
{
    QFile f(dir.file(name));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return f.fileName();
}

// toInteger gives 0 for an absent field, so a record without an id shows up as 0 instead of
// vanishing from the comparison.
QList<qint64> idsOf(const QList<QJsonObject> &records)
{
    QList<qint64> ids;
    for (const QJsonObject &r : records)
        ids.append(r.value("stream_id").toInteger());
    return ids;
}

} // namespace

TEST(CatalogFileReaders, BatchesHandleTerminatorsBlankLinesAndAMissingLastTerminator)
{
    TempDir dir;
    struct Case {
        const char *name;
        QByteArray bytes;
        QList<qint64> ids;
    };
    // CRLF counts as one terminator and a lone CR as another, and the last line needs none. Valid
    // JSON that is not an object, such as 7, is passed over without an error.
    const std::vector<Case> cases = {
        {"lf", "{\"stream_id\":1}\n{\"stream_id\":2}\n", {1, 2}},
        {"crlf", "{\"stream_id\":1}\r\n{\"stream_id\":2}\r\n", {1, 2}},
        {"cr", "{\"stream_id\":1}\r{\"stream_id\":2}", {1, 2}},
        {"no last terminator", "{\"stream_id\":1}\n{\"stream_id\":2}", {1, 2}},
        {"blank lines", "\n  \t\n{\"stream_id\":3}\n\n", {3}},
        {"non-objects skipped", "[1,2]\n7\n{\"stream_id\":4}\n", {4}},
        {"empty", "", {}},
    };
    for (const Case &c : cases) {
        const QString path = writeFile(dir, c.bytes);
        EXPECT_EQ(idsOf(readCatalogJsonl(path)), c.ids) << c.name;
    }
    EXPECT_TRUE(readCatalogJsonl(dir.file("missing.jsonl")).isEmpty());
}

TEST(CatalogFileReaders, ALineAcrossChunksIsDecodedOnceAtItsOwnOffset)
{
    TempDir dir;
    // The second line straddles the 64 KiB chunk boundary.
    const QByteArray filler = "{\"stream_id\":1,\"pad\":\"" + QByteArray(65536 - 40, 'x') + "\"}\n";
    // The filler is 22 + 65496 + 3 = 65521 bytes, so this line of 525 bytes begins 15 bytes before
    // the 65536 boundary and ends at 66046.
    const QByteArray second = "{\"stream_id\":2,\"name\":\"" + QByteArray(500, 'y') + "\"}";
    const QString path = writeFile(dir, filler + second + "\n{\"stream_id\":3}\n");

    int batches = 0;
    QList<QJsonObject> all;
    readCatalogJsonlBatches(path, [&](QList<QJsonObject> batch) {
        EXPECT_FALSE(batch.isEmpty());
        ++batches;
        all.append(batch);
        // Returning true asks the reader to carry on with the next batch.
        return true;
    });
    EXPECT_EQ(idsOf(all), (QList<qint64>{1, 2, 3}));
    EXPECT_GE(batches, 2);

    const CatalogJsonlLineIndex index = indexCatalogJsonlLines(path);
    ASSERT_EQ(index.size(), 3);
    // Entries are ordered by id, which here matches the file order, so entry 1 is the straddling
    // line. Offsets count bytes from the start of the file, and the end leaves out the line feed.
    EXPECT_EQ(index.starts[1], filler.size());
    EXPECT_EQ(index.ends[1], filler.size() + second.size());
    const QStringList texts = readCatalogJsonlRanges(path, index.rangesOf({2}));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], QString::fromUtf8(second));
    EXPECT_EQ(extractJsonlIntField(texts[0]), 2);
}

TEST(CatalogFileReaders, MalformedLinesEndTheStreamAfterEarlierBatches)
{
    TempDir dir;
    const QString path = writeFile(dir, "{\"stream_id\":1}\n{not json\n");
    EXPECT_THROW(readCatalogJsonl(path), CatalogReadError);
    // The bytes FF and FE never occur in valid UTF-8, so the line fails at decoding even where
    // nobody parses its JSON.
    const QString badUtf8 = writeFile(dir, "{\"name\":\"\xff\xfe\"}\n", "bad.jsonl");
    EXPECT_THROW(readCatalogJsonl(badUtf8), CatalogReadError);
    EXPECT_THROW(readCatalogJsonlLines(badUtf8), CatalogReadError);
    EXPECT_THROW(readCatalogJsonlLines(dir.file("missing")), FileSystemError);
    EXPECT_THROW(decodeCatalogJsonlLine(u"{oops"), CatalogReadError);
    // A line of nothing but white space, the no-break space included, gives no object and is not
    // an error.
    EXPECT_FALSE(decodeCatalogJsonlLine(u" \u00a0 "));
}

TEST(CatalogFileReaders, RecordReaderReadsWhatTheBatchReaderReads)
{
    TempDir dir;
    // the third line straddles the first read block; others are left to the general parser
    const QByteArray big = "{\"stream_id\":1,\"plot\":\"" + QByteArray(1024 * 1024 - 30, 'p') + "\"}\n";
    // The first file mixes terminators, blank lines, non-objects and an id written as 2e0; the
    // second has a lone surrogate escape and a repeated key. In the third, the first record takes
    // 23 + 1048546 + 3 = 1048572 bytes, so the next one starts 4 bytes before the 1 MiB mark.
    const std::vector<QByteArray> files = {
        "{\"stream_id\":1,\"name\":\"A\"}\r\n\n  \t\n[1,2]\n7\r{\"stream_id\":2e0,\"name\":\"B\"}",
        "{\"stream_id\":3,\"name\":\"\\ud800\"}\n{\"stream_id\":4,\"name\":\"x\",\"name\":\"y\"}\n",
        big + "{\"stream_id\":2,\"name\":\"" + QByteArray(300, 'n') + "\"}\n{\"stream_id\":3}\n",
        "",
    };
    for (const QByteArray &bytes : files) {
        const QString path = writeFile(dir, bytes);
        QList<Movie> expected;
        // The batch reader followed by Movie::fromJson sets the standard, so the typed reader may
        // be faster but never different.
        for (const QJsonObject &json : readCatalogJsonl(path))
            expected.append(Movie::fromJson(json));
        QList<Movie> records;
        readCatalogJsonlRecords<Movie>(path, [&records](Movie &&m) { records.append(std::move(m)); });
        EXPECT_EQ(records, expected) << bytes.left(80).toStdString();
    }

    int before = 0;
    // The trailing comma breaks the second line. The first record has been handed over by then and
    // the third is never reached, so callers must be ready to discard a partial result.
    const QString malformed = writeFile(dir, "{\"stream_id\":1}\n{\"stream_id\":2,}\n{\"stream_id\":3}\n");
    EXPECT_THROW(readCatalogJsonlRecords<Movie>(malformed, [&before](Movie &&) { ++before; }), CatalogReadError);
    EXPECT_EQ(before, 1);
    // C3 opens a two-byte sequence, but a quote follows it, so the text is cut off in the middle
    // of a character.
    const QString badUtf8 = writeFile(dir, "{\"name\":\"\xc3\"}\n", "bad.jsonl");
    EXPECT_THROW(readCatalogJsonlRecords<Movie>(badUtf8, [](Movie &&) {}), CatalogReadError);
    int none = 0;
    readCatalogJsonlRecords<Movie>(dir.file("missing.jsonl"), [&none](Movie &&) { ++none; });
    EXPECT_EQ(none, 0);
}

TEST(CatalogFileReaders, LineCountEstimateCountsRecordsNotBlankLines)
{
    TempDir dir;
    EXPECT_EQ(estimateCatalogJsonlLineCount(dir.file("missing.jsonl")), 0);
    EXPECT_EQ(estimateCatalogJsonlLineCount(writeFile(dir, "", "empty.jsonl")), 0);
    // The result is an estimate, not a record count: two objects, an empty line and a line of two
    // spaces give 3.
    EXPECT_EQ(estimateCatalogJsonlLineCount(writeFile(dir, "{}\n\n  \n{\"a\":1}", "small.jsonl")), 3);
    QByteArray many;
    for (int i = 0; i < 100000; ++i)
        many += "{\"stream_id\":" + QByteArray::number(i) + (i % 3 ? ",\"name\":\"abc\"}\n" : "}\r\n");
    // There are 100000 records, of which every third is shorter and ends in CRLF. The bounds leave
    // room for an estimate made from uneven line lengths.
    const qsizetype estimate = estimateCatalogJsonlLineCount(writeFile(dir, "\n\n\n" + many, "many.jsonl"));
    EXPECT_GT(estimate, 95000);
    EXPECT_LT(estimate, 110000);
}

TEST(CatalogFileReaders, ReadByIdsDecodesOnlyWantedLinesAndStopsWhenAllAreFound)
{
    TempDir dir;
    // The fifth line is malformed: reading it would fail, so a pass means the read stopped.
    const QString path = writeFile(dir, "{\"stream_id\":9,\"n\":\"a\"}\n"
                                        "{\"stream_id\":5,\"n\":\"b\"\n" // malformed but unwanted
                                        "{\"stream_id\":7,\"n\":\"c\"}\n"
                                        "{\"stream_id\":7,\"n\":\"d\"}\n"
                                        "{broken\n");
    // Two lines carry id 7 and the first one wins, so the value is "c". Both ids are found by the
    // third line, which is why the broken last line does no harm.
    const auto found = readCatalogJsonlByIds(path, "stream_id", {7, 9});
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found.value(9).value("n").toString(), "a");
    EXPECT_EQ(found.value(7).value("n").toString(), "c");
    EXPECT_TRUE(readCatalogJsonlByIds(path, "stream_id", {}).isEmpty());
    EXPECT_TRUE(readCatalogJsonlByIds(dir.file("missing"), "stream_id", {1}).isEmpty());
    // The same malformed line that was passed over above is now wanted, so it is decoded and
    // fails.
    EXPECT_THROW(readCatalogJsonlByIds(path, "stream_id", {5}), CatalogReadError);
}

TEST(CatalogFileReaders, IntFieldNeedsDigitsRightAfterTheColon)
{
    struct Case {
        QByteArray line;
        std::optional<qint64> id;
    };
    // The quotes and the colon belong to the needle, so the digits must start at the very next
    // byte, or after one opening quote. A space or a minus sign there gives no id, although both
    // are valid JSON.
    const QByteArray needle = "\"stream_id\":";
    for (const Case &c : std::vector<Case>{{"{\"stream_id\":42}", 42},
                                           {"{\"stream_id\":\"12\"}", 12},
                                           {"{\"stream_id\": 12}", std::nullopt},
                                           {"{\"stream_id\":-3}", std::nullopt},
                                           {"{\"series_id\":3}", std::nullopt},
                                           {"{\"stream_id\":\"\"}", std::nullopt}}) {
        // The byte version and the text version have to agree on every case.
        EXPECT_EQ(_jsonlIntFieldInBytes(c.line.constData(), 0, c.line.size(), needle), c.id) << c.line.toStdString();
        EXPECT_EQ(extractJsonlIntField(QString::fromUtf8(c.line)), c.id) << c.line.toStdString();
    }
}

TEST(CatalogFileReaders, VariantIndexMapsEveryMemberToItsSharedGroup)
{
    TempDir dir;
    // The second group has a single member and is left out of the index. A line that is not JSON,
    // or whose v is not an array, is skipped. In the last group 5.7 is cut to 5, and the member
    // without an id still counts towards the group's size of 2.
    const QString path = writeFile(dir, "{\"v\":[{\"id\":1},{\"id\":2},{\"id\":3}]}\n"
                                        "{\"v\":[{\"id\":4}]}\n"
                                        "not json\n"
                                        "{\"v\":\"x\"}\n"
                                        "{\"v\":[{\"n\":\"no id\"},{\"id\":5.7}]}\n");
    const auto index = readCatalogVariantIndex(path);
    EXPECT_EQ(index.group(1).size(), 3);
    EXPECT_EQ(index.group(2), index.group(1));
    EXPECT_EQ(index.group(3), index.group(1));
    EXPECT_FALSE(index.contains(4));
    EXPECT_EQ(index.group(5).size(), 2);
    // The ids with an entry are 1, 2, 3 and 5.
    EXPECT_EQ(index.size(), 4);

    // An id of the wrong type raises an error, unlike the unusable lines above, which are skipped.
    const QString bad = writeFile(dir, "{\"v\":[{\"id\":\"1\"},{\"id\":2}]}\n", "bad.jsonl");
    EXPECT_THROW(readCatalogVariantIndex(bad), CatalogReadError);
}

TEST(CatalogFileReaders, VariantMembersKeepTheirNameAndExtensionAndSayWhenMalformed)
{
    struct Case {
        const char *member;
        CatalogVariant expected;
    };
    // The last field marks a malformed member. A missing id alone does not set it, not even beside
    // a numeric name, but an id of the wrong type or beyond the 64-bit range does. With a usable
    // id, a name or extension of the wrong type sets it too, and the id is kept.
    for (const Case &c : std::vector<Case>{
             {R"({"id":7,"n":"FR - Dune","x":"mkv"})", {7, "FR - Dune", "mkv"}},
             {R"({"id":7.9,"n":"Dune","x":null})", {7, "Dune", std::nullopt}},
             {R"({"n":42})", {std::nullopt, {}, std::nullopt}},
             {R"({"id":"7","n":"Dune"})", {std::nullopt, "Dune", std::nullopt, true}},
             {R"({"id":7,"n":42})", {7, {}, std::nullopt, true}},
             {R"({"id":7,"x":3})", {7, {}, std::nullopt, true}},
             {R"({"id":1e300})", {std::nullopt, {}, std::nullopt, true}}}) {
        EXPECT_EQ(catalogVariantOf(QJsonDocument::fromJson(c.member).object()), c.expected) << c.member;
    }
    // names past Latin-1 and extensions shared between groups come back as written
    CatalogVariantIndex index;
    index.addGroup({{1, QStringLiteral("Amélie 🎬"), QStringLiteral("mkv")}, {2, QStringLiteral("أميلي"), QStringLiteral("mp4")}});
    // Id 1 is in both groups: looking it up leads to this one, while the first group, reached
    // through id 2, still lists it as a member.
    index.addGroup({{3, "A", QStringLiteral("mkv")}, {1, "B", std::nullopt}});
    index.finish();
    EXPECT_EQ(index.group(2), (QList<CatalogVariant>{{1, QStringLiteral("Amélie 🎬"), QStringLiteral("mkv")},
                                                     {2, QStringLiteral("أميلي"), QStringLiteral("mp4")}}));
    EXPECT_EQ(index.memberIds(1), (QList<qint64>{3, 1})) << "the last group to name an id keeps it";
    EXPECT_EQ(index.group(3).first().ext, QStringLiteral("mkv"));
}

TEST(CatalogFileReaders, RangesComeSortedByStartForEveryMatchingEntry)
{
    TempDir dir;
    // The line without a stream_id gets no entry, and both lines with id 3 are kept.
    const QString path = writeFile(dir, "{\"stream_id\":5}\n{\"stream_id\":3,\"a\":1}\n{\"x\":1}\n{\"stream_id\":3,\"a\":2}\n");
    const CatalogJsonlLineIndex index = indexCatalogJsonlLines(path);
    EXPECT_EQ(index.ids, (std::vector<qint64>{3, 3, 5}));
    // An id that is not in the file, 99, adds no range, while id 3 adds two. The result follows
    // file order, not id order, so the line with id 5 comes first.
    const auto ranges = index.rangesOf({5, 3, 99});
    ASSERT_EQ(ranges.size(), 3);
    EXPECT_EQ(ranges[0].id, 5);
    EXPECT_EQ(ranges[1].id, 3);
    EXPECT_LT(ranges[1].start, ranges[2].start);
    const QStringList texts = readCatalogJsonlRanges(path, ranges);
    EXPECT_EQ(texts, (QStringList{"{\"stream_id\":5}", "{\"stream_id\":3,\"a\":1}", "{\"stream_id\":3,\"a\":2}"}));
    // With no ranges to read, a missing file is not an error.
    EXPECT_TRUE(readCatalogJsonlRanges(dir.file("missing"), {}).isEmpty());
    EXPECT_THROW(indexCatalogJsonlLines(dir.file("missing")), FileSystemError);
    EXPECT_EQ(indexCatalogJsonlLines(writeFile(dir, "", "empty.jsonl")).size(), 0);
}

TEST(CatalogFileReaders, ScoringReaderFallsBackToTheCanonicalFile)
{
    TempDir dir;
    const QString canonical = writeFile(dir, "{\"stream_id\":1}\n", "canonical.jsonl");
    const QString scoring = writeFile(dir, "{\"stream_id\":2}\n", "scoring.jsonl");
    // Each file holds a different id, so the id that comes back tells which file was read. An
    // empty path and a missing file both lead to the canonical one.
    auto read = [&](const QString &scoringPath) {
        QList<QJsonObject> all;
        readCatalogScoringJsonlBatches(canonical, scoringPath, [&](QList<QJsonObject> b) {
            all.append(b);
            return true;
        });
        return idsOf(all);
    };
    EXPECT_EQ(read(scoring), QList<qint64>{2});
    EXPECT_EQ(read(QString()), QList<qint64>{1});
    EXPECT_EQ(read(dir.file("missing")), QList<qint64>{1});
}

// Unlike the object readers, this one keeps empty lines and lines of spaces, so positions in the
// list match line numbers in the file. The last terminator does not add an empty line.
TEST(CatalogFileReaders, LinesReaderPassesBlankLinesOn)
{
    TempDir dir;
    const QString path = writeFile(dir, "a\r\n\r\nb\rc\n  \n");
    EXPECT_EQ(readCatalogJsonlLines(path), (QStringList{"a", "", "b", "c", "  "}));
}

TEST(CatalogFileReaders, TextsOpeningWithByteOrderMarkKeepItInEveryReader)
{
    TempDir dir;
    // U+FEFF is EF BB BF in UTF-8. The literals below are split after BF because A and B are hex
    // digits and would be taken into the escape.
    const QString bom(QChar(0xFEFF));
    // the first line leaves the fast path for its escape; the second is read by it
    const QString path = writeFile(dir, "{\"stream_id\":1,\"name\":\"\xEF\xBB\xBF" "A\\n\"}\n"
                                        "{\"stream_id\":2,\"name\":\"\xEF\xBB\xBF" "B\"}\n");
    // QString::fromUtf8 drops a mark at the start of its input, so a reader that decodes a name on
    // its own could lose it while one that decodes the whole line keeps it.
    const QList<QJsonObject> objects = readCatalogJsonl(path);
    ASSERT_EQ(objects.size(), 2);
    EXPECT_EQ(objects[0].value("name").toString(), bom + "A\n");
    EXPECT_EQ(objects[1].value("name").toString(), bom + "B");

    QStringList names;
    readCatalogJsonlRecords<Movie>(path, [&names](Movie &&m) { names.append(m.name); });
    EXPECT_EQ(names, (QStringList{bom + "A\n", bom + "B"}));

    const QStringList lines = readCatalogJsonlRanges(path, indexCatalogJsonlLines(path).rangesOf({2}));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(decodeCatalogJsonlLine(lines[0])->value("name").toString(), bom + "B");

    // Here the mark opens the file itself, and it is still kept as part of the first line.
    const QString marked = writeFile(dir, "\xEF\xBB\xBFx\n", "lines.txt");
    EXPECT_EQ(readCatalogJsonlLines(marked), QStringList{bom + "x"});
}
