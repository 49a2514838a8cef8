/*
 * Checks which watch-history entries reach the continue-watching rail and how they fold into
 * cards. Small builders make history maps and a variant index, which the tests pass straight in,
 * so no fixture is needed. Entries are collapsed by variant group, title, identity or series, and
 * the entry that stands for a card is then checked for visibility. The first entry in the history
 * wins its card, so the order in which each test lists its entries matters.
 */
#include "core/home/continue_watching.h"

#include <QJsonObject>

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

QVariantMap movie(qint64 id, const QString &name, double progress, qint64 timestamp = 0)
{
    return {{"type", "movie"}, {"id", id}, {"name", name}, {"progress", progress}, {"timestamp", timestamp}};
}

QVariantMap episode(qint64 id, qint64 seriesId, const QString &name, double progress = 0.5)
{
    return {{"type", "series"}, {"id", id}, {"seriesId", seriesId}, {"name", name}, {"progress", progress}};
}

// Maps every id of the group to the whole group, itself included, so a lookup by any member finds
// the others.
SourceVariantIndex variants(const QList<qint64> &group)
{
    QList<QJsonObject> list;
    for (const qint64 id : group)
        list.append(QJsonObject{{"id", id}, {"n", "v"}});
    SourceVariantIndex index;
    for (const qint64 id : group)
        index.insert(id, catalogVariantsOf(list));
    return index;
}

QList<qint64> idsOf(const WatchHistoryEntries &entries)
{
    QList<qint64> ids;
    for (const QVariantMap &e : entries)
        ids.append(e.value("id").toLongLong());
    return ids;
}

// For films 0.01 and 0.94 pass, while 0.0099 and 0.95 do not. Episodes pass even at 0 and 1 as
// long as they name their series. An id of 0 hides a film with a placeholder or empty name, and a
// series id of 0 hides "Episode 3".
TEST(ContinueWatchingVisibility, ProgressWindowAndIdentifiableEntries)
{
    struct Case {
        QVariantMap entry;
        bool visible;
    };
    const Case cases[] = {
        {movie(1, "Heat", 0.95), false},
        {movie(1, "Heat", 0.0099), false},
        {movie(1, "Heat", 0.01), true},
        {movie(1, "Heat", 0.94), true},
        {movie(0, "Movie 0", 0.5), false},
        {movie(5, "Movie 5", 0.5), true}, // placeholder name, but a usable id
        {movie(0, "", 0.5), false},
        {episode(3, 9, "Show", 0), true},
        {episode(3, 9, "Show", 1), true},
        {episode(3, 0, "Episode 3", 0.5), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isContinueWatchingVisible(c.entry), c.visible) << c.entry.value("name").toString().toStdString();
}

// Collapsing has to come before the progress filter. In the second history film 10 is first and
// finished at 0.99, so it stands for the group and the card vanishes; filtering first would leave
// 11 at 0.4 and bring the card back.
TEST(ContinueWatchingCollapse, VariantsOfOneFilmShowTheNewestEntryAndAFinishedOneHidesTheCard)
{
    const auto index = std::optional<SourceVariantIndex>(variants({10, 11}));
    const WatchHistoryEntries history{movie(11, "Heat FR", 0.4), movie(10, "Heat", 0.3), movie(20, "Alien", 0.5)};
    EXPECT_EQ(idsOf(visibleContinueWatching(history, {}, index, {}, {}, {}, {})), (QList<qint64>{11, 20}));

    const WatchHistoryEntries finished{movie(10, "Heat", 0.99), movie(11, "Heat FR", 0.4)};
    EXPECT_TRUE(visibleContinueWatching(finished, {}, index, {}, {}, {}, {}).isEmpty());
    // Without the variant index they are two cards.
    EXPECT_EQ(idsOf(visibleContinueWatching(finished, {}, {}, {}, {}, {}, {})), (QList<qint64>{11}));
}

// Only 8 is in the visible set. The title key ignores the "FR - " prefix, the "4K" suffix and
// letter case, which puts 7, 8 and 9 on one card. That card is shown by 7, the first in the
// history, although 8 is the one still in the catalogue.
TEST(ContinueWatchingCollapse, OrphansJoinTheCardOfTheSameTitleAndYear)
{
    const WatchHistoryEntries history{
        movie(7, "FR - Dune (2021)", 0.4),   // orphan: left the catalogue
        movie(8, "Dune (2021) 4K", 0.3),     // in the catalogue
        movie(9, "DUNE (2021)", 0.2),        // another orphan of the same title
        movie(30, "Lost Film (1999)", 0.2),  // orphan alone
        movie(31, "Lost Film (1999)", 0.2),  // shares the orphan's card
        movie(40, "", 0.2),                  // orphan without a usable name keeps its own card
    };
    const std::optional<QSet<qint64>> visible = QSet<qint64>{8};
    const QHash<qint64, QString> keys = _cardKeys(history, "movie", {}, {}, visible);
    EXPECT_EQ(keys.value(7), keys.value(8));
    EXPECT_EQ(keys.value(9), keys.value(8));
    EXPECT_EQ(keys.value(30), keys.value(31));
    EXPECT_TRUE(keys.value(30).startsWith("title:"));
    // An empty title cannot be matched, so the entry falls back to its own group key instead of
    // joining unrelated ones.
    EXPECT_EQ(keys.value(40), "group:40");
    EXPECT_EQ(idsOf(collapseContinueWatchingHistory(history, {}, {}, {}, {}, visible, {})), (QList<qint64>{7, 30, 40}));
}

TEST(ContinueWatchingCollapse, TitlesSharingATmdbIdentityShowAsOneCard)
{
    const WatchHistoryEntries history{movie(1, "Le Parrain", 0.4), movie(2, "The Godfather", 0.3),
                                      movie(3, "Other", 0.3)};
    const std::optional<ContinueWatchingIdentities> identities = ContinueWatchingIdentities{{1, 238}, {2, 238}, {3, 5}};
    EXPECT_EQ(idsOf(visibleContinueWatching(history, identities, {}, {}, {}, {}, {})), (QList<qint64>{1, 3}));
}

TEST(ContinueWatchingCollapse, EpisodesOfOneShowCollapseBySeriesId)
{
    const WatchHistoryEntries history{episode(101, 9, "Show - S01E02"), episode(100, 9, "Show - S01E01"),
                                      episode(200, 8, "Other - S01E01")};
    EXPECT_EQ(idsOf(visibleContinueWatching(history, {}, {}, {}, {}, {}, {})), (QList<qint64>{101, 200}));
}

// Film 12 was never watched and comes in through the variant group. Film 50 is outside that group,
// but it is absent from the visible set and has the same title. Film 60 has neither variants nor
// namesakes, so it gives only itself.
TEST(ContinueWatchingCardIds, RemovalTakesEveryEntryAndVariantBehindTheCard)
{
    const auto index = std::optional<SourceVariantIndex>(variants({10, 11, 12}));
    const WatchHistoryEntries history{movie(10, "Heat", 0.4), movie(11, "Heat", 0.3), movie(50, "Heat", 0.3),
                                      movie(60, "Alien", 0.2)};
    const std::optional<QSet<qint64>> visible = QSet<qint64>{10, 11, 60};
    // 50 is an orphan of the same title: it goes with the card.
    EXPECT_EQ(continueWatchingCardIds(history[0], history, {}, index, visible), (QSet<qint64>{10, 11, 12, 50}));
    EXPECT_EQ(continueWatchingCardIds(history[3], history, {}, index, visible), (QSet<qint64>{60}));
}

// In the group 30, 20 and -1 the negative id is skipped in both the key and the id set. Id 99
// lists one variant, 5: its key stays 99, yet its id set still takes in 5.
TEST(ContinueWatchingGroups, GroupKeyIsTheSmallestPositiveVariant)
{
    SourceVariantIndex index = variants({30, 20, -1});
    index.insert(99, catalogVariantsOf({QJsonObject{{"id", 5}}})); // a single variant is no group
    EXPECT_EQ(continueWatchingGroupKey(30, index), 20);
    EXPECT_EQ(continueWatchingGroupKey(99, index), 99);
    EXPECT_EQ(continueWatchingGroupKey(4, index), 4);
    EXPECT_EQ(continueWatchingGroupKey(30, std::nullopt), 30);
    EXPECT_EQ(continueWatchingGroupIds(30, index), (QSet<qint64>{30, 20}));
    EXPECT_EQ(continueWatchingGroupIds(99, index), (QSet<qint64>{99, 5}));
}

// The merged order follows the timestamps 500, 300, 100, 100, 0, with history entry 2 ahead of
// channel 7 at 100. The movies scope of the rail leaves out the channels and the added episode.
TEST(ContinueWatchingLive, ChannelsMergeByWatchedTimeHistoryFirstOnTies)
{
    const WatchHistoryEntries history{movie(1, "A", 0.5, 300), movie(2, "B", 0.5, 100)};
    const WatchHistoryEntries live{{{"type", "live"}, {"id", 7}, {"timestamp", 100}},
                                   {{"type", "live"}, {"id", 8}, {"timestamp", 0}},
                                   {{"type", "live"}, {"id", 9}, {"timestamp", 500}}};
    EXPECT_EQ(idsOf(mergeContinueWatchingLive(history, live)), (QList<qint64>{9, 1, 2, 7, 8}));
    EXPECT_EQ(idsOf(mergeContinueWatchingLive(history, {})), (QList<qint64>{1, 2}));
    EXPECT_EQ(idsOf(continueWatchingRail(ContinueWatchingScope::movies, history + WatchHistoryEntries{episode(5, 1, "S")}, live)),
              (QList<qint64>{1, 2}));
}

// In the first case 600000 ms is 10 minutes at a quarter of the film, so the whole is 40 and 30
// remain. 60001 ms is just over a minute and rounds up to 2. Nothing left gives no value rather
// than 0.
TEST(ContinueWatchingMinutesLeft, FromDurationOrFromProgress)
{
    struct Case {
        QVariantMap entry;
        std::optional<int> minutes;
    };
    const Case cases[] = {
        {{{"lastPositionMs", 600000}, {"progress", 0.25}, {"durationMs", 0}}, 30},
        {{{"lastPositionMs", 600000}, {"durationMs", 600000}}, std::nullopt},
        {{{"lastPositionMs", 0}, {"durationMs", 60001}}, 2},
        {{{"lastPositionMs", 0}, {"durationMs", 0}}, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(continueWatchingMinutesLeft(c.entry), c.minutes);
}

TEST(ContinueWatchingEpisodeCode, FromTheNameWhenItCarriesOne)
{
    EXPECT_EQ(continueWatchingEpisodeCodeFromName("Breaking Bad - S01E02 - Cat's in the Bag"), "S1 E2");
    EXPECT_EQ(continueWatchingEpisodeCodeFromName("Breaking Bad"), std::nullopt);
    EXPECT_EQ(continueWatchingEpisodeCode(std::nullopt, 4), "E4");
    EXPECT_EQ(continueWatchingEpisodeCode(2, 0), std::nullopt);
}

// The repeated id 5 appears once in the key, and an episode contributes its series id 4, not its
// own id 1.
TEST(ContinueWatchingIdsKeys, DistinctAscendingAndRecentLimited)
{
    WatchHistoryEntries history{movie(5, "a", 0.5), movie(3, "b", 0.5), movie(5, "c", 0.5), episode(1, 4, "s")};
    EXPECT_EQ(_historyIdsKey(history, "movie"), "3,5");
    EXPECT_EQ(_historyIdsKey(history, "series"), "4");
    EXPECT_EQ(_idsOfKey("3,5"), (QSet<qint64>{3, 5}));
    EXPECT_TRUE(_idsOfKey("").isEmpty());
    WatchHistoryEntries many;
    // Filled from 40 down to 1, so the first thirty entries are 40 to 11 and 10 is the first past
    // the limit.
    for (int i = 40; i >= 1; --i)
        many.append(movie(i, "m", 0.5));
    EXPECT_EQ(_idsOfKey(_recentHistoryIdsKey(many, "movie")).size(), 30);
    EXPECT_TRUE(_idsOfKey(_recentHistoryIdsKey(many, "movie")).contains(40));
    EXPECT_FALSE(_idsOfKey(_recentHistoryIdsKey(many, "movie")).contains(10));
}

} // namespace
