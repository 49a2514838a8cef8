/*
 * Checks how a broadcaster's brand is matched against a playlist's channels and turned into
 * numbered feeds. A table of cases runs the resolver and compares its result flattened to
 * label=ids text, so the grouping, the order of feeds and the order of streams are tested at once.
 * Further tests cover the cap on feeds, the stream that leads a group, repeated lookups and the
 * order of markets.
 */
#include "core/sports/broadcaster_feed.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

StreamItem sportsChannel(qint64 id, const QString &name, const QString &category = {}, qint64 archive = 0)
{
    StreamItem s;
    s.streamId = id;
    s.name = name;
    if (!category.isEmpty())
        s.categoryId = category;
    s.tvArchive = archive;
    return s;
}

QStringList feedLabels(const QList<BroadcasterFeed> &feeds)
{
    QStringList out;
    for (const BroadcasterFeed &f : feeds) {
        QStringList ids;
        for (const StreamItem &s : f.streams)
            ids << QString::number(s.streamId);
        out << f.label + u'=' + ids.join(u',');
    }
    return out;
}

struct FeedCase {
    const char *what;
    QString brand;
    std::optional<QString> scope;
    // Drops channels whose market is unknown, not only those of another market. In the DAZN case
    // id 2 sits in the plain SPORTS category and goes, while id 3 is placed by DEUTSCHLAND and
    // stays.
    bool strict;
    QList<StreamItem> channels;
    QStringList expected; // label=ids
};

const SportsCategoryNames kSportsCategories{{"10", "FRANCE | SPORTS"}, {"20", "UK SPORTS"}, {"30", "SPORTS"}, {"40", "DEUTSCHLAND"}};

TEST(BroadcasterFeeds, RealLookingBrandsAndChannels)
{
    // In the Sky Sports case id 3 has no prefix and still joins id 1, because without strict an
    // unplaced channel is allowed. Id 5 goes although its brand and number fit, so EN does not
    // count as gb. Id 6 goes because Main Event is no feed number.
    const FeedCase cases[] = {
        {"numbered feeds come after the plain one, by number", "beIN Sports", std::nullopt, false,
         {sportsChannel(1, "beIN Sports"), sportsChannel(2, "beIN Sports 2"), sportsChannel(3, "beIN Sports 1")},
         {"beIN Sports=1", "beIN Sports 1=3", "beIN Sports 2=2"}},
        {"a named sub-channel keeps the channel's letter case", "beIN Sports", std::nullopt, false,
         {sportsChannel(1, "beIN SPORTS MAX 4")}, {"beIN Sports MAX 4=1"}},
        {"a word that is no feed number is another brand", "beIN Sports", std::nullopt, false, {sportsChannel(1, "beIN Sports MAX")}, {}},
        {"quality variants of one feed are one group", "Canal+", std::nullopt, false,
         {sportsChannel(1, "CANAL+ HD"), sportsChannel(2, "Canal+ FHD"), sportsChannel(3, "Canal+ Sport 360")},
         {"Canal+=1,2"}},
        {"market prefixes keep only the broadcaster's market", "Sky Sports", QStringLiteral("gb"), false,
         {sportsChannel(1, "UK: Sky Sports 1"), sportsChannel(2, "DE: Sky Sport 1"), sportsChannel(3, "Sky Sports 1 HD"),
          sportsChannel(4, "IT: Sky Sport 1"), sportsChannel(5, "EN: Sky Sports 2"), sportsChannel(6, "UK: Sky Sports Main Event")},
         {"Sky Sports 1=1,3"}},
        {"a channel placed in France fits Monaco, one placed in Germany does not", "RMC Sport", QStringLiteral("mc"), false,
         {sportsChannel(1, "RMC Sport 1", "10"), sportsChannel(2, "RMC Sport 2", "40")}, {"RMC Sport 1=1"}},
        {"strict keeps only channels plainly of the market", "DAZN", QStringLiteral("de"), true,
         {sportsChannel(1, "DE: DAZN 1"), sportsChannel(2, "DAZN 2", "30"), sportsChannel(3, "DAZN 3", "40")},
         {"DAZN 1=1", "DAZN 3=3"}},
        {"strict without a scope finds nothing", "DAZN", std::nullopt, true, {sportsChannel(1, "DE: DAZN 1")}, {}},
        {"an empty brand finds nothing", "  ", std::nullopt, false, {sportsChannel(1, "beIN Sports 1")}, {}},
    };
    for (const FeedCase &c : cases)
        EXPECT_EQ(feedLabels(resolveBroadcasterFeeds(c.brand, kSportsCategories, c.channels, c.scope, c.strict)), c.expected) << c.what;
}

TEST(BroadcasterFeeds, NumbersCapAndCatchupFirst)
{
    QList<StreamItem> many;
    for (int i = 1; i <= 25; ++i)
        many << sportsChannel(i, QStringLiteral("DAZN %1").arg(i));
    const auto feeds = resolveBroadcasterFeeds("DAZN", {}, many, std::nullopt);
    EXPECT_EQ(feeds.size(), 20);
    EXPECT_EQ(feeds.last().number, 20);

    // Both names reduce to Eurosport 1 and form one feed. Id 2 comes later in the list but has
    // tvArchive 1, so it must lead as the primary stream.
    const auto withArchive = resolveBroadcasterFeeds("Eurosport", {}, {sportsChannel(1, "Eurosport 1 HD", {}, 0), sportsChannel(2, "Eurosport 1 FHD", {}, 1)},
                                                     std::nullopt);
    ASSERT_EQ(withArchive.size(), 1);
    EXPECT_EQ(withArchive[0].primary().streamId, 2);
    EXPECT_EQ(withArchive[0].number, 1);
}

TEST(BroadcasterFeeds, MarketTagsAreReadOncePerChannelWhateverTheBroadcasters)
{
    QList<StreamItem> channels;
    // Every third index is a beIN channel, 100 of the 300. The other 200 belong to a brand that no
    // call below asks for.
    for (int i = 0; i < 300; ++i)
        channels << sportsChannel(i, i % 3 == 0 ? QStringLiteral("FR: beIN Sports %1").arg(i % 9 + 1) : QStringLiteral("FR: TF1 %1").arg(i));
    const SportsChannelKeys keys(channels, kSportsCategories);
    for (int round = 0; round < 50; ++round) {
        resolveBroadcasterFeeds("beIN Sports", keys, QStringLiteral("fr"));
        resolveBroadcasterFeeds("beIN Sports", keys, QStringLiteral("ch"));
        resolveBroadcasterFeeds("Canal+", keys, QStringLiteral("fr"));
    }
    // The loop makes 150 calls on one keys object. Reading tags anew in each call would far exceed
    // 100, and so would reading the tags of all 300 channels once.
    EXPECT_LE(keys.tagReads(), 100);
}

TEST(BroadcasterFeeds, MarketLanguages)
{
    EXPECT_TRUE(marketSpeaks("ch", "it"));
    EXPECT_FALSE(marketSpeaks("zz", "en"));
    EXPECT_FALSE(marketSpeaks("gb", "fr"));
    const QStringList markets{"fr", "gb", "de"};
    // German moves de to the front while fr and gb keep their order. A language whose market
    // already leads, or that no listed market speaks, changes nothing.
    EXPECT_EQ(leadWithViewerLanguage(markets, QStringLiteral("de")), (QStringList{"de", "fr", "gb"}));
    EXPECT_EQ(leadWithViewerLanguage(markets, QStringLiteral("fr")), markets);
    EXPECT_EQ(leadWithViewerLanguage(markets, QStringLiteral("ja")), markets);
    EXPECT_EQ(leadWithViewerLanguage({"gb"}, QStringLiteral("fr")), QStringList{"gb"});
    EXPECT_EQ(leadWithViewerLanguage(markets, std::nullopt), markets);
}

} // namespace
