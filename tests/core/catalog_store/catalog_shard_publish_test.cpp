// A kind's raw list and category shards become current together: the new shards wait in a stage
// that readers never see, and a publish a kill cut short is finished when the catalogue opens.
#include "core/catalog_store/catalog_disk_store.h"

#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>

using namespace tavoro;
using tavoro::testing::TempDir;

namespace {

const QString kProfile = QStringLiteral("p1");
const QString kKind = QStringLiteral("movies");

class ShardPublishTest : public ::testing::Test {
protected:
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        // A file that can't be opened reads as a marker, so a comparison tells a missing file from
        // an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // A fatal assertion returns from this helper only; the test that called it is marked
        // failed but runs on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QString raw() const { return store._path(kProfile, kKind); }
    QString shards() const { return store._shardDir(kProfile, kKind); }
    QString stage() const { return store._shardStageDir(kProfile, kKind); }
    QString journal() const { return store._shardPublishJournalPath(kProfile, kKind); }
    // The id goes through the store's own sanitizer, so the tests follow its naming: "1" in the
    // published folder gives "1.jsonl" there.
    QString shard(const QString &folder, const char *id) const
    {
        return folder + QLatin1Char('/') + CatalogDiskStore::_sanitizeCategoryId(QString::fromLatin1(id)) + ".jsonl";
    }
    // What a reader meets: the raw list and each published shard.
    QMap<QString, QByteArray> seen() const
    {
        // The key "raw" has no extension, so it can't collide with a shard's file name. A missing
        // shard folder adds no entries, while a missing raw list still shows up as the marker.
        QMap<QString, QByteArray> out{{"raw", read(raw())}};
        const QDir dir(shards());
        for (const QString &name : dir.entryList(QDir::Files))
            out.insert(name, read(dir.filePath(name)));
        return out;
    }
    // The old catalogue: categories 1 and 2.
    void publishOld()
    {
        write(raw(), "old\n");
        write(shard(shards(), "1"), "old 1\n");
        write(shard(shards(), "2"), "old 2\n");
    }

    // Declared before the store, so the folder exists when the store is built on its path and is
    // removed after the store is gone.
    TempDir root;
    CatalogDiskStore store{root.path()};
};

} // namespace

TEST_F(ShardPublishTest, StagedShardsAppearOnlyWithTheirRawList)
{
    publishOld();
    const auto before = seen();
    // The new raw list goes to the writer's draft, and the shards go to the stage; both have to
    // stay out of seen() until publishKind.
    auto writer = store.openWriter(kProfile, kKind);
    writer->addLine(QByteArrayView("new"));
    store.openShardStage(kProfile, kKind);
    store.writeStagedCategoryShardLines(kProfile, kKind, "2", {"new 2"});
    store.writeStagedCategoryShardLines(kProfile, kKind, "3", {"new 3"});
    // Staged but absent from the ids given to publishKind below, so this shard must not reach the
    // published folder.
    store.writeStagedCategoryShardLines(kProfile, kKind, "dropped", {"x"});
    EXPECT_EQ(seen(), before) << "nothing staged is visible";

    // category 1 was skipped after its retries: its shard is kept as it was
    store.publishKind(kProfile, kKind, writer.get(), {"1", "2", "3"});
    // Id 1 is listed but was not staged, so its old shard is carried over; 2 is listed and staged,
    // so it is replaced; 3 is new. The order of the three staged writes plays no part.
    const QMap<QString, QByteArray> expected{{"raw", "new\n"}, {"1.jsonl", "old 1\n"}, {"2.jsonl", "new 2\n"},
                                             {"3.jsonl", "new 3\n"}};
    EXPECT_EQ(seen(), expected);
    EXPECT_FALSE(QFileInfo::exists(stage()));
    EXPECT_FALSE(QFileInfo::exists(journal()));
    EXPECT_FALSE(QFileInfo::exists(raw() + ".tmp"));
}

TEST_F(ShardPublishTest, DroppedStageLeavesTheKindAsItWas)
{
    publishOld();
    const auto before = seen();
    auto writer = store.openWriter(kProfile, kKind);
    writer->addLine(QByteArrayView("new"));
    store.openShardStage(kProfile, kKind);
    store.writeStagedCategoryShardLines(kProfile, kKind, "1", {"new 1"});
    // The two halves are discarded separately: abort gives up the raw draft, and dropShardStage
    // removes the staged shards.
    writer->abort();
    store.dropShardStage(kProfile, kKind);
    EXPECT_EQ(seen(), before);
    EXPECT_FALSE(QFileInfo::exists(stage()));
    // a stage a killed refresh left is no publish: recovery leaves the kind alone
    store.openShardStage(kProfile, kKind);
    // This stage has no journal beside it, unlike the cut publishes in the next test, so recovery
    // reports false and the old shards stay current.
    store.writeStagedCategoryShardLines(kProfile, kKind, "1", {"new 1"});
    EXPECT_FALSE(store.recoverShardPublishes(kProfile));
    EXPECT_EQ(seen(), before);
}

// The states a kill can leave once the journal is written, each finished to the new catalogue.
TEST_F(ShardPublishTest, RecoveryFinishesAPublishCutAnywhereAfterItsJournal)
{
    const QMap<QString, QByteArray> newKind{{"raw", "new\n"}, {"1.jsonl", "new 1\n"}};
    // Where the old shard folder is parked between the two folder renames. The name has to match
    // the one recovery works with, or the last two cuts would leave it behind.
    const QString retired = shards() + ".old.tmp";
    // The flags follow the order of a publish and add up: raw list renamed, then published folder
    // retired, then stage renamed into its place. Each row is the state after one more step than
    // the row before.
    struct Cut {
        const char *where;
        bool rawRenamed;
        bool publishedRetired;
        bool stageRenamed;
    };
    for (const Cut &cut : {Cut{"before the raw list", false, false, false},
                           Cut{"after the raw list", true, false, false},
                           Cut{"between the folder renames", true, true, false},
                           Cut{"while the old folder goes", true, true, true}}) {
        SCOPED_TRACE(cut.where);
        // Each cut starts from an empty catalogue folder, so files left by the previous round
        // can't make this one pass.
        QDir(store.catalogDir()).removeRecursively();
        // The old catalogue has categories 1 and 2 but the stage below has only 1. The expected
        // result therefore has no 2.jsonl, which shows that the folder is replaced and not merged.
        publishOld();
        write(shard(stage(), "1"), "new 1\n");
        write(raw() + ".tmp", "new\n");
        // The journal says that a raw list belongs to this publish. In the last three cuts its
        // draft has already been renamed, so recovery must also cope with a journal whose draft is
        // gone.
        write(journal(), "{\"raw\":true}");
        // QFile::rename does not overwrite an existing file, so the old raw list is removed first.
        if (cut.rawRenamed)
            ASSERT_TRUE(QFile::remove(raw()) && QFile::rename(raw() + ".tmp", raw()));
        if (cut.publishedRetired)
            ASSERT_TRUE(QDir().rename(shards(), retired));
        if (cut.stageRenamed)
            ASSERT_TRUE(QDir().rename(stage(), shards()));

        EXPECT_TRUE(store.recoverShardPublishes(kProfile));
        EXPECT_EQ(seen(), newKind);
        for (const QString &left : {stage(), retired, journal(), raw() + ".tmp"})
            EXPECT_FALSE(QFileInfo::exists(left)) << left.toStdString();
        // A second run finds no journal and returns false, so recovery can be repeated at every
        // opening without touching the finished kind.
        EXPECT_FALSE(store.recoverShardPublishes(kProfile)) << "once finished, nothing is left to do";
    }
}
