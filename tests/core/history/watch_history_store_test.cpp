/*
 * Covers the local watch history: adding, progress, listing, removal and the removal markers.
 * Entries live in a box under profile-prefixed keys, while a profile's markers are one JSON text
 * in the preferences, mapping keys such as movie_3 to a time. Removing or clearing writes markers
 * and adding the same title again drops its marker, so several tests check both places.
 */
#include "history_fixture.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace tavoro;
using tavoro::testing::HistoryFixture;
using tavoro::testing::runTask;

namespace {

class WatchHistory : public HistoryFixture {};

TEST_F(WatchHistory, SecondAddRefreshesLabelsAndKeepsResumePoint)
{
    runTask(history.addToHistory("movie", 4711, "Old", QStringLiteral("p.jpg"), QStringLiteral("mkv")));
    runTask(history.updateProgress("movie", 4711, 0.5, 60000, 120000));
    // Moves the clock so that the refreshed timestamp can be told from the first one.
    advance(1000);
    runTask(history.addToHistory("movie", 4711, "New", std::nullopt, std::nullopt));

    const auto list = history.getWatchHistory();
    ASSERT_EQ(list.size(), 1);
    const QVariantMap &e = list.first();
    EXPECT_EQ(e.value("name").toString(), "New");
    EXPECT_EQ(e.value("poster").toString(), "p.jpg") << "no poster given keeps the old one";
    EXPECT_TRUE(e.value("ext").isNull()) << "ext is always replaced";
    EXPECT_EQ(e.value("lastPositionMs").toLongLong(), 60000);
    EXPECT_EQ(e.value("durationMs").toLongLong(), 120000);
    EXPECT_DOUBLE_EQ(e.value("progress").toDouble(), 0.5);
    EXPECT_EQ(e.value("timestamp").toLongLong(), now());
    EXPECT_TRUE(stored("p1|movie_4711").has_value());
}

TEST_F(WatchHistory, ProgressNeverCreatesAndLiveChangesNothing)
{
    // No entry exists yet, so the progress is dropped rather than creating one without a name.
    runTask(history.updateProgress("movie", 1, 0.2, 10, 50));
    EXPECT_FALSE(stored("p1|movie_1"));
    runTask(history.addToHistory("live", 7, "Channel"));
    runTask(history.removeFromHistory("live", 7));
    EXPECT_EQ(BoxStore::instance().box(storagebox::watchHistory).length(), 0);
    EXPECT_TRUE(tombstoneText().isEmpty()) << "a live removal leaves no marker";
}

TEST_F(WatchHistory, ListIsNewestFirstWithoutLiveAndOtherProfiles)
{
    runTask(history.addToHistory("movie", 1, "A"));
    advance(10);
    runTask(history.addToHistory("series", 2, "B", std::nullopt, std::nullopt, 9));
    // Put in directly, as addToHistory ignores live and writes for p1. Times 99 ms ahead would
    // place both entries at the top if a filter let them through.
    BoxStore::instance().box(storagebox::watchHistory).put("p1|live_3", BoxValue::map({{"type", "live"}, {"id", 3}, {"timestamp", now() + 99}}));
    BoxStore::instance().box(storagebox::watchHistory).put("p10|movie_4", BoxValue::map({{"type", "movie"}, {"id", 4}, {"timestamp", now() + 99}}));
    auto list = history.getWatchHistory();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].value("id").toLongLong(), 2);
    EXPECT_EQ(list[0].value("seriesId").toLongLong(), 9);
    EXPECT_EQ(list[1].value("id").toLongLong(), 1);
    EXPECT_FALSE(list[1].contains("seriesId"));
    list[0]["name"] = "changed";
    EXPECT_EQ(history.getWatchHistory()[0].value("name").toString(), "B") << "copies only";
}

TEST_F(WatchHistory, RemovingAnEpisodeWithSeriesIdRemovesTheSeries)
{
    runTask(history.addToHistory("series", 11, "E1", std::nullopt, std::nullopt, 5));
    runTask(history.addToHistory("series", 12, "E2", std::nullopt, std::nullopt, 5));
    runTask(history.addToHistory("series", 13, "Other", std::nullopt, std::nullopt, 6));
    // With a series id, both stored episodes of series 5 go and get a marker of their own, while
    // series 6 stays. Without one, as below for 13, the episode's own key is enough.
    runTask(history.removeFromHistory("series", 11, 5));
    EXPECT_EQ(history.getWatchHistory().size(), 1);
    const QJsonObject markers = QJsonDocument::fromJson(tombstoneText().toUtf8()).object();
    EXPECT_EQ(markers.keys(), (QStringList{"series_11", "series_12"}));

    runTask(history.removeFromHistory("series", 13));
    EXPECT_TRUE(history.getWatchHistory().isEmpty());
    EXPECT_TRUE(QJsonDocument::fromJson(tombstoneText().toUtf8()).object().contains("series_13"));
}

TEST_F(WatchHistory, ClearHistoryMarksEveryEntryWithOneTime)
{
    // Clearing an empty history leaves no marker text at all.
    runTask(history.clearHistory());
    EXPECT_TRUE(tombstoneText().isEmpty());
    for (int id : {1, 2, 3})
        runTask(history.addToHistory("movie", id, "M"));
    advance(5);
    // The markers carry the time of this call, 5 ms after the entries were added.
    runTask(history.clearHistory());
    const QJsonObject markers = QJsonDocument::fromJson(tombstoneText().toUtf8()).object();
    ASSERT_EQ(markers.size(), 3);
    for (const auto &v : markers)
        EXPECT_EQ(v.toInteger(), now());
}

TEST_F(WatchHistory, TombstonesKeepThe300NewestAndUpToIsInclusive)
{
    HistoryTombstones markers;
    // Times run from 1000 to 1304, so the five oldest, movie_0 to movie_4, do not survive the
    // write and read below.
    for (int i = 0; i < 305; ++i)
        markers.insert(QStringLiteral("movie_%1").arg(i), 1000 + i);
    history._writeHistoryTombstones(markers);
    auto read = history._historyTombstones();
    EXPECT_EQ(read.size(), 300);
    EXPECT_FALSE(read.contains("movie_4"));
    EXPECT_TRUE(read.contains("movie_5"));

    // movie_5 has exactly the time 1005 and goes too.
    runTask(history.clearHistoryTombstonesUpTo(1005));
    read = history._historyTombstones();
    EXPECT_FALSE(read.contains("movie_5"));
    EXPECT_TRUE(read.contains("movie_6"));
    // 5000 lies past the last marker at 1304, so none is left, and the preference is deleted
    // instead of kept as an empty object.
    runTask(history.clearHistoryTombstonesUpTo(5000));
    EXPECT_FALSE(storage.readPreference("profile:p1:history_tombstones")) << "nothing left deletes the key";
}

TEST_F(WatchHistory, ReaddingDropsTheMarkerAndClearingAProfileLeavesNone)
{
    runTask(history.addToHistory("movie", 1, "M"));
    runTask(history.removeFromHistory("movie", 1));
    EXPECT_FALSE(tombstoneText().isEmpty());
    // If the marker stayed, a pull from the account would refuse records of a title that is back
    // in the history.
    runTask(history.addToHistory("movie", 1, "M"));
    EXPECT_TRUE(tombstoneText().isEmpty());

    BoxStore::instance().box(storagebox::watchHistory).put("p10|movie_2", BoxValue::map({{"type", "movie"}, {"id", 2}}));
    // Unlike clearHistory, this leaves no markers for the entries it deletes.
    runTask(history.clearWatchHistoryForProfile("p1"));
    EXPECT_FALSE(stored("p1|movie_1"));
    EXPECT_TRUE(stored("p10|movie_2")) << "p1| does not match p10|";
    EXPECT_TRUE(tombstoneText().isEmpty());
}

TEST_F(WatchHistory, UnreadableTombstoneValueReadsAsNone)
{
    // A number, empty text, broken JSON and a JSON array: none is text holding a JSON object, so
    // they read as no markers, without an exception.
    for (const BoxValue &bad : {BoxValue(42), BoxValue(""), BoxValue("not json"), BoxValue("[1]")}) {
        storage.writePreference("profile:p1:history_tombstones", bad);
        EXPECT_TRUE(history._historyTombstones().isEmpty());
    }
}

TEST_F(WatchHistory, ClosedBoxStillWritesRemovalMarker)
{
    // Markers are kept in the preferences, not in this box, so a removal is remembered even while
    // the box is closed.
    BoxStore::instance().closeBox(storagebox::watchHistory);
    EXPECT_TRUE(history.getWatchHistory().isEmpty());
    runTask(history.removeFromHistory("movie", 3));
    EXPECT_TRUE(tombstoneText().contains("movie_3"));
}

} // namespace
