/*
 * Checks how live channels are matched to the brand tables of each market, how the rows are built
 * from the matches, and how those rows are cached. The tests build small channel lists with known
 * stream ids, run them through resolveLiveBrandRails and compare the ids that come back, so both
 * choice and order are covered. The cache tests pass hand-built rails through JSON and a temporary
 * file. Reading needs the current channel list again, because stored rows are accepted only if
 * they still fit it.
 */
#include "core/discovery/live_brand_rails.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavoro {
namespace {

StreamItem brandChannel(qint64 id, const QString &name)
{
    StreamItem s;
    s.streamId = id;
    s.name = name;
    return s;
}

// Ids count up from firstId in list order, so expected results can be written as positions. Lists
// that are later joined need different starting ids to stay distinguishable.
QList<StreamItem> numbered(const QStringList &names, qint64 firstId = 1)
{
    QList<StreamItem> out;
    for (const QString &n : names)
        out << brandChannel(firstId++, n);
    return out;
}

QList<qint64> brandIds(const QList<StreamItem> &channels)
{
    QList<qint64> out;
    for (const auto &c : channels)
        out << c.streamId;
    return out;
}

TEST(LiveBrandKey, TableAndChannelNamesMeet)
{
    // Country prefix, quality suffix, letter case and accents make no difference to the key, but
    // the digit does: "FR | France 2 FHD" meets "France 2" and stays apart from "France 3".
    EXPECT_EQ(liveBrandKey(u"Canal+"), liveBrandKey(u"FR: CANAL+ HD"));
    EXPECT_EQ(liveBrandKey(u"L'Équipe"), liveBrandKey(u"L'Equipe"));
    EXPECT_EQ(liveBrandKey(u"France 2"), liveBrandKey(u"FR | France 2 FHD"));
    EXPECT_NE(liveBrandKey(u"France 2"), liveBrandKey(u"France 3"));
}

TEST(LiveBrandTables, EveryMarketHasItsPopularAndThemeRows)
{
    ASSERT_EQ(liveBrandMarkets().size(), 10);
    for (const QString &market : liveBrandMarkets()) {
        SCOPED_TRACE(market.toStdString());
        EXPECT_GE(livePopularBrands(market).size(), 8);
        for (const LiveChannelTheme theme : kLiveChannelThemes)
            EXPECT_GE(liveThemeBrands(market, theme).size(), 5);
    }
    EXPECT_EQ(liveThemeBrands("fr", LiveChannelTheme::documentaries).size(), 22);
    // A market without a table gives an empty list.
    EXPECT_TRUE(livePopularBrands("xx").isEmpty());
}

TEST(ResolveLiveBrandRails, ChoosesTheMarket)
{
    const QList<StreamItem> french = numbered({"FR: TF1", "FR: France 2", "FR: M6", "FR: Arte", "FR: W9"});
    const QList<StreamItem> belgian = numbered({"BE: La Une", "BE: Tipik", "BE: RTL TVI", "BE: Club RTL"}, 100);
    struct Case {
        const char *name;
        QList<StreamItem> channels;
        QStringList markets;
        QList<qint64> popular;
    };
    // A market needs four matched brands to be used. Three French channels fall short, so the
    // choice moves on to the four Belgian ones; with no market given, five French matches beat
    // four Belgian ones.
    const std::vector<Case> cases{
        {"first market with four brands", french + belgian, {"fr", "be"}, {1, 2, 3, 4, 5}},
        {"too few brands in the first market", french.mid(0, 3) + belgian, {"fr", "be"}, {100, 101, 102, 103}},
        {"market codes are trimmed and lower-cased", french + belgian, {" BE "}, {100, 101, 102, 103}},
        {"no market: the table market with most matches", french + belgian, {}, {1, 2, 3, 4, 5}},
        {"fewer than four everywhere gives nothing", french.mid(0, 3), {"fr"}, {}},
        {"unknown markets fall back to the table", french, {"zz"}, {1, 2, 3, 4, 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(brandIds(resolveLiveBrandRails(c.channels, c.markets).popular), c.popular);
    }
}

TEST(ResolveLiveBrandRails, ScopeTagsDecideWhichCopyCounts)
{
    // BBC One tagged for the UK counts for gb; EN counts for gb and us; FR and BE together count nowhere
    const QList<StreamItem> channels{brandChannel(1, "FR BE: TF1"), brandChannel(2, "TF1 HD"), brandChannel(3, "UK: BBC One"),
                                     brandChannel(4, "EN: BBC Two"), brandChannel(5, "DE: ITV1"), brandChannel(6, "ITV1"),
                                     brandChannel(7, "UK: Channel 4"), brandChannel(8, "EN: CNN")};
    const auto gb = resolveLiveBrandRails(channels, {"gb"});
    // The ITV1 copy tagged DE (5) is passed over and the untagged copy (6) takes the brand's
    // place.
    EXPECT_EQ(brandIds(gb.popular), (QList<qint64>{3, 4, 6, 7}));
    const auto fr = resolveLiveBrandRails(channels + numbered({"France 2", "M6", "Arte"}, 20), {"fr"});
    // TF1 comes from the untagged copy (2), not from the one with two tags (1). The three added
    // channels bring France to the four brands it needs.
    EXPECT_EQ(brandIds(fr.popular), (QList<qint64>{2, 20, 21, 22}));
}

TEST(ResolveLiveBrandRails, OneChannelPerBrandAndThemesOfFourOrMore)
{
    QList<StreamItem> channels = numbered({"TF1", "TF1 HD", "France 2", "M6", "Arte"});
    channels += numbered({"BFM TV", "Franceinfo", "CNews", "LCI"}, 10);  // news: 4
    channels += numbered({"Gulli", "Disney Channel", "Tiji"}, 20);       // kids: 3
    const auto rails = resolveLiveBrandRails(channels, {"fr"});
    // Order follows the brand lists, not the input: Gulli (20) comes before BFM TV (10), and
    // Franceinfo (11) is last here but second in the news row. TF1 HD (2) is absent because TF1
    // already fills that brand. A channel may sit in both the popular row and a theme.
    EXPECT_EQ(brandIds(rails.popular), (QList<qint64>{1, 3, 4, 5, 20, 10, 12, 13, 11}));
    ASSERT_EQ(rails.themes.size(), 1);
    EXPECT_EQ(rails.themes[0].first, LiveChannelTheme::news);
    EXPECT_EQ(brandIds(rails.theme(LiveChannelTheme::news)), (QList<qint64>{10, 11, 12, 13}));
    // Three matches are one short of a theme, so asking for it gives an empty list.
    EXPECT_TRUE(rails.theme(LiveChannelTheme::kids).isEmpty());
    EXPECT_TRUE(resolveLiveBrandRails({}, {"fr"}).isEmpty());
}

TEST(LiveBrandRailsCacheKey, FollowsIdsNamesOrderBuildAndMarkets)
{
    const QList<StreamItem> channels = numbered({"TF1", "France 2"});
    const QString key = liveBrandRailsCacheKey(channels, "2.4+57", {"fr", "be"});
    // The key begins with the build and the channel count, here 2, and ends with the markets
    // joined by commas in the given order.
    EXPECT_TRUE(key.startsWith("2.4+57|2:"));
    EXPECT_TRUE(key.endsWith("|fr,be"));
    QList<StreamItem> renamed = channels;
    renamed[1].name = "France 3";
    QList<StreamItem> reordered{channels[1], channels[0]};
    // Each variant changes a single input: a name, the order, the build or the market list.
    for (const QString &other : {liveBrandRailsCacheKey(renamed, "2.4+57", {"fr", "be"}),
                                 liveBrandRailsCacheKey(reordered, "2.4+57", {"fr", "be"}),
                                 liveBrandRailsCacheKey(channels, "2.5+58", {"fr", "be"}),
                                 liveBrandRailsCacheKey(channels, "2.4+57", {"fr"})})
        EXPECT_NE(other, key);
    // Equal input must give an equal key, or stored rows would never be found again.
    EXPECT_EQ(liveBrandRailsCacheKey(channels, "2.4+57", {"fr", "be"}), key);
    // the empty list is the FNV offset basis as a signed number
    EXPECT_EQ(liveBrandRailsCacheKey({}, "b", {}), QStringLiteral("b|0:-340d631b7bdddcdb|"));
}

TEST(LiveBrandRailsCache, RoundTripsAndRejectsWhatNoLongerFits)
{
    const QList<StreamItem> channels = numbered({"TF1", "France 2", "M6", "Arte", "BFM TV", "LCI", "CNews", "Franceinfo"});
    LiveBrandRails rails;
    rails.popular = channels.mid(0, 4);
    rails.themes = {{LiveChannelTheme::news, channels.mid(4, 4)}};
    EXPECT_EQ(liveBrandRailsFromJson(liveBrandRailsToJson(rails), channels), rails);

    QJsonObject bad = liveBrandRailsToJson(rails).toObject();
    QJsonObject themes = bad.value("themes").toObject();
    // A string among the ids spoils only the theme that holds it; the popular row and the news
    // theme are still restored.
    themes.insert("kids", QJsonArray{1, "two"});
    bad.insert("themes", themes);
    const auto keptOthers = liveBrandRailsFromJson(bad, channels);
    ASSERT_TRUE(keptOthers);
    EXPECT_EQ(keptOthers->themes.size(), 1);

    // TF1 (1) is gone from this list, so one stored id no longer resolves and the whole result is
    // refused.
    EXPECT_FALSE(liveBrandRailsFromJson(liveBrandRailsToJson(rails), channels.mid(1)));
    // A fractional id, a missing themes object and an array at the root each refuse the whole
    // result as well.
    EXPECT_FALSE(liveBrandRailsFromJson(QJsonObject{{"popular", QJsonArray{1.5}}, {"themes", QJsonObject{}}}, channels));
    EXPECT_FALSE(liveBrandRailsFromJson(QJsonObject{{"popular", QJsonArray{1}}}, channels));
    EXPECT_FALSE(liveBrandRailsFromJson(QJsonArray{}, channels));

    QTemporaryDir dir;
    const QString path = dir.filePath("p1__live_brand_rails.json");
    writeLiveBrandRails(path, "k1", rails);
    EXPECT_EQ(readLiveBrandRails(path, "k1", channels), rails);
    // The rows are stored under the key they were written with, and any other key reads as
    // nothing.
    EXPECT_FALSE(readLiveBrandRails(path, "k2", channels));
}

} // namespace
} // namespace tavoro
