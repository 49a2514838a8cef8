// The offline library's data: grouping into movies and series, seasons and their order, the queue
// order, aggregate status, resume positions, watch progress and failure sentences.
#include "core/offline/offline_library_data.h"

#include "l10n/app_localizations_lookup.h"

#include <gtest/gtest.h>

namespace tavoro {
namespace {

// Hand-made records go straight into the library's functions, with no store, container or real
// file behind them. Records are first grouped into entries, and the season and status checks then
// work on the series found in those entries. The queue, history, failure text and playback checks
// take records or codes directly. The two builders return completed records by default, and a test
// changes the status or progress where it needs a download under way.
OfflineDownloadRecord episode(qint64 id, const QString &title, std::optional<QString> series = std::nullopt,
                              std::optional<qint64> season = std::nullopt, std::optional<qint64> number = std::nullopt)
{
    OfflineDownloadRecord r;
    r.contentKind = downloadkind::seriesEpisode;
    r.streamId = id;
    r.title = title;
    r.seriesName = series;
    // Without a series the record has only its combined title, and grouping must work the show out
    // from that. With one, the same text also serves as the episode's own title.
    r.episodeTitle = series ? std::optional<QString>(title) : std::nullopt;
    r.seasonNumber = season;
    r.episodeNumber = number;
    r.status = downloadstatus::completed;
    r.localPath = QStringLiteral("/m/ep_%1.mp4").arg(id);
    return r;
}

// The content kind is left at its default, which groups as a movie with an id such as vod_5. Only
// a completed record gets a localPath.
OfflineDownloadRecord movieRecord(qint64 id, const QString &status = downloadstatus::completed, qint64 at = 0)
{
    OfflineDownloadRecord r;
    r.streamId = id;
    r.title = QStringLiteral("Movie %1").arg(id);
    r.status = status;
    r.updatedAtMs = at;
    if (status == downloadstatus::completed)
        r.localPath = QStringLiteral("/m/vod_%1.mp4").arg(id);
    return r;
}

// Three spellings must meet under the key "show": two taken from titles that differ in case, and
// one seriesName with spaces around it. The name shown is trimmed but keeps its capital.
TEST(OfflineLibraryGrouping, EpisodesJoinTheirSeriesWhateverTheCase)
{
    const auto entries = groupOfflineLibrary({episode(1, "Show - S01E02 - Pilot"), movieRecord(5), episode(2, "show - S01E03"),
                                              episode(3, "Later", QStringLiteral("  Show  "), 1, 4)});
    ASSERT_EQ(entries.size(), 2);
    ASSERT_TRUE(entries[0].series());
    EXPECT_EQ(entries[0].series()->seriesName, "Show");
    EXPECT_EQ(entries[0].series()->key, "show");
    EXPECT_EQ(entries[0].id(), "series_show");
    EXPECT_EQ(entries[0].series()->episodes.size(), 3);
    ASSERT_TRUE(entries[1].movie());
    EXPECT_EQ(entries[1].id(), "vod_5");
    EXPECT_EQ(offlineLibraryEntryRecords(entries[0]).size(), 3);
}

// Episodes sort by number, not as text, so 2 comes before 10, and one without a number goes last
// in its season. Episodes with no season form a group of their own after the numbered ones.
TEST(OfflineLibrarySeasons, NumberedSeasonsFirstAndEpisodesInOrder)
{
    const auto entries = groupOfflineLibrary({episode(1, "B", "S", std::nullopt, std::nullopt), episode(2, "Ten", "S", 1, 10),
                                              episode(3, "Two", "S", 1, 2), episode(4, "A", "S", std::nullopt, std::nullopt),
                                              episode(5, "No number", "S", 1, std::nullopt), episode(6, "One", "S", 2, 1)});
    const auto seasons = offlineSeasonsOf(*entries[0].series());
    ASSERT_EQ(seasons.size(), 3);
    EXPECT_EQ(seasons[0].season, 1);
    EXPECT_EQ(seasons[1].season, 2);
    EXPECT_FALSE(seasons[2].season);
    QStringList order;
    for (const auto &e : seasons[0].episodes)
        order << e.identity.episodeTitle;
    EXPECT_EQ(order, (QStringList{"Two", "Ten", "No number"}));
    // Neither episode here has a number, so the title decides: "A" comes first although "B" was
    // passed in first.
    EXPECT_EQ(seasons[2].episodes[0].identity.episodeTitle, "A");
}

// Running downloads are ordered by series, then season, then episode, so A's season 1 episode 15
// precedes season 2 episode 1, and b follows. Queued ones come after them, oldest updatedAtMs
// first: 100 before 200. The completed movie 3 is left out.
TEST(OfflineLibraryQueue, DownloadingFirstThenLongestWaiting)
{
    auto b = episode(10, "x", "b", 1, 1);
    b.status = downloadstatus::downloading;
    auto a15 = episode(11, "x", "A", 1, 15);
    a15.status = downloadstatus::downloading;
    auto a21 = episode(12, "x", "A", 2, 1);
    a21.status = downloadstatus::downloading;
    const auto q1 = movieRecord(1, downloadstatus::queued, 200);
    const auto q2 = movieRecord(2, downloadstatus::queued, 100);
    const auto order = offlineQueueOrder({q1, b, movieRecord(3), a21, q2, a15});
    QStringList keys;
    for (const auto &r : order)
        keys << r.innerKey();
    EXPECT_EQ(keys, (QStringList{"ep_11", "ep_12", "ep_10", "vod_2", "vod_1"}));
}

// One finished, one half done and one waiting episode give (1 + 0.5 + 0) / 3 = 0.5. The finished
// record never sets its progress, so it is its status that makes it count as 1.
TEST(OfflineLibraryStatus, AggregateCountsFinishedEpisodesAsWhole)
{
    auto done = episode(1, "a", "S", 1, 1);
    auto running = episode(2, "b", "S", 1, 2);
    running.status = downloadstatus::downloading;
    running.progress = 0.5;
    auto waiting = episode(3, "c", "S", 1, 3);
    waiting.status = downloadstatus::queued;
    const auto entry = groupOfflineLibrary({done, running, waiting}).first();
    const auto status = offlineEpisodesInFlightStatus(entry.series()->episodes);
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->downloading);
    EXPECT_DOUBLE_EQ(status->progress, 0.5);
    // With nothing running or queued there is no status at all, rather than one at 100 %.
    EXPECT_FALSE(offlineEpisodesInFlightStatus(groupOfflineLibrary({done}).first().series()->episodes));
}

TEST(OfflineLibraryHistory, ResumeAndWatchProgress)
{
    const auto r = movieRecord(7);
    // The id is text here but a number in the record, so the lookup has to match "7" with 7.
    auto entry = [](QVariant progress, qint64 pos, qint64 dur) {
        return QVariantMap{{"type", "movie"}, {"id", "7"}, {"progress", progress}, {"lastPositionMs", pos}, {"durationMs", dur}};
    };
    // A progress of 0.95 counts as watched: playback starts from the beginning and no progress is
    // shown.
    EXPECT_EQ(offlineResumePositionMs({entry(0.95, 5700000, 6000000)}, r), 0);
    EXPECT_FALSE(offlineWatchProgress({entry(0.95, 5700000, 6000000)}, r));
    // With progress at 0 the fraction comes from the positions instead: 600000 / 6000000 = 0.1.
    const auto tenth = offlineWatchProgress({entry(0.0, 600000, 6000000)}, r);
    ASSERT_TRUE(tenth);
    EXPECT_DOUBLE_EQ(tenth->fraction, 0.1);
    // positions say 97 %, "progress" says nothing: no watch status, yet playback resumes there
    EXPECT_FALSE(offlineWatchProgress({entry(0.0, 5820000, 6000000)}, r));
    EXPECT_EQ(offlineResumePositionMs({entry(0.0, 5820000, 6000000)}, r), 5820000);
    // The id matches and a position of 9 is there to be found, so only the type can make the
    // result 0.
    EXPECT_EQ(offlineResumePositionMs({QVariantMap{{"type", "series"}, {"id", 7}, {"progress", 0.5}, {"lastPositionMs", 9}}}, r), 0)
        << "a movie is not found under the series type";
}

// 404 and 410 share one sentence, while 503 and 429 each pass their number into the text. A status
// outside those groups (302), a suffix that is no number, an unknown code and no code at all fall
// back to the generic sentence.
TEST(OfflineLibraryFailureText, EveryCodeHasItsSentence)
{
    // The reference below points into this object, so it is held in a local for the whole test.
    const auto catalogue = lookupAppLocalizations(QStringLiteral("en"));
    const AppLocalizations &en = *catalogue;
    const struct {
        std::optional<QString> code;
        QString text;
    } cases[] = {
        {"hls_manifest", en.downloadHlsNotSupported()},  {"interrupted", en.downloadFailedInterrupted()},
        {"connection", en.downloadFailedConnection()},   {"storage", en.downloadFailedStorage()},
        {"disk_full", en.downloadStoppedNoSpace()},      {"http_404", en.downloadFailedNotFound()},
        {"http_410", en.downloadFailedNotFound()},       {"http_503", en.downloadFailedServer(503)},
        {"http_429", en.downloadFailedRefused(429)},     {"http_302", en.downloadFailedGeneric()},
        {"http_abc", en.downloadFailedGeneric()},        {"download", en.downloadFailedGeneric()},
        {std::nullopt, en.downloadFailedGeneric()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(offlineDownloadFailureText(en, c.code), c.text) << c.code.value_or("none").toStdString();
    // The table compares the function with the same catalogue it reads from; this line looks at
    // the wording itself.
    EXPECT_TRUE(offlineDownloadFailureText(en, QStringLiteral("disk_full")).contains("space"));
}

// An episode plays as "series" with its seriesId passed on, and its label is built from number and
// title: 3 and "Pilot" give "E3 · Pilot". A movie record gives "movie".
TEST(OfflineLibraryPlayback, ArgumentsOfAnEpisode)
{
    auto r = episode(9, "Pilot", "Show", 1, 3);
    r.seriesId = 44;
    const auto args = offlinePlaybackArgsFor(r, {});
    EXPECT_EQ(args.mediaType, "series");
    EXPECT_EQ(args.seriesId, 44);
    ASSERT_TRUE(args.episode);
    EXPECT_EQ(offlineEpisodeLabel(*args.episode), "E3 · Pilot");
    EXPECT_EQ(offlinePlaybackArgsFor(movieRecord(2), {}).mediaType, "movie");
}

} // namespace
} // namespace tavoro
