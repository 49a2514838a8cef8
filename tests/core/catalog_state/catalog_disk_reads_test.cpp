#include "catalog_state_fixture.h"

#include "core/catalog_state/catalog_disk_reads.h"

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
