#include "core/support/catalog_report.h"
#include "core/support/gzip_file_writer.h"
#include "core/support/log_report.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

QByteArray gunzipWithTool(const QString &path)
{
    QProcess gzip;
    gzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), path});
    EXPECT_TRUE(gzip.waitForFinished(20000));
    EXPECT_EQ(gzip.exitCode(), 0);
    return gzip.readAllStandardOutput();
}

bool gzipTestPasses(const QString &path)
{
    QProcess gzip;
    gzip.start(QStringLiteral("gzip"), {QStringLiteral("-t"), path});
    return gzip.waitForFinished(20000) && gzip.exitStatus() == QProcess::NormalExit && gzip.exitCode() == 0;
}

QByteArray line(CatalogReportKind kind, const char *json)
{
    return orderedJsonObject(sanitizeCatalogEntry(kind, QJsonDocument::fromJson(json).object()));
}

TEST(LogReportText, EmptyLogHasTheHeaderAndTheSeparatorOnly)
{
    LogReportInput input{QString(), {{QStringLiteral("app_version"), QStringLiteral("2.4")}, {QStringLiteral("route"), QJsonValue()}}, {}};
    EXPECT_EQ(buildLogReportText(input),
              QStringLiteral("{\"type\":\"header\",\"schema\":1,\"app_version\":\"2.4\",\"route\":null}\n===== tavoro (0 lines) =====\n"));
}

TEST(LogReportText, EntriesCarryTheirLocalTimeAndAScrubbedMessage)
{
    const QDateTime at(QDate(2026, 3, 7), QTime(9, 5, 2, 45));
    LogReportInput input{QString(), {}, {{at, QStringLiteral("GET http://panel.example:8080/live/anna/Secret99/42.ts\nsecond line")}}};
    const QString text = buildLogReportText(input);
    EXPECT_TRUE(text.contains(QStringLiteral("===== tavoro (1 lines) =====\n03-07 09:05:02.045 GET "))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\nsecond line\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("Secret99")));
    EXPECT_EQ(reportTimestamp(at.toUTC().toLocalTime()), at.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QStringLiteral("Z"));
}

TEST(CatalogReportEntries, OnlyListedFieldsAndAnImageFlagLeaveTheDevice)
{
    EXPECT_EQ(line(CatalogReportKind::live, R"({"stream_id":7,"name":"Sport 1","stream_icon":"http://img/x.png",
                 "direct_source":"http://panel/live/u/p/7.ts","tv_archive":null})"),
              R"({"type":"live","stream_id":7,"name":"Sport 1","has_image":true})");
    EXPECT_EQ(line(CatalogReportKind::series, R"({"series_id":"3","cover":["",""],"tmdb_id":null,"rating":"7.1"})"),
              R"({"type":"series","series_id":"3","rating":"7.1","has_image":false})");
    EXPECT_EQ(line(CatalogReportKind::movie, R"({"name":"Film","stream_icon":" a ","year":2001,"stream_id":9})"),
              R"({"type":"movie","stream_id":9,"name":"Film","year":2001,"has_image":true})");
    EXPECT_EQ(line(CatalogReportKind::movie, R"({"backdrop_path":[" ","x"]})"), R"({"type":"movie","has_image":true})");
    EXPECT_EQ(line(CatalogReportKind::movie, R"({"cover":{"a":1}})"), R"({"type":"movie","has_image":true})");
}

TEST(CatalogReportEntries, CategoryKeepsParentZeroAndDropsNull)
{
    const auto with = sanitizeCatalogCategory(CatalogReportKind::movie, QJsonDocument::fromJson(R"({"category_id":"4","category_name":"Films","parent_id":0})").object());
    EXPECT_EQ(orderedJsonObject(with), R"({"type":"category","kind":"movie","category_id":"4","category_name":"Films","parent_id":0})");
    const auto without = sanitizeCatalogCategory(CatalogReportKind::live, QJsonDocument::fromJson(R"({"category_id":"5","parent_id":null})").object());
    EXPECT_EQ(orderedJsonObject(without), R"({"type":"category","kind":"live","category_id":"5","category_name":null})");
}

TEST(CatalogReportWriter, StreamsTheFilesSkippingBrokenLinesAndCountsEntries)
{
    TempDir dir;
    QFile live(dir.file(QStringLiteral("live.jsonl")));
    ASSERT_TRUE(live.open(QIODevice::WriteOnly));
    // a name opening with U+FEFF keeps it: it is a character of the name, not a byte order mark
    live.write("{\"stream_id\":1,\"name\":\"A\"}\n\n   \n{broken\n[1,2]\n{\"stream_id\":2,\"name\":\"\xEF\xBB\xBF" "B\"}\n");
    live.close();
    CatalogReportInput input;
    input.path = dir.file(QStringLiteral("out/catalog_report_1.jsonl.gz"));
    input.header = {{QStringLiteral("app_version"), QStringLiteral("2.4")}};
    input.catalogPaths = {{CatalogReportKind::live, live.fileName()}, {CatalogReportKind::movie, dir.file(QStringLiteral("missing.jsonl"))}};
    input.categories[CatalogReportKind::live] = {QJsonObject{{QStringLiteral("category_id"), QStringLiteral("9")}, {QStringLiteral("category_name"), QStringLiteral("News")}}};
    const CatalogReportArchive archive = writeCatalogReportArchiveNow(input);
    EXPECT_EQ(archive.entryCount, 2);
    EXPECT_EQ(archive.bytes, QFileInfo(input.path).size());
    EXPECT_TRUE(gzipTestPasses(input.path));
    EXPECT_EQ(gunzipWithTool(input.path), QByteArray(R"({"type":"header","schema":1,"app_version":"2.4"})"
                                                     "\n"
                                                     R"({"type":"category","kind":"live","category_id":"9","category_name":"News"})"
                                                     "\n"
                                                     R"({"type":"live","stream_id":1,"name":"A","has_image":false})"
                                                     "\n"
                                                     R"({"type":"live","stream_id":2,"name":")" "\xEF\xBB\xBF" R"(B","has_image":false})"
                                                     "\n"
                                                     R"({"type":"summary","counts":{"movie":0,"series":0,"live":2}})"
                                                     "\n"));
}

TEST(GzipFileWriter, StopsAtTheCapWhileWritingAndNeverReplacesAFile)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("big.gz"));
    QByteArray noise(1024 * 1024, '\0');
    {
        GzipFileWriter writer(path, 256 * 1024);
        for (auto &c : noise)
            c = char(QRandomGenerator::global()->generate());
        EXPECT_THROW(writer.write(noise), GzipFileTooLarge);
        EXPECT_LE(writer.compressedBytes(), 256 * 1024);
    }
    EXPECT_LE(QFileInfo(path).size(), 256 * 1024);
    EXPECT_THROW(GzipFileWriter again(path), GzipFileError);
}

} // namespace
} // namespace tavoro::testing
