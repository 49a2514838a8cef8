/*
 * Exercises the matching of channel names against brands and against free-text phrases. The first
 * tests pin the building blocks: the normalized keys, the plus test, feed numbers and sibling
 * feeds. Later ones run the two list matchers over small catalogues, reading ids and names through
 * accessor lambdas, and check order, duplicates and limits. The last follows a key cache through
 * repeated searches and a change of catalogue version.
 */
#include "catalog_test_printers.h"
#include "core/catalog/channel_brand_match.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

struct Channel {
    qint64 id;
    QString name;
};

const auto channelId = [](const Channel &c) { return c.id; };
const auto channelName = [](const Channel &c) { return c.name; };

QList<qint64> idsOf(const QList<Channel> &channels)
{
    QList<qint64> ids;
    for (const auto &c : channels)
        ids.append(c.id);
    return ids;
}

}  // namespace

TEST(ChannelBrandMatch, BrandKeysKeepTheBrandsPlus)
{
    // The plus survives as "plus" when it ends the brand or stands before a feed number from 1 to
    // 99, so "Canal+ 2" gives "canalplus 2" while "Canal+ 100" and "Canal+ Sport" lose it. The
    // match key also folds the whole word "sports" to "sport"; "sportsnet" is a different word and
    // stays.
    const struct {
        QString name;
        QString brandKey;
        QString matchKey;
    } cases[] = {
        {"Canal+", "canalplus", "canalplus"},
        {"Canal+ 2", "canalplus 2", "canalplus 2"},
        {"FR: CANAL + 4 HD", "canalplus 4", "canalplus 4"},
        {"Canal+ Sport", "canal sport", "canal sport"},
        {"Canal", "canal", "canal"},
        {"Canal+ 100", "canal 100", "canal 100"},
        {"Canal+ 0", "canal 0", "canal 0"},
        {"Xcanal+", "xcanalplus", "xcanalplus"},
        {"Sky Sports F1", "sky sports f1", "sky sport f1"},
        {"Sportsnet", "sportsnet", "sportsnet"},
        {"beIN Sports 2 HD", "bein sports 2", "bein sport 2"},
        {"HD", "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(channelBrandKey(c.name), c.brandKey) << c.name.toStdString();
        EXPECT_EQ(channelBrandMatchKey(c.name), c.matchKey) << c.name.toStdString();
    }
}

TEST(ChannelBrandMatch, PlusTestAndFeedNumbers)
{
    EXPECT_TRUE(brandmatch::carriesPlus(u"canal +", u"canal"));
    EXPECT_TRUE(brandmatch::carriesPlus(u"le canal+", u"canal"));
    EXPECT_FALSE(brandmatch::carriesPlus(u"xcanal+", u"canal"));
    // The first "canal" lies inside "xcanal" and doesn't count, so the search has to go on to the
    // second one, which is a whole word.
    EXPECT_TRUE(brandmatch::carriesPlus(u"xcanal+ canal+", u"canal"));
    EXPECT_FALSE(brandmatch::carriesPlus(u"canal sport+", u"canal"));
    // Feed numbers run from 1 to 99, and a leading zero is accepted, but zero itself isn't.
    for (const char16_t *feed : {u"1", u"99", u"07"})
        EXPECT_TRUE(brandmatch::isFeedNumber(feed));
    for (const char16_t *other : {u"0", u"100", u"max", u""})
        EXPECT_FALSE(brandmatch::isFeedNumber(other));
}

TEST(ChannelBrandMatch, SiblingFeedsOfABrand)
{
    // A sibling is the brand's words followed by a feed number, with "max" allowed in between.
    // "bein sport max" has no number, "canal sport 2" has another word in the way, and the bare
    // brand isn't its own sibling.
    const auto words = [](const char *s) { return QString::fromUtf8(s).split(u' '); };
    EXPECT_TRUE(brandmatch::isSiblingFeed(words("bein sport 2"), words("bein sport")));
    EXPECT_TRUE(brandmatch::isSiblingFeed(words("bein sport max 4"), words("bein sport")));
    EXPECT_FALSE(brandmatch::isSiblingFeed(words("bein sport max"), words("bein sport")));
    EXPECT_TRUE(brandmatch::isSiblingFeed(words("canal 2"), words("canal")));
    EXPECT_FALSE(brandmatch::isSiblingFeed(words("canal sport 2"), words("canal")));
    EXPECT_FALSE(brandmatch::isSiblingFeed(words("bein sport"), words("bein sport")));
}

TEST(ChannelBrandMatch, MatchesBrandFoldedFormsAndFeedsOncePerIdUpToTwenty)
{
    // Id 1 is listed twice and must come back once. "beIN Sports MAX" is left out for want of a
    // number, while "BEIN SPORT" matches since the singular and plural fold together.
    const QList<Channel> candidates{
        {1, "beIN Sports 1 HD"}, {2, "beIN Sports MAX 4"}, {3, "beIN Sports MAX"},
        {4, "BEIN SPORT"},       {1, "beIN Sports 1 (Backup)"}, {5, "Canal+"},
        {6, "Télé Sport"},       {7, "HD"},
    };
    EXPECT_EQ(idsOf(matchChannelBrand({"bein sports"}, candidates, channelId, channelName)),
              (QList<qint64>{1, 2, 4}));
    EXPECT_EQ(idsOf(matchChannelBrand({"canalplus"}, candidates, channelId, channelName)), QList<qint64>{5});
    EXPECT_EQ(idsOf(matchChannelBrand({"tele sport"}, candidates, channelId, channelName)), QList<qint64>{6});
    EXPECT_TRUE(matchChannelBrand(QStringList{}, candidates, channelId, channelName).isEmpty());
    // an empty brand matches nothing rather than every channel named after a number
    EXPECT_TRUE(matchChannelBrand({""}, QList<Channel>{{9, "24 Kitchen"}}, channelId, channelName).isEmpty());

    QList<Channel> many;
    for (int i = 1; i <= 25; ++i)
        many.append({i, QStringLiteral("Eurosport %1").arg(i)});
    // Feeds 1 to 25 all fit the brand, so the cut at 20 keeps the first ones in candidate order.
    const auto first = matchChannelBrand({"eurosport"}, many, channelId, channelName);
    ASSERT_EQ(first.size(), 20);
    EXPECT_EQ(first.front().id, 1);
    EXPECT_EQ(first.back().id, 20);
}

TEST(ChannelBrandMatch, ThematicPhrasesMatchWholeWordsByDistinctiveness)
{
    const QList<Channel> candidates{
        {1, "France Info TV"}, {2, "BFM TV"}, {3, "BFM TV Paris"}, {4, "RMC Story"}, {2, "BFM TV HD"},
    };
    // A phrase equal to a whole name wins over longer names holding it: "bfm tv" gives 2 and not
    // "BFM TV Paris". Without such a name, containment is enough, as "france info" finds "France
    // Info TV". Empty and repeated phrases add nothing to the result.
    const auto match = [&](QStringList phrases, qsizetype limit = 12) {
        return idsOf(matchThematicChannels(phrases, candidates, channelId, limit, channelName));
    };
    EXPECT_EQ(match({"france info"}), QList<qint64>{1});
    EXPECT_EQ(match({"bfm tv"}), QList<qint64>{2});
    EXPECT_EQ(match({"direct bfm tv paris"}), QList<qint64>{3});
    EXPECT_EQ(match({"", "bfm tv", "bfm tv", "rmc story"}), (QList<qint64>{2, 4}));
    EXPECT_EQ(match({"bfm tv", "rmc story"}, 1), QList<qint64>{2});
    EXPECT_TRUE(match({"", ""}).isEmpty());
    EXPECT_TRUE(match({}).isEmpty());
    // a phrase inside a key counts only as whole words, wherever it occurs first
    const QList<Channel> inside{{1, "BFM TV Paris"}, {2, "Star TV Parisienne"}, {3, "ATV Paris TV Paris"}, {4, "Mega TV Pari"}};
    EXPECT_EQ(idsOf(matchThematicChannels(QStringList{"tv paris"}, inside, channelId, 12, channelName)), (QList<qint64>{1, 3}));
    EXPECT_TRUE(matchThematicChannels(QStringList{"bfm tv par"}, inside, channelId, 12, channelName).isEmpty());
}

TEST(ChannelBrandMatch, ThematicKeysAreComputedOncePerCatalogueVersion)
{
    QList<Channel> candidates{{1, "France Info TV"}, {2, "BFM TV"}};
    ChannelBrandKeyCache cache;
    // The candidates are captured by reference, so the channel appended below is seen by later
    // searches. It comes with version "v2", and the build count then goes from 1 to 2, while the
    // seven searches under "v1" share one build.
    const auto search = [&](const QString &phrase, const QString &version) {
        return idsOf(matchThematicChannels(QStringList{phrase}, candidates, channelId, 12, channelName, cache, version));
    };
    for (const char *keystroke : {"b", "bf", "bfm", "bfm ", "bfm t", "bfm tv"})
        search(QString::fromUtf8(keystroke), QStringLiteral("v1"));
    EXPECT_EQ(cache.builds(), 1);
    EXPECT_EQ(search(QStringLiteral("bfm tv"), QStringLiteral("v1")), QList<qint64>{2});

    candidates.append({3, "LCI"});
    EXPECT_EQ(search(QStringLiteral("lci"), QStringLiteral("v2")), QList<qint64>{3});
    EXPECT_EQ(cache.builds(), 2);
}
