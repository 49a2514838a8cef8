#include "core/search/resident_search_catalog.h"

#include "test_support.h"

#include <QFile>
#include <QJsonDocument>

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
    EXPECT_EQ(catalog.skippedLines(), 0);
}
