/*
 * Exercises the on-disk catalog store in a real temporary folder, together with helpers for
 * replacing files, keeping a value under a key and encoding lines. Store tests share a fixture
 * that gives each one its own folder; they plant files directly, act through the store, then often
 * look at raw bytes and folder listings instead of relying on the store to read back its own
 * output. A write goes to a draft beside its target and takes the published name only on commit,
 * which is why so many checks look for leftover .tmp files. The replacement tests pass in a
 * failing mover and a recorded wait, or a fake clock, so retry counts and delays are checked
 * without real locks or sleeping.
 */
#include "core/catalog_store/atomic_file_replace.h"
#include "core/catalog_store/catalog_disk_store.h"
#include "core/catalog_store/catalog_hash.h"
#include "core/catalog_store/keyed_derived_value.h"
#include "core/models/movie.h"
#include "framework/clock.h"

#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <thread>

using namespace tavoro;
using tavoro::testing::TempDir;
using tavoro::testing::runTask;

namespace {

// A file that is missing or cannot be opened gives the same empty array as an empty file, so tests
// that must tell them apart check existence as well.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Parent folders are made first, so a shard can be planted before the store has created its
// folder. Truncating means a second call on one path replaces the content. The bytes reach the
// disk when the QFile closes at the end of the call.
void touch(const QString &path, const QByteArray &bytes = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class CatalogStoreTest : public ::testing::Test {
protected:
    // Must stay declared before store, whose initialiser reads dir.path(): members are built in
    // this order and destroyed in reverse, so the folder also outlives the store.
    TempDir dir;
    CatalogDiskStore store{dir.path()};
    QString catalog() const { return store.catalogDir(); }
};

} // namespace

// Two underscores part the profile from the kind, a single one joins the role, and shards sit in a
// folder of their own. The names are spelled out because files are found again by name alone:
// after a change of layout, catalogs already on disk would no longer be seen.
TEST_F(CatalogStoreTest, PathsFollowTheProfileKindLayout)
{
    const QString c = catalog() + QLatin1Char('/');
    EXPECT_EQ(store._path("p1", "movies"), c + "p1__movies.jsonl");
    EXPECT_EQ(store.canonicalPath("p1", "live"), c + "p1__live_canonical.jsonl");
    EXPECT_EQ(store.searchIndexPath("p1", "series"), c + "p1__series_search_index.jsonl");
    EXPECT_EQ(store.variantIndexPath("p1", "movies"), c + "p1__movies_variant_index.jsonl");
    EXPECT_EQ(store.scoringIndexPath("p1", "movies"), c + "p1__movies_scoring.jsonl");
    EXPECT_EQ(store._rawSkippedCategoriesPath("p1", "movies"), c + "p1__movies_raw_skipped_categories.json");
    EXPECT_EQ(store._emptiedCategoriesHeldPath("p1", "series"), c + "p1__series_emptied_categories_held.json");
    EXPECT_EQ(store._derivedRepairPath("p1", "live"), c + "p1__live_derived_repair.json");
    EXPECT_EQ(store.categoryShardPath("p1", "movies", "12"), c + "p1__movies__shards/12.jsonl");
    EXPECT_EQ(store.seriesInfoShardPath("p1", "77"), c + "p1__series_info__shards/77.jsonl");
}

// ASCII letters, digits, hyphens and underscores pass unchanged. Any other character in these
// cases becomes one underscore, and then the id gains an underscore and a hash. For ".." the two
// dots give "__" and the joining underscore makes it "___" before the hash.
TEST(CatalogShardName, SanitisedIdsGetAHashSuffixWheneverSanitisingChangedThem)
{
    // The hash is taken over the id as it was before sanitising; hashing the sanitised text would
    // give ids that sanitise alike the same suffix.
    auto hashOf = [](const QString &id) { return signedHex64(fnv1aCombineString(kFnvOffsetBasis, id)); };
    struct Case {
        QString id;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"12", "12"},
        {"Action-HD_2", "Action-HD_2"},
        {"a b/c", "a_b_c_" + hashOf("a b/c")},
        {"News/Sport", "News_Sport_" + hashOf("News/Sport")},
        {QString::fromUtf8("Séries"), "S_ries_" + hashOf(QString::fromUtf8("Séries"))},
        {"..", "___" + hashOf("..")},
        {"/", "__" + hashOf("/")},
        {QString(QChar(0)) + "x", "_x_" + hashOf(QString(QChar(0)) + "x")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CatalogDiskStore::_sanitizeCategoryId(c.id), c.expected) << c.id.toStdString();

    // Ids that sanitise alike still name different files.
    QSet<QString> names;
    // Three of these ids sanitise to a_b and are told apart by their hashes alone, while a_b
    // itself is unchanged and gets no suffix.
    for (const QString id : {"a b", "a/b", "a_b", "a.b"})
        names.insert(CatalogDiskStore::_sanitizeCategoryId(id));
    EXPECT_EQ(names.size(), 4);
}

TEST_F(CatalogStoreTest, HostileCategoryIdsStayInsideTheShardFolder)
{
    const QString shardDir = QDir::cleanPath(store._shardDir("p1", "movies"));
    // QStringLiteral takes its length from the array, so the null in the last id stays a real
    // character in the middle instead of ending the string.
    for (const QString &id : {QStringLiteral(".."), QStringLiteral("/"), QStringLiteral("../../etc/passwd"),
                             QStringLiteral("a\0b").left(3)}) {
        const QString path = store.categoryShardPath("p1", "movies", id);
        // cleanPath resolves any ".." still present in the path, so an id that climbed out of the
        // folder would show a different parent here.
        EXPECT_EQ(QFileInfo(QDir::cleanPath(path)).absolutePath(), shardDir) << id.toStdString();
        store.writeCategoryShardLines("p1", "movies", id, {"{\"stream_id\":1}"});
        EXPECT_TRUE(QFileInfo::exists(path));
    }
    // Listing the whole catalog folder also catches a file written somewhere other than the path
    // the store reported.
    EXPECT_EQ(QDir(catalog()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"p1__movies__shards"});
}

TEST_F(CatalogStoreTest, WriterCountsLinesHashesThemAndHandsOverEvery256)
{
    auto writer = store.openWriter("p1", "movies");
    // The draft exists from the moment the writer is opened, before any line is added.
    EXPECT_TRUE(QFileInfo::exists(writer->tmpPath()));
    for (int i = 0; i < 255; ++i)
        writer->addLine(QByteArrayView("{\"a\":1}"));
    // With 255 lines everything is still in memory and the draft has no bytes; the next line fills
    // the buffer and empties it into the file.
    EXPECT_EQ(writer->buffered(), 255);
    EXPECT_EQ(QFileInfo(writer->tmpPath()).size(), 0);
    writer->addLine(QByteArrayView("{\"a\":1}"));
    EXPECT_EQ(writer->buffered(), 0);
    // The record is 7 bytes and its line feed makes 8, so 256 lines come to 2048 bytes. The size
    // is visible before commit, so a full buffer really reaches the file.
    EXPECT_EQ(QFileInfo(writer->tmpPath()).size(), 256 * 8);
    writer->commit();
    EXPECT_EQ(writer->lineCount(), 256);
    EXPECT_FALSE(QFileInfo::exists(writer->tmpPath()));
    EXPECT_EQ(readAll(store._path("p1", "movies")).count('\n'), 256);
}

// An empty catalog is published as a file of zero bytes, which the store can tell from a catalog
// that was never written. With no lines to fold in, the hash is still its starting value.
TEST_F(CatalogStoreTest, EmptyCommitPublishesAnEmptyFileWithTheOffsetBasis)
{
    auto writer = store.openWriter("p1", "live");
    writer->commit();
    EXPECT_EQ(writer->lineCount(), 0);
    EXPECT_EQ(writer->contentHash(), kFnvOffsetBasis);
    EXPECT_TRUE(QFileInfo::exists(store._path("p1", "live")));
    EXPECT_EQ(QFileInfo(store._path("p1", "live")).size(), 0);
}

// Lines may arrive as UTF-8 bytes or as UTF-16 text, and the same text must hash alike either way,
// so the fold runs over UTF-16. The accent and the emoji matter: their UTF-8 bytes differ from
// their UTF-16 units, so folding raw bytes would give another number. Line feeds are not part of
// the hash.
TEST_F(CatalogStoreTest, ContentHashIsTheFoldOfTheLinesAsUtf16)
{
    auto writer = store.openWriter("p1", "movies");
    writer->addLine(QByteArrayView("a"));
    writer->addLine(QStringView(u"b"));
    writer->addLine(QByteArrayView(QString::fromUtf8("{\"n\":\"Séries 😀\"}").toUtf8()));
    std::uint64_t expected = fnv1aCombineString(fnv1aCombineString(kFnvOffsetBasis, u"a"), u"b");
    expected = fnv1aCombineString(expected, QString::fromUtf8("{\"n\":\"Séries 😀\"}"));
    EXPECT_EQ(writer->contentHash(), expected);
    writer->abort();
}

// Until commit the published file is untouched, so a refresh given up halfway keeps the previous
// catalog readable.
TEST_F(CatalogStoreTest, AbortLeavesTheTargetAsItWasAndDropsTheDraft)
{
    touch(store._path("p1", "movies"), "{\"old\":1}\n");
    auto writer = store.openWriter("p1", "movies");
    writer->addLine(QByteArrayView("{\"new\":1}"));
    writer->abort();
    EXPECT_EQ(readAll(store._path("p1", "movies")), "{\"old\":1}\n");
    EXPECT_FALSE(QFileInfo::exists(store._path("p1", "movies") + ".tmp"));
}

// A raw line break would split one record into two broken ones for every later reader. The refused
// line must not be counted either.
TEST_F(CatalogStoreTest, ALineWithALineBreakIsRefused)
{
    auto writer = store.openWriter("p1", "movies");
    EXPECT_THROW(writer->addLine(QByteArrayView("{\"a\":\n1}")), std::invalid_argument);
    EXPECT_EQ(writer->lineCount(), 0);
}

TEST_F(CatalogStoreTest, EveryWrittenLineIsCompactJson)
{
    QList<Movie> movies;
    // 600 records are more than two full buffers of 256, so the output is not the result of a
    // single hand-over.
    for (int i = 0; i < 600; ++i) {
        Movie m;
        m.streamId = i + 1;
        // Quotes, a backslash, a tab and line breaks all need escaping to stay on one line, and
        // the emoji lies outside the basic plane. The optional fields follow i % 2 and i % 3, so
        // each of the four mixes of present and absent turns up.
        m.name = QString::fromUtf8("Film \"%1\" — naïve\\path 😀\t").arg(i);
        m.rating = i % 2 ? std::optional<double>(7.25) : std::nullopt;
        m.plot = QStringLiteral("line one\nline two\r\n");
        m.backdrop = i % 3 ? std::optional<QString>(QStringLiteral("http://img/%1.jpg").arg(i)) : std::nullopt;
        movies.append(m);
    }
    auto writer = store.openWriter("p1", "movies");
    writer->addAll(movies);
    QJsonObject extra;
    // JSON forbids a bare control character inside a string, so U+0001 has to be written as an
    // escape.
    extra.insert("k", QStringLiteral("v\u0001"));
    writer->add(extra);
    writer->commit();

    const QByteArray bytes = readAll(store._path("p1", "movies"));
    const QList<QByteArray> lines = bytes.split('\n');
    // 600 movies and one extra object make 601 terminated lines, and split adds an empty piece
    // after the last line feed, giving 602.
    ASSERT_EQ(lines.size(), 602);
    EXPECT_TRUE(lines.last().isEmpty());
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(lines[i], &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << lines[i].toStdString();
        ASSERT_TRUE(doc.isObject());
        // Index 600 is the extra object, which has no movie to be compared with.
        if (i < 600) {
            EXPECT_EQ(Movie::fromJson(doc.object()), movies[i]);
        }
    }
    // And the command-line JSON tool agrees, where it is installed.
    const QString jq = QStandardPaths::findExecutable("jq");
    if (!jq.isEmpty()) {
        // With -c the tool prints each value on one line, so 601 line feeds mean it found exactly
        // one value per line of the file.
        QProcess p;
        p.start(jq, {"-c", ".", store._path("p1", "movies")});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        EXPECT_EQ(p.readAllStandardOutput().count('\n'), 601);
    }
}

// hasRawCatalog needs the file of every kind, hasAnyCatalogFile needs just one, and both accept an
// empty file. Only the non-empty check looks at the size.
TEST_F(CatalogStoreTest, ExistenceTestsFollowTheKindsFiles)
{
    EXPECT_FALSE(store.hasRawCatalog("  "));
    EXPECT_FALSE(store.hasAnyCatalogFile("p1"));
    touch(store._path("p1", "movies"));
    touch(store._path("p1", "series"));
    EXPECT_FALSE(store.hasRawCatalog("p1"));
    EXPECT_TRUE(store.hasAnyCatalogFile("p1"));
    EXPECT_FALSE(store.hasNonEmptyRawCatalog("p1", "movies"));
    touch(store._path("p1", "live"), "{}\n");
    EXPECT_TRUE(store.hasRawCatalog("p1"));
    EXPECT_TRUE(store.hasNonEmptyRawCatalog("p1", "live"));
    EXPECT_FALSE(store.hasCanonicalCatalog("p1"));

    // live needs no variant and scoring files; movies do.
    touch(store.canonicalPath("p1", "live"));
    touch(store.searchIndexPath("p1", "live"));
    EXPECT_TRUE(store.hasDerivedCatalogArtifactsForKind("p1", "live"));
    touch(store.canonicalPath("p1", "movies"));
    touch(store.searchIndexPath("p1", "movies"));
    touch(store.variantIndexPath("p1", "movies"));
    EXPECT_FALSE(store.hasDerivedCatalogArtifactsForKind("p1", "movies"));
    touch(store.scoringIndexPath("p1", "movies"));
    EXPECT_TRUE(store.hasDerivedCatalogArtifactsForKind("p1", "movies"));
    // Movies and live are complete by now, but series has no derived files, so the profile as a
    // whole is not.
    EXPECT_FALSE(store.hasDerivedCatalogArtifacts("p1"));
    EXPECT_FALSE(store.hasDerivedCatalogArtifactsForKind(" ", "live"));
}

// Tells a derived catalog that came out empty from one that was never built. For movies an empty
// scoring file is enough even though the canonical file has a line; for live, which has no scoring
// file, the empty canonical file decides.
TEST_F(CatalogStoreTest, EmptyDerivedCatalogNeedsANonEmptyRawFile)
{
    EXPECT_FALSE(store.hasEmptyDerivedCatalog("p1", "movies"));
    touch(store._path("p1", "movies"), "{\"stream_id\":1}\n");
    EXPECT_FALSE(store.hasEmptyDerivedCatalog("p1", "movies")) << "a missing canonical file is not empty";
    touch(store.canonicalPath("p1", "movies"), "{}\n");
    touch(store.scoringIndexPath("p1", "movies"));
    EXPECT_TRUE(store.hasEmptyDerivedCatalog("p1", "movies"));
    touch(store._path("p1", "live"), "{}\n");
    touch(store.canonicalPath("p1", "live"));
    EXPECT_TRUE(store.hasEmptyDerivedCatalog("p1", "live"));
}

// The stamp is the size in bytes, a colon and the modification time in microseconds, so it can
// change even when a rewrite leaves the size as it was. A missing file has no stamp.
TEST_F(CatalogStoreTest, RawStampIsSizeAndMicrosecondMtime)
{
    EXPECT_FALSE(store.rawCatalogStamp("p1", "movies"));
    touch(store._path("p1", "movies"), "0123456789");
    const auto stamp = store.rawCatalogStamp("p1", "movies");
    ASSERT_TRUE(stamp);
    ASSERT_TRUE(stamp->startsWith("10:"));
    // mid(3) skips "10:". QFileInfo reports milliseconds, so the microseconds are divided by 1000
    // before the two are compared.
    const qint64 micros = stamp->mid(3).toLongLong();
    const qint64 expectedMs = QFileInfo(store._path("p1", "movies")).lastModified().toMSecsSinceEpoch();
    EXPECT_EQ(micros / 1000, expectedMs);
}

TEST_F(CatalogStoreTest, SideFilesRoundTripAndReadAsNothingWhenBad)
{
    EXPECT_FALSE(store.rawSkippedCategories("p1", "movies"));
    // The ids are written sorted by code unit, so B (66) comes before a (97), and the same set
    // gives the same bytes whatever order it had.
    store.setRawSkippedCategories("p1", "movies", {"b", "a", "B"});
    EXPECT_EQ(readAll(store._rawSkippedCategoriesPath("p1", "movies")), "[\"B\",\"a\",\"b\"]");
    EXPECT_EQ(*store.rawSkippedCategories("p1", "movies"), (QSet<QString>{"a", "b", "B"}));
    // Elements that are not strings are dropped one by one, whereas a file whose top level is not
    // an array, as for live below, reads as no value at all.
    touch(store._rawSkippedCategoriesPath("p1", "series"), "[\"x\",3,null]");
    EXPECT_EQ(*store.rawSkippedCategories("p1", "series"), QSet<QString>{"x"});
    touch(store._rawSkippedCategoriesPath("p1", "live"), "{\"x\":1}");
    EXPECT_FALSE(store.rawSkippedCategories("p1", "live"));

    store.setHeldEmptiedCategories("p1", "movies", {"7", "3"}, 2);
    EXPECT_EQ(store.heldEmptiedCategories("p1", "movies"), (HeldEmptiedCategories{{"7", "3"}, 2}));
    // A refresh count of zero removes the file even though an id was passed, and a missing file
    // reads as the default value.
    store.setHeldEmptiedCategories("p1", "movies", {"7"}, 0);
    EXPECT_FALSE(QFileInfo::exists(store._emptiedCategoriesHeldPath("p1", "movies")));
    EXPECT_EQ(store.heldEmptiedCategories("p1", "movies"), HeldEmptiedCategories{});
    // Both fields have the wrong type here, a string for the list and a fraction for the count,
    // and they fall back to the default without an error.
    touch(store._emptiedCategoriesHeldPath("p1", "series"), "{\"category_ids\":\"x\",\"refreshes\":1.5}");
    EXPECT_EQ(store.heldEmptiedCategories("p1", "series"), HeldEmptiedCategories{});

    EXPECT_FALSE(store.derivedRepairAttempt("p1", "movies"));
    store.setDerivedRepairAttempt("p1", "movies", QStringLiteral("10:123"));
    EXPECT_EQ(store.derivedRepairAttempt("p1", "movies"), QStringLiteral("10:123"));
    store.setDerivedRepairAttempt("p1", "movies", std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(store._derivedRepairPath("p1", "movies")));
}

TEST_F(CatalogStoreTest, ShardsArePrunedToTheKeptIdsAndStaleDrafts)
{
    QList<Movie> movies(3);
    store.writeCategoryShard("p1", "movies", "1", movies);
    store.writeCategoryShardLines("p1", "movies", "a b", {"{\"x\":1}"});
    store.writeCategoryShardLines("p1", "movies", "gone", {"{\"x\":1}"});
    // The draft belongs to an id that is kept, so pruning must recognise drafts by their own name
    // and not by the id alone.
    touch(store.categoryShardPath("p1", "movies", "1") + ".tmp", "partial");
    EXPECT_EQ(store.categoryShardSize("p1", "movies", "a b"), 8);
    EXPECT_FALSE(store.categoryShardSize("p1", "movies", "missing"));

    // The kept ids are given unsanitised: "a b" has to be turned into its hashed file name before
    // it is compared with the folder, or its shard would be deleted.
    store.pruneCategoryShards("p1", "movies", {"1", "a b"});
    QStringList left = QDir(store._shardDir("p1", "movies")).entryList(QDir::Files);
    left.sort();
    QStringList expected = {"1.jsonl", CatalogDiskStore::_sanitizeCategoryId("a b") + ".jsonl"};
    expected.sort();
    EXPECT_EQ(left, expected);
}

TEST_F(CatalogStoreTest, DeleteAllExceptKeepsOnlyTheArchive)
{
    // This profile id ends in two underscores and the separator adds two more, so the name has
    // four before the kind. Cutting names at the first double underscore would not find the
    // profile.
    touch(store._path("__playlist_archive__", "movies"), "{}\n");
    touch(store._path("p1", "movies"));
    touch(store.categoryShardPath("p1", "series", "3"));
    touch(store.derivedPath("p2", "home_genre"));
    store.deleteAllExcept("__playlist_archive__");
    EXPECT_EQ(QDir(catalog()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"__playlist_archive____movies.jsonl"});
}

TEST_F(CatalogStoreTest, DeleteRemovesOnlyThatProfilesEntries)
{
    touch(store._path("p1", "movies"));
    touch(store.categoryShardPath("p1", "movies", "3"));
    // p10 starts with p1, so a match on the bare id would delete this file too; the separator
    // after the id has to be part of the match.
    touch(store._path("p10", "movies"));
    store.deleteProfile(" p1 ");
    EXPECT_EQ(QDir(catalog()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"p10__movies.jsonl"});
    // A blank id trims to nothing, and nothing may be deleted for it.
    store.deleteProfile("  ");
    EXPECT_TRUE(QFileInfo::exists(store._path("p10", "movies")));
}

TEST_F(CatalogStoreTest, CopyProfileRenamesFilesAndShardFoldersAndSkipsDrafts)
{
    touch(store._path("p1", "movies"), "m\n");
    touch(store._path("p1", "movies") + ".tmp", "draft");
    touch(store.categoryShardPath("p1", "series", "4"), "s\n");
    touch(store.categoryShardPath("p1", "series", "4") + ".tmp", "draft");
    // p1 has no live file, so the copy must remove this one; otherwise p2 would end up with a mix
    // of both profiles.
    touch(store._path("p2", "live"), "old target\n");
    // a published file replaced since, waiting to be deleted
    touch(store.canonicalPath("p1", "movies") + ".7-0" + kCatalogReplacedSuffix, "replaced\n");

    EXPECT_TRUE(store.copyProfile("p1", "p2"));
    EXPECT_EQ(readAll(store._path("p2", "movies")), "m\n");
    EXPECT_EQ(readAll(store.categoryShardPath("p2", "series", "4")), "s\n");
    EXPECT_FALSE(QFileInfo::exists(store._path("p2", "live")));
    EXPECT_FALSE(QFileInfo::exists(store._path("p2", "movies") + ".tmp"));
    EXPECT_FALSE(QFileInfo::exists(store.categoryShardPath("p2", "series", "4") + ".tmp"));
    EXPECT_FALSE(QFileInfo::exists(store.canonicalPath("p2", "movies") + ".7-0" + kCatalogReplacedSuffix));
}

TEST_F(CatalogStoreTest, CopyProfileRefusesBadIdsAndEmptiesTheTargetForAnEmptySource)
{
    touch(store._path("p2", "live"), "x\n");
    // Ids are compared after trimming, so this is a copy of p2 onto itself. Emptying the target
    // first would destroy the source, hence the refusal comes before any deletion.
    EXPECT_FALSE(store.copyProfile("p2", " p2 "));
    EXPECT_FALSE(store.copyProfile("", "p2"));
    EXPECT_TRUE(QFileInfo::exists(store._path("p2", "live")));
    // Here false does not mean that nothing changed: both ids are valid, so the target is emptied
    // although there was nothing to copy.
    EXPECT_FALSE(store.copyProfile("nobody", "p2"));
    EXPECT_FALSE(QFileInfo::exists(store._path("p2", "live")));
}

// EBUSY is tried once and then again after 50, 150 and 400 ms, four moves in all. EEXIST is not
// retried and goes straight to the copy. Either way the target ends with the new bytes and the
// draft is gone.
TEST(AtomicFileReplace, RetriesTheRenameThreeTimesThenCopies)
{
    TempDir dir;
    struct Case {
        int osError;
        int expectedMoves;
        std::vector<int> expectedWaits;
    };
    for (const Case &c : std::vector<Case>{{EBUSY, 4, {50, 150, 400}}, {EEXIST, 1, {}}}) {
        touch(dir.file("draft"), "new");
        touch(dir.file("target"), "old");
        int moves = 0;
        std::vector<int> waits;
        replaceFileWith(
            dir.file("draft"), dir.file("target"),
            [&](const QString &, const QString &) {
                ++moves;
                // The mover fails on every call, so only the copy can have put the new content in
                // place.
                throw FileSystemError("busy", c.osError);
            },
            [&](std::chrono::milliseconds ms) { waits.push_back(int(ms.count())); });
        EXPECT_EQ(moves, c.expectedMoves);
        EXPECT_EQ(waits, c.expectedWaits);
        EXPECT_EQ(readAll(dir.file("target")), "new");
        EXPECT_FALSE(QFileInfo::exists(dir.file("draft")));
    }
}

TEST(AtomicFileReplace, MoverErrorSurfacesWhenTheCopyFailsToo)
{
    TempDir dir;
    // The draft does not exist, so the copy fails: the mover's error is the one reported.
    try {
        // Callers see EXDEV from the rename, not the later complaint about the absent draft,
        // because the first error says why a copy was needed at all.
        replaceFileWith(
            dir.file("missing"), dir.file("target"),
            [](const QString &, const QString &) { throw FileSystemError("rename refused", EXDEV); },
            [](std::chrono::milliseconds) {});
        FAIL() << "expected a failure";
    } catch (const FileSystemError &e) {
        EXPECT_EQ(e.osError(), EXDEV);
    }
    // Other failures of the mover are not retried.
    int calls = 0;
    EXPECT_THROW(replaceFileWith(
                     dir.file("x"), dir.file("y"),
                     [&](const QString &, const QString &) {
                         ++calls;
                         throw std::logic_error("bug");
                     },
                     [](std::chrono::milliseconds) {}),
                 std::logic_error);
    EXPECT_EQ(calls, 1);
}

// The rebuild writes its own draft, and only afterwards is the predicate asked whether that
// generation is still the newest. An outdated one gets its value back as usual, but its draft is
// deleted and the target stays as it was.
TEST(AtomicFileReplace, PublishDraftAfterPublishesOnlyTheNewestGeneration)
{
    TempDir dir;
    const QString target = dir.file("p1__home_genre.json");
    int newest = 2;
    auto publish = [&](int generation) {
        // The generation is part of the draft name, so overlapping rebuilds never write into the
        // same draft.
        const QString draft = target + "." + QString::number(generation) + ".tmp";
        // The rebuild lambda is a coroutine whose captures live in the lambda object, not in the
        // coroutine frame, so that object must last until the task has finished.
        return runTask(publishDraftAfter<int>(
            draft, target,
            [draft, generation]() -> QCoro::Task<int> {
                writeDraftFile(draft, QJsonObject{{"gen", generation}});
                co_return generation;
            },
            [&newest, generation] { return generation == newest; }));
    };
    EXPECT_EQ(publish(1), 1);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_FALSE(QFileInfo::exists(target + ".1.tmp"));
    EXPECT_EQ(publish(2), 2);
    EXPECT_EQ(readAll(target), "{\"gen\":2}");
}

// The key is stored with the value and compared on reading, so a value derived from other input
// counts as absent, just like a missing or unparsable file.
TEST(KeyedDerivedValue, AnotherKeyReadsAsNothing)
{
    TempDir dir;
    const QString path = dir.file("p1__live_brand_rails.json");
    EXPECT_FALSE(readKeyedDerivedValue(path, "k1"));
    writeKeyedDerivedValue(path, "k1", QJsonValue(QJsonObject{{"a", 1}}));
    EXPECT_EQ(readKeyedDerivedValue(path, "k1"), QJsonValue(QJsonObject{{"a", 1}}));
    EXPECT_FALSE(readKeyedDerivedValue(path, "k2"));
    EXPECT_FALSE(QFileInfo::exists(path + ".tmp"));
    touch(path, "not json");
    EXPECT_FALSE(readKeyedDerivedValue(path, "k1"));
}

// Two rebuilds of one derived value may save at once: neither may fail on the other's draft,
// and the file always holds one whole value.
TEST(KeyedDerivedValue, TwoWritersAtOnceBothSaveWholeValues)
{
    TempDir dir;
    const QString path = dir.file("p1__live_brand_rails.json");
    // A Qt message handler is a plain function pointer and its lambda can capture nothing, so the
    // counter has to be static. It is reset below because the test may run more than once in one
    // process.
    static std::atomic<int> failures{0};
    failures = 0;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &) {
        if (type >= QtWarningMsg)
            ++failures;
    });
    // A long value makes each save take longer, which gives the two threads more chance to
    // overlap.
    const QString big(20000, QLatin1Char('x'));
    auto writer = [&](int who) {
        for (int i = 0; i < 60 && failures == 0; ++i)
            writeKeyedDerivedValue(path, "k", QJsonValue(QJsonObject{{"who", who}, {"i", i}, {"pad", big}}));
    };
    std::thread a(writer, 1);
    std::thread b(writer, 2);
    a.join();
    b.join();
    // The handler is process-wide, so it is put back only after both threads have ended; earlier,
    // a late message would escape the count.
    qInstallMessageHandler(previous);
    EXPECT_EQ(failures, 0);
    const auto value = readKeyedDerivedValue(path, "k");
    ASSERT_TRUE(value);
    // Each thread ends with i = 59, so whichever saves last leaves 59 in the file; which thread
    // that was is left open.
    EXPECT_EQ(value->toObject().value("i").toInt(), 59);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"p1__live_brand_rails.json"});
}

TEST(EncodeCatalogJsonlLines, EncodesInOrderAcrossSlices)
{
    QList<int> items;
    for (int i = 0; i < 1201; ++i)
        items.append(i);
    // Item i is encoded as its own digits, so the count and the last line, 1200, would reveal a
    // lost or repeated slice.
    const auto lines = runTask(encodeCatalogJsonlLines(items, [](int i) { return QByteArray::number(i); }));
    ASSERT_EQ(lines.size(), 1201);
    EXPECT_EQ(lines.first(), "0");
    EXPECT_EQ(lines.last(), "1200");
}

TEST(AtomicFileReplace, AsyncReplaceWaitsOnTheClockBetweenRetries)
{
    TempDir dir;
    touch(dir.file("draft"), "new");
    // Has to be in place before the task starts, since the first wait begins as soon as the first
    // move has failed.
    fw::ScopedFakeClock clock;
    int moves = 0;
    bool done = false;
    auto task = replaceFileAsync(dir.file("draft"), dir.file("target"), [&](const QString &, const QString &) {
        ++moves;
        throw FileSystemError("busy", EBUSY);
    });
    task.then([&done] { done = true; });
    // The task runs at once up to its first wait, so one move has been made before the clock is
    // touched.
    EXPECT_EQ(moves, 1);
    clock->advance(std::chrono::milliseconds(50));
    EXPECT_EQ(moves, 2);
    clock->advance(std::chrono::milliseconds(150));
    EXPECT_EQ(moves, 3);
    // Stopping 1 ms short of the 400 ms wait shows that the last retry is neither early nor
    // measured from the start.
    clock->advance(std::chrono::milliseconds(399));
    EXPECT_EQ(moves, 3);
    clock->advance(std::chrono::milliseconds(1));
    EXPECT_EQ(moves, 4);
    // The copy that follows the fourth failure may finish after advance has returned, so the end
    // is waited for and not checked at once.
    EXPECT_TRUE(tavoro::testing::waitUntil([&] { return done; }));
    EXPECT_EQ(readAll(dir.file("target")), "new");
}

TEST_F(CatalogStoreTest, ABadShardIsDroppedWithoutStoppingTheCaller)
{
    // A folder where the shard file should go: publishing fails, the draft is removed.
    QDir().mkpath(store.categoryShardPath("p1", "movies", "7"));
    // The inner folder keeps the blocking one from being empty, so simply removing the target
    // cannot clear the way.
    QDir().mkpath(store.categoryShardPath("p1", "movies", "7") + "/inside");
    EXPECT_NO_THROW(store.writeCategoryShardLines("p1", "movies", "7", {"{\"stream_id\":1}"}));
    EXPECT_FALSE(QFileInfo::exists(store.categoryShardPath("p1", "movies", "7") + ".tmp"));
    store.writeCategoryShardLines("p1", "movies", "8", {"{\"stream_id\":2}"});
    // The record is 15 bytes and its line feed makes 16, so the shard after the failed one was
    // written whole.
    EXPECT_EQ(store.categoryShardSize("p1", "movies", "8"), 16);
}
