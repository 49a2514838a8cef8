/*
 * Checks how the feeds of one match are ranked for the picker and which feeds can replay a past
 * match. Small helpers build one-channel feeds and guide slots, and the assertions compare lists
 * of stream ids, so a failure shows the order directly. Ranking takes guide slots by stream id, a
 * kick-off and a reading time; replay filtering takes the kick-off and the present. Times are
 * fixed UTC values, so results do not depend on the clock.
 */
#include "core/sports/sports_feed_order.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

BroadcasterFeed orderFeed(qint64 id, const QString &current = {}, qint64 archive = 0, qint64 archiveDays = 0)
{
    StreamItem s;
    s.streamId = id;
    s.name = QStringLiteral("Channel %1").arg(id);
    if (!current.isEmpty())
        s.currentProgram = current;
    s.tvArchive = archive;
    // Zero days leaves the duration unset, which is a different case from an archive of known
    // length.
    if (archiveDays)
        s.tvArchiveDuration = archiveDays;
    return {s.name, s.name, std::nullopt, {s}};
}

ShortEpgListing orderSlot(const QString &title, const QDateTime &start, int minutes)
{
    ShortEpgListing l;
    l.title = title;
    l.startTimestamp = start;
    l.stopTimestamp = start.addSecs(60 * minutes);
    return l;
}

QList<qint64> orderIds(const QList<BroadcasterFeed> &feeds)
{
    QList<qint64> out;
    for (const BroadcasterFeed &f : feeds)
        out << f.primary().streamId;
    return out;
}

TEST(SportsFeedOrder, GuideEvidenceFirstThenCurrentProgrammes)
{
    const QDateTime kickoff(QDate(2025, 3, 16), QTime(20, 0), Qt::UTC);
    const QDateTime before = kickoff.addSecs(-3600);
    const QList<BroadcasterFeed> feeds{orderFeed(1), orderFeed(2), orderFeed(3, "Ligue 1 : Lyon - Nice"), orderFeed(4, "Lyon - Nice")};
    QHash<qint64, QList<ShortEpgListing>> guides;
    // The magazine ends an hour before kick-off, so the second slot, from 10 minutes before to 110
    // after, is the one that covers the start of the match.
    guides[2] = {orderSlot("Magazine", kickoff.addSecs(-7200), 60), orderSlot("Ligue 1: Lyon - Nice", kickoff.addSecs(-600), 120)};
    guides[1] = {orderSlot("Multiplex Ligue 1", kickoff.addSecs(-600), 120)};
    // a slot naming nothing outweighs a current programme that names both teams
    guides[4] = {orderSlot("Journal", kickoff.addSecs(-600), 120)};
    EXPECT_EQ(orderIds(orderFeedsForPicker(feeds, "OGC Nice", "Ligue 1", "Olympique Lyonnais", guides, kickoff, before)),
              (QList<qint64>{2, 1, 3, 4}));
    // without a kick-off only current programmes count
    EXPECT_EQ(orderIds(orderFeedsForPicker(feeds, "OGC Nice", "Ligue 1", "Olympique Lyonnais")), (QList<qint64>{3, 4, 1, 2}));
    // no evidence keeps the order
    const QList<BroadcasterFeed> plain{orderFeed(7), orderFeed(5), orderFeed(6, "Journal")};
    EXPECT_EQ(orderIds(orderFeedsForPicker(plain, "Nice", "Ligue 1", "Lyon", guides, kickoff, before)), (QList<qint64>{7, 5, 6}));
}

TEST(SportsFeedOrder, ReadTimeIsNowOnceTheMatchIsUnderway)
{
    const QDateTime kickoff(QDate(2025, 3, 16), QTime(20, 0), Qt::UTC);
    const QList<BroadcasterFeed> feeds{orderFeed(1), orderFeed(2)};
    QHash<qint64, QList<ShortEpgListing>> guides;
    guides[1] = {orderSlot("AS Roma - Lazio", kickoff, 120)};
    guides[2] = {orderSlot("Derby della Capitale: Roma v Lazio", kickoff.addSecs(3600), 120)};
    // an hour in, channel 2's slot is the one on air; "as" is too short, "roma" names the side
    EXPECT_EQ(orderIds(orderFeedsForPicker(feeds, "SS Lazio", "Serie A", "AS Roma", {{2, guides[2]}}, kickoff, kickoff.addSecs(3700))),
              (QList<qint64>{2, 1}));
    // At 60 s the slot that starts at 3,600 s is still to come, so the same guide gives channel 2
    // no lead; at 3,700 s it did.
    EXPECT_EQ(orderIds(orderFeedsForPicker(feeds, "SS Lazio", "Serie A", "AS Roma", {{2, guides[2]}}, kickoff, kickoff.addSecs(60))),
              (QList<qint64>{1, 2}));
    // a short competition name counts only through its spellings, never as a contained text
    const QList<BroadcasterFeed> nba{orderFeed(1, "Snbaq highlights"), orderFeed(2, "NBA: Celtics at Knicks")};
    EXPECT_EQ(orderIds(orderFeedsForPicker(nba, "", "NBA", "")), (QList<qint64>{2, 1}));
}

TEST(SportsFeedOrder, ReplayableFeedsKeepChannelsWhoseArchiveReachesTheKickoff)
{
    const QDateTime now(QDate(2025, 3, 16), QTime(20, 0), Qt::UTC);
    const QDateTime kickoff = now.addDays(-3);
    BroadcasterFeed mixed = orderFeed(1, {}, 1, 7);
    // With a kick-off three days back, 7 days of archive reach it and 2 do not. Channel 3 has an
    // archive of unstated length and stays; channel 4 has none. Channel 5 states the largest
    // 64-bit number of days, which would overflow if turned into seconds, and must still stay.
    mixed.streams << orderFeed(2, {}, 1, 2).streams << orderFeed(3, {}, 1).streams << orderFeed(4, {}, 0).streams
                  << orderFeed(5, {}, 1, 9223372036854775807LL).streams;
    // A feed left with no channel, like 9, is dropped whole.
    const auto kept = replayableFeeds({mixed, orderFeed(9, {}, 0)}, kickoff, now);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(orderIds({kept[0]}), QList<qint64>{1});
    QList<qint64> ids;
    for (const StreamItem &s : kept[0].streams)
        ids << s.streamId;
    EXPECT_EQ(ids, (QList<qint64>{1, 3, 5}));
    EXPECT_EQ(kept[0].label, mixed.label);
}

} // namespace
