// A show's detail rules: where it resumes after an unfinished and after a finished episode, an
// entry of another source of the show, the watch progress of episodes and seasons, where an
// episode starts, the order a season row lists, the play facts and their label, and which
// pictures an episode may show.
#include "core/library/series_detail_rules.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

#include <limits>

namespace tavoro {
namespace {

// Feeds hand-built shows and watch histories to the series detail functions and compares the
// answers. Three builders supply the data: ep makes an episode, show arranges ids 101 to 110 and
// 201 to 203 under series 7, and entry makes one history map, so an id in a case tells which
// episode is meant. Histories are written newest first, and the resume, progress and start
// position checks depend on that order. Table tests put the case name into SCOPED_TRACE, so a
// failure names its row. Each test builds its own data and leaves nothing for the next.
Episode ep(const QString &id, qint64 number, const QString &title = QString())
{
    Episode e;
    e.id = id;
    e.episodeNum = number;
    // The number is padded to two digits, so 3 gives "Show S01E03". The season part is fixed text,
    // so a test that reads a season from the title has to pass its own title.
    e.title = title.isEmpty() ? QStringLiteral("Show S01E%1").arg(number, 2, 10, QLatin1Char('0')) : title;
    return e;
}

// Season 1: episodes 101..110; season 2: 201..203.
SeriesInfo show()
{
    SeriesInfo info;
    info.series.seriesId = 7;
    info.series.name = QStringLiteral("Show");
    Season one{1, {}};
    for (int i = 1; i <= 10; ++i)
        one.episodes << ep(QString::number(100 + i), i);
    Season two{2, {ep("201", 1), ep("202", 2), ep("203", 3)}};
    // List positions start at 0: seasons[0].episodes[2] is episode 103, which the tests below
    // change by position.
    info.seasons = {one, two};
    return info;
}

// The ids are stored as integers, which matters because an id stored as text is skipped. progress
// is a QVariant so that a case can pass a number, a text, or an invalid value that leaves the key
// out.
QVariantMap entry(qint64 id, qint64 seriesId, QVariant progress, qint64 position = 0, qint64 duration = 0)
{
    QVariantMap e{{"type", "series"}, {"id", id}, {"seriesId", seriesId}};
    if (progress.isValid())
        e.insert("progress", progress);
    // A zero leaves the key out, so a case written with position 0 tests an entry that has no
    // position at all.
    if (position)
        e.insert("lastPositionMs", position);
    if (duration)
        e.insert("durationMs", duration);
    return e;
}

TEST(ShowResumeTarget, ThisSourceByProgressAndPlace)
{
    struct Case {
        const char *name;
        QList<QVariantMap> history;
        std::optional<QString> episodeId;
        qint64 position;
    };
    // The first two rows pin the finished boundary: 0.95 moves on to 104, while 0.949 stays on
    // 103. They also show that a stored progress wins over the position: in the second row 40000
    // of 2500000 would be only 0.016. Moving on skips finished episodes, so 103 at 0.99 and 104 at
    // 0.98 lead to 105.
    const Case cases[] = {
        {"finished episode 3: episode 4 from its start", {entry(103, 7, 0.95, 2400000, 2500000)}, "104", 0},
        {"just short of finished: episode 3 where it stopped", {entry(103, 7, 0.949, 40000, 2500000)}, "103", 40000},
        {"last episode of the show finished: none", {entry(203, 7, 0.97, 100, 100)}, std::nullopt, 0},
        {"first episode without a position: none", {entry(101, 7, 0.2)}, std::nullopt, 0},
        {"second episode without a position: that episode at 0", {entry(102, 7, 0.2)}, "102", 0},
        {"finished episode 3, 4 watched before: 5",
         {entry(103, 7, 0.99, 10, 10), entry(104, 7, 0.98, 10, 10)}, "105", 0},
        {"finished episode 3, 4 started before: 4 where it stopped",
         {entry(103, 7, 0.99, 10, 10), entry(104, 7, 0.3, 600000, 2000000)}, "104", 600000},
        {"the end of a season moves to the next season", {entry(110, 7, 1.0, 10, 10)}, "201", 0},
        {"an episode not in the show: none", {entry(999, 7, 0.5, 100)}, std::nullopt, 0},
        {"a progress stored as text counts as 0", {entry(103, 7, "0.99", 5000)}, "103", 5000},
        {"an id stored as text is skipped", {QVariantMap{{"type", "series"}, {"id", "103"}, {"seriesId", 7}, {"lastPositionMs", 5}}},
         std::nullopt, 0},
        {"a film entry is no episode", {QVariantMap{{"type", "movie"}, {"id", 103}, {"seriesId", 7}, {"lastPositionMs", 5}}},
         std::nullopt, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto target = resolveSeriesResumeTarget({7}, c.history, show(), 7);
        // This has to stop the test on a mismatch, because the lines below dereference both
        // optionals.
        ASSERT_EQ(target.has_value(), c.episodeId.has_value());
        // Both sides are empty here, so the row has passed and its position is not compared.
        if (!target)
            continue;
        EXPECT_EQ(target->episodeId, *c.episodeId);
        ASSERT_TRUE(target->episode);
        EXPECT_EQ(target->episode->id, *c.episodeId);
        EXPECT_EQ(target->lastPositionMs, c.position);
        EXPECT_EQ(target->seriesId, 7);
    }
}

TEST(ShowResumeTarget, NumbersAndIdsOfTheTargetEpisode)
{
    // Episode 102 at 0.95 is finished, so the numbers below belong to the next one, 103. ep sets
    // no extension, which makes "mp4" the value a target gets when none was given.
    const auto target = resolveSeriesResumeTarget({7}, {entry(102, 7, 0.95)}, show(), 7);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->season, 1);
    EXPECT_EQ(target->episodeNumber, 3);
    EXPECT_EQ(target->extension, "mp4");
    // a stored id with leading zeros is the same episode
    SeriesInfo padded = show();
    // The history holds the number 103 and the show the text "0103", so the match must compare
    // numbers. The target then carries the text as the show stores it, zeros included.
    padded.seasons[0].episodes[2].id = QStringLiteral("0103");
    const auto byNumber = resolveSeriesResumeTarget({7}, {entry(103, 7, 0.5, 1000)}, padded, 7);
    ASSERT_TRUE(byNumber);
    EXPECT_EQ(byNumber->episodeId, "0103");
    // A show id of 0 gives no target, even though the entry belongs to the group and its episode
    // exists.
    EXPECT_FALSE(resolveSeriesResumeTarget({7}, {entry(103, 7, 0.5, 1000)}, show(), 0));
}

TEST(ShowResumeTarget, AnotherSourceOfTheShow)
{
    // Episode 555 is not in show(), so season and number can only come from the entry's name.
    QVariantMap sibling = entry(555, 9, 0.4, 120000, 2400000);
    sibling.insert("name", "Show S02E05 The Return");
    // The word NULL, in capitals and with blanks around it, counts as no extension, and the target
    // falls back to mp4.
    sibling.insert("ext", " NULL ");
    // an older entry of this show does not count once a newer sibling entry exists
    const QList<QVariantMap> history{sibling, entry(103, 7, 0.5, 1000)};
    const auto target = resolveSeriesResumeTarget({7, 9}, history, show(), 7);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->seriesId, 9);
    // For another source the target has an episodeId but no episode, so code that uses a target
    // must check before reading the episode.
    EXPECT_FALSE(target->episode);
    EXPECT_EQ(target->episodeId, "555");
    EXPECT_EQ(target->season, 2);
    EXPECT_EQ(target->episodeNumber, 5);
    EXPECT_EQ(target->extension, "mp4");
    EXPECT_EQ(target->lastPositionMs, 120000);

    sibling.insert("name", "Show 2x5");
    EXPECT_EQ(resolveSeriesResumeTarget({7, 9}, {sibling}, show(), 7)->episodeNumber, 5);
    sibling.insert("name", "Show - Pilot");
    // A name without numbers costs the target only its episode number; the stored position still
    // makes it resumable.
    EXPECT_FALSE(resolveSeriesResumeTarget({7, 9}, {sibling}, show(), 7)->episodeNumber);
    // no position: no target at all, the older entry of this show is not tried
    EXPECT_FALSE(resolveSeriesResumeTarget({7, 9}, {entry(555, 9, 0.4), entry(103, 7, 0.5, 1000)}, show(), 7));
    // a source outside the group is not this show
    EXPECT_EQ(resolveSeriesResumeTarget({7}, history, show(), 7)->episodeId, "103");
}

// Stored numbers past what an id can hold are no id: they match no source, not even one whose
// id is the type's edge; integers are taken as stored, past where a double rounds them.
TEST(ShowResumeTarget, NumbersOutOfRangeAreNoIdAndIntegersAreExact)
{
    // The smallest qint64 is in the group on purpose. Casting a double that is too large is
    // undefined in C++ and often yields exactly this value, and 2^63 unsigned wraps to it, so a
    // plain cast would make such entries match this source.
    constexpr qint64 kEdge = std::numeric_limits<qint64>::min();
    const QSet<qint64> group{kEdge, 7};
    struct Case {
        const char *name;
        QVariant seriesId;
    };
    const Case cases[] = {
        {"1e20", 1e20}, {"-1e20", -1e20}, {"9.3e18", 9.3e18}, {"2^63 unsigned", QVariant(qulonglong(1) << 63)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // entry takes only a qint64 series id, so a placeholder 0 goes in first and the next line
        // replaces it with the case's value.
        QVariantMap far = entry(555, 0, 0.4, 120000);
        far.insert("seriesId", c.seriesId);
        // The out-of-range entry is the newest, so reaching 103 shows that it was passed over and
        // did not end the search.
        const auto target = resolveSeriesResumeTarget(group, {far, entry(103, 7, 0.5, 1000)}, show(), 7);
        ASSERT_TRUE(target);
        EXPECT_EQ(target->seriesId, 7);
        EXPECT_EQ(target->episodeId, "103");
        EXPECT_FALSE(resolveSeriesResumeTarget(group, {far}, show(), 7));
    }

    // 2^53 + 1 is 9007199254740993, the first whole number a double cannot hold; it would round to
    // 9007199254740992.
    constexpr qint64 kLargeId = (qint64(1) << 53) + 1;
    SeriesInfo large = show();
    large.seasons[0].episodes[2].id = QString::number(kLargeId);
    const auto exact = resolveSeriesResumeTarget({7}, {entry(kLargeId, 7, 0.5, 1000)}, large, 7);
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->episodeId, QString::number(kLargeId));
    // This asks for the neighbouring id. Compared as doubles the two would be equal and the answer
    // would be 1000 instead of 0.
    EXPECT_EQ(episodeStartPositionMs({entry(kLargeId, 7, 0.5, 1000)}, kLargeId - 1), 0);
}

TEST(SeriesWatchProgress, EpisodesSeasonsAndStartPositions)
{
    const QList<QVariantMap> history{
        entry(101, 7, QVariant(), 600000, 1200000), // no progress: position over duration
        entry(102, 7, 1.4),                         // limited to 1
        entry(103, 7, QVariant(), 600000),          // no duration: 0
        entry(104, 7, 0.97, 2400000, 2500000),
        entry(104, 7, 0.1, 1000, 2500000),          // older entry of the same episode: not read
        entry(105, 7, 0.5, 1250000, 2500000),
    };
    // 600000 of 1200000 gives 0.5.
    EXPECT_DOUBLE_EQ(episodeWatchProgress(history, 101), 0.5);
    EXPECT_DOUBLE_EQ(episodeWatchProgress(history, 102), 1.0);
    EXPECT_DOUBLE_EQ(episodeWatchProgress(history, 103), 0.0);
    EXPECT_DOUBLE_EQ(episodeWatchProgress(history, 104), 0.97);
    EXPECT_DOUBLE_EQ(episodeWatchProgress(history, 0), 0.0);
    // The two are 102, limited to 1, and 104 at 0.97. Episodes 101 and 105 stand at 0.5 and 103 at
    // 0, and the older 0.1 entry of 104 does not undo its newer one.
    EXPECT_EQ(seasonWatchedCount(history, show().seasons.at(0)), 2);
    EXPECT_EQ(seasonWatchedCount(history, show().seasons.at(1)), 0);
    // an episode watched to the end starts over instead of in its credits
    EXPECT_EQ(episodeStartPositionMs(history, 104), 0);
    EXPECT_EQ(episodeStartPositionMs(history, 105), 1250000);
    // Episode 106 has no entry, so it starts at 0.
    EXPECT_EQ(episodeStartPositionMs(history, 106), 0);
    EXPECT_TRUE(hasSeriesWatchHistory(history, {7}));
    EXPECT_FALSE(hasSeriesWatchHistory(history, {8}));
    // An empty group matches no entry, however full the history is.
    EXPECT_FALSE(hasSeriesWatchHistory(history, {}));
}

TEST(SeriesSeasons, FirstEpisodeAndTheOrderARowLists)
{
    SeriesInfo info;
    info.series.name = QStringLiteral("Show");
    // Season 2 comes first in the list, so list index and season number differ: index 0 is season
    // 2 and index 1 the empty season 1.
    info.seasons = {Season{2, {ep("23", 3), ep("21", 1), ep("22", 2)}}, Season{1, {}}};
    // season 1 has no episodes: the lowest-numbered episode of season 2
    EXPECT_EQ(firstEpisodeInSeries(info)->id, "21");
    // a provider listing 3, 1, 2 shows (and queues) 1, 2, 3
    QStringList ids;
    for (const Episode &e : seasonEpisodesInListOrder(info, 0))
        ids << e.id;
    EXPECT_EQ(ids, QStringList({"21", "22", "23"}));
    // an index past the end shows the first season
    EXPECT_EQ(shownSeasonIndex(info, 3), 0);
    // Index 3 falls back to index 0 and so lists the three episodes of season 2.
    EXPECT_EQ(seasonEpisodesInListOrder(info, 3).size(), 3);
    // The fallback is for indexes past the end only. A valid index of an empty season gives an
    // empty list.
    EXPECT_TRUE(seasonEpisodesInListOrder(info, 1).isEmpty());
    EXPECT_TRUE(seasonEpisodesInListOrder(SeriesInfo{}, 0).isEmpty());
    EXPECT_FALSE(firstEpisodeInSeries(SeriesInfo{}));
}

TEST(EpisodeImageSource, WebAddressesAndOnlyTheAppsOwnFiles)
{
    const QStringList folders{QStringLiteral("/home/u/Downloads/TavoroTV")};
    struct Case {
        const char *name;
        std::optional<QString> image;
        std::optional<QString> source;
    };
    // Web addresses are trimmed but keep their capitals, and an absolute path inside a listed
    // folder becomes a file address. The path is resolved before it is compared: the row with two
    // ".." steps ends at /home/u/.ssh/id_rsa, outside the folder. The comparison must also stop at
    // a folder boundary, or TavoroTV2 would pass as TavoroTV.
    const Case cases[] = {
        {"https", " https://img.example/e1.jpg ", "https://img.example/e1.jpg"},
        {"http in capitals", "HTTP://img.example/e1.jpg", "HTTP://img.example/e1.jpg"},
        {"a downloaded still", "/home/u/Downloads/TavoroTV/ep_5.poster", "file:///home/u/Downloads/TavoroTV/ep_5.poster"},
        {"a file elsewhere", "/etc/passwd", std::nullopt},
        {"climbing out of the folder", "/home/u/Downloads/TavoroTV/../../.ssh/id_rsa", std::nullopt},
        {"a sibling folder sharing the prefix", "/home/u/Downloads/TavoroTV2/x.jpg", std::nullopt},
        {"a relative path", "ep_5.poster", std::nullopt},
        {"a file address", "file:///home/u/Downloads/TavoroTV/ep_5.poster", std::nullopt},
        {"another scheme", "ftp://img.example/e1.jpg", std::nullopt},
        {"blank", "  ", std::nullopt},
        {"absent", std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(episodeImageSource(c.image, folders), c.source);
    }
    // Without any folder no local path can qualify.
    EXPECT_FALSE(episodeImageSource(QStringLiteral("/x/y.jpg"), {}));
}

// The provider's picture shows first and the TMDB still fades in over it; a picture already on
// TMDB's host, a downloaded still, or no lookup shows alone; without a picture the TMDB still is it.
TEST(EpisodeCard, StillLayers)
{
    const QString provider = QStringLiteral("http://panel.example/e1.jpg");
    const QString tmdb = QStringLiteral("https://image.tmdb.org/t/p/w300/abc.jpg");
    const QString file = QStringLiteral("file:///home/u/Downloads/TavoroTV/ep_5.poster");
    struct Case {
        const char *name;
        std::optional<QString> image;
        bool asked;
        std::optional<QString> still;
        // The first value is the picture shown at once, the second the one laid over it; an empty
        // second value means nothing fades in.
        EpisodeStillLayers layers;
    };
    // The row on TMDB's host keeps its own picture, abc.jpg, and changes only the size from w300
    // to w780; the looked-up s.jpg is not used. A lookup still running and no lookup give the same
    // layers, so a provider picture never waits for the answer.
    const Case cases[] = {
        {"provider picture, TMDB still", provider, true, "https://image.tmdb.org/t/p/w780/s.jpg",
         {provider, "https://image.tmdb.org/t/p/w780/s.jpg"}},
        {"provider picture while TMDB is asked", provider, true, std::nullopt, {provider, {}}},
        {"provider picture, no lookup", provider, false, std::nullopt, {provider, {}}},
        {"a picture on TMDB's host, at w780", tmdb, true, "https://image.tmdb.org/t/p/w780/s.jpg",
         {"https://image.tmdb.org/t/p/w780/abc.jpg", {}}},
        {"a downloaded still", file, true, "https://image.tmdb.org/t/p/w780/s.jpg", {file, {}}},
        {"no picture, TMDB still", std::nullopt, true, "https://image.tmdb.org/t/p/w780/s.jpg",
         {"https://image.tmdb.org/t/p/w780/s.jpg", {}}},
        {"nothing at all", std::nullopt, false, std::nullopt, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(episodeStillLayers(c.image, c.asked, c.still), c.layers);
    }
}

TEST(EpisodeCard, TitleLineAndDuration)
{
    // The episode number is 0, so the 3 checked below has to come from the title.
    Episode trip = ep("5", 0, "Show S01E03 - The Trip");
    const EpisodeCardTitle t = episodeCardTitle(trip, "Show", 1);
    EXPECT_EQ(t.episodeNumber, 3);
    EXPECT_EQ(t.seasonNumber, 1);
    EXPECT_EQ(t.displayName, "The Trip");
    // Once show name and episode code are taken off, nothing is left, and the name stays empty
    // instead of repeating them.
    EXPECT_TRUE(episodeCardTitle(ep("6", 3, "Show S01E03"), "Show", 1).displayName.isEmpty());
    // "Pilot" names no season, so the season passed as the last argument is used.
    EXPECT_EQ(episodeCardTitle(ep("7", 4, "Pilot"), "Show", 2).seasonNumber, 2);

    EXPECT_FALSE(hasRealDuration(QStringLiteral("00:00:00")));
    // Text that is not a clock time still counts as a duration; the values turned down here are
    // absent, blank or all zeros.
    EXPECT_TRUE(hasRealDuration(QStringLiteral("N/A")));
    EXPECT_TRUE(hasRealDuration(QStringLiteral("00:42:10")));
    EXPECT_FALSE(hasRealDuration(std::nullopt));
    EXPECT_FALSE(hasRealDuration(QStringLiteral(" ")));
}

TEST(SeriesPlaybackFacts, TargetFirstEpisodeLabelAndSummary)
{
    // A finished download of episode 103. Its path should reach the facts only when 103 is the
    // episode to play, because streamId ties the two together.
    OfflineDownloadRecord done;
    done.contentKind = downloadkind::seriesEpisode;
    done.streamId = 103;
    done.status = downloadstatus::completed;
    done.localPath = QStringLiteral("/d/ep_103.mp4");

    // no history: Play the first episode, no restart
    auto fresh = resolveSeriesPlaybackFacts({7}, {}, show(), 7, {}, {});
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->streamId, 101);
    EXPECT_EQ(seriesPlayLabel(*fresh), (SeriesPlayLabel{"play", {}}));
    EXPECT_FALSE(fresh->hasWatchHistory);
    EXPECT_TRUE(seriesResumeLabel(*fresh, "Show").isEmpty());

    QVariantMap halfway = entry(103, 7, 0.5, 600000, 1200000);
    halfway.insert("name", "Show S01E03");
    // Progress 0.5 keeps 103 as the target, which picks up the path of the download record. The
    // favourite is found under the text "series_" followed by the show's id.
    auto resumed = resolveSeriesPlaybackFacts({7}, {halfway}, show(), 7, {QStringLiteral("series_7")}, {done});
    ASSERT_TRUE(resumed);
    EXPECT_EQ(seriesPlayLabel(*resumed), (SeriesPlayLabel{"resumeEpisode", "E3"}));
    EXPECT_EQ(resumed->localPath, QStringLiteral("/d/ep_103.mp4"));
    EXPECT_TRUE(resumed->favourite);
    EXPECT_EQ(seriesResumeLabel(*resumed, "Show"), "S1 · E3 · Show S01E03");

    // the last episode watched to the end: Play from the first, restart still offered
    auto over = resolveSeriesPlaybackFacts({7}, {entry(203, 7, 0.96, 10, 10)}, show(), 7, {}, {});
    ASSERT_TRUE(over);
    EXPECT_EQ(seriesPlayLabel(*over).key, "play");
    // Nothing follows 203, so there is no resume target and the facts fall back to 101, as for a
    // show never watched. Only hasWatchHistory tells the two apart.
    EXPECT_EQ(over->streamId, 101);
    EXPECT_TRUE(over->hasWatchHistory);

    // another source's target: its ids, this show's first episode for the queue
    QVariantMap sibling = entry(555, 9, 0.4, 1000);
    sibling.insert("name", "Show S02E05");
    auto elsewhere = resolveSeriesPlaybackFacts({7, 9}, {sibling}, show(), 7, {}, {});
    ASSERT_TRUE(elsewhere);
    EXPECT_EQ(elsewhere->seriesId, 9);
    EXPECT_EQ(elsewhere->streamId, 555);
    // Here streamId and episode differ: 555 is what plays, while episode 101 belongs to the shown
    // show.
    EXPECT_EQ(elsewhere->episode->id, "101");
    EXPECT_EQ(seriesPlayLabel(*elsewhere).argument, "E5");

    // A show without episodes has nothing to play, so there are no facts at all.
    EXPECT_FALSE(resolveSeriesPlaybackFacts({7}, {}, SeriesInfo{}, 7, {}, {}));
}

} // namespace
} // namespace tavoro

namespace tavoro {
namespace {

TEST(SeriesEpisodeLocation, EveryValueEncodedAndABlankShowReadsSeries)
{
    // The title and poster contain &, ? and =, which would split the query into extra items if
    // left unencoded. The blanks around the title and the episode id must be trimmed.
    const QString location = seriesEpisodePlayerLocation(QStringLiteral(" The Trip & Back "), QStringLiteral("mkv"),
                                                         QStringLiteral("http://img/p.jpg?a=1&b=2"), -5, 9, QStringLiteral("  "),
                                                         QStringLiteral(" 104 "));
    // Stops on failure, because the next line cuts the query at the first question mark; the one
    // inside the poster address must be encoded by then.
    ASSERT_TRUE(location.startsWith(QStringLiteral("/player/series/104?"))) << location.toStdString();
    const QUrlQuery query(location.mid(location.indexOf(QLatin1Char('?')) + 1));
    // FullyDecoded is needed because the default decoding may leave characters such as & in
    // percent form.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("title"), QUrl::FullyDecoded), QStringLiteral("Series - The Trip & Back"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("poster"), QUrl::FullyDecoded), QStringLiteral("http://img/p.jpg?a=1&b=2"));
    // The position passed in was -5; a negative one is raised to 0.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("resume")), QStringLiteral("0"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("seriesId")), QStringLiteral("9"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("ext")), QStringLiteral("mkv"));
}

} // namespace
} // namespace tavoro
