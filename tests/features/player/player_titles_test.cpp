/*
 * Checks the texts the player shows around the picture, built by plain functions from a route, an
 * episode queue or a replay's programme list. The title lines made from the queue are the input of
 * the bottom block, which arranges them by content type, and the up next text can be its last
 * line. The helpers below build small queues and programmes, and the current time is passed in, so
 * no result depends on the clock.
 */
#include "features/player/player_titles.h"
#include "features/player/series_playback_queue.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

// Held in UTC so the instants are the same on every machine. Labels are made in local time, which
// is why the expected ones are converted first.
const QDateTime kStart = QDateTime(QDate(2026, 3, 2), QTime(20, 0), Qt::UTC);
const QDateTime kEnd = kStart.addSecs(3600);

// The series name is padded with spaces on purpose: the cases expect "Dark", so the code under
// test has to trim it. The index is stored unchecked, which lets a case point beyond the entries.
SeriesPlaybackQueueState queueOf(qint64 seriesId, int index, const QList<std::tuple<int, int, QString>> &episodes)
{
    SeriesPlaybackQueueState queue;
    queue.seriesId = seriesId;
    queue.seriesName = QStringLiteral(" Dark ");
    queue.currentIndex = index;
    for (const auto &[season, episode, title] : episodes) {
        SeriesEpisodeQueueEntry entry;
        entry.seasonNumber = season;
        entry.episodeNumber = episode;
        entry.title = title;
        queue.entries.append(entry);
    }
    return queue;
}

CatchupProgramme programme(const QString &title, const QDateTime &start, int minutes, bool archive)
{
    return CatchupProgramme{title, std::nullopt, start, start.addSecs(minutes * 60), archive};
}

DisplayContext twentyFourHours()
{
    return DisplayContext{QLocale(QLocale::English), true};
}

} // namespace

// The marker ends with its separator so that a title can follow directly, as in "S2 E5 · Lies". A
// number that is zero, negative or absent gives an empty marker, and then the title stands alone.
TEST(PlayerTitles, EpisodeMarkerNeedsBothNumbersFromOne)
{
    EXPECT_EQ(playerEpisodeMarker(2, 5), QStringLiteral("S2 E5 · "));
    EXPECT_EQ(playerEpisodeMarker(0, 5), QString());
    EXPECT_EQ(playerEpisodeMarker(2, 0), QString());
    EXPECT_EQ(playerEpisodeMarker(-1, 3), QString());
    EXPECT_EQ(playerEpisodeMarker(std::nullopt, 3), QString());
}

// The queue is used only when its series id equals the route's; otherwise the plain title remains.
// Index 9 with two entries falls back to the last one, S1 E2. A blank episode title drops the
// series name too, not just the episode line.
TEST(PlayerTitles, TitleLinesComeFromTheQueueOfTheRoutesSeries)
{
    struct Case {
        const char *name;
        std::optional<SeriesPlaybackQueueState> queue;
        std::optional<qint64> routeSeriesId;
        PlayerTitleLines expected;
    };
    const QString title = QStringLiteral("Dark - Secrets");
    const QList<Case> cases{
        {"queue of the route's series", queueOf(7, 1, {{1, 1, "Secrets"}, {2, 5, " Lies "}}), 7,
         {title, QStringLiteral("S2 E5 · Lies"), QStringLiteral("Dark")}},
        {"index beyond the entries uses the last", queueOf(7, 9, {{1, 1, "Secrets"}, {1, 2, "Lies"}}), 7,
         {title, QStringLiteral("S1 E2 · Lies"), QStringLiteral("Dark")}},
        {"season 0 gives the bare episode title", queueOf(7, 0, {{0, 3, "Special"}}), 7,
         {title, QStringLiteral("Special"), QStringLiteral("Dark")}},
        {"another series' queue", queueOf(8, 0, {{1, 1, "Secrets"}}), 7, {title, std::nullopt, std::nullopt}},
        {"no series id on the route", queueOf(7, 0, {{1, 1, "Secrets"}}), std::nullopt, {title, std::nullopt, std::nullopt}},
        {"an entry without a title", queueOf(7, 0, {{1, 1, "  "}}), 7, {title, std::nullopt, std::nullopt}},
        {"no queue", std::nullopt, 7, {title, std::nullopt, std::nullopt}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(playerTitleLines(title, c.queue, c.routeSeriesId), c.expected) << c.name;
}

// A replay's title is cut at its last separator, so "Derby · Final · Sport 1" gives the channel
// "Sport 1" and the programme "Derby · Final". An episode whose queue has no name keeps the full
// title and loses its episode line, and a film ignores the up next text.
TEST(PlayerTitles, TheBottomBlockPutsAReplaysProgrammeUnderItsChannelAndAnEpisodeUnderItsSeries)
{
    struct Case {
        const char *name;
        QString type;
        PlayerTitleLines lines;
        std::optional<QString> upNext;
        PlayerTitleStack expected;
    };
    const QString next = QStringLiteral("Next · 21:00 · News");
    const QList<Case> cases{
        {"replay", playertype::catchup, {QStringLiteral("Match · Sport 1")}, next, {QStringLiteral("Sport 1"), QStringLiteral("Match"), next}},
        {"two separators split at the last", playertype::catchup, {QStringLiteral("Derby · Final · Sport 1")}, std::nullopt,
         {QStringLiteral("Sport 1"), QStringLiteral("Derby · Final"), QString()}},
        {"replay without a separator", playertype::catchup, {QStringLiteral("Sport 1")}, std::nullopt, {QString(), QStringLiteral("Sport 1"), QString()}},
        {"replay starting with the separator", playertype::catchup, {QStringLiteral(" · Sport 1")}, std::nullopt,
         {QString(), QStringLiteral("Sport 1"), QString()}},
        {"episode", playertype::series, {QStringLiteral("Dark - Lies"), QStringLiteral("S2 E5 · Lies"), QStringLiteral("Dark")}, std::nullopt,
         {QString(), QStringLiteral("Dark"), QStringLiteral("S2 E5 · Lies")}},
        {"episode of a queue without a name", playertype::series, {QStringLiteral("Dark - Lies"), QStringLiteral("S2 E5 · Lies"), QString()},
         std::nullopt, {QString(), QStringLiteral("Dark - Lies"), QString()}},
        {"film", playertype::movie, {QStringLiteral("Heat")}, next, {QString(), QStringLiteral("Heat"), QString()}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(playerBottomTitle(c.type, c.lines, c.upNext), c.expected) << c.name;
}

// A following programme may start slightly before the replay's end: 90 s early counts, 150 s early
// does not. It must have started by now, and once it is over it also needs an archive, while one
// still on air does not.
TEST(PlayerTitles, UpNextNamesTheArchivesFollowingProgrammeOnceItHasStarted)
{
    const PlayerCatchupSession session{5, kStart, kEnd};
    const QString word = QStringLiteral("Next");
    struct Case {
        const char *name;
        QList<CatchupProgramme> programmes;
        QDateTime now;
        std::optional<QString> expected;
    };
    // Two hours after the end, the 30 minute programmes in the table are over, so those cases
    // depend on the archive flag.
    const QDateTime late = kEnd.addSecs(2 * 3600);
    // Built with clockLabel and not written out, because the local hour depends on the time zone
    // of the machine running the test.
    const QString nextAt = clockLabel(twentyFourHours(), kEnd.addSecs(-90).toLocalTime());
    const QList<Case> cases{
        {"starting 90 s before the end counts", {programme("News", kEnd.addSecs(-90), 30, true)}, late,
         word + QStringLiteral(" · ") + nextAt + QStringLiteral(" · News")},
        {"starting 150 s before the end does not", {programme("News", kEnd.addSecs(-150), 30, true)}, late, std::nullopt},
        {"ended without an archive", {programme("News", kEnd, 30, false)}, late, std::nullopt},
        {"on air without an archive", {programme("News", kEnd, 30, false)}, kEnd.addSecs(600),
         word + QStringLiteral(" · ") + clockLabel(twentyFourHours(), kEnd.toLocalTime()) + QStringLiteral(" · News")},
        {"not started yet", {programme("News", kEnd, 30, true)}, kEnd.addSecs(-60), std::nullopt},
        {"the earliest of the following", {programme("Late", kEnd.addSecs(1800), 30, true), programme("News", kEnd, 30, true)}, late,
         word + QStringLiteral(" · ") + clockLabel(twentyFourHours(), kEnd.toLocalTime()) + QStringLiteral(" · News")},
        {"nothing after", {programme("Before", kStart.addSecs(-3600), 60, true)}, late, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(catchupUpNextText(c.programmes, c.now, session, word, twentyFourHours()), c.expected) << c.name;
}
