// The series queue as the episode tray and the next-up prompt read it: entries built from the
// provider's episodes, the tray's seasons and cards, episode locations, and the prompt in the
// last minute of an episode on the fake clock.
#include "player_fixture.h"

#include "core/history/watch_history_store.h"
#include "core/models/series_info.h"
#include "features/player/next_up_monitor.h"
#include "features/player/series_episode_tray.h"
#include "features/player/series_queue_start.h"
#include "core/catalog_state/watch_history_notifier.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QUrlQuery>

using namespace tavoro;
using namespace tavoro::testing;
using namespace std::chrono_literals;

namespace {

// Sets what the tests vary; plot, image, extension and direct address keep their defaults until a
// test fills them in.
Episode episode(const QString &id, qint64 number, const QString &title, std::optional<qint64> season = std::nullopt)
{
    Episode e;
    e.id = id;
    e.episodeNum = number;
    e.title = title;
    e.season = season;
    return e;
}

// Gives both season members the same value, which suits the tray and prompt tests; the entry test
// below sets them apart. Without a title, entry "102" is called "Episode 102".
SeriesEpisodeQueueEntry entry(const QString &id, int season, const QString &title = {})
{
    SeriesEpisodeQueueEntry e;
    e.episodeId = id;
    e.seasonNumber = season;
    e.season = season;
    e.title = title.isEmpty() ? QStringLiteral("Episode ") + id : title;
    return e;
}

} // namespace

TEST(SeriesQueueEntry, BuiltFromTheProvidersEpisode)
{
    struct Case {
        const char *name;
        Episode episode;
        std::optional<qint64> tmdbId;
        std::optional<qint64> loadedMatch;
        std::optional<EpisodeMediaLookup> media;
        SeriesEpisodeQueueEntry expected;
    };
    // The title's S02E05 has to win over the episode's own number 4 and fill in the season it
    // lacks. The id has spaces around it that must be trimmed.
    Episode plain = episode(" 301 ", 4, "Dark - S02E05 - Lost and Found");
    plain.plot = QStringLiteral("  N/A ");
    plain.image = QStringLiteral("/var/images/ep.jpg");
    // The provider's image is a usable web address here, so the expected TMDB still shows which
    // source goes first. The number 0 is replaced by the 6 from the title.
    Episode withImage = episode("302", 0, "Dark - S02E06 - Found", 2);
    withImage.containerExtension = QStringLiteral("mkv");
    withImage.image = QStringLiteral(" HTTPS://img.example/e302.jpg ");
    withImage.plot = QStringLiteral(" A plot. ");
    // No season and episode code in this title, so season 3 and number 7 come from the episode,
    // and the title is just trimmed.
    Episode unparsed = episode("303", 7, "  The Return ", 3);

    SeriesEpisodeQueueEntry e1;
    e1.episodeId = "301";
    e1.containerExtension = "mp4";
    e1.title = "Lost and Found";
    e1.seasonNumber = 2;
    e1.season = 2;
    e1.episodeNumber = 5;
    // Starts as a copy of the first expectation, so the season 2 set there holds for this one too.
    SeriesEpisodeQueueEntry e2 = e1;
    e2.episodeId = "302";
    e2.containerExtension = "mkv";
    e2.episodeNumber = 6;
    e2.title = "Found";
    e2.synopsis = "A plot.";
    e2.tmdbSeriesId = 70523;
    e2.stillUrl = "https://tmdb.example/still.jpg";
    SeriesEpisodeQueueEntry e3;
    e3.episodeId = "303";
    e3.title = "The Return";
    // seasonNumber is the season the provider lists the episode under, season the one the episode
    // itself gives. This is the case where they differ, 1 against 3.
    e3.seasonNumber = 1;
    e3.season = 3;
    e3.episodeNumber = 7;
    // The id passed in is 0, which counts as missing, so the loaded match 99 is taken.
    e3.tmdbSeriesId = 99;
    e3.stillUrl = std::nullopt;

    const std::vector<Case> cases{
        {"a file path is no still; a placeholder plot is no synopsis; mp4 without extension", plain, std::nullopt, std::nullopt,
         std::nullopt, e1},
        {"the given TMDB id wins over the match, and its still over the provider's image", withImage, 70523, 5,
         EpisodeMediaLookup{std::nullopt, QStringLiteral(" https://tmdb.example/still.jpg ")}, e2},
        {"the loaded match stands in for a missing id; the episode's own season and number", unparsed, 0, 99, std::nullopt, e3},
    };
    for (const auto &c : cases) {
        // Stays empty unless the reader is called, which lets the test tell "not asked" from
        // "asked and found nothing".
        std::optional<std::tuple<int, int, qint64>> asked;
        const EpisodeMediaReader reader = [&](int ep, int season, qint64 tv) {
            asked = std::make_tuple(ep, season, tv);
            return c.media;
        };
        // The listed season is taken from the expected entry, because it has to come out unchanged
        // as seasonNumber.
        const int listed = c.expected.seasonNumber;
        EXPECT_EQ(SeriesEpisodeQueueEntry::forCatalogEpisode(listed, c.episode, reader, c.loadedMatch, "Dark", c.tmdbId), c.expected)
            << c.name;
        EXPECT_EQ(asked.has_value(), c.expected.tmdbSeriesId.has_value()) << c.name << ": details are asked only with an id";
        // The lookup must use the settled numbers, not the raw ones: the second case asks for
        // episode 6 of season 2 in series 70523, although the provider's number was 0.
        if (asked)
            EXPECT_EQ(*asked, std::make_tuple(c.expected.episodeNumber, c.expected.season, *c.expected.tmdbSeriesId)) << c.name;
    }
}

TEST(SeriesEpisodeTray, ResumeComesFromTheEpisodesSeriesHistoryEntry)
{
    // The film comes first with the same id 101, so matching on the id alone would give 5000. The
    // series entry that should win has its id as text, which must still equal the number 101.
    const QList<QVariantMap> history{{{"type", "movie"}, {"id", 101}, {"lastPositionMs", 5000}},
                                     {{"type", "series"}, {"id", "101"}, {"lastPositionMs", 61234.9}},
                                     {{"type", "series"}, {"id", 101}, {"lastPositionMs", 99}}};
    EXPECT_EQ(resumeMsSeriesFromHistory(history, 101), 61234) << "the first series entry, fraction dropped";
    // An episode without an entry starts from the beginning.
    EXPECT_EQ(resumeMsSeriesFromHistory(history, 7), 0);
}

TEST(SeriesEpisodeTray, SeasonsAndTheSeasonShown)
{
    const QList<SeriesEpisodeQueueEntry> entries{entry("1", 2), entry("2", 1), entry("3", 2), entry("4", 1)};
    const auto groups = seriesEpisodeTraySeasonGroups(entries);
    ASSERT_EQ(groups.size(), 2);
    // The groups hold positions in the queue, not episode ids: season 1 has the entries at 1 and
    // 3, which are episodes "2" and "4".
    EXPECT_EQ(groups[0], (SeriesEpisodeTraySeasonGroup{1, {1, 3}})) << "ascending seasons, queue order inside";
    EXPECT_EQ(groups[1], (SeriesEpisodeTraySeasonGroup{2, {0, 2}}));
    // The id is trimmed and compared as a number, so " 03 " finds episode "3", which is in season
    // 2.
    EXPECT_EQ(seriesEpisodeTrayCurrentSeason(entries, " 03 "), 2);
    EXPECT_FALSE(seriesEpisodeTrayCurrentSeason(entries, "9"));

    // The arguments are the playing season, the groups, the chosen season, and whether there are
    // several seasons to choose from. With false no season is selected, even though the playing
    // one is known.
    EXPECT_EQ(selectedSeasonForTray(2, groups, std::nullopt, false), std::nullopt) << "one season: everything is listed";
    EXPECT_EQ(selectedSeasonForTray(2, groups, 1, true), 1) << "the chosen season";
    EXPECT_EQ(selectedSeasonForTray(2, groups, 7, true), 2) << "a chosen season that is gone gives the playing one";
    EXPECT_EQ(selectedSeasonForTray(std::nullopt, groups, std::nullopt, true), 1) << "else the first";
}

class SeriesQueueTest : public PlayerFixture {
protected:
    void startQueue(QList<SeriesEpisodeQueueEntry> entries, qint64 seriesId = 12)
    {
        container->read(seriesPlaybackQueueProvider.notifier())
            .startQueue(std::move(entries), QStringLiteral("https://img.example/poster.jpg"), seriesId, QStringLiteral("Dark"), 0);
    }
    // The default length is 45 minutes, so the last minute begins at 44:00. The duration is set
    // after opening, because it belongs to the engine that openStream creates. A failed ASSERT
    // here leaves just this helper, not the calling test.
    void playEpisode(const QString &id, qint64 seriesId = 12, qint64 durationMs = 45 * 60'000)
    {
        runTask(player().openStream("series", id, "Dark", "mkv", std::nullopt, 0, {.seriesId = seriesId}));
        ASSERT_TRUE(current());
        current()->setDuration(std::chrono::milliseconds(durationMs));
    }
    // Moves the clock before the position, so that each position event comes a second of fake time
    // after the last. A position that moved much further than that looks like a jump to the
    // monitor.
    void at(qint64 ms, fw::Millis after = 1s)
    {
        clock->advance(after);
        current()->setPosition(std::chrono::milliseconds(ms));
    }
    void SetUp() override
    {
        PlayerFixture::SetUp();
        setCredential(Credential::m3uList(QStringLiteral("http://127.0.0.1:9/list.m3u")));
        SeriesInfo info;
        info.series.name = QStringLiteral("Dark");
        QList<Episode> s1, s2;
        // Episodes 101 to 103 get no season of their own; it comes from the Season that holds
        // them.
        for (int i = 1; i <= 3; ++i) {
            Episode e = episode(QString::number(100 + i), i, QStringLiteral("Dark S01E0%1").arg(i));
            e.directUrl = QStringLiteral("http://cdn.example/%1.mkv").arg(100 + i);
            s1.append(e);
        }
        Episode e = episode("201", 1, "Dark S02E01");
        e.directUrl = QStringLiteral("http://cdn.example/201.mkv");
        s2.append(e);
        info.seasons = {Season{1, s1}, Season{2, s2}};
        // Details exist for series 12 alone; the queue test relies on 99 having none.
        catalog->setSeriesInfo(12, info);
    }
};

TEST_F(SeriesQueueTest, OpeningAnEpisodeStartsTheQueueOfItsSeriesAndLaterOnesMoveIt)
{
    runTask(ensureSeriesQueue(*container, 12, "102", std::nullopt));
    // This is a reference to the provider's state, so it is used just until the next
    // ensureSeriesQueue call; later checks read the provider again.
    const auto &queue = container->read(seriesPlaybackQueueProvider);
    ASSERT_TRUE(queue);
    EXPECT_EQ(queue->seriesName, "Dark");
    ASSERT_EQ(queue->entries.size(), 4);
    EXPECT_EQ(queue->currentIndex, 1);
    // The queue runs on across seasons: three episodes of season 1, then 201 at index 3.
    EXPECT_EQ(queue->entries[3].seasonNumber, 2);
    EXPECT_EQ(queue->entries[0].title, "Dark S01E01") << "the series name alone is no title to strip";

    runTask(ensureSeriesQueue(*container, 12, "201", std::nullopt));
    // Same series, so the position moves from 1 to 3.
    EXPECT_EQ(container->read(seriesPlaybackQueueProvider)->currentIndex, 3);
    runTask(ensureSeriesQueue(*container, 99, "5", std::nullopt));
    EXPECT_EQ(container->read(seriesPlaybackQueueProvider)->seriesId, 12) << "a series without details leaves the queue";
}

TEST_F(SeriesQueueTest, TrayListsThePlayingSeasonNumbersCardsAndGivesEpisodeLocations)
{
    startQueue({entry("101", 1, "Origins"), entry("102", 1), entry("103", 1), entry("201", 2)});
    SeriesEpisodeTrayModel tray(*container);
    // The tray needs both ids: the series id decides whether the queue is its own, the stream id
    // which card is playing and which season is shown first.
    tray.setSeriesId(12);
    tray.setStreamId("102");
    tray.setSynopsisFallback("No summary");
    EXPECT_TRUE(tray.active());
    EXPECT_TRUE(tray.selectorShown());
    EXPECT_EQ(tray.seasons(), (QVariantList{1, 2}));
    ASSERT_EQ(tray.cardRows().size(), 3);
    EXPECT_EQ(tray.cards()->rowCount(), 3);
    EXPECT_EQ(tray.playingCard(), 1);
    EXPECT_EQ(tray.cardRows()[2].number, 3);
    EXPECT_EQ(tray.cardRows()[0].synopsis, "No summary");
    EXPECT_EQ(tray.cardRows()[0].stillUrl, "https://img.example/poster.jpg") << "no still: the series poster";

    tray.selectSeason(2);
    ASSERT_EQ(tray.cardRows().size(), 1);
    EXPECT_EQ(tray.cardRows()[0].number, 1) << "cards count along the row";
    // Episode 102 still plays, but in season 1, so none of the cards shown is the playing one.
    EXPECT_EQ(tray.playingCard(), -1);
    tray.reset();
    EXPECT_EQ(tray.shownSeason(), 1) << "reopened, the tray shows the playing season again";

    // the profile half watched the first episode
    WatchHistoryStore history(*storage);
    runTask(history.addToHistory("series", 101, "Origins", std::nullopt, QStringLiteral("mkv"), 12));
    runTask(history.updateProgress("series", 101, 0.5, 61234, 120000));
    // Waits until the history is loaded, because the tray's location reads the resume position
    // from it.
    runTask(container->readAsync(watchHistoryProvider));
    // The argument is an index in the whole queue, not in the cards shown. The resume value 61234
    // further down is the progress saved for episode 101.
    const QString location = tray.locationForEpisode(0, {});
    const QUrl url(location);
    EXPECT_EQ(url.path(), "/player/series/101");
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("resume"), "61234");
    EXPECT_EQ(query.queryItemValue("seriesId"), "12");
    // The address holds the title percent-encoded, so it has to be fully decoded before it is
    // compared.
    EXPECT_EQ(query.queryItemValue("title", QUrl::FullyDecoded), "Dark - Origins");
    // Asking for a location also moves the queue, here to the requested entry.
    EXPECT_EQ(container->read(seriesPlaybackQueueProvider)->currentIndex, 0);

    // Index 9 is past the four entries and gives an empty address.
    EXPECT_TRUE(tray.locationForEpisode(9, {}).isEmpty());
    tray.setSeriesId(13);
    EXPECT_FALSE(tray.active()) << "a queue of another series is not this tray's";
    EXPECT_TRUE(tray.locationForEpisode(1, {}).isEmpty());
}

TEST_F(SeriesQueueTest, OneSeasonListsEveryEpisodeWithoutSelector)
{
    startQueue({entry("101", 1), entry("102", 1)});
    SeriesEpisodeTrayModel tray(*container);
    tray.setSeriesId(12);
    tray.setStreamId("101");
    EXPECT_FALSE(tray.selectorShown());
    EXPECT_EQ(tray.cardRows().size(), 2);
    EXPECT_EQ(tray.playingCard(), 0);
}

TEST_F(SeriesQueueTest, NextUpShowsInTheLastMinuteAndCountsDownToTheNextEpisode)
{
    startQueue({entry("101", 1), entry("102", 1, "Secrets"), entry("201", 2)});
    NextUpMonitor monitor(*container);
    QSignalSpy plays(&monitor, &NextUpMonitor::playRequested);
    playEpisode("101");

    // 43:59 of 45:00 leaves 61 seconds, and 44:01 below leaves 59, one on each side of the limit.
    at(43 * 60'000 + 59'000);
    EXPECT_FALSE(monitor.shown()) << "61 s before the end";
    at(44 * 60'000 + 1'000);
    ASSERT_TRUE(monitor.shown());
    EXPECT_EQ(monitor.kind(), "autoNext");
    EXPECT_EQ(monitor.title(), "Secrets");
    EXPECT_EQ(monitor.nextIndex(), 1);
    EXPECT_EQ(monitor.secondsLeft(), 15);

    // Just the clock moves here, not the position, so the countdown runs on time alone. After 14
    // of its 15 seconds one is left and nothing has been requested.
    clock->advance(14s);
    EXPECT_EQ(monitor.secondsLeft(), 1);
    EXPECT_EQ(plays.count(), 0);
    clock->advance(1s);
    ASSERT_EQ(plays.count(), 1);
    // The signal carries the queue index of the episode to play, not its id.
    EXPECT_EQ(plays.first().first().toInt(), 1);
    EXPECT_FALSE(monitor.shown());
}

TEST_F(SeriesQueueTest, NextUpJumpsSeeksBackDismissalAndTrays)
{
    startQueue({entry("101", 1), entry("102", 1)});
    NextUpMonitor monitor(*container);
    playEpisode("101");

    // Gives the monitor a position to compare with. The next event is more than 34 minutes on
    // after one second of clock time, so it counts as a jump.
    at(10 * 60'000);
    at(44 * 60'000 + 30'000);
    EXPECT_FALSE(monitor.shown()) << "a jump no seek explains is trusted one event later";
    at(44 * 60'000 + 31'000);
    EXPECT_TRUE(monitor.shown());

    at(40 * 60'000);
    EXPECT_FALSE(monitor.shown()) << "seeking back before the last minute takes the prompt away";
    at(40 * 60'000 + 1'000);
    // The seek is announced first and the position set directly, without at(), so the clock stands
    // still and the countdown is still at its full 15 seconds.
    player().seekTo(44min + 20s);
    current()->setPosition(44min + 20s);
    EXPECT_TRUE(monitor.shown()) << "after an explicit seek the prompt shows at once";
    EXPECT_EQ(monitor.secondsLeft(), 15);

    monitor.setSuspended(true);
    EXPECT_FALSE(monitor.shown()) << "hidden while a tray is open";
    // 20 seconds are longer than the whole countdown, so one that kept running behind the tray
    // would have ended by now.
    clock->advance(20s);
    monitor.setSuspended(false);
    EXPECT_TRUE(monitor.shown());
    EXPECT_EQ(monitor.secondsLeft(), 15) << "a fresh countdown when the tray closes";

    monitor.dismiss();
    // Goes back before the last minute and in again by a seek, the same path that brought the
    // prompt back above. This time the dismissal has to hold.
    at(40 * 60'000);
    at(40 * 60'000 + 1'000);
    player().seekTo(44min + 40s);
    at(44 * 60'000 + 40'000);
    EXPECT_FALSE(monitor.shown()) << "dismissed for this episode";
    monitor.reset();
    at(44 * 60'000 + 41'000);
    EXPECT_TRUE(monitor.shown()) << "a new start forgets the dismissal";

    monitor.setCasting(true);
    EXPECT_FALSE(monitor.shown());
}

TEST_F(SeriesQueueTest, NextUpAtTheEndOfASeasonAndOfTheQueue)
{
    // The next entry is in another season, and that alone turns the prompt from "autoNext" into
    // "seasonEndNext".
    startQueue({entry("101", 1), entry("201", 2)});
    NextUpMonitor monitor(*container);
    QSignalSpy plays(&monitor, &NextUpMonitor::playRequested);
    playEpisode("101");
    // The first position after opening already lies in the last minute and is believed at once,
    // since there is no earlier one to jump from.
    at(44 * 60'000 + 10'000);
    ASSERT_TRUE(monitor.shown());
    EXPECT_EQ(monitor.kind(), "seasonEndNext");
    EXPECT_EQ(monitor.finishedSeason(), 1);
    EXPECT_EQ(monitor.nextSeason(), 2);
    // Twice the length of the countdown, so a hidden one would have fired.
    clock->advance(30s);
    EXPECT_EQ(plays.count(), 0) << "no countdown at a season's end";
    // Playing on by hand goes out through the same signal as the countdown, with the same index.
    monitor.playNext();
    ASSERT_EQ(plays.count(), 1);
    EXPECT_EQ(plays.first().first().toInt(), 1);

    // Clears the state of the first episode before the last one of the queue is opened.
    monitor.reset();
    playEpisode("201");
    at(44 * 60'000 + 10'000);
    ASSERT_TRUE(monitor.shown());
    EXPECT_EQ(monitor.kind(), "seasonEndFinal");
    EXPECT_EQ(monitor.finishedSeason(), 2);
    // With no entry left, the index is -1, so check the kind or the index before using it.
    EXPECT_EQ(monitor.nextIndex(), -1);
}

TEST_F(SeriesQueueTest, NoPromptWithoutTheEpisodeInTheQueue)
{
    // The queue holds the playing episode's id but belongs to series 99, while playEpisode opens
    // series 12. Both must match for a prompt.
    startQueue({entry("101", 1)}, 99);
    NextUpMonitor monitor(*container);
    playEpisode("101");
    at(44 * 60'000 + 10'000);
    EXPECT_FALSE(monitor.shown()) << "a queue of another series";
    // Replaces the queue while the episode plays; the next position event is enough for the
    // monitor to use it.
    startQueue({entry("101", 1)});
    at(44 * 60'000 + 11'000);
    ASSERT_TRUE(monitor.shown());
    EXPECT_EQ(monitor.kind(), "seasonEndFinal") << "a single episode ends its season";
}
