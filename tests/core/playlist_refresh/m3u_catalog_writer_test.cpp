/*
 * Writes playlist bodies through writeM3uCatalog into a temporary store and reads the resulting
 * files back. The expected lines come from running parseM3uPlaylistUtf8 over the same uncompressed
 * text, so writer and parser must agree byte for byte on raw files, film shards and digests. A
 * second test replaces a stored catalogue with answers that must be held or found empty, and
 * checks that the files stay as they were.
 */
#include "core/playlist_refresh/m3u_catalog_writer.h"

#include "core/catalog/m3u_parser.h"
#include "core/catalog_store/catalog_hash.h"
#include "fake_m3u_playlist.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavoro {
namespace {

const QString kWriterProfile = QStringLiteral("p1");

// A file that cannot be opened reads as empty bytes, so a kind without records compares equal to
// an empty list of lines.
QByteArray writerFileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each record is followed by a newline, the last one too, and an empty list gives no bytes at all.
template<typename Record>
QByteArray writerLinesOf(const QList<Record> &records)
{
    QByteArray out;
    for (const Record &r : records)
        out += r.toJsonText() + '\n';
    return out;
}

// Folds the lines into one FNV hash, starting from the offset basis, without their newlines.
// Splitting "a\nb\n" gives "a", "b" and an empty tail; the tail is skipped, so lineCount is 2.
PlaylistKindDigest writerDigestOf(const QByteArray &lines)
{
    PlaylistKindDigest digest{kFnvOffsetBasis, 0};
    for (const QByteArray &line : lines.split('\n')) {
        if (line.isEmpty())
            continue;
        digest.contentHash = fnv1aCombineUtf8(digest.contentHash, line);
        ++digest.lineCount;
    }
    return digest;
}

// One temporary directory holds both the body file and the store. The store's path is built from
// dir, so dir has to be declared first.
struct WriterWorld {
    QTemporaryDir dir;
    CatalogDiskStore store{dir.path() + QStringLiteral("/catalog")};

    // Each call overwrites the same body file, and closes it before the job starts so that the
    // writer finds all the bytes on disk. An empty previous map means there are no earlier
    // categories to compare with.
    M3uWriteResult write(const QByteArray &body, QHash<QString, QSet<QString>> previous = {})
    {
        QFile f(dir.path() + QStringLiteral("/body.m3u"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(body);
        f.close();
        M3uWriteJob job;
        job.bodyPath = f.fileName();
        job.maxBodyBytes = 64 << 20;
        job.store = store;
        job.profileId = kWriterProfile;
        job.previousCategoryIds = std::move(previous);
        return writeM3uCatalog(job);
    }

    // Searches the whole directory with its subfolders, so drafts inside the store's shard folders
    // are found as well.
    QStringList drafts() const
    {
        QStringList out;
        for (QDirIterator it(dir.path(), {QStringLiteral("*.tmp"), QStringLiteral("*.part")}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            out << it.next();
        return out;
    }
};

// Raw files and film shards are the lines of the parser's records, whatever way the writer takes
// to them; the digests are of those lines.
TEST(M3uCatalogWriter, StoredFilesHoldTheParsedRecordsLineForLine)
{
    // The body is what the writer gets; plain is the same text uncompressed, for the parser. The
    // two differ in the gzip case.
    struct Case {
        const char *name;
        QByteArray body;
        QByteArray plain;
    };
    QByteArray generated = fakes::fakeM3uPlaylist({.live = 40, .movies = 700, .episodes = 60, .groups = 7});
    // Puts a byte order mark at the start and inside a title, CRLF line ends, escaped quotes and
    // backslashes, a wide space before a group name and a film without a group in one text. The
    // first group also returns after others have come between, so its shard must collect films 1
    // and 4 in playlist order.
    const QByteArray awkward =
        "\xEF\xBB\xBF#EXTM3U\r\n"
        "#EXTINF:-1 tvg-logo=\"http://i.example/a\\\"b.png\" group-title=\"Caf\xC3\xA9 \\\"quoted\\\"\",Le \"Film\"\t(2001)\r\n"
        "http://h.example/movie/u/p/1.mkv\r\n"
        "#EXTINF:-1 group-title=\"\xE2\x80\x83Kids\",\xEF\xBB\xBFZ\xC3\xBC" "rich \xF0\x9F\x98\x80 (1999)\r\n"
        "http://h.example/movie/u/p/2.mp4\r\n"
        "#EXTINF:-1,Film without a group (2010)\r\n"
        "http://h.example/movie/u/p/3.avi\r\n"
        "#EXTINF:-1 group-title=\"Caf\xC3\xA9 \\\"quoted\\\"\",Back to the first group (1985)\r\n"
        "http://h.example/movie/u/p/4.mkv\r\n"
        "#EXTINF:-1 tvg-id=\"x\\\\y\",News\r\nhttp://h.example/live/5.ts\r\n";
    // A lone E9 or FF byte is not valid UTF-8, so the writer has to treat such bytes exactly as
    // the parser does.
    const QByteArray broken = "#EXTINF:-1 group-title=\"Caf\xE9\",Caf\xE9 (2002)\nhttp://h.example/movie/u/p/6.mkv\n"
                              "#EXTINF:-1,\xFF\nhttp://h.example/live/7.ts\n";
    const std::vector<Case> cases = {
        {"generated", generated, generated},
        {"gzip", fakes::gzipBytes(generated), generated},
        {"escapes and marks", awkward, awkward},
        {"broken bytes", broken, broken},
        {"only shows", "#EXTINF:-1,Show S01E01\nhttp://h.example/series/u/p/8.mkv\n",
         "#EXTINF:-1,Show S01E01\nhttp://h.example/series/u/p/8.mkv\n"},
    };
    for (const Case &tc : cases) {
        SCOPED_TRACE(tc.name);
        WriterWorld world;
        const M3uWriteResult result = world.write(tc.body);
        ASSERT_EQ(result.status, M3uWriteResult::Status::written);
        const M3uCatalog expected = parseM3uPlaylistUtf8(tc.plain);

        const QByteArray live = writerFileBytes(world.store._path(kWriterProfile, catalogkind::live));
        const QByteArray movies = writerFileBytes(world.store._path(kWriterProfile, catalogkind::movies));
        QList<Series> shows;
        // The parser gives each show together with its details; the raw series file holds the show
        // record alone.
        for (const SeriesInfo &info : expected.series)
            shows << info.series;
        EXPECT_EQ(live, writerLinesOf(expected.live));
        EXPECT_EQ(movies, writerLinesOf(expected.movies));
        EXPECT_EQ(writerFileBytes(world.store._path(kWriterProfile, catalogkind::series)), writerLinesOf(shows));
        for (const auto &[digest, lines] : {std::pair{result.live, live}, {result.movies, movies}}) {
            EXPECT_EQ(digest.contentHash, writerDigestOf(lines).contentHash);
            EXPECT_EQ(digest.lineCount, writerDigestOf(lines).lineCount);
        }

        // Films without a category are gathered under the empty id and are expected in a shard of
        // their own. Appending keeps playlist order inside each group.
        QHash<QString, QList<Movie>> byCategory;
        for (const Movie &m : expected.movies)
            byCategory[m.categoryId.value_or(QString())].append(m);
        for (auto it = byCategory.cbegin(); it != byCategory.cend(); ++it)
            EXPECT_EQ(writerFileBytes(world.store.categoryShardPath(kWriterProfile, catalogkind::movies, it.key())),
                      writerLinesOf(it.value()))
                << qPrintable(it.key());
        // The loop above proves that the expected shards are right; the equal count proves that
        // there are no further ones.
        EXPECT_EQ(QDir(world.store._shardDir(kWriterProfile, catalogkind::movies)).entryList(QDir::Files).size(),
                  byCategory.size());
        EXPECT_EQ(world.drafts(), QStringList());
    }
}

// An answer that is held or has nothing in it leaves the stored files as they were and no drafts.
TEST(M3uCatalogWriter, HeldOrEmptyAnswersLeaveTheStoredFilesAndNoDrafts)
{
    WriterWorld world;
    const QByteArray first = fakes::fakeM3uPlaylist({.live = 10, .movies = 40, .episodes = 10, .groups = 6});
    ASSERT_EQ(world.write(first).status, M3uWriteResult::Status::written);
    const QByteArray movies = writerFileBytes(world.store._path(kWriterProfile, catalogkind::movies));
    const QByteArray live = writerFileBytes(world.store._path(kWriterProfile, catalogkind::live));
    const M3uCatalog stored = parseM3uPlaylistUtf8(first);
    // The ids come from parsing the first playlist, which yields the same ids the writer stored.
    QSet<QString> previous;
    for (const Category &c : stored.movieCategories)
        previous.insert(c.categoryId);

    // The counts match the first playlist but the groups start at 50, so what trips the hold is
    // the change of categories and not a smaller catalogue.
    const QByteArray elsewhere =
        fakes::fakeM3uPlaylist({.live = 10, .movies = 40, .episodes = 10, .groups = 6, .firstGroup = 50});
    EXPECT_EQ(world.write(elsewhere, {{catalogkind::movies, previous}}).status, M3uWriteResult::Status::held);
    // No previous ids are passed here, so the answer is turned down for having no entries and not
    // for lost categories.
    EXPECT_EQ(world.write("<html><body>Service unavailable</body></html>").status,
              M3uWriteResult::Status::noEntries);
    EXPECT_EQ(writerFileBytes(world.store._path(kWriterProfile, catalogkind::movies)), movies);
    EXPECT_EQ(writerFileBytes(world.store._path(kWriterProfile, catalogkind::live)), live);
    EXPECT_EQ(world.drafts(), QStringList());
}

} // namespace
} // namespace tavoro
