// Deleting a profile removes everything the device keeps of it and nothing of another profile,
// also while a refresh or build of its catalogue is still writing.
#include "profiles_test_support.h"

#include "core/catalog_store/atomic_file_replace.h"
#include "core/catalog_store/catalog_disk_store.h"
#include "core/catalog_store/catalog_profile_retirement.h"
#include "core/catalog_store/playlist_catalog_cache.h"
#include "core/catalog_store/profile_catalog_cleanup.h"
#include "core/models/category.h"

#include <QDirIterator>

namespace tavoro::testing {
namespace {

// Sets up two profiles with the same kinds of data. Anna is the one that gets deleted, and Bert
// shows that nothing else was touched.
class ProfileDeletionTest : public ProfilesTest {
protected:
    void SetUp() override
    {
        ProfilesTest::SetUp();
        cache = std::make_shared<PlaylistCatalogCache>(*storage);
        // Connects the storage to the catalogue cleanup, so it has to happen before a test removes
        // a profile, and after the cache it is given exists.
        installProfileCatalogCleanup(*storage, cache);
        store.emplace(*cache->_catalogDiskStore());
        anna = makeProfile(QStringLiteral("Anna"));
        bert = makeProfile(QStringLiteral("Bert"));
        storage->saveViewerProfiles({anna, bert});
        for (const ViewerProfile &p : {anna, bert})
            fillProfile(p.id);
    }
    void TearDown() override
    {
        // The cleaner was installed with the cache, so it is taken out before the base class tears
        // the storage down.
        storage->setProfileCatalogCleaner({});
        ProfilesTest::TearDown();
    }

    static ViewerProfile makeProfile(const QString &name)
    {
        ViewerProfile p;
        p.id = ViewerProfile::newId();
        p.name = name;
        return p;
    }

    // Catalogue files, shards, a side file, cached lists, history, favourites and a setting.
    void fillProfile(const QString &id)
    {
        // The list is finished only by commit. The test of a running build leaves that step out to
        // keep a list half written.
        auto writer = store->openWriter(id, QStringLiteral("live"));
        writer->addLine(QByteArrayView("{\"stream_id\":1,\"name\":\"One\"}"));
        writer->commit();
        store->writeCategoryShardLines(id, QStringLiteral("live"), QStringLiteral("7"), {"{\"stream_id\":1}"});
        store->setRawSkippedCategories(id, QStringLiteral("live"), {QStringLiteral("9")});
        Category c;
        c.categoryId = QStringLiteral("7");
        c.categoryName = QStringLiteral("News");
        run(cache->saveCachedLiveCategories({c}, id));
        storage->profileEntriesFor(storagebox::watchHistory, id).put(QStringLiteral("movie_1"), BoxValue(QStringLiteral("h")));
        storage->profileEntriesFor(storagebox::favorites, id).put(QStringLiteral("live_1"), BoxValue(QStringLiteral("f")));
        storage->writeProfilePreferenceFor(id, QStringLiteral("live_recent_stream_ids"), BoxValue(QStringLiteral("[1]")));
        // The start of the id goes into the credential, so the two profiles hold different ones.
        run(storage->saveCredential(Credential::fromXtreamInput(QStringLiteral("http://127.0.0.1:9"), id.left(8), QStringLiteral("p")), id));
    }

    // Every file and folder under the data folder whose name begins with the profile id.
    QStringList filesOf(const QString &id) const
    {
        QStringList found;
        // Hidden entries are listed as well, so a leftover dot file would also be found.
        QDirIterator it(dir.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The id is searched in the whole path, so a file inside a folder named after the
            // profile counts even if its own name lacks the id.
            if (path.contains(id))
                found.append(path);
        }
        return found;
    }
    // Uses EXPECT throughout, so one missing piece does not hide the others.
    bool keepsEverything(const QString &id)
    {
        EXPECT_FALSE(filesOf(id).isEmpty());
        EXPECT_TRUE(store->hasNonEmptyRawCatalog(id, QStringLiteral("live")));
        EXPECT_TRUE(storage->profileEntriesFor(storagebox::watchHistory, id).contains(QStringLiteral("movie_1")));
        EXPECT_TRUE(storage->profileEntriesFor(storagebox::favorites, id).contains(QStringLiteral("live_1")));
        EXPECT_TRUE(storage->getCredential(id));
        EXPECT_FALSE(runTask(cache->getCachedLiveCategories(id)).isEmpty());
        EXPECT_TRUE(storage->readProfilePreferenceFor(id, QStringLiteral("live_recent_stream_ids")));
        // HasFailure covers the whole test so far, not just this call: an earlier failed check
        // makes this false too.
        return !::testing::Test::HasFailure();
    }

    std::shared_ptr<PlaylistCatalogCache> cache;
    // Optional because it can be built only in SetUp, from the cache's own disk store.
    std::optional<CatalogDiskStore> store;
    ViewerProfile anna;
    ViewerProfile bert;
};

TEST_F(ProfileDeletionTest, RemovesEveryFileAndEntryOfThatProfileOnly)
{
    // Proves that the data was there first. Without it the empty results below would also pass for
    // a profile that was never filled.
    ASSERT_TRUE(keepsEverything(anna.id));
    ASSERT_TRUE(runTask(storage->removeViewerProfile(anna.id)));

    EXPECT_EQ(filesOf(anna.id), QStringList());
    EXPECT_FALSE(storage->profileEntriesFor(storagebox::watchHistory, anna.id).contains(QStringLiteral("movie_1")));
    EXPECT_FALSE(storage->profileEntriesFor(storagebox::favorites, anna.id).contains(QStringLiteral("live_1")));
    EXPECT_FALSE(storage->getCredential(anna.id));
    EXPECT_TRUE(runTask(cache->getCachedLiveCategories(anna.id)).isEmpty());
    EXPECT_FALSE(storage->readProfilePreferenceFor(anna.id, QStringLiteral("live_recent_stream_ids")));
    // Runs the full set of checks on the other profile, since a cleanup that matched too widely
    // would show up here.
    EXPECT_TRUE(keepsEverything(bert.id));
}

TEST_F(ProfileDeletionTest, ABuildStillWritingForTheDeletedProfileLeavesNothingBehind)
{
    // a refresh has a list half written, and will write a shard and a side file afterwards
    auto writer = store->openWriter(anna.id, QStringLiteral("movies"));
    // Not committed: this writer is still open while the profile is deleted.
    writer->addLine(QByteArrayView("{\"stream_id\":5,\"name\":\"Five\"}"));

    ASSERT_TRUE(runTask(storage->removeViewerProfile(anna.id)));
    // The unfinished file has to go too, although its writer is still alive.
    EXPECT_EQ(filesOf(anna.id), QStringList());

    // Adding a line after the deletion raises nothing. The refusal comes at commit, and the abort
    // that follows must not bring a file back.
    writer->addLine(QByteArrayView("{\"stream_id\":6,\"name\":\"Six\"}"));
    EXPECT_THROW(writer->commit(), FileSystemError);
    writer->abort();
    EXPECT_THROW(store->writeCategoryShardLines(anna.id, QStringLiteral("movies"), QStringLiteral("3"), {"{\"stream_id\":5}"}),
                 FileSystemError);
    // Unlike its neighbours this call does not throw for a deleted profile. That it wrote nothing
    // is shown by the file check below.
    store->setRawSkippedCategories(anna.id, QStringLiteral("movies"), {QStringLiteral("4")});
    // A new writer is refused when it is opened, so a build that moves on to its next list stops
    // there.
    EXPECT_THROW(store->openWriter(anna.id, QStringLiteral("series")), FileSystemError);
    // This function gets only a path and no profile id, so the refusal has to work from the path
    // alone.
    EXPECT_THROW(writeWholeFile(store->derivedPath(anna.id, QStringLiteral("x")), "{}"), FileSystemError);
    // Repeated after the late writes, because the first check could not see files created by them.
    EXPECT_EQ(filesOf(anna.id), QStringList());

    // the other profile's refresh goes on as before
    auto other = store->openWriter(bert.id, QStringLiteral("movies"));
    other->addLine(QByteArrayView("{\"stream_id\":5,\"name\":\"Five\"}"));
    other->commit();
    EXPECT_TRUE(store->hasNonEmptyRawCatalog(bert.id, QStringLiteral("movies")));
    EXPECT_TRUE(keepsEverything(bert.id));
}

TEST_F(ProfileDeletionTest, RemovingOnlyThePlaylistKeepsTheProfileWritable)
{
    // Drops the catalogue and the credential but keeps the history, as the profile itself goes on
    // existing.
    run(storage->deletePlaylistForProfile(anna.id));
    EXPECT_FALSE(store->hasNonEmptyRawCatalog(anna.id, QStringLiteral("live")));
    EXPECT_FALSE(storage->getCredential(anna.id));
    EXPECT_TRUE(storage->profileEntriesFor(storagebox::watchHistory, anna.id).contains(QStringLiteral("movie_1")));
    // a later playlist is written as usual
    fillProfile(anna.id);
    // The full check passes only if the refill could write everything again, which a retired
    // profile would refuse.
    EXPECT_TRUE(keepsEverything(anna.id));
    // Asks directly whether the path was retired: removing a playlist must not mark it, or a later
    // playlist could not be stored.
    EXPECT_FALSE(isRetiredCatalogPath(store->_path(anna.id, QStringLiteral("live"))));
}

} // namespace
} // namespace tavoro::testing
