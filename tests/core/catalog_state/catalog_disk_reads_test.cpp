#include "catalog_state_fixture.h"

#include "core/catalog_state/catalog_disk_reads.h"
#include "core/catalog_store/catalog_file_readers.h"

using namespace tavoro;
using namespace tavoro::testing;

namespace {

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
        // texts too long to share a block of texts get their own
        if (i % 9973 == 0)
            extra += QStringLiteral(R"(,"cast":"%1")").arg(QString(70000 + i % 3, QLatin1Char('c')));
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

// Every line end the line cutter knows, in a file large enough to be read in slices: records
// keep file order, blank and hidden lines leave no gaps, a last line without its end is read, and
// a lone "\r" ends a line as "\n" does (more films than counted lines once wrote past the end).
TEST(CatalogDiskReads, LargeFileWithAnyLineEndsReadsEveryFilm)
{
    // Line ends taken in turn; every thousandth line is followed by blank lines too.
    const struct {
        const char *name;
        QList<QByteArray> ends;
        QByteArray blankLines;
    } styles[] = {
        {"lone CR", {"\r"}, "\r\r"},
        {"CRLF", {"\r\n"}, "\r\n\r\n"},
        {"CR and LF in turn", {"\r", "\n"}, "\n\r\n\r"},
        {"LF", {"\n"}, "\n\r"},
        {"LF with blank LF and CRLF lines", {"\n"}, "\n\r\n"},
    };
    const QString padding(110, QLatin1Char('z'));
    for (const auto &style : styles) {
        SCOPED_TRACE(style.name);
        TempDir dir;
        const QString path = dir.file(QStringLiteral("p__movies.jsonl"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QList<qint64> expected;
        const int count = 40000;
        for (int i = 1; i <= count; ++i) {
            const bool hidden = i % 9 == 0;
            f.write(movieLine(i, QStringLiteral("Film %1").arg(i), hidden ? QStringLiteral("9") : QStringLiteral("1"),
                              QStringLiteral(R"(,"plot":"%1")").arg(padding)));
            if (i < count)
                f.write(style.ends.at(i % style.ends.size()) + (i % 1000 == 0 ? style.blankLines : QByteArray()));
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
}

// Bytes cut into any number of slices give the films a line-by-line read gives.
TEST(CatalogDiskReads, SlicesOfAnyCountGiveTheLineByLineFilms)
{
    const QByteArray a = movieLine(1, QStringLiteral("A"));
    const QByteArray b = movieLine(2, QStringLiteral("B"), QStringLiteral("9"));
    const QByteArray c = movieLine(3, QStringLiteral("XXX C"));
    const QByteArray d = movieLine(4, QStringLiteral("D"));
    const QByteArray inputs[] = {
        a + "\r" + b + "\r" + c + "\r" + d + "\r",
        a + "\r\r\r\r" + d,
        "\r\n\r\n" + a + "\r\n" + d + "\r\n\n\r",
        a + "\n \n\t\r" + b + "\n" + d,
        a,
        QByteArray("\r\r\n\n"),
        QByteArray(),
    };
    const QSet<QString> hidden{QStringLiteral("9")};
    for (const QByteArray &bytes : inputs) {
        QList<qint64> expected;
        CatalogJsonlLineCutter cutter([&](const char *text, qsizetype start, qsizetype end, qint64) {
            const std::optional<Movie> m = Movie::fromJsonLine(QByteArrayView(text + start, end - start));
            if (m && isVisibleCatalogEntry(*m, hidden))
                expected.append(m->streamId);
            return false;
        });
        cutter.feed(bytes.constData(), bytes.size());
        cutter.close();
        for (int slices = 1; slices <= 6; ++slices) {
            for (const bool sideBySide : {true, false}) {
                QList<qint64> ids;
                for (const Movie &m : _parseVisibleCatalogMoviesInSlices(bytes, hidden, slices, sideBySide))
                    ids.append(m.streamId);
                EXPECT_EQ(ids, expected) << slices << " slices of " << bytes.toStdString();
            }
        }
    }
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
