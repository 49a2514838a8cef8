#include "catalog_state_fixture.h"

#include "core/catalog_state/catalog_disk_reads.h"
#include "core/catalog_store/catalog_file_readers.h"

using namespace tavoro;
using namespace tavoro::testing;

namespace {

// A file large enough to be read in slices side by side: records keep file order, blank and
// hidden lines leave no gaps, and a last line without its line feed is read too.
TEST(CatalogDiskReads, LargeFileReadInSlicesKeepsOrderAndSkipsBlankAndHiddenLines)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("p__movies.jsonl"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QList<qint64> expected;
    const QString padding(120, QLatin1Char('x'));
    const int count = 40000;
    for (int i = 1; i <= count; ++i) {
        const bool hidden = i % 7 == 0;
        f.write(movieLine(i, QStringLiteral("Film %1").arg(i), hidden ? QStringLiteral("9") : QStringLiteral("1"),
                          QStringLiteral(R"(,"plot":"%1")").arg(padding)));
        if (i < count)
            f.write(i % 1000 == 0 ? "\n\n\r\n" : "\n");
        if (!hidden)
            expected.append(i);
    }
    f.close();
    ASSERT_GT(QFileInfo(path).size(), 4 << 20);
    const QList<Movie> films = readVisibleCatalogMovies(path, {QStringLiteral("9")});
    QList<qint64> ids;
    for (const Movie &m : films)
        ids.append(m.streamId);
    EXPECT_EQ(ids, expected);
}

// The sliced read gives the very records, in the same order, that reading the file line by line
// and keeping the visible ones gives: accents, escapes, lines the fast reader leaves to the
// general parser, adult titles, hidden categories, blank lines and a final line without its feed.
TEST(CatalogDiskReads, SlicedReadEqualsTheLineByLineRead)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("p__movies.jsonl"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QString padding(90, QLatin1Char('y'));
    const int count = 50000;
    for (int i = 1; i <= count; ++i) {
        QString name = QStringLiteral("Film %1").arg(i);
        if (i % 5 == 0)
            name = QString::fromUtf8("Amélie à Paris %1").arg(i);
        if (i % 11 == 0)
            name = QStringLiteral("XXX %1").arg(i);
        QString extra = QStringLiteral(R"(,"plot":"%1","rating":%2)").arg(padding).arg(i % 10);
        if (i % 13 == 0)
            extra += QStringLiteral(R"(,"year":"19\u00e9%1")").arg(i % 100);
        if (i % 17 == 0)
            extra += QStringLiteral(R"(,"tmdb_id":1.5e3)"); // left to the general parser
        f.write(movieLine(i, name, QString::number(i % 9), extra));
        if (i < count)
            f.write(i % 997 == 0 ? "\r\n\n" : "\n");
    }
    f.close();
    ASSERT_GT(QFileInfo(path).size(), 4 << 20);
    const QSet<QString> hidden{QStringLiteral("3")};
    QList<Movie> lineByLine;
    readCatalogJsonlRecords<Movie>(path, [&](Movie &&m) {
        if (isVisibleCatalogEntry(m, hidden))
            lineByLine.append(std::move(m));
    });
    const QList<Movie> sliced = readVisibleCatalogMovies(path, hidden);
    ASSERT_EQ(sliced.size(), lineByLine.size());
    for (qsizetype i = 0; i < sliced.size(); ++i)
        ASSERT_EQ(sliced.at(i), lineByLine.at(i)) << "record " << i;
}

TEST(CatalogDiskReads, MalformedLineInALargeFileFailsTheRead)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("p__movies.jsonl"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QString padding(200, QLatin1Char('x'));
    for (int i = 1; i <= 30000; ++i) {
        f.write(i == 25000 ? QByteArray("{\"stream_id\": 5, \"name\": ")
                           : movieLine(i, QStringLiteral("F"), QStringLiteral("1"),
                                       QStringLiteral(R"(,"plot":"%1")").arg(padding)));
        f.write("\n");
    }
    f.close();
    EXPECT_ANY_THROW(readVisibleCatalogMovies(path, {}));
}

} // namespace
