/*
 * Checks how live streams are assigned channel keys, grouped into channels and reduced to one
 * representative each. A key comes from the guide id plus a cluster of compatible titles, from the
 * title and its country scope, or from the stream id when the name leaves no title. Hand-written
 * cases fix the expected keys, ranking and catch-up borrowing. Randomized tests then compare the
 * quicker routes with slower reference computations, using fixed seeds so that a failing round can
 * be repeated.
 */
#include "catalog_test_printers.h"
#include "core/catalog/live_channel_grouping.h"
#include "core/catalog/live_channel_title.h"
#include "core/catalog/live_title_clusters.h"
#include "core/models/title_normalization.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

using namespace tavoro;

namespace {

// Leaving out the guide gives a stream without a guide id, which has to be treated like one whose
// guide text is blank or "null".
StreamItem stream(qint64 id, const QString &name, std::optional<QString> guide = std::nullopt)
{
    StreamItem s;
    s.streamId = id;
    s.name = name;
    s.epgChannelId = std::move(guide);
    return s;
}

// The preferred language takes part in ranking variants, so expected orders below depend on it:
// "FR: TF1 FHD" comes ahead of the untagged "TF1 4K".
CatalogProfilePreferences frenchPrefs()
{
    CatalogProfilePreferences p;
    p.preferredLanguages = {QStringLiteral("fr-FR")};
    return p;
}

QList<qint64> idsOf(const QList<StreamItem> &streams)
{
    QList<qint64> ids;
    for (const auto &s : streams)
        ids.append(s.streamId);
    return ids;
}

}  // namespace

TEST(LiveChannelGrouping, GuideIdIsTrimmedLowerCasedAndNullMeansNone)
{
    EXPECT_EQ(liveChannelGuideId(stream(1, "a", QStringLiteral("  TF1.fr "))), "tf1.fr");
    for (const char16_t *none : {u"NULL", u"null", u"  ", u"", u" NuLl "})
        EXPECT_EQ(liveChannelGuideId(stream(1, "a", QString::fromUtf16(none))), std::nullopt);
    EXPECT_EQ(liveChannelGuideId(stream(1, "a")), std::nullopt);
}

TEST(LiveChannelGrouping, ChannelKeysFollowGuideTitleAndScope)
{
    // Streams 1 to 3 share a guide id, yet 3 gets a key of its own because its title isn't
    // compatible with "tf1". Streams 4 and 5 meet under "fr" whether the tag is a prefix or a
    // suffix, while 8, with no tag, stays apart from them.
    const QList<StreamItem> streams{
        stream(1, "TF1 HD", QStringLiteral("tf1.fr")),
        stream(2, "TF1", QStringLiteral(" TF1.FR ")),
        stream(3, "TF1 Series Films", QStringLiteral("tf1.fr")),
        stream(4, "FR: TF1"),
        stream(5, "TF1 (FR)"),
        stream(6, "UK: Sky News"),
        stream(7, "US: Sky News"),
        stream(8, "TF1"),
        stream(9, "HD", QStringLiteral("null")),
        stream(10, "UK: Sky One (US)"),
        stream(11, "beIN Sports 1", QStringLiteral("bein")),
        stream(12, "beIN Sports 2", QStringLiteral("bein")),
        stream(13, "beIN Sport 1", QStringLiteral("bein")),
        stream(14, "M 6", QStringLiteral("m6")),
        stream(15, "M6 HD", QStringLiteral("m6")),
    };
    const auto keys = canonicalLiveChannelKeys(streams);
    // A cluster is named by its smallest title, so 11 and 13 both end in "bein sport 1", whereas
    // 12 is alone and keeps its plural. Stream 10 carries two countries, joined as "gb+us". Stream
    // 9 has nothing left once "HD" is removed and falls back to its id.
    const QHash<qint64, QString> expected{
        {1, "epg:tf1.fr:tf1"},      {2, "epg:tf1.fr:tf1"},          {3, "epg:tf1.fr:tf1 series films"},
        {4, "title:fr:tf1"},        {5, "title:fr:tf1"},            {6, "title:gb:sky news"},
        {7, "title:us:sky news"},   {8, "title:tf1"},               {9, "live:9"},
        {10, "title:gb+us:sky one"}, {11, "epg:bein:bein sport 1"}, {12, "epg:bein:bein sports 2"},
        {13, "epg:bein:bein sport 1"}, {14, "epg:m6:m 6"},         {15, "epg:m6:m 6"},
    };
    EXPECT_EQ(keys.size(), expected.size());
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(keys.value(it.key()), it.value()) << "stream " << it.key();
}

struct AccentKeyCase {
    const char *a;
    const char *b;
    // Whether both names must end up with one key; the keys are compared with each other, so the
    // second name's key needn't be spelled out.
    bool sameChannel;
    const char *keyOfA;  // without a guide id
};

// Accented Latin letters fold to their base letter instead of splitting the name, so "ČT24" is
// neither "T24" nor a channel of its own next to "CT24".
TEST(LiveChannelGrouping, AccentedLatinLettersFoldInChannelKeys)
{
    // Not every accent folds: the é of "Télé Monte Carlo" stays in the key, so the plain spelling
    // is another channel, both by title and under a shared guide id.
    const std::vector<AccentKeyCase> cases = {
        {"ČT24", "T24", false, "title:ct24"},      {"ČT1", "T1", false, "title:ct1"},
        {"ČT24", "CT24", true, "title:ct24"},      {"Šport", "Sport", true, "title:sport"},
        {"Niño", "Nino", true, "title:nino"},      {"Göteborg", "Goteborg", true, "title:goteborg"},
        {"Óčko", "ko", false, "title:ocko"},       {"TV Polsat Łódź", "TV Polsat Lodz", true, "title:tv polsat lodz"},
        {"Télé Monte Carlo", "Tele Monte Carlo", false, "title:télé monte carlo"},
    };
    for (const AccentKeyCase &tc : cases) {
        const QString a = QString::fromUtf8(tc.a);
        const QString b = QString::fromUtf8(tc.b);
        const auto byTitle = canonicalLiveChannelKeys({stream(1, a), stream(2, b)});
        EXPECT_EQ(byTitle.value(1), QString::fromUtf8(tc.keyOfA)) << tc.a;
        EXPECT_EQ(byTitle.value(1) == byTitle.value(2), tc.sameChannel) << tc.a << " / " << tc.b;
        // A common guide id must not merge names that differ: "ČT24" and "T24" still fall into
        // separate title clusters, while "ČT24" and "CT24" share one.
        const auto byGuide = canonicalLiveChannelKeys({stream(1, a, u"guide.cz"_qs), stream(2, b, u"guide.cz"_qs)});
        EXPECT_EQ(byGuide.value(1) == byGuide.value(2), tc.sameChannel) << tc.a << " / " << tc.b << " by guide";
    }
}

// Letters with no base letter are spelled out as Latin text spells them, and any other letter
// stays itself: neither drops out of the name and leaves the rest to merge with another channel.
TEST(LiveChannelGrouping, LettersWithoutABaseLetterKeepTheirPlaceInChannelKeys)
{
    // Each false row pairs a name with what would remain if the special letter were dropped or
    // replaced. "Weiß TV" becomes "weiss tv" and so can't meet "Wei TV"; ŋ and ʒ have no such
    // spelling and stay in the key as they are.
    const std::vector<AccentKeyCase> cases = {
        {"Weiß TV", "Wei TV", false, "title:weiss tv"},
        {"Weiß TV", "Weiss TV", true, "title:weiss tv"},
        {"WEIẞ TV", "weiß tv", true, "title:weiss tv"},
        {"ßTV", "ÞTV", false, "title:sstv"},
        {"Alþingi", "Al ingi", false, "title:althingi"},
        {"ALÞINGI", "Althingi", true, "title:althingi"},
        {"Mədəniyyət TV", "M d niyy t TV", false, "title:medeniyyet tv"},
        {"MƏDƏNİYYƏT TV", "Medeniyyet TV", true, "title:medeniyyet tv"},
        {"Ðakovo TV", "Dakovo TV", true, "title:dakovo tv"},
        {"Nuuk ĸanaĸ", "Nuuk anaq", false, "title:nuuk qanaq"},
        {"Meſſe TV", "Messe TV", true, "title:messe tv"},
        {"ǅep TV", "Dzep TV", true, "title:dzep tv"},
        {"ǄEP TV", "ǆep TV", true, "title:dzep tv"},
        {"Ŋuru TV", "uru TV", false, "title:ŋuru tv"},
        {"Ʒeta", "eta", false, "title:ʒeta"},
    };
    for (const AccentKeyCase &tc : cases) {
        const auto keys = canonicalLiveChannelKeys({stream(1, QString::fromUtf8(tc.a)), stream(2, QString::fromUtf8(tc.b))});
        EXPECT_EQ(keys.value(1), QString::fromUtf8(tc.keyOfA)) << tc.a;
        EXPECT_EQ(keys.value(1) == keys.value(2), tc.sameChannel) << tc.a << " / " << tc.b;
    }
}

TEST(LiveChannelGrouping, TitleWordsCompatibility)
{
    // A prefix of two or three letters stands for the longer word, as "spo" does for "sports", and
    // a single extra letter at the end is tolerated, as in "sport" and "sports". "spor" is too
    // long for the first rule and two letters short for the second. One-letter words and words
    // that differ in digits don't match.
    const struct {
        const char16_t *a;
        const char16_t *b;
        bool compatible;
    } cases[] = {
        {u"sport", u"sports", true}, {u"sp", u"sport", true},     {u"s", u"sport", false},
        {u"spo", u"sports", true},   {u"spor", u"sports", false}, {u"1", u"2", false},
        {u"f1", u"f1", true},        {u"f1", u"f", false},        {u"ab", u"abc1", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(livegrouping::liveTitleWordsCompatible(c.a, c.b), c.compatible)
            << QString::fromUtf16(c.a).toStdString() << " / " << QString::fromUtf16(c.b).toStdString();
    // Spacing alone doesn't separate titles, but extra words do.
    EXPECT_TRUE(livegrouping::liveTitlesCompatible(u"m 6", u"m6"));
    EXPECT_FALSE(livegrouping::liveTitlesCompatible(u"tf1", u"tf1 series films"));
}

TEST(LiveChannelGrouping, ClustersAreTransitiveAndKeyedBySmallestMember)
{
    // sporta ~ sport ~ sporti, while sporta and sporti are not compatible with each other
    const auto clusters = livegrouping::clusterCompatibleLiveTitles({"sporta", "sport", "sporti", "news"});
    EXPECT_FALSE(livegrouping::liveTitlesCompatible(u"sporta", u"sporti"));
    EXPECT_EQ(clusters.value("sporta"), "sport");
    EXPECT_EQ(clusters.value("sporti"), "sport");
    EXPECT_EQ(clusters.value("news"), "news");
}

TEST(LiveChannelGrouping, IndexedClusteringMatchesPairwiseOnRandomTitles)
{
    std::mt19937 rng(11);
    // The words are near-prefixes of one another, with digits mixed in, so that random titles form
    // chains of compatible pairs as well as near misses.
    const char *words[] = {"sp", "spo", "spor", "sport", "sports", "sportsx", "news", "new", "ne", "1", "2",
                           "f1", "m", "6", "tf", "tf1", "canal", "canals", "cana", "ca", "info", "infos"};
    for (int round = 0; round < 20; ++round) {
        QStringList titles;
        // Each round has 30 to 329 titles of one to three words, and repeated titles may occur.
        const int n = 30 + int(rng() % 300);
        for (int i = 0; i < n; ++i) {
            QString t;
            const int count = 1 + int(rng() % 3);
            for (int w = 0; w < count; ++w) {
                if (w)
                    t += u' ';
                t += QString::fromUtf8(words[rng() % std::size(words)]);
            }
            titles.append(t);
        }
        // The pairwise version is the reference. The whole title-to-key maps are compared, so a
        // missing title fails just as a wrong cluster does.
        ASSERT_EQ(livegrouping::clusterCompatibleLiveTitles(titles),
                  livegrouping::clusterCompatibleLiveTitlesPairwise(titles))
            << "round " << round;
    }
}

TEST(LiveChannelGrouping, CatchAllGuideIdWithManyUnrelatedTitlesStaysFast)
{
    QList<StreamItem> streams;
    // All these titles share one guide id and therefore one clustering run. Comparing each pair
    // would take about 200 million comparisons for 20,000 titles. No time limit is asserted, so a
    // slowdown shows only in how long the test runs.
    for (int i = 0; i < 20000; ++i)
        streams.append(stream(i, QStringLiteral("Channel %1 %2").arg(QChar(u'a' + i % 26)).arg(i), QStringLiteral("none")));
    // With "HD" removed this title equals that of stream 0, so the two must share a key even among
    // thousands of unrelated ones. The guide text "none" counts as an ordinary guide id, unlike
    // "null".
    streams.append(stream(50000, "Channel a 0 HD", QStringLiteral("none")));
    const auto keys = canonicalLiveChannelKeys(streams);
    EXPECT_EQ(keys.value(0), "epg:none:channel a 0");
    EXPECT_EQ(keys.value(50000), "epg:none:channel a 0");
    EXPECT_EQ(keys.value(1), "epg:none:channel b 1");
}

TEST(LiveChannelGrouping, GroupsInFirstAppearanceOrderWithVariantsBestFirst)
{
    const QList<StreamItem> streams{
        stream(10, "TF1 4K", QStringLiteral("tf1.fr")),
        stream(20, "UK: Sky News"),
        stream(11, "FR: TF1 HD (BACKUP)", QStringLiteral("tf1.fr")),
        stream(12, "FR: TF1 FHD", QStringLiteral("tf1.fr")),
        stream(30, "HD"),
    };
    // The TF1 group comes first because stream 10 opens the list, even though 10 ends up last
    // among its variants. Both French streams precede the 4K one, and FHD goes before the HD
    // backup.
    const auto groups = canonicalLiveGroups(streams, frenchPrefs());
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(idsOf(groups[0].variants), (QList<qint64>{12, 11, 10}));
    EXPECT_EQ(groups[0].representative.streamId, 12);
    EXPECT_EQ(idsOf(groups[1].variants), QList<qint64>{20});
    EXPECT_EQ(idsOf(groups[2].variants), QList<qint64>{30});

    // The channel form must agree with the groups: the ids are listed in variant order, and the
    // channel itself is the first variant.
    const auto channels = canonicalLiveChannels(streams, frenchPrefs());
    ASSERT_EQ(channels.size(), 3);
    EXPECT_EQ(channels[0].streamIds, (QList<qint64>{12, 11, 10}));
    EXPECT_EQ(channels[0].channel.streamId, 12);
}

TEST(LiveChannelGrouping, RepresentativeBorrowsTheFirstArchiveOfItsVariants)
{
    StreamItem best = stream(1, "FR: TF1 FHD", QStringLiteral("tf1.fr"));
    best.streamIcon = QStringLiteral("http://logo/tf1.png");
    StreamItem second = stream(2, "FR: TF1 HD", QStringLiteral("tf1.fr"));
    // An archive value of 0 means nothing is recorded, so the search for catch-up has to pass over
    // this variant and reach the third.
    second.tvArchive = 0;
    StreamItem third = stream(3, "TF1 SD", QStringLiteral("tf1.fr"));
    third.tvArchive = 1;
    third.tvArchiveDuration = 7;
    // The input runs from worst to best, so a representative picked by position instead of rank
    // would be caught.
    const QList<StreamItem> streams{third, second, best};

    const auto reps = canonicalLiveStreams(streams, frenchPrefs());
    ASSERT_EQ(reps.size(), 1);
    EXPECT_EQ(reps[0].streamId, 1);
    EXPECT_EQ(reps[0].name, "FR: TF1 FHD");
    // Only the two archive fields are borrowed; the id, name and icon remain those of the best
    // variant.
    EXPECT_EQ(reps[0].streamIcon, best.streamIcon);
    EXPECT_EQ(reps[0].tvArchive, 1);
    EXPECT_EQ(reps[0].tvArchiveDuration, 7);

    // a representative with its own archive keeps it
    best.tvArchive = 2;
    best.tvArchiveDuration = 3;
    // Stream 3 still offers 7 here, so a result of 3 shows that the representative's own archive
    // takes precedence.
    const auto own = canonicalLiveStreams({third, best}, frenchPrefs());
    EXPECT_EQ(own[0].tvArchiveDuration, 3);
}

TEST(LiveChannelGrouping, BackgroundGroupsMatchTheDirectKeys)
{
    const QList<StreamItem> streams{
        stream(1, "TF1 HD", QStringLiteral("tf1.fr")), stream(2, "FR: TF1"), stream(3, "TF1 (FR)"),
        stream(4, "TF1", QStringLiteral("TF1.fr")),    stream(5, "M6"),
    };
    const LiveChannelGroups groups = tavoro::testing::runTask(buildLiveChannelGroupsInBackground(streams));
    // The background route must give the same key map as the direct call. variantsOf accepts any
    // member's id, returns the group in input order, and gives an empty list for an unknown id.
    EXPECT_EQ(groups.keyByStreamId, canonicalLiveChannelKeys(streams));
    EXPECT_EQ(idsOf(groups.variantsOf(4)), (QList<qint64>{1, 4}));
    EXPECT_EQ(idsOf(groups.variantsOf(3)), (QList<qint64>{2, 3}));
    EXPECT_EQ(idsOf(groups.variantsOf(5)), QList<qint64>{5});
    EXPECT_TRUE(groups.variantsOf(99).isEmpty());

    // a caller-supplied runner (the job gate) gets the plain lists
    int runs = 0;
    // The message is taken by value so that it lives in the coroutine's frame. The captured
    // reference is reached through the lambda object instead, so gate and runs must outlive the
    // task; here both do, since runTask finishes within this scope.
    const LiveChannelKeysCompute gate = [&runs](LiveChannelKeysMessage m) -> QCoro::Task<QHash<qint64, QString>> {
        ++runs;
        co_return liveChannelKeysInBackground(m);
    };
    const auto gated = tavoro::testing::runTask(buildLiveChannelGroupsInBackground(streams, gate));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(gated.keyByStreamId, groups.keyByStreamId);

    // ids, names and guides are parallel lists and must have equal lengths. One name for two ids
    // has to be rejected with an exception instead of being read past its end.
    LiveChannelKeysMessage broken;
    broken.ids = {1, 2};
    broken.names = {QStringLiteral("a")};
    broken.guides = {std::nullopt, std::nullopt};
    EXPECT_THROW(liveChannelKeysInBackground(broken), std::invalid_argument);
}

// Streams of a guide id are keyed by the cluster of the title key of each one's last row among
// the title keys of the id's streams; streams without one by their name alone. Random lists with
// repeated ids, guide ids of one or two streams and of hundreds, and titles that cluster.
TEST(LiveChannelGrouping, GuideKeysFollowTheClustersOfEachStreamsLastTitle)
{
    const char *names[] = {"Sport 1", "Sports 1", "SPORT1", "Sport 1 HD", "Sport 2", "spo 2", "News", "Infos",
                           "Info", "TF1 FHD", "FR: TF1", "HD", "", "Canal+ 2 [FHD]", "CANAL + 2", "M6", "M 6"};
    const char *guides[] = {"tf1.fr", "TF1.FR ", "sport.fr", "none", "null", "", "m6", "news.uk", "a", "b"};
    std::mt19937 rng(13);
    for (int round = 0; round < 40; ++round) {
        // few guide ids and many streams each, or a fresh guide id for nearly every stream
        const bool crowded = round % 2 == 0;
        // 500 rows drawn from 400 possible ids always contain repeats, which is what makes the
        // rule about the last title matter.
        QList<StreamItem> streams;
        for (int i = 0; i < 500; ++i) {
            std::optional<QString> guide;
            if (rng() % 4)
                guide = crowded ? QString::fromUtf8(guides[rng() % std::size(guides)])
                                : QStringLiteral("g%1.tv").arg(rng() % 300);
            streams.append(stream(1 + rng() % 400, QString::fromUtf8(names[rng() % std::size(names)]), guide));
        }
        QHash<qint64, QString> expected;
        QStringList guideOrder;
        QHash<QString, QList<qint64>> idsOfGuide;
        QHash<QString, QHash<qint64, QString>> lastTitleOfGuide;
        for (const StreamItem &s : std::as_const(streams)) {
            const auto guide = liveChannelGuideId(s);
            if (!guide) {
                // A stream without a guide id is keyed from a list holding it alone, so its
                // neighbours can't influence the expected key. A later row with the same id
                // overwrites an earlier one.
                expected.insert(s.streamId, canonicalLiveChannelKeys({s}).value(s.streamId));
                continue;
            }
            if (!idsOfGuide.contains(*guide))
                guideOrder.append(*guide);
            // The check must come before the title is inserted below: it adds an id to the guide's
            // list once, while the insert goes on replacing the title until the last row wins.
            if (!lastTitleOfGuide[*guide].contains(s.streamId))
                idsOfGuide[*guide].append(s.streamId);
            lastTitleOfGuide[*guide].insert(s.streamId, normalizeForComparison(normalizeLiveChannelTitle(s.name)));
        }
        // These inserts run after those for rows without a guide id, so an id seen both ways ends
        // with its guide key. An id under several guide ids takes the one whose first row comes
        // latest in the list. That is why guideOrder is kept apart from the unordered hashes.
        for (const QString &guide : std::as_const(guideOrder)) {
            const QHash<qint64, QString> &titles = lastTitleOfGuide[guide];
            // The values come out of the hash in no fixed order, which is harmless because
            // clusters are named by their smallest title.
            const auto clusters = livegrouping::clusterCompatibleLiveTitles(titles.values());
            for (const qint64 id : idsOfGuide[guide])
                expected.insert(id, QStringLiteral("epg:") + guide + u':' + clusters.value(titles.value(id)));
        }
        ASSERT_EQ(canonicalLiveChannelKeys(streams), expected) << "round " << round;
    }
}

TEST(LiveChannelGrouping, FastPathEqualsTheGenericGroupingStep)
{
    const char *names[] = {"FR: TF1 FHD", "FR: TF1 HD (BACKUP)", "TF1 4K", "UK: Sky News", "US: Sky News HD",
                           "Sky News", "beIN Sports 1", "beIN Sport 1 HEVC", "beIN Sports 2", "M 6", "M6 HD",
                           "HD", "Canal+ 2 [FHD]", "CANAL + 2", "|DE| ZDF", "ZDF (DE) 720p", "TF1 Séries Films"};
    const char *guides[] = {"", "tf1.fr", "TF1.FR ", "none", "null", "bein", "m6", "0"};
    std::mt19937 rng(5);
    QList<StreamItem> streams;
    // Ids come from 1 to 350 for 400 rows, so some repeat. Keys are looked up by id, which puts
    // the rows of a repeated id in one group whatever their names are.
    for (int i = 0; i < 400; ++i) {
        const QString guide = QString::fromUtf8(guides[rng() % std::size(guides)]);
        // some ids repeat, as in merged provider lists
        streams.append(stream(1 + rng() % 350, QString::fromUtf8(names[rng() % std::size(names)]),
                              rng() % 3 ? std::optional<QString>(guide) : std::nullopt));
    }
    const auto prefs = frenchPrefs();
    const auto keys = canonicalLiveChannelKeys(streams);
    // This is the slow reference: it reads the variant signals from each name through a callback,
    // and uses the same keys and preferences as the fast route.
    const auto generic = livegrouping::canonicalGroups(
        streams, [](const StreamItem &s) { return s.streamId; },
        [&keys](const StreamItem &s) { return keys.value(s.streamId, QStringLiteral("live:%1").arg(s.streamId)); },
        prefs, [](const StreamItem &s) { return detectCatalogVariantSignals(s.name, CatalogSignalOptions::liveChannel()); },
        {}, true);
    const auto fast = canonicalLiveGroups(streams, prefs);
    // The sizes must be equal before the loop indexes both lists by the same position.
    ASSERT_EQ(fast.size(), generic.size());
    for (qsizetype g = 0; g < fast.size(); ++g) {
        // equal ids that tie on every step may come in either order; names tell them apart
        QStringList a, b;
        for (const auto &s : fast[g].variants)
            a << QStringLiteral("%1 %2").arg(s.streamId).arg(s.name);
        for (const auto &s : generic[g].variants)
            b << QStringLiteral("%1 %2").arg(s.streamId).arg(s.name);
        EXPECT_EQ(a, b) << "group " << g;
    }
}

namespace {

// Builds a random category and requires three routes to agree: the full groups, the direct
// channels, and the channels made with name facts read beforehand. A positive idRange takes
// precedence over lastRepeatsAnId. Otherwise the ids are the shuffled numbers 1 to count.
void channelsFromKnownNameFactsMatchTheGroups(unsigned seed, int count, int idRange, bool lastRepeatsAnId, bool numberedNames)
{
    const char *names[] = {"FR: TF1 FHD", "FR: TF1 HD (BACKUP)", "TF1 4K", "UK: Sky News", "US: Sky News HD",
                           "Sky News", "beIN Sports 1", "beIN Sport 1 HEVC", "M6 HD", "HD", "", "Canal+ 2 [FHD]",
                           "CANAL + 2", "|DE| ZDF", "ZDF (DE) 720p", "TF1 Séries Films"};
    const char *guides[] = {"", "tf1.fr", "TF1.FR ", "null", "bein", "m6"};
    std::mt19937 rng(seed);
    std::vector<qint64> distinctIds(static_cast<size_t>(count));
    std::iota(distinctIds.begin(), distinctIds.end(), qint64(1));
    if (idRange == 0)
        std::shuffle(distinctIds.begin(), distinctIds.end(), rng);
    QList<StreamItem> streams;
    for (int i = 0; i < count; ++i) {
        // For the last row the index is drawn below i, so with a count of 4000 it lies between 0
        // and 3998 and names an id already used. This needs a count above 1, since a modulus of 0
        // is undefined.
        const qint64 id = idRange > 0                          ? qint64(1 + rng() % unsigned(idRange))
                          : lastRepeatsAnId && i == count - 1 ? distinctIds[rng() % size_t(i)]
                                                               : distinctIds[size_t(i)];
        QString name = QString::fromUtf8(names[rng() % std::size(names)]);
        // most of a large category's channels are alone under a name of their own
        if (numberedNames && rng() % 4 != 0)
            name += QStringLiteral(" %1").arg(rng() % unsigned(count));
        StreamItem s = stream(id, name,
                              rng() % 3 ? std::optional<QString>(QString::fromUtf8(guides[rng() % std::size(guides)])) : std::nullopt);
        if (rng() % 4 == 0) {
            s.tvArchive = 1;
            s.tvArchiveDuration = qint64(1 + rng() % 7);
        }
        streams.append(s);
    }
    const auto prefs = frenchPrefs();
    QList<CanonicalLiveChannel> expected;
    for (const auto &group : canonicalLiveGroups(streams, prefs)) {
        // The expected channel is put together the long way: the group's representative with its
        // borrowed catch-up, then the ids of the variants in ranked order.
        CanonicalLiveChannel channel{livegrouping::withChannelCatchup(group), {}};
        for (const StreamItem &v : group.variants)
            channel.streamIds.append(v.streamId);
        expected.append(channel);
    }
    // facts of other catalogue names too, and none for two of the category's
    QStringList catalogue{QStringLiteral("Arte"), QStringLiteral("FR: France 2")};
    for (const char *name : names)
        if (qstrcmp(name, "M6 HD") != 0 && qstrcmp(name, "|DE| ZDF") != 0)
            catalogue.append(QString::fromUtf8(name));
    // Numbered names ending in other digits aren't added here, so the lookup meets both known and
    // unknown names among the category's streams.
    for (const StreamItem &s : std::as_const(streams))
        if (s.name.endsWith(u'0') || s.name.endsWith(u'2') || s.name.endsWith(u'4') || s.name.endsWith(u'6'))
            catalogue.append(s.name);
    // The index holds one entry per distinct name, so the size check below is valid only once
    // duplicates are gone.
    catalogue.removeDuplicates();
    const LiveChannelNameFactsIndex known = liveChannelNameFacts(catalogue);
    EXPECT_EQ(known.size(), catalogue.size());

    const auto direct = canonicalLiveChannels(streams, prefs);
    // Names missing from the index must still give the right channel, so this result has to equal
    // the direct one in full.
    const auto looked = canonicalLiveChannels(streams, prefs, &known);
    ASSERT_EQ(direct.size(), expected.size());
    ASSERT_EQ(looked.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(direct[i].streamIds, expected[i].streamIds) << i;
        EXPECT_EQ(looked[i].streamIds, expected[i].streamIds) << i;
        // Comparing single fields first tells which channel and field went wrong; the whole-list
        // comparisons at the end would only report that something differs.
        for (const auto *got : {&direct[i].channel, &looked[i].channel}) {
            EXPECT_EQ(got->streamId, expected[i].channel.streamId) << i;
            EXPECT_EQ(got->name, expected[i].channel.name) << i;
            EXPECT_EQ(got->tvArchive, expected[i].channel.tvArchive) << i;
            EXPECT_EQ(got->tvArchiveDuration, expected[i].channel.tvArchiveDuration) << i;
        }
    }
    // every field, the borrowed catch-up included
    EXPECT_TRUE(direct == expected);
    EXPECT_TRUE(looked == expected);
}

}  // namespace

// The channels of a category come out the same whether its names are read on the spot, looked
// up in facts read before for a whole catalogue (some names missing from them), or grouped the
// long way (groups, then the first recorded variant lending its catch-up); with stream ids that
// repeat (a repeated id takes the key of its last listing), all distinct, or one repeated last.
TEST(LiveChannelGrouping, ChannelsFromKnownNameFactsMatchTheGroups)
{
    struct Case {
        unsigned seed;
        int count;
        // ids drawn from 1..idRange; 0: every id distinct, in shuffled order
        int idRange;
        bool lastRepeatsAnId;
        bool numberedNames;
    };
    // Seed 11 draws 300 rows from 260 ids, so repeats are certain. Seeds 12 and 13 have none, and
    // seed 14 has one, at the very end, where a check that stops early would miss it. Seed 15
    // repeats ids throughout a long list.
    for (const Case &c : {Case{11, 300, 260, false, false}, Case{12, 300, 0, false, false}, Case{13, 4000, 0, false, true},
                          Case{14, 4000, 0, true, true}, Case{15, 4000, 3000, false, true}}) {
        // Adds the seed to every failure reported from the helper, which otherwise gives only an
        // index.
        SCOPED_TRACE(::testing::Message() << "seed " << c.seed);
        channelsFromKnownNameFactsMatchTheGroups(c.seed, c.count, c.idRange, c.lastRepeatsAnId, c.numberedNames);
    }
}
// The representatives come out as the long way gives them (groups, then the first recorded
// variant lending its catch-up), field for field, whether copied or moved out of the list.
TEST(LiveChannelGrouping, RepresentativesMatchTheGroupsCopiedOrMoved)
{
    const char *names[] = {"FR: TF1 FHD", "FR: TF1 HD (BACKUP)", "TF1 4K", "UK: Sky News", "Sky News", "beIN Sports 1",
                           "beIN Sport 1 HEVC", "M6 HD", "HD", "", "Canal+ 2 [FHD]", "CANAL + 2", "ZDF (DE) 720p"};
    const char *guides[] = {"", "tf1.fr", "TF1.FR ", "null", "bein", "m6"};
    for (const unsigned seed : {3u, 17u, 29u}) {
        std::mt19937 rng(seed);
        QList<StreamItem> streams;
        for (int i = 0; i < 400; ++i) {
            StreamItem s = stream(1 + rng() % 330, QString::fromUtf8(names[rng() % std::size(names)]),
                                  rng() % 3 ? std::optional<QString>(QString::fromUtf8(guides[rng() % std::size(guides)]))
                                            : std::nullopt);
            // The category, icon and archive vary independently of the name, so a representative
            // that mixes fields from two rows fails the comparison of whole items. Some rows carry
            // a duration with an archive value of 0.
            s.categoryId = QString::number(rng() % 5);
            if (rng() % 4 == 0) {
                s.tvArchive = qint64(rng() % 2);
                s.tvArchiveDuration = qint64(1 + rng() % 7);
            }
            if (rng() % 3 == 0)
                s.streamIcon = QStringLiteral("http://i/%1.png").arg(i);
            streams.append(s);
        }
        const auto prefs = frenchPrefs();
        QList<StreamItem> expected;
        for (const auto &group : canonicalLiveGroups(streams, prefs))
            expected.append(livegrouping::withChannelCatchup(group));

        EXPECT_TRUE(canonicalLiveStreams(streams, prefs) == expected) << seed;
        // The detach gives this copy its own storage. Without it, a change made in place to the
        // shared data would alter both lists, and the check that streams is unchanged would pass
        // regardless.
        QList<StreamItem> before = streams;
        before.detach();
        QList<StreamItem> shared = streams;  // a list shared with another is left as it was
        // Moving this list doesn't make its storage exclusive, as streams still refers to it.
        // Items taken out of it in place would therefore be lost from streams too.
        EXPECT_TRUE(canonicalLiveStreams(std::move(shared), prefs) == expected) << seed;
        EXPECT_TRUE(streams == before) << seed;
        QList<StreamItem> own = streams;
        // After the detach this list is the sole owner of its storage, so its items may be moved
        // out, and the result must still equal the copied one.
        own.detach();
        EXPECT_TRUE(canonicalLiveStreams(std::move(own), prefs) == expected) << seed;
    }
}
