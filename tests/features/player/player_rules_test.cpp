// The small rules of the player: next-up, episode locations, zapping, the progress guard and
// the labels of source options.
#include "core/catalog/catalog_variant_score.h"
#include "features/player/live_zap.h"
#include "features/player/playback_source_options.h"
#include "features/player/progress_save_guard.h"
#include "features/player/series_playback_queue.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace tavoro;
using namespace std::chrono_literals;

namespace {
// Leaves the category unset: the functions tested with it take the list as given and match on id
// or name.
StreamItem zapChannel(qint64 id, QString name)
{
    StreamItem c;
    c.streamId = id;
    c.name = std::move(name);
    return c;
}
} // namespace

TEST(NextUp, SeasonBoundariesDecideTheKind)
{
    // Each number is the season of the episode at that index. From index 0 the next is in the same
    // season, from 1 it starts season 2, and from 2 there is none, given as -1. An index of -1,
    // for an episode not found, also counts as the end.
    const QList<int> seasons{1, 1, 2};
    EXPECT_EQ(resolveNextUp(seasons, 0), (NextUpDecision{NextUpKind::autoNext, 1}));
    EXPECT_EQ(resolveNextUp(seasons, 1), (NextUpDecision{NextUpKind::seasonEndNext, 2}));
    EXPECT_EQ(resolveNextUp(seasons, 2), (NextUpDecision{NextUpKind::seasonEndFinal, -1}));
    EXPECT_EQ(resolveNextUp(seasons, -1).kind, NextUpKind::seasonEndFinal);
    EXPECT_EQ(nextUpKindText(NextUpKind::seasonEndNext), "NextUpKind.seasonEndNext");
}

// A bad index is treated in two ways: startQueue() clamps it (7 of five entries becomes 4, -2
// becomes 0), while setCurrentIndex() ignores it and keeps the old one.
TEST(SeriesQueue, StartClampsAndSyncFollowsThePlayingEpisode)
{
    fw::ProviderContainer c;
    auto &queue = c.read(seriesPlaybackQueueProvider.notifier());
    QList<SeriesEpisodeQueueEntry> entries;
    for (int i = 1; i <= 5; ++i)
        entries << SeriesEpisodeQueueEntry{QString::number(i), "mkv", "E" + QString::number(i), 1, {}, 1, i, {}, {}};
    queue.startQueue(entries, std::nullopt, 10, "Show", 7);
    EXPECT_EQ(c.read(seriesPlaybackQueueProvider)->currentIndex, 4);
    queue.startQueue(entries, std::nullopt, 10, "Show", -2);
    EXPECT_EQ(c.read(seriesPlaybackQueueProvider)->currentIndex, 0);
    queue.syncIndexToStreamId(99, "3");
    EXPECT_EQ(c.read(seriesPlaybackQueueProvider)->currentIndex, 0) << "another series leaves the queue alone";
    // Ids match despite the spaces and the leading zero, so " 03 " finds episode "3" at index 2.
    queue.syncIndexToStreamId(10, " 03 ");
    EXPECT_EQ(c.read(seriesPlaybackQueueProvider)->currentIndex, 2);
    queue.setCurrentIndex(9);
    EXPECT_EQ(c.read(seriesPlaybackQueueProvider)->currentIndex, 2);
    // Starting with no entries clears the queue, so readers must expect an empty state and not a
    // queue of length zero.
    queue.startQueue({}, std::nullopt, 10, "Show", 0);
    EXPECT_FALSE(c.read(seriesPlaybackQueueProvider));
}

TEST(SeriesQueue, EpisodeLocationCarriesEveryValue)
{
    // The title holds an ampersand, which would split the query if it were not encoded, and the id
    // has spaces that must not reach the path. A resume position of 0 is written out and not
    // dropped as if it were absent.
    const QString location = buildSeriesPlayerLocation("Pilot & more", "mkv", std::nullopt, 0, 12, "  ", " 77 ");
    ASSERT_TRUE(location.startsWith("/player/series/77?"));
    const QUrlQuery query(QUrl(location).query());
    EXPECT_EQ(query.queryItemValue("resume"), "0");
    EXPECT_EQ(query.queryItemValue("seriesId"), "12");
    EXPECT_EQ(QUrl::fromPercentEncoding(query.queryItemValue("title", QUrl::FullyEncoded).toUtf8()), "Series - Pilot & more");
    EXPECT_TRUE(query.hasQueryItem("poster"));
    // The first argument is the fallback. Placeholder texts such as "N/A" and "null" count as
    // missing, and a usable text is trimmed.
    EXPECT_EQ(seriesEpisodeTraySynopsisText("none", QStringLiteral(" Plot "), QStringLiteral("N/A")), "Plot");
    EXPECT_EQ(seriesEpisodeTraySynopsisText("none", QStringLiteral("null"), std::nullopt), "none");
}

TEST(LiveZap, StepsWrapBothWaysAcrossCategories)
{
    const QList<StreamItem> list{zapChannel(1, "A"), zapChannel(2, "B"), zapChannel(3, "C")};
    EXPECT_EQ(liveZapNeighbor(list, zapChannel(3, "C"), 1)->streamId, 1);
    EXPECT_EQ(liveZapNeighbor(list, zapChannel(1, "A"), -1)->streamId, 3);
    // The id is unknown here, so the name decides where the step starts. When neither matches, as
    // with channel 9 "Z", there is no neighbour.
    EXPECT_EQ(liveZapNeighbor(list, zapChannel(99, "B"), 1)->streamId, 3) << "found by name";
    EXPECT_FALSE(liveZapNeighbor({zapChannel(1, "A")}, zapChannel(1, "A"), 1));
    EXPECT_FALSE(liveZapNeighbor(list, zapChannel(9, "Z"), 1));

    LiveZapOrderCache cache;
    int builds = 0;
    auto source = [&] {
        ++builds;
        return list;
    };
    // Steps beyond the list's length wrap as often as needed. From B, at index 1 of three, +4
    // lands on index 2 (C) and -7 on index 0 (A). The cached order has to agree with the plain
    // function for each step.
    for (int step : {1, -1, 4, -7}) {
        const auto order = cache.orderFor(1, source);
        EXPECT_EQ(order->neighbor(zapChannel(2, "B"), step), liveZapNeighbor(list, zapChannel(2, "B"), step)) << step;
    }
    EXPECT_EQ(builds, 1) << "one index per catalogue version";
    // A new version number is what makes the cache ask its source again, even though the list is
    // the same.
    cache.orderFor(2, source);
    EXPECT_EQ(builds, 2);

    // A missing, blank or replay scope is not one to zap within; a favourites group or a category
    // id is.
    for (const auto &[scope, want] : std::vector<std::pair<std::optional<QString>, bool>>{
             {std::nullopt, false}, {QStringLiteral("  "), false}, {QStringLiteral("__replay__"), false},
             {QStringLiteral("fav:sport"), true}, {QStringLiteral("12"), true}})
        EXPECT_EQ(isLiveZapScope(scope), want) << scope.value_or("<none>").toStdString();
}

TEST(ProgressGuard, LongGapHoldsWritesUntilPlaybackMovesOnOrTheUserSeeks)
{
    const std::chrono::milliseconds t0 = 3600s;
    {
        // The guard takes the gap that starts a hold, the progress that ends it, and the start
        // time. Here the last position written is 5000 ms. The call at 615 s comes over 600 s
        // later and starts the hold; 20000 is just 15 s further, and 35000 reaches the 30 s
        // needed.
        ProgressSaveGuard guard(600s, 30s, t0);
        EXPECT_TRUE(guard.shouldRecord(std::nullopt, t0 + 5s, 5000));
        EXPECT_FALSE(guard.shouldRecord(std::nullopt, t0 + 10s, 5000)) << "a paused film writes nothing";
        EXPECT_FALSE(guard.shouldRecord(std::nullopt, t0 + 615s, 10000)) << "after a 10 minute gap";
        EXPECT_FALSE(guard.shouldRecord(std::nullopt, t0 + 620s, 20000));
        EXPECT_TRUE(guard.shouldRecord(std::nullopt, t0 + 640s, 35000)) << "30 s past the held position";
    }
    {
        ProgressSaveGuard guard(600s, 30s, t0);
        guard.shouldRecord(std::nullopt, t0 + 5s, 5000);
        // The gap is 540 s, under the limit, so a move of one second is enough to be recorded.
        EXPECT_TRUE(guard.shouldRecord(std::nullopt, t0 + 545s, 6000)) << "a 9 minute gap does not hold";
    }
    {
        ProgressSaveGuard guard(600s, 30s, t0);
        guard.shouldRecord(std::nullopt, t0 + 5s, 5000);
        EXPECT_FALSE(guard.shouldRecord(std::nullopt, t0 + 615s, 6000));
        // The seek at 612 s precedes the call at 615 s that started the hold, yet still releases
        // it. The position is just 2 s past the one written, so progress alone would not have done
        // so.
        EXPECT_TRUE(guard.shouldRecord(t0 + 612s, t0 + 620s, 7000)) << "a seek just before the hold releases it";
    }
}

TEST(SourceLabels, QualityLanguageAndCamCopies)
{
    const auto cam = detectCatalogVariantSignals(u"Dune HDCAM 1080p", CatalogSignalOptions::withExtension(QStringLiteral("mp4")));
    // A cam mark outranks the resolution in the same name, so 1080p is not shown for it.
    EXPECT_EQ(sourceQualityLabel(cam, "Dune HDCAM 1080p"), "CAM");
    const auto plain = detectCatalogVariantSignals(u"Dune", CatalogSignalOptions::withExtension(QStringLiteral("mp4")));
    EXPECT_EQ(sourceQualityLabel(plain, "Dune"), "");

    CatalogVariantSignals signals;
    signals.multiAudio = true;
    signals.audioLanguages = {"fr", "en"};
    signals.subtitleLanguages = {"en"};
    // The languages were given as fr, en and come out sorted and in capitals, so the label does
    // not depend on the order of detection.
    EXPECT_EQ(sourceLanguageLabel(signals), "Multi EN FR Sub EN");
    signals = {};
    // With no audio languages known, a language found among the tags is used; HEVC is not one and
    // is left out.
    signals.tags = {"TAMIL", "HEVC"};
    EXPECT_EQ(sourceLanguageLabel(signals), "Tamil");

    EXPECT_EQ(cleanExt(QStringLiteral(" NULL ")), std::nullopt);
    EXPECT_EQ(cleanExt(QStringLiteral(" mkv ")), QStringLiteral("mkv"));
}

TEST(StreamAddress, OnlyNetworkStreamSchemesOpen)
{
    // The scheme is compared without regard to case. Being a network scheme is not enough, as ftp
    // is refused, and so are local paths, inline data and an empty address.
    for (const char *ok : {"http://a/b.ts", "HTTPS://a", "rtmp://a", "rtmps://a", "rtsp://a", "rtp://a", "udp://@239.0.0.1:1234",
                           "mms://a", "srt://a:9000"})
        EXPECT_TRUE(isOpenableStreamAddress(QString::fromLatin1(ok))) << ok;
    for (const char *bad : {"file:///etc/passwd", "/etc/passwd", "data:video/mp4,xx", "javascript:x", "ftp://a", "", "lavfi://x"})
        EXPECT_FALSE(isOpenableStreamAddress(QString::fromLatin1(bad))) << bad;
}
