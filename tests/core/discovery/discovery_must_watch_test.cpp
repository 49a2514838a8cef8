/*
 * Tests the must-watch pick along its path: titles are offered to a bounded shortlist that scores
 * them, a seeded shuffle picks ids from the survivors, and a last filter drops what other rails
 * already show. The year and the seeds are passed in, so the results don't depend on the day of
 * the run. A separate function turns a moment into a week number.
 */
#include "core/discovery/discovery_must_watch.h"

#include <gtest/gtest.h>

using namespace tavoro;

TEST(DiscoveryMustWatch, OfferScoresRatingAgeAndTmdbLink)
{
    DiscoveryMustWatchShortlist list(2026, {QStringLiteral("en")});
    list.offer(false, 1, QStringLiteral("Unrated"), std::nullopt, std::nullopt);
    list.offer(true, 2, QStringLiteral("Great"), 9.2, 2026);
    list.offer(false, 3, QStringLiteral("Weak"), 6.4, 2020);
    // A rating of 0.0 counts as unrated, so this title scores the same 65 as the one without a
    // rating. The 6.4 above is a real rating and too low to be kept.
    list.offer(false, 4, QStringLiteral("Zero"), 0.0, std::nullopt);
    list.offer(false, 5, QStringLiteral("Future"), 7.0, 2030);
    const QList<MustWatchRecord> kept = list.candidates();
    ASSERT_EQ(kept.size(), 4);
    EXPECT_EQ(kept[0], (MustWatchRecord{2, QStringLiteral("Great"), 110}));
    EXPECT_EQ(kept[1], (MustWatchRecord{5, QStringLiteral("Future"), 90}));
    EXPECT_EQ(kept[2].score, 65);
    EXPECT_EQ(kept[3].score, 65);
    // Equal scores are ordered by rising id.
    EXPECT_LT(kept[2].id, kept[3].id);
}

TEST(DiscoveryMustWatch, TruncationSetsCutOffThatRefusesWeakerTitles)
{
    DiscoveryMustWatchShortlist list(2026, {QStringLiteral("en")});
    // Ratings run from 6.5 to 8.4 and years from 2006 to 2026. The loop stops one title short of
    // the 1200 at which the list is cut.
    for (int i = 0; i < 1199; ++i)
        list.offer(false, i + 1, QStringLiteral("Film %1").arg(i), 6.5 + (i % 20) / 10.0, 2026 - (i % 21));
    EXPECT_EQ(list.size(), 1199);
    EXPECT_FALSE(list.cutOff());
    // The 1200th title makes the list drop to 600 and sets the score that later offers have to
    // reach.
    list.offer(false, 5000, QStringLiteral("Film Last"), 8.5, 2026);
    EXPECT_EQ(list.size(), 600);
    ASSERT_TRUE(list.cutOff());
    const double cutOff = *list.cutOff();
    list.offer(false, 6000, QStringLiteral("Below"), 6.5, 1990);
    EXPECT_EQ(list.size(), 600);
    EXPECT_GT(cutOff, 65.0);
}

TEST(DiscoveryMustWatch, PickSkipsWatchedAndExcludedThenShufflesBySeed)
{
    QList<MustWatchRecord> candidates;
    for (int i = 0; i < 40; ++i)
        candidates.append({i + 1, QStringLiteral("Title %1").arg(i + 1), 100.0 - i});
    // Without its language tag and year this is "title 1" again, so the watched title removes it
    // along with id 1.
    candidates.append({100, QStringLiteral("FR: Title 1 (2001)"), 50});
    const QSet<QString> watched{QStringLiteral("title 1")};
    const QList<qint64> a = pickDiscoveryMustWatchIds(candidates, {2}, watched, 45, QStringLiteral("en-US"), 7);
    // Of 41 candidates, 1 and 100 go as watched and 2 as excluded. The remaining 38 are fewer than
    // the limit of 45.
    EXPECT_EQ(a.size(), 38);
    EXPECT_FALSE(a.contains(1));
    EXPECT_FALSE(a.contains(100));
    EXPECT_FALSE(a.contains(2));
    EXPECT_EQ(a, pickDiscoveryMustWatchIds(candidates, {2}, watched, 45, QStringLiteral("en-US"), 7));
    // All 38 ids are taken whatever the seed, so only their order can differ.
    EXPECT_NE(a, pickDiscoveryMustWatchIds(candidates, {2}, watched, 45, QStringLiteral("en-US"), 8));
    EXPECT_EQ(pickDiscoveryMustWatchIds(candidates, {}, {}, 5, QStringLiteral("en-US"), 7).size(), 5);
}

TEST(DiscoveryMustWatch, LanguageBoostFavoursTaggedVersions)
{
    // equal shortlist scores: the boost decides which ids survive the cut to the pool of 150
    QList<MustWatchRecord> candidates;
    for (int i = 0; i < 150; ++i)
        candidates.append({i + 1, QStringLiteral("Plain %1").arg(i), 80});
    // There are 151 candidates for 150 places. Without the boost this one, last by id, would be
    // cut; with it, plain title 150 goes instead.
    candidates.append({1000, QStringLiteral("VF - Boosted"), 80});
    const QList<qint64> picked = pickDiscoveryMustWatchIds(candidates, {}, {}, 150, QStringLiteral("fr-FR"), 1);
    EXPECT_TRUE(picked.contains(1000));
    EXPECT_FALSE(picked.contains(150));
}

TEST(DiscoveryMustWatch, WeekChangesOnThursdayMidnightUtc)
{
    // The Unix epoch began on a Thursday, so whole weeks counted from it change at this moment.
    // The two times are one second apart.
    const QDateTime wed(QDate(2026, 1, 7), QTime(23, 59, 59), Qt::UTC);
    const QDateTime thu(QDate(2026, 1, 8), QTime(0, 0), Qt::UTC);
    EXPECT_EQ(discoveryMustWatchWeek(thu), discoveryMustWatchWeek(wed) + 1);
}

TEST(DiscoveryMustWatch, ShownDropsIdsAndTmdbIdsOfOtherRails)
{
    struct Item {
        qint64 id;
        std::optional<qint64> tmdb;
    };
    // Item 1 goes because a shown title with another id has the same TMDB id 10, and item 2 goes
    // by its own id. Item 4 stays: a missing TMDB id matches nothing, although a shown item lacks
    // one too.
    const QList<Item> must{{1, 10}, {2, 0}, {3, 30}, {4, std::nullopt}, {5, 50}};
    const QList<Item> shown{{9, 10}, {2, std::nullopt}, {8, 0}};
    const QList<Item> out = discoveryMustWatchShown<Item>(
        must, shown, [](const Item &i) { return i.id; }, [](const Item &i) { return i.tmdb; });
    QList<qint64> ids;
    for (const Item &i : out)
        ids.append(i.id);
    EXPECT_EQ(ids, (QList<qint64>{3, 4, 5}));
}
