/*
 * Exercises HistorySync on local storage, with hand-made account records in place of a server.
 * Upserts, complete pulls, metadata and favourites go in, and the tests look at the boxes, at the
 * snapshots meant for upload and at the remembered state of the last sync. That state and the
 * removal markers decide whether a difference means added or deleted, so the order of calls and
 * the steps of the fake clock matter. The account says vod where local history says movie.
 */
#include "core/history/favorites_store.h"
#include "core/history/history_sync.h"
#include "history_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

using namespace tavoro;
using tavoro::testing::HistoryFixture;
using tavoro::testing::runTask;
using tavoro::testing::waitUntil;

namespace {

// Positions are in seconds here but in milliseconds in the store. The defaults of 30 and 120 give
// a progress of 0.25; updatedAt and seriesId are left for the test to set.
BackendHistoryEntry remoteEntry(QString type, qint64 id, std::optional<QDateTime> watchedAt, qint64 pos = 30, qint64 dur = 120)
{
    BackendHistoryEntry e;
    e.type = std::move(type);
    e.itemId = QString::number(id);
    e.positionSeconds = pos;
    e.durationSeconds = dur;
    e.watchedAt = std::move(watchedAt);
    return e;
}

class AccountHistorySync : public HistoryFixture {
protected:
    QDateTime at(qint64 ms) const { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC); }
    HistorySync sync{storage};
};

TEST_F(AccountHistorySync, TombstonedEntryIsNotRestoredByUpsertOrReplace)
{
    runTask(history.addToHistory("movie", 4711, "M"));
    runTask(history.removeFromHistory("movie", 4711));
    // Watched 5 s after the removal, so the marker has to win even over a newer watch time.
    const QList<BackendHistoryEntry> remote{remoteEntry("vod", 4711, at(now() + 5000))};
    runTask(sync.upsertHistoryFromBackend(remote));
    EXPECT_FALSE(stored("p1|movie_4711"));
    runTask(sync.replaceHistoryFromBackend(remote));
    EXPECT_FALSE(stored("p1|movie_4711"));
}

TEST_F(AccountHistorySync, OnlyNewerWatchTimesReplaceLocalProgress)
{
    runTask(history.addToHistory("movie", 1, "Local", QStringLiteral("p.jpg")));
    const qint64 local = now();
    runTask(sync.upsertHistoryFromBackend({remoteEntry("vod", 1, at(local), 99, 100)}));
    EXPECT_EQ(history.getWatchHistory()[0].value("lastPositionMs").toLongLong(), 0) << "equal time keeps local";

    runTask(sync.upsertHistoryFromBackend({remoteEntry("vod", 1, std::nullopt, 99, 100)}));
    EXPECT_EQ(history.getWatchHistory()[0].value("lastPositionMs").toLongLong(), 0) << "no watched_at never overwrites";

    // One millisecond is enough to win. 30 s become 30000 ms and 30 / 120 gives the progress,
    // while name and poster stay local.
    runTask(sync.upsertHistoryFromBackend({remoteEntry("vod", 1, at(local + 1), 30, 120)}));
    const QVariantMap e = history.getWatchHistory()[0];
    EXPECT_EQ(e.value("lastPositionMs").toLongLong(), 30000);
    EXPECT_EQ(e.value("durationMs").toLongLong(), 120000);
    EXPECT_DOUBLE_EQ(e.value("progress").toDouble(), 0.25);
    EXPECT_EQ(e.value("timestamp").toLongLong(), local + 1);
    EXPECT_EQ(e.value("name").toString(), "Local");
    EXPECT_EQ(e.value("poster").toString(), "p.jpg");
}

TEST_F(AccountHistorySync, MissingEntryIsCreatedTimedByUpdatedAtOrNow)
{
    auto withUpdated = remoteEntry("series", 7, std::nullopt);
    withUpdated.updatedAt = at(1234);
    withUpdated.seriesId = 70;
    // Entry 7 falls back to updatedAt; entry 8 has neither time and gets the current one. An
    // episode arrives with the type series, and the word episode is not accepted, so nothing is
    // stored for 9.
    runTask(sync.upsertHistoryFromBackend({withUpdated, remoteEntry("vod", 8, std::nullopt), remoteEntry("episode", 9, std::nullopt),
                                           remoteEntry("vod", 0, std::nullopt)}));
    const auto episode = stored("p1|series_7");
    ASSERT_TRUE(episode);
    EXPECT_EQ(episode->member("timestamp")->toInt(), 1234);
    EXPECT_EQ(episode->member("name")->toText(), "Episode 7");
    EXPECT_EQ(episode->member("seriesId")->toInt(), 70);
    const auto movie = stored("p1|movie_8");
    ASSERT_TRUE(movie) << "a downloaded vod is a local movie";
    EXPECT_EQ(movie->member("timestamp")->toInt(), now());
    EXPECT_EQ(movie->member("name")->toText(), "Movie 8");
    EXPECT_FALSE(stored("p1|episode_9"));
}

TEST_F(AccountHistorySync, CompletePullDeletesOnlyWhatWasOnTheAccountAndNotWatchedSince)
{
    runTask(history.addToHistory("movie", 1, "A"));
    runTask(history.addToHistory("movie", 2, "B"));
    advance(10);
    const QList<BackendHistoryEntry> first{remoteEntry("vod", 1, std::nullopt), remoteEntry("vod", 2, std::nullopt)};
    // This pull sets what the next one compares with. It remembers local keys, movie_1 for vod 1.
    runTask(sync.replaceHistoryFromBackend(first));
    EXPECT_EQ(history.getWatchHistory().size(), 2) << "first pull deletes nothing";
    EXPECT_EQ(sync._historyRemoteSeen().keys, (QStringList{"movie_1", "movie_2"}));

    advance(10);
    runTask(history.addToHistory("movie", 3, "Local only"));
    runTask(history.updateProgress("movie", 2, 0.1, 1, 10)); // watched after the pull
    advance(10);
    // Counting from the start of the test, movie 1 was watched at 0 ms, the last pull came at 10,
    // and movies 2 and 3 were watched at 20. The empty list deletes what that pull saw and nobody
    // watched after it, which is movie 1 alone.
    runTask(sync.replaceHistoryFromBackend({}));
    EXPECT_FALSE(stored("p1|movie_1")) << "deleted on the account since the last pull";
    EXPECT_TRUE(stored("p1|movie_2")) << "watched here after that pull";
    EXPECT_TRUE(stored("p1|movie_3")) << "never on the account";
}

TEST_F(AccountHistorySync, UploadRecordsUseAccountWordsAndDeriveDuration)
{
    // With durationMs 0 the length is derived from position and progress: 30 s / 0.25 = 120 s.
    BoxStore::instance().box(storagebox::watchHistory).put("p1|movie_5", BoxValue::map({{"type", "movie"}, {"id", "5"},
        {"progress", 0.25}, {"lastPositionMs", 30000}, {"durationMs", 0}, {"timestamp", 1000}}));
    // Timestamp 0 counts as no watch time, so watchedAt stays unset and toJson leaves the field
    // out. 2500 ms round up to 3 s.
    BoxStore::instance().box(storagebox::watchHistory).put("p1|series_6", BoxValue::map({{"type", "series"}, {"id", 6.0},
        {"lastPositionMs", 1500}, {"durationMs", 2500}, {"seriesId", 60}, {"timestamp", 0}}));
    // A type without an account word is skipped, so two records remain.
    BoxStore::instance().box(storagebox::watchHistory).put("p1|clip_7", BoxValue::map({{"type", "clip"}, {"id", 7}}));
    const auto snapshot = sync.getBackendHistorySnapshot();
    ASSERT_EQ(snapshot.size(), 2);
    EXPECT_EQ(snapshot[0].type, "vod");
    EXPECT_EQ(snapshot[0].itemId, "5");
    EXPECT_EQ(snapshot[0].positionSeconds, 30);
    EXPECT_EQ(snapshot[0].durationSeconds, 120);
    EXPECT_EQ(snapshot[0].watchedAt->toMSecsSinceEpoch(), 1000);
    EXPECT_EQ(snapshot[1].positionSeconds, 2) << "1.5 s rounds away from zero";
    EXPECT_EQ(snapshot[1].durationSeconds, 3);
    EXPECT_EQ(snapshot[1].seriesId, 60);
    EXPECT_FALSE(snapshot[1].watchedAt);
    const QJsonObject json = snapshot[1].toJson();
    EXPECT_EQ(json.value("series_id").toString(), "60");
    EXPECT_FALSE(json.contains("watched_at"));
    EXPECT_FALSE(json.contains("updated_at"));
}

TEST_F(AccountHistorySync, MetadataTextRoundTripsNamesAndNeverCreatesEntries)
{
    runTask(history.addToHistory("movie", 1, "  Title ", QStringLiteral("null"), QStringLiteral("mkv")));
    advance(10);
    runTask(history.addToHistory("series", 2, "", std::nullopt, std::nullopt, 20));
    const QString text = sync._backendHistoryMetadataSnapshot();
    // Newest first, so series 2 leads. The name is trimmed, an empty name is left out, and the
    // poster text null counts as none.
    EXPECT_EQ(text.toStdString(), R"([{"type":"series","item_id":"2","series_id":20},{"type":"vod","item_id":"1","name":"Title","ext":"mkv"}])");

    // Movie 99 has no local entry and the last element is no object; both are passed over while
    // movie 1 is still updated.
    runTask(sync._applyBackendHistoryMetadata(
        R"([{"type":"vod","item_id":"1","name":"Renamed","poster":"x.jpg"},{"type":"movie","id":99,"name":"Ghost"},"junk"])"));
    const auto movie = stored("p1|movie_1");
    EXPECT_EQ(movie->member("name")->toText(), "Renamed");
    EXPECT_EQ(movie->member("poster")->toText(), "x.jpg");
    EXPECT_FALSE(stored("p1|movie_99"));
    runTask(sync._applyBackendHistoryMetadata("not json"));
}

TEST_F(AccountHistorySync, DownloadedMovieFavouritesMatchTheLocalVodKeys)
{
    FavoritesStore favorites(storage);
    runTask(favorites.addFavorite("vod", 4711));
    // movie 4711 maps to vod_4711, which is already there, so no second key appears. The type
    // episode and an id that is no number are dropped.
    runTask(sync.mergeFavoritesFromBackend({{"movie", "4711"}, {"live", "12"}, {"episode", "3"}, {"series", "x"}}));
    EXPECT_EQ(favorites.allFavorites(), (QStringList{"live_12", "vod_4711"}));

    // A complete list, unlike the merge above, also takes away vod_4711 and live_12.
    runTask(sync.replaceFavoritesFromBackend({{"movie", "5"}}));
    EXPECT_EQ(favorites.allFavorites(), QStringList{"vod_5"});
    EXPECT_EQ(BoxStore::instance().box(storagebox::favorites).length(), 1);
    const auto up = sync.getBackendFavoritesSnapshot();
    ASSERT_EQ(up.size(), 1);
    EXPECT_EQ(up[0], (BackendFavorite{"vod", "5"}));
}

TEST_F(AccountHistorySync, FavouritesMergeAgainstTheLastSyncedListKeepsEitherSidesChanges)
{
    // The rule behind the rows: an id stays if both sides have it, or if one side has it and
    // synced lacks it. In the last row 1 was synced and is gone there, so it goes; 3 is new here,
    // so it stays. unsynced is true where merged differs from remote.
    struct Case {
        const char *what;
        QList<qint64> synced, local, remote, merged;
        bool unsynced;
    };
    const QList<Case> cases{
        {"added on another device", {1}, {1}, {1, 2}, {1, 2}, false},
        {"removed on another device", {1, 2}, {1, 2}, {1}, {1}, false},
        {"added here, not uploaded", {1}, {1, 3}, {1}, {1, 3}, true},
        {"removed here, not uploaded", {1, 2}, {1}, {1, 2}, {1}, true},
        {"added on both", {}, {3}, {2}, {2, 3}, true},
        {"removed there, added here", {1}, {1, 3}, {}, {3}, true},
    };
    const auto records = [](const QList<qint64> &ids) {
        QList<BackendFavorite> out;
        for (qint64 id : ids)
            out.append({"live", QString::number(id)});
        return out;
    };
    const auto keys = [](const QList<qint64> &ids) {
        QStringList out;
        for (qint64 id : ids)
            out.append("live_" + QString::number(id));
        return out;
    };
    FavoritesStore favorites(storage);
    for (const Case &c : cases) {
        runTask(favorites.clearFavoritesForProfile("p1"));
        for (qint64 id : c.local)
            runTask(favorites.addFavorite("live", id));
        // The base has to be set before the replace, which compares both sides with it. It also
        // overwrites the one left by the previous case.
        sync.markFavoritesSynced(records(c.synced));
        EXPECT_EQ(runTask(sync.replaceFavoritesFromBackend(records(c.remote))), c.unsynced) << c.what;
        QStringList after = favorites.allFavorites();
        after.sort();
        EXPECT_EQ(after, keys(c.merged)) << c.what;
        EXPECT_EQ(sync.hasUnsyncedFavorites(), c.unsynced) << c.what;
    }

    // a change list from another device brings back nothing removed here and not uploaded yet
    runTask(favorites.clearFavoritesForProfile("p1"));
    runTask(favorites.addFavorite("live", 1));
    // 2 was synced and is not local, so it reads as a removal waiting for upload. The merge
    // refuses 2 and adds 3. The base grows to 1, 2 and 3; because it keeps 2, that removal still
    // counts as unsynced.
    sync.markFavoritesSynced(records({1, 2}));
    runTask(sync.mergeFavoritesFromBackend(records({2, 3})));
    EXPECT_EQ(favorites.allFavorites(), keys({1, 3}));
    EXPECT_EQ(*sync._favoritesSyncedBase(), (QSet<QString>{"live_1", "live_2", "live_3"}));
}

TEST_F(AccountHistorySync, DirtyProfilesAreStoredOnceAndSorted)
{
    sync.markRemoteProfileDirty("p2");
    sync.markRemoteProfileDirty("p1");
    sync.markRemoteProfileDirty("p2");
    sync.markRemoteProfileDirty("");
    EXPECT_EQ(storage.readPreference("tavoro_dirty_remote_profile_ids")->toText(), R"(["p1","p2"])");
    sync.clearRemoteProfileDirty("p1");
    sync.clearRemoteProfileDirty("p2");
    EXPECT_EQ(storage.readPreference("tavoro_dirty_remote_profile_ids")->toText(), "[]");
    // Valid JSON but no array; it reads as an empty list.
    storage.writePreference("tavoro_dirty_remote_profile_ids", BoxValue("{}"));
    EXPECT_TRUE(sync.getDirtyRemoteProfileIds().isEmpty());
}

TEST_F(AccountHistorySync, NothingHappensWithoutAScopedProfile)
{
    // Without a scope there is no profile to write under, so the calls end quietly and both boxes
    // stay empty.
    storage.setActiveProfileScope(std::nullopt);
    runTask(sync.upsertHistoryFromBackend({remoteEntry("vod", 1, at(5))}));
    runTask(sync.mergeFavoritesFromBackend({{"vod", "1"}}));
    runTask(sync.replaceHistoryFromBackend({remoteEntry("vod", 1, at(5))}));
    EXPECT_EQ(BoxStore::instance().box(storagebox::watchHistory).length(), 0);
    EXPECT_EQ(BoxStore::instance().box(storagebox::favorites).length(), 0);
    EXPECT_TRUE(sync.getBackendHistorySnapshot().isEmpty());
}

// Removals, upserts and complete pulls of one profile are started without waiting, so they
// queue on the history lock in random orders; a removed item must never come back.
TEST_F(AccountHistorySync, InterleavedRemovalsAndPullsNeverResurrectARemovedEntry)
{
    QRandomGenerator rng(20261216);
    constexpr int kItems = 12;
    QSet<qint64> removed;
    for (int round = 0; round < 40; ++round) {
        for (int id = 1; id <= kItems; ++id) {
            // A removed id is not added again: addToHistory drops its marker, and a pull could
            // then rightly restore it.
            if (!removed.contains(id) && rng.bounded(3) == 0)
                runTask(history.addToHistory("movie", id, "M"));
        }
        // Something else (a progress save) holds the lock while the operations are requested.
        ASSERT_TRUE(storage.historyLock().tryLock());
        // Takes over the lock got by tryLock and keeps it held until release().
        AsyncMutex::Guard holder(&storage.historyLock());
        // QCoro tasks start as soon as they are called, so the operations below run up to the held
        // lock and wait there.
        std::vector<QCoro::Task<>> running;
        QSet<qint64> removedThisRound;
        for (int op = 0; op < 8; ++op) {
            advance(rng.bounded(5));
            QList<BackendHistoryEntry> remote;
            for (int id = 1; id <= kItems; ++id) {
                // Watch times lie 0 to 99999 ms ahead of the clock, so comparing times seldom
                // stops a record and the marker has to.
                if (rng.bounded(2) == 0)
                    remote.append(remoteEntry(rng.bounded(2) ? "vod" : "movie", id, at(now() + rng.bounded(100000))));
            }
            switch (rng.bounded(3)) {
            case 0: {
                const qint64 id = 1 + rng.bounded(kItems);
                removedThisRound.insert(id);
                running.push_back(history.removeFromHistory("movie", id));
                break;
            }
            case 1: running.push_back(sync.upsertHistoryFromBackend(remote)); break;
            default: running.push_back(sync.replaceHistoryFromBackend(remote)); break;
            }
        }
        // Must come before the waits below: the tasks need this lock and would not finish while it
        // is held.
        holder.release();
        for (auto &task : running)
            runTask(std::move(task));
        removed.unite(removedThisRound);
        // Ids from earlier rounds are checked too, so their markers must last. Twelve items stay
        // far below the 300 markers kept.
        for (qint64 id : removed)
            ASSERT_FALSE(stored(QStringLiteral("p1|movie_%1").arg(id))) << "round " << round << " resurrected " << id;
    }
    // Without a single removal the loop would have proved nothing.
    EXPECT_FALSE(removed.isEmpty());
}

} // namespace
