/*
 * Tests how the bytes of a JSONL index become a searchable catalogue of records. fromBytes and
 * load read the same line format, leave out records of hidden categories and count the lines they
 * cannot use; entry, keys and skippedLines then show the result. The largest test takes fromBytes
 * as the reference for load on the same bytes, and compares the records again after the file is
 * replaced.
 */
#include "core/search/resident_search_catalog.h"

#include "test_support.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(TAVORO_SEARCH_FIXTURES "/") + QLatin1String(name));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QList<qint64> idsOf(const ResidentSearchCatalog &catalog)
{
    QList<qint64> ids;
    for (qsizetype i = 0; i < catalog.size(); ++i)
        ids.append(qint64(catalog.entry(i).value(QLatin1String("stream_id")).toDouble()));
    return ids;
}

} // namespace

TEST(ResidentSearchCatalog, BadLinesAreSkippedAndCountedAndTheRestLoads)
{
    const ResidentSearchCatalog catalog = ResidentSearchCatalog::fromBytes(fixture("movies_index.jsonl"), {}, true);
    EXPECT_EQ(idsOf(catalog), (QList<qint64>{101, 102, 103, 104, 105}));
    EXPECT_EQ(catalog.skippedLines(), 2) << "the cut line and the array; the blank line is no error";
    EXPECT_EQ(catalog.entry(0).value(QLatin1String("container_extension")).toString(), QStringLiteral("mkv"))
        << "keys the worker does not read pass through";
}

TEST(ResidentSearchCatalog, HiddenCategoriesAreLeftOutWhateverTheirJsonType)
{
    const ResidentSearchCatalog catalog =
        ResidentSearchCatalog::fromBytes(fixture("movies_index.jsonl"), {QStringLiteral("10"), QStringLiteral("99")}, true);
    EXPECT_EQ(idsOf(catalog), (QList<qint64>{103}));
}

TEST(ResidentSearchCatalog, SearchKeyIsTheStoredOneElseTheNormalisedName)
{
    struct Case {
        const char *line;
        bool vod;
        QString key;
    };
    // A stored st wins over the name. Without it the name is normalised, so Amélie with blanks
    // around it becomes amelie. For vod the title without its year goes in front of the full name:
    // Heat (1995) gives the key of Heat Heat (1995). With neither st nor name the key is empty.
    const Case cases[] = {
        {R"x({"name":"Anything","st":"stored key"})x", true, QStringLiteral("stored key")},
        {R"x({"name":"  Amélie  "})x", false, QStringLiteral("amelie")},
        {R"x({"name":"Heat (1995)"})x", true, fuzzy::normalize(QStringLiteral("Heat Heat (1995)"))},
        {R"x({"stream_id":7})x", false, QString()},
    };
    for (const Case &c : cases) {
        const auto record = QJsonDocument::fromJson(c.line).object();
        EXPECT_EQ(searchKeyOfRecord(record, c.vod), c.key) << c.line;
    }
}

TEST(ResidentSearchCatalog, MissingFileIsEmptyButAnUnreadableOneFails)
{
    tavoro::testing::TempDir dir;
    EXPECT_EQ(ResidentSearchCatalog::load(dir.file(QStringLiteral("none.jsonl")), {}, true).size(), 0);
    EXPECT_EQ(ResidentSearchCatalog::load(std::nullopt, {}, true).size(), 0);
    // a folder where the file should be cannot be read as one
    EXPECT_THROW(ResidentSearchCatalog::load(dir.path(), {}, true), SearchIndexReadError);
}

TEST(ResidentSearchCatalog, ReadsCrLfLinesAndALastLineWithoutEnd)
{
    tavoro::testing::TempDir dir;
    QFile file(dir.file(QStringLiteral("live.jsonl")));
    file.open(QIODevice::WriteOnly);
    file.write("{\"stream_id\":1,\"name\":\"One\"}\r\n{\"stream_id\":2,\"name\":\"Two\"}");
    file.close();
    const ResidentSearchCatalog catalog = ResidentSearchCatalog::load(file.fileName(), {}, false);
    EXPECT_EQ(idsOf(catalog), (QList<qint64>{1, 2}));
    // A count of 0 shows that the carriage return before the line feed makes no extra bad line,
    // and that the last record is complete without a line end.
    EXPECT_EQ(catalog.skippedLines(), 0);
}

// A loaded catalogue reads its records back from the file: over several read blocks, with every
// line end, blank, bad and hidden lines, it gives the records, keys and skipped count that the
// same bytes held in memory give; and a file replaced after the load leaves the loaded records
// as they were.
TEST(ResidentSearchCatalog, ALoadedFileGivesTheRecordsOfItsBytesAndKeepsThemWhenReplaced)
{
    QByteArray bytes;
    const char *ends[] = {"\n", "\r\n", "\r", "\n\n", "\r\n\r\n"};
    const QString padding(400, QLatin1Char('p'));
    for (int i = 1; i <= 6000; ++i) {
        if (i % 997 == 0)
            bytes += "{not json";
        else
            bytes += QJsonDocument(QJsonObject{{"stream_id", i},
                                               {"name", QStringLiteral("Film %1 é %2").arg(i).arg(i % 7 ? padding : QString())},
                                               {"category_id", i % 5 == 0 ? QJsonValue(9) : QJsonValue("1")}})
                         .toJson(QJsonDocument::Compact);
        bytes += ends[i % 5];
    }
    bytes += "{\"stream_id\":7001,\"name\":\"Last\"}";
    ASSERT_GT(bytes.size(), 2 << 20); // lines cross the loader's 1 MB read blocks
    tavoro::testing::TempDir dir;
    const QString path = dir.file(QStringLiteral("movies.jsonl"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // The hidden records carry category_id as the number 9, while this set holds strings, so the
    // match has to work across JSON types.
    const QSet<QString> hidden{QStringLiteral("9")};
    const ResidentSearchCatalog held = ResidentSearchCatalog::fromBytes(bytes, hidden, true);
    const ResidentSearchCatalog loaded = ResidentSearchCatalog::load(path, hidden, true);
    ASSERT_EQ(loaded.size(), held.size());
    EXPECT_EQ(loaded.skippedLines(), held.skippedLines());
    EXPECT_GT(held.size(), 4000);
    // Calls entry again on each run, so its second use, after the file is replaced, asks the
    // loaded catalogue anew instead of comparing saved copies.
    const auto sameRecords = [&] {
        for (qsizetype i = 0; i < held.size(); ++i) {
            if (loaded.entry(i) != held.entry(i))
                return false;
        }
        return true;
    };
    EXPECT_TRUE(sameRecords());
    for (const QString &query : {QStringLiteral("film 42"), QStringLiteral("flim 1"), QStringLiteral("last")}) {
        const auto a = loaded.keys().search(query, 10), b = held.keys().search(query, 10);
        ASSERT_EQ(a.size(), b.size());
        // Without this check, two empty results for film 42 would also pass as equal.
        EXPECT_TRUE(!a.empty() || query != QStringLiteral("film 42"));
        for (size_t k = 0; k < size_t(a.size()); ++k)
            EXPECT_TRUE(a[k].index == b[k].index && a[k].score == b[k].score) << query.toStdString() << k;
    }
    EXPECT_TRUE(loaded.entry(held.size()).isEmpty());

    // a refresh writes a new file and renames it over the old one
    QFile next(path + QStringLiteral(".tmp"));
    ASSERT_TRUE(next.open(QIODevice::WriteOnly));
    next.write("{\"stream_id\":1,\"name\":\"Other\"}\n");
    next.close();
    // QFile::rename does not overwrite an existing file, so the old one has to go first. The new
    // file holds a single, different record, so a catalogue that opened the path again would no
    // longer match.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(path + QStringLiteral(".tmp"), path));
    EXPECT_TRUE(sameRecords());
}
