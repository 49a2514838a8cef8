/*
 * Checks which live streams or films count as variants of one another and in what order they are
 * offered, for display and for playback. Small builders make items with only the fields a test
 * needs, and the results are compared as lists of stream ids, so both membership and order are
 * covered. The live tests go from single risk scores through the two orders built from them to the
 * precomputed groups. LiveVariantLookup keeps what it worked out for a list between calls, so its
 * tests depend on the order of their calls and use the plain full scan as the reference. Film
 * variants come last.
 */
#include "catalog_test_printers.h"
#include "core/catalog/variant_order.h"

#include <gtest/gtest.h>

#include <random>

using namespace tavoro;

namespace {

// Makes a stream with an id, a name and, if given, a guide id. Without a guide id the channel has
// to be told from the name.
StreamItem stream(qint64 id, const QString &name, std::optional<QString> guide = std::nullopt)
{
    StreamItem s;
    s.streamId = id;
    s.name = name;
    s.epgChannelId = std::move(guide);
    return s;
}

// French is the preferred language throughout, so the preferences in these tests differ in quality
// alone.
CatalogProfilePreferences prefsWith(CatalogQualityPreference quality)
{
    CatalogProfilePreferences p;
    p.preferredLanguages = {QStringLiteral("fr-FR")};
    p.qualityPreference = quality;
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

TEST(VariantOrder, RiskOfWorkedExamples)
{
    // The expected values can be read as differences between names: H264 lowers FHD from -20 to
    // -55, and BACKUP raises HD from -10 to 25, which is 35 either way.
    const struct {
        QString name;
        qint64 risk;
    } cases[] = {
        {"TF1 FHD", -20},       {"TF1 HD", -10},  {"TF1 FHD H264", -55},         {"TF1 4K HEVC", 300},
        {"TF1 UHD HDR10 EAC3", 300}, {"TF1 HD BACKUP", 25}, {"TF1", 0}, {"TF1 8K", 140},
    };
    for (const auto &c : cases)
        EXPECT_EQ(variantorder::livePlaybackRiskScore(stream(1, c.name), {}, true), c.risk) << c.name.toStdString();
    // with the best quality wanted, quality and safe video do not count
    EXPECT_EQ(variantorder::livePlaybackRiskScore(stream(1, "TF1 FHD H264"), {}, false), 0);
    EXPECT_EQ(variantorder::livePlaybackRiskScore(stream(1, "TF1 4K HEVC"), {}, false), 220);
    // beyond the device
    EXPECT_EQ(variantorder::livePlaybackRiskScore(stream(1, "TF1 4K"), {300, std::nullopt}, true), 1080);
    // Here only the second limit is set. The 4K stream scores 140 with quality counted and 0
    // without, far from the 1080 that the first limit gives above.
    EXPECT_EQ(variantorder::livePlaybackRiskScore(stream(1, "TF1 4K"), {std::nullopt, 300}, true), 140);
    EXPECT_EQ(variantorder::livePlaybackRiskScore(stream(1, "TF1 4K"), {std::nullopt, 300}, false), 0);
}

TEST(VariantOrder, PlaybackPutsSafeSourcesBeforeRiskyOnes)
{
    // Streams 1, 2, 3 and 5 share a guide id and form one channel; stream 4 has another and must
    // appear in neither list for stream 2. The backup ranks second as a variant (1072 against 1040
    // for HD) but third for playback, because its risk of 15 is higher than the -10 of HD.
    const QList<StreamItem> streams{
        stream(1, "FR: TF1 4K HEVC", QStringLiteral("tf1.fr")),
        stream(2, "FR: TF1 HD", QStringLiteral("tf1.fr")),
        stream(3, "FR: TF1 FHD", QStringLiteral("tf1.fr")),
        stream(4, "FR: France 2", QStringLiteral("france2.fr")),
        stream(5, "FR: TF1 FHD BACKUP", QStringLiteral("tf1.fr")),
    };
    const auto prefs = prefsWith(CatalogQualityPreference::automatic);
    // variant order: FHD 1100, FHD backup 1072, HD 1040, 4K 1010
    EXPECT_EQ(idsOf(sortedLiveVariantsForStream(streams, 2, prefs, {})), (QList<qint64>{3, 5, 2, 1}));
    // risks: FHD -20, HD -10, FHD backup 15, 4K HEVC 300
    EXPECT_EQ(idsOf(sortedLiveVariantsForPlayback(streams, 2, prefs, {})), (QList<qint64>{3, 2, 5, 1}));
    // An id that is not in the list gives an empty result, while a channel with a single stream
    // gives that stream.
    EXPECT_TRUE(sortedLiveVariantsForPlayback(streams, 99, prefs, {}).isEmpty());
    EXPECT_EQ(idsOf(sortedLiveVariantsForPlayback(streams, 4, prefs, {})), QList<qint64>{4});
}

TEST(VariantOrder, BestPreferenceKeepsVariantOrderOnEqualRisk)
{
    // H264 would lower the risk under the automatic preference. With the best quality wanted it
    // does not count, so neither stream gains an advantage and playback has to keep the variant
    // order.
    const QList<StreamItem> streams{
        stream(1, "FR: TF1 FHD H264", QStringLiteral("tf1.fr")),
        stream(2, "FR: TF1 FHD", QStringLiteral("tf1.fr")),
    };
    const auto prefs = prefsWith(CatalogQualityPreference::best);
    const auto variants = idsOf(sortedLiveVariantsForStream(streams, 1, prefs, {}));
    EXPECT_EQ(idsOf(sortedLiveVariantsForPlayback(streams, 1, prefs, {})), variants);
    // Fixes the order itself; the line above would also hold if both lists were empty or reversed.
    EXPECT_EQ(variants, (QList<qint64>{1, 2}));
}

// The limit of 300 outweighs even a wish for the best quality, so the SD stream leads. The order
// of the 8K and 4K streams behind it is left open.
TEST(VariantOrder, DecodeLimitSendsUltraHdLast)
{
    const QList<StreamItem> streams{
        stream(1, "FR: TF1 8K", QStringLiteral("tf1.fr")),
        stream(2, "FR: TF1 4K", QStringLiteral("tf1.fr")),
        stream(3, "FR: TF1 SD", QStringLiteral("tf1.fr")),
    };
    const auto ordered =
        sortedLiveVariantsForPlayback(streams, 1, prefsWith(CatalogQualityPreference::best), {300, std::nullopt});
    EXPECT_EQ(ordered.front().streamId, 3);
}

TEST(VariantOrder, WithoutGuideIdVariantsComeFromTitleAndScope)
{
    // Stream 2 joins stream 1 because both give the title TF1 and the scope FR, written as a
    // prefix or in brackets. Stream 3 has another scope. Stream 4 has a guide id, and that keeps
    // it out of a group formed from the title.
    const QList<StreamItem> streams{
        stream(1, "FR: TF1 HD"),
        stream(2, "TF1 (FR) FHD"),
        stream(3, "UK: TF1"),
        stream(4, "TF1 HD", QStringLiteral("tf1.fr")),
    };
    const auto prefs = prefsWith(CatalogQualityPreference::automatic);
    EXPECT_EQ(idsOf(sortedLiveVariantsForStream(streams, 1, prefs, {})), (QList<qint64>{2, 1}));
}

TEST(VariantOrder, PrecomputedGroupsGiveTheSameMembers)
{
    const QList<StreamItem> streams{
        stream(1, "FR: TF1 HD", QStringLiteral("tf1.fr")),
        stream(2, "TF1 FHD", QStringLiteral("tf1.fr")),
        stream(3, "M6", QStringLiteral("m6.fr")),
    };
    // Both maps are needed: the first leads from a stream id to its channel key, the second from
    // that key to the streams. They are filled in list order, as a scan of the list would meet
    // them.
    LiveChannelGroups groups;
    groups.keyByStreamId = canonicalLiveChannelKeys(streams);
    for (const auto &s : streams)
        groups.streamsByKey[groups.keyByStreamId.value(s.streamId)].append(s);
    const auto prefs = prefsWith(CatalogQualityPreference::automatic);
    // The stream list is empty on purpose, so the members can only come from the groups.
    EXPECT_EQ(idsOf(sortedLiveVariantsForStream({}, 2, prefs, {}, &groups)),
              idsOf(sortedLiveVariantsForStream(streams, 2, prefs, {})));
    EXPECT_TRUE(sortedLiveVariantsForStream({}, 42, prefs, {}, &groups).isEmpty());
}

namespace {

// Streams from a small pool of names, decorations, guide ids (some odd: mixed case, blank,
// "null", with colons) and ids that repeat now and then.
QList<StreamItem> randomLiveList(std::mt19937 &random, int count)
{
    static const QStringList names{"TF1", "M6", "France 2", "Canal+", "BBC One", "Arte", "Eurosport 1", "RTL"};
    static const QStringList prefixes{"", "FR: ", "UK: ", "|FR| ", "DE: "};
    static const QStringList suffixes{"", " HD", " FHD", " 4K HEVC", " H264", " HD BACKUP", " (FR)", " UHD HDR10 EAC3"};
    static const QList<std::optional<QString>> guides{
        std::nullopt, std::nullopt, QStringLiteral("tf1.fr"), QStringLiteral("TF1.fr"), QStringLiteral("m6.fr"),
        QStringLiteral(" "), QStringLiteral("null"), QStringLiteral("a:b"), QStringLiteral("a"), QStringLiteral("bbc.uk")};
    // Takes a remainder by the size of the list, so the list must not be empty.
    auto pick = [&](const auto &list) { return list[qsizetype(random() % quint32(list.size()))]; };
    QList<StreamItem> out;
    for (int i = 0; i < count; ++i) {
        // About one stream in eight repeats an earlier id, often with another name or guide id.
        // The check for an empty list comes before the pick, which would otherwise divide by zero
        // for the first stream.
        const qint64 id = random() % 8 == 0 && !out.isEmpty() ? pick(out).streamId : 1000 + i;
        // C++ leaves open which of these picks is drawn first, so the same seed may give other
        // lists on another compiler; no test may count on a particular list.
        out.append(stream(id, pick(prefixes) + pick(names) + pick(suffixes), pick(guides)));
    }
    return out;
}

}  // namespace

// The lookup that keys a list once answers as the full scan does, for every stream of worked and
// random lists, under different preferences and device limits, and for a list that changes.
TEST(VariantOrder, LiveLookupGivesWhatTheFullScanGives)
{
    // The worked list holds awkward cases: id 2 stands for two channels, ids 7 and 8 have no name,
    // and streams 5 and 6 would give the same text "a:b:M6" if guide id and name were simply
    // joined with a colon. The empty list checks that nothing of the previous list is still
    // answered.
    QList<QList<StreamItem>> lists{
        {
            stream(1, "FR: TF1 HD", QStringLiteral("tf1.fr")),
            stream(2, "TF1 FHD", QStringLiteral("TF1.fr")),
            stream(3, "FR: TF1 4K HEVC"),
            stream(4, "TF1 (FR) FHD"),
            stream(2, "TF1 FHD", QStringLiteral("m6.fr")),
            stream(5, "M6", QStringLiteral("a:b")),
            stream(6, "b:M6", QStringLiteral("a")),
            stream(7, "", QStringLiteral("null")),
            stream(8, ""),
        },
        {},
    };
    std::mt19937 random(54);
    for (int i = 0; i < 6; ++i)
        lists.append(randomLiveList(random, 40 + 60 * i));
    const CatalogProfilePreferences preferences[] = {prefsWith(CatalogQualityPreference::automatic),
                                                     prefsWith(CatalogQualityPreference::best)};
    const DevicePlaybackCaps devices[] = {{}, {1080, std::nullopt}};
    // One lookup serves all the lists in turn, so anything kept from an earlier list would show up
    // as a difference.
    LiveVariantLookup lookup;
    for (const QList<StreamItem> &list : lists) {
        // The first id is in none of the lists and covers the unknown stream; the others ask for
        // every stream, repeated ids included.
        QList<qint64> ids{424242};
        for (const StreamItem &s : list)
            ids.append(s.streamId);
        for (const auto &prefs : preferences)
            for (const auto &device : devices)
                for (const qint64 id : ids)
                    ASSERT_EQ(idsOf(lookup.sortedForPlayback(list, id, prefs, device)),
                              idsOf(sortedLiveVariantsForPlayback(list, id, prefs, device)))
                        << "stream " << id << " of a list of " << list.size();
    }
}

TEST(VariantOrder, LiveLookupKeysAListOnceAndAnotherListAgain)
{
    const QList<StreamItem> first{stream(1, "FR: TF1 HD", QStringLiteral("tf1.fr")), stream(2, "TF1 FHD", QStringLiteral("tf1.fr"))};
    const auto prefs = prefsWith(CatalogQualityPreference::automatic);
    LiveVariantLookup lookup;
    // keys() returns true when it had to work through the list and false when the list is the one
    // it already holds.
    EXPECT_TRUE(lookup.keys(first));
    EXPECT_EQ(idsOf(lookup.sortedForPlayback(first, 1, prefs, {})), (QList<qint64>{2, 1}));
    // Qt lists share their data until one of them is written to, so this copy still points at the
    // data already keyed.
    const QList<StreamItem> copy = first;
    EXPECT_FALSE(lookup.keys(copy)) << "a copy shares the keyed data";
    // the same streams in a list of their own, and an edited copy, are other lists
    QList<StreamItem> edited = first;
    // Writing through edited gives it data of its own and leaves first unchanged. Stream 2 then
    // belongs to M6, so a lookup still using the old keys would wrongly return it for stream 1.
    edited[1].name = QStringLiteral("M6 HD");
    edited[1].epgChannelId = QStringLiteral("m6.fr");
    EXPECT_TRUE(lookup.keys(edited));
    EXPECT_EQ(idsOf(lookup.sortedForPlayback(edited, 1, prefs, {})), (QList<qint64>{1}));
    EXPECT_FALSE(lookup.keys(edited));
    // Equal contents are not enough: the list is recognised by its shared data, so one built anew
    // from the same streams is keyed again.
    const QList<StreamItem> rebuilt{first[0], first[1]};
    EXPECT_TRUE(lookup.keys(rebuilt));
    EXPECT_EQ(idsOf(lookup.sortedForPlayback(rebuilt, 2, prefs, {})), (QList<qint64>{2, 1}));
}

namespace {

// The TMDB id and the container extension are optional, so a test can leave a film to be matched
// by its title alone.
Movie movie(qint64 id, const QString &name, std::optional<qint64> tmdb = std::nullopt,
            std::optional<QString> extension = std::nullopt)
{
    Movie m;
    m.streamId = id;
    m.name = name;
    m.tmdbId = tmdb;
    m.containerExtension = std::move(extension);
    return m;
}

QList<qint64> movieIdsOf(const QList<Movie> &movies)
{
    QList<qint64> ids;
    for (const auto &m : movies)
        ids.append(m.streamId);
    return ids;
}

}  // namespace

TEST(VariantOrder, MovieVariantsAreTheSameFilmBestFirst)
{
    // Films 1 and 2 share a TMDB id. Film 5 has the same title but another TMDB id and must stay
    // out. Film 3 has no TMDB id, and whether it joins is not checked.
    const QList<Movie> movies{
        movie(1, "Dune (2021) 720p", 438631), movie(2, "FR: Dune (2021) 1080p MULTI", 438631),
        movie(3, "Dune 2021 4K", std::nullopt, QStringLiteral("mkv")), movie(4, "Heat (1995)", 949),
        movie(5, "Dune", 841),
    };
    auto prefs = prefsWith(CatalogQualityPreference::automatic);
    const auto dune = movieIdsOf(sortedMovieVariantsForStream(movies, 1, prefs, {}));
    // The French 1080p entry comes before the 720p one under these preferences, although the 720p
    // entry is the one asked for.
    EXPECT_EQ(dune.front(), 2);
    EXPECT_TRUE(dune.contains(1));
    EXPECT_FALSE(dune.contains(4));
    EXPECT_FALSE(dune.contains(5));
    EXPECT_EQ(movieIdsOf(sortedMovieVariantsForStream(movies, 4, prefs, {})), QList<qint64>{4});
    EXPECT_TRUE(sortedMovieVariantsForStream(movies, 99, prefs, {}).isEmpty());
    // A name of punctuation alone gives no variants, not even the film itself.
    EXPECT_TRUE(sortedMovieVariantsForStream({movie(7, "!!!")}, 7, prefs, {}).isEmpty());
}
