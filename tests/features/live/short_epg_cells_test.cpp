// A channel's short guide: how long an answer lives, guide times from the epoch fields (or the
// panel's clock), and the cell against the fake panel: listings, no request for an M3U playlist,
// and none for a channel that went away before its turn.
#include "core/prefs/appearance_preferences.h"
#include "core/api/xtream_providers.h"
#include "core/models/display_labels.h"
#include "fake_panel_credential.h"
#include "fake_xtream_panel.h"
#include "features/live/live_guide_state.h"
#include "features/live/short_epg_cells.h"
#include "live_test_support.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

// The tests that pass now as an argument use this fixed instant, so their results don't depend on
// when they run. The cell tests further down place their programmes around the real current time
// instead.
const QDateTime kNow(QDate(2026, 3, 10), QTime(20, 0), Qt::UTC);

// Fills only the title and the end, so a caller that wants progress has to add startTimestamp
// itself. The epoch field and the panel's text are separate arguments, which lets a case give one,
// both or neither.
ShortEpgListing endingAt(std::optional<QDateTime> stop, std::optional<QString> endText = std::nullopt)
{
    ShortEpgListing l;
    l.title = QStringLiteral("Journal");
    l.stopTimestamp = stop;
    l.end = endText;
    return l;
}

// a programme of an hour, on since half an hour at now
ShortEpgListing halfwayThrough(const QDateTime &now)
{
    ShortEpgListing l = endingAt(now.addSecs(1800));
    l.startTimestamp = now.addSecs(-1800);
    return l;
}

// The answer lives as long as the programme on now has left, held between 30 s and 300 s: 10 s
// left gives 30 s, 120 s left gives 120 s, and 7200 s left gives 300 s.
TEST(EpgCacheDuration, FollowsTheEndOfTheProgrammeOnNowWithinItsBounds)
{
    struct Case {
        const char *name;
        QList<ShortEpgListing> listings;
        std::chrono::milliseconds expected;
    };
    // The two answers without a usable end go to opposite bounds: an empty list gets the short
    // life, a listing whose end can't be read gets the long one.
    const std::vector<Case> cases{
        {"empty answer", {}, 30s},
        {"ends in 10 s", {endingAt(kNow.addSecs(10))}, 30s},
        {"ended already", {endingAt(kNow.addSecs(-600))}, 30s},
        {"ends in 120 s", {endingAt(kNow.addSecs(120))}, 120s},
        {"ends in 2 hours", {endingAt(kNow.addSecs(7200))}, 300s},
        {"end unreadable", {endingAt(std::nullopt, QStringLiteral("soon"))}, 300s},
        {"end as epoch text", {endingAt(std::nullopt, QString::number(kNow.addSecs(90).toSecsSinceEpoch()))}, 90s},
        {"epoch field wins over text", {endingAt(kNow.addSecs(60), QStringLiteral("2026-03-10 23:00:00"))}, 60s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(epgCacheDuration(c.listings, kNow), c.expected) << c.name;
}

// The order of sources matters: the epoch field first, then text that is itself an epoch number,
// and last wall-clock text with the panel's offset taken away, here 21:00 less 3600 s, which is
// 20:00 UTC.
TEST(GuideInstant, ReadsThePanelsWallClockWhenItsOffsetIsKnown)
{
    const QString text = QStringLiteral("2026-03-10 21:00:00");
    // a panel one hour ahead of UTC wrote 21:00 for 20:00 UTC
    EXPECT_EQ(guideInstant(std::nullopt, text, 3600), kNow);
    // The epoch field is set five seconds off what the text means, so the result tells which of
    // the two was used.
    EXPECT_EQ(guideInstant(kNow.addSecs(5), text, 3600), kNow.addSecs(5));
    // An epoch number in the text is already an instant, so the 3600 s offset must not be
    // subtracted from it.
    EXPECT_EQ(guideInstant(std::nullopt, QString::number(kNow.toSecsSinceEpoch()), 3600), kNow);
    // Text that is neither a number nor a date gives no instant, even with a known offset.
    EXPECT_EQ(guideInstant(std::nullopt, QStringLiteral("later"), 3600), std::nullopt);
    EXPECT_EQ(guideInstant(std::nullopt, std::nullopt, std::nullopt), std::nullopt);
}

// With 1800 s gone out of 3600 s the share is 0.5. Outside the programme there is no value at all,
// rather than a share held at 0 or 1.
TEST(ShortEpgProgress, IsTheElapsedShareInsideTheProgrammeOnly)
{
    ShortEpgListing l = endingAt(kNow.addSecs(1800));
    l.startTimestamp = kNow.addSecs(-1800);
    EXPECT_DOUBLE_EQ(shortEpgProgress(l, kNow).value(), 0.5);
    EXPECT_EQ(shortEpgProgress(l, kNow.addSecs(1801)), std::nullopt);
    // Without a start the length is unknown, so no share can be worked out even though the end is
    // still there.
    l.startTimestamp.reset();
    EXPECT_EQ(shortEpgProgress(l, kNow), std::nullopt);
}

// Joins the container to a fake panel that has a guide for stream 101. Stream 102 is given none
// here, so the tests use it as the channel whose guide has not come.
class ShortEpgCell : public LiveCellsFixture {
protected:
    void SetUp() override
    {
        LiveCellsFixture::SetUp();
        // The first programme began 600 s ago and ends in 1200 s, so it is a third through (600 of
        // 1800). The second starts exactly where the first ends, which makes it the next one.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        panel.setShortEpg(101, QJsonArray{fakes::FakeXtreamPanel::epgListing(QStringLiteral("Journal de 20h"), now.addSecs(-600),
                                                                               now.addSecs(1200), false),
                                          fakes::FakeXtreamPanel::epgListing(QStringLiteral("Météo"), now.addSecs(1200),
                                                                               now.addSecs(1500), false)});
        makeContainer({});
        container->read(credentialProvider.notifier()).set(credentialOf(panel));
    }
    // Counts what reached the panel, so a test can prove that a request was shared or never sent,
    // which the listings alone can't show.
    int guideRequests() const { return int(panel.actionsSeen().count(QStringLiteral("get_short_epg"))); }

    fakes::FakeXtreamPanel panel;
};

TEST_F(ShortEpgCell, GivesThePanelsListingsOnNowFirst)
{
    // The subscription keeps the cell alive while the test waits and reads; a cell without a
    // listener is dropped, as the test of the channel gone before its turn relies on.
    fw::Subscription watching = container->listen(shortEpgForStreamProvider(101), [](const auto &) {});
    const QList<ShortEpgListing> listings = settle(shortEpgForStreamProvider(101));
    ASSERT_EQ(listings.size(), 2);
    EXPECT_EQ(listings.first().title, QStringLiteral("Journal de 20h"));
    EXPECT_TRUE(listings.first().stopTimestamp.has_value());
    // Listening and settling both go through the same cell, so together they cost one request.
    EXPECT_EQ(guideRequests(), 1);
}

TEST_F(ShortEpgCell, TimesGivenOnlyAsThePanelsWallClockAreReadWithItsOffset)
{
    // the panel's clock runs 14 hours ahead of UTC and its short guide has no timestamps; read
    // in the device's zone, its programmes would sit hours away from where they are
    panel.setTimezone(QStringLiteral("Pacific/Kiritimati"));
    panel.setShortGuideTimesTextOnly(true);
    // Cut to whole seconds because the panel's text times carry no fraction; with milliseconds
    // left in, the exact comparisons below would fail.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
    // Takes the place of the two listings from the fixture for this channel, hence the single
    // listing expected.
    panel.setShortEpg(101, QJsonArray{fakes::FakeXtreamPanel::epgListing(QStringLiteral("Journal"), now.addSecs(-600),
                                                                           now.addSecs(1200), false)});
    fw::Subscription watching = container->listen(shortEpgForStreamProvider(101), [](const auto &) {});
    const QList<ShortEpgListing> listings = settle(shortEpgForStreamProvider(101));
    ASSERT_EQ(listings.size(), 1);
    EXPECT_EQ(shortEpgStart(listings.first()), now.addSecs(-600));
    EXPECT_EQ(shortEpgEnd(listings.first()), now.addSecs(1200));
    // 600 s of 1800 s is about 0.33. A missing share becomes -1 and fails the comparison instead
    // of throwing.
    EXPECT_GT(shortEpgProgress(listings.first(), now).value_or(-1), 0.3);
}

TEST_F(ShortEpgCell, AnM3uPlaylistNeverAsks)
{
    // The credential is replaced before anything listens, so the cell's first run already sees the
    // playlist. It must settle on an empty list, not stay pending or fail.
    container->read(credentialProvider.notifier()).set(Credential::m3uList(panel.baseUrl() + QStringLiteral("/get.php")));
    fw::Subscription watching = container->listen(shortEpgForStreamProvider(101), [](const auto &) {});
    EXPECT_TRUE(settle(shortEpgForStreamProvider(101)).isEmpty());
    EXPECT_EQ(guideRequests(), 0);
}

TEST_F(ShortEpgCell, AChannelGoneBeforeItsTurnCostsNoRequest)
{
    // four slow answers hold every place
    panel.setPieceDelay(0ms);
    auto &queue = *container->read(epgRequestQueueProvider);
    std::vector<QCoro::Task<ShortGuideAnswer>> holding;
    // One flag shared by the test and the four jobs. Each closure holds its own reference to it,
    // and the jobs keep their places until the test sets it.
    auto release = std::make_shared<bool>(false);
    for (int i = 0; i < 4; ++i)
        holding.push_back(queue.run([] { return true; }, [release]() -> QCoro::Task<QList<ShortEpgListing>> {
            co_await QCoro::sleepFor(std::chrono::milliseconds(50));
            while (!*release)
                co_await QCoro::sleepFor(std::chrono::milliseconds(10));
            co_return QList<ShortEpgListing>{};
        }));
    {
        // The inner scope limits the life of the subscription: at its closing brace the last
        // listener goes, and with it the reason to keep the cell.
        fw::Subscription watching = container->listen(shortEpgForStreamProvider(101), [](const auto &) {});
        QCoreApplication::processEvents();
        // Shows that the cell really queued behind the four jobs; without this check, a count of
        // no requests could just mean that it never asked.
        EXPECT_EQ(queue.waiting(), 1);
    }
    // the tile scrolled away: its cell goes
    ASSERT_TRUE(waitUntil([&] { return !container->exists(shortEpgForStreamProvider(101)); }));
    *release = true;
    // Both counts must reach zero, since an entry still waiting could yet send a request after the
    // check below.
    ASSERT_TRUE(waitUntil([&] { return queue.running() == 0 && queue.waiting() == 0; }));
    EXPECT_EQ(guideRequests(), 0);
}

} // namespace
} // namespace tavoro::testing

namespace tavoro::testing {
namespace {

TEST_F(ShortEpgCell, ATilesGuideStateShowsNowAndNextOnceTheAnswerArrives)
{
    LiveGuideState state(*container);
    state.setNoGuideText(QStringLiteral("No guide data"));
    state.setStreamId(101);
    // Read straight after the stream id is set, before events are processed, so the answer can't
    // have arrived. With neither guide nor own line, the fallback text shows, and muted.
    EXPECT_EQ(state.nowTitle(), QStringLiteral("No guide data"));
    EXPECT_TRUE(state.muted());
    ASSERT_TRUE(waitUntil([&] { return state.fromGuide(); }));
    EXPECT_EQ(state.nowTitle(), QStringLiteral("Journal de 20h"));
    EXPECT_EQ(state.nextTitle(), QStringLiteral("Météo"));
    EXPECT_FALSE(state.nowTime().isEmpty());
    // The share is about 0.33 and moves with the real clock, so the test uses wide bounds instead
    // of an exact value.
    EXPECT_GT(state.progress(), 0.2);
    EXPECT_LT(state.progress(), 0.5);
    // a reused delegate moves to another channel: its own line until that guide arrives
    state.setCurrentProgram(QStringLiteral("Rugby"));
    // Nothing of channel 101's guide may remain after the change. The own line counts as real
    // content, so unlike the fallback text it isn't muted.
    state.setStreamId(102);
    EXPECT_EQ(state.nowTitle(), QStringLiteral("Rugby"));
    EXPECT_FALSE(state.muted());
}

// the screen's clock reaches a tile at each tick, and a tile given another clock leaves the first
TEST_F(ShortEpgCell, AGuideStatesProgressFollowsTheClockItIsGiven)
{
    // Taken a little after the fixture placed its programmes, hence the tolerance of 0.02, which
    // is 36 s of the 1800 s programme.
    const QDateTime start = QDateTime::currentDateTimeUtc();
    LiveClock clock;
    clock.setNow(start);
    LiveGuideState state(*container);
    state.setClock(&clock);
    state.setStreamId(101);
    ASSERT_TRUE(waitUntil([&] { return state.fromGuide(); }));
    EXPECT_EQ(state.now(), start);
    // on since ten minutes of thirty at the start
    EXPECT_NEAR(state.progress(), 1.0 / 3, 0.02);
    // Ten more minutes make 1200 s of 1800 s, so the share has to move without a new answer from
    // the panel.
    clock.setNow(start.addSecs(600));
    EXPECT_NEAR(state.progress(), 2.0 / 3, 0.02);

    LiveClock other;
    other.setNow(start);
    // Giving another clock takes effect at once: the share goes back to a third before that clock
    // ticks.
    state.setClock(&other);
    EXPECT_NEAR(state.progress(), 1.0 / 3, 0.02);
    clock.setNow(start.addSecs(600));
    EXPECT_NEAR(state.progress(), 1.0 / 3, 0.02) << "the first clock no longer reaches it";
}

// what a tile shows as on now: the guide's title once it has come, else the list's own line trimmed
TEST_F(ShortEpgCell, ATileShowsTheGuidesTitleElseItsOwnLineTrimmed)
{
    LiveGuideState state(*container);
    int changes = 0;
    // Connected before the first change, so the signal for the own line is counted as well.
    QObject::connect(&state, &LiveGuideState::linesChanged, [&] { ++changes; });
    state.setCurrentProgram(QStringLiteral("  Rugby "));
    EXPECT_EQ(state.shownTitle(), QStringLiteral("Rugby"));
    EXPECT_GT(changes, 0);
    state.setStreamId(101);
    ASSERT_TRUE(waitUntil([&] { return state.fromGuide(); }));
    EXPECT_EQ(state.shownTitle(), QStringLiteral("Journal de 20h"));
    // Only growth past this count is checked, as the number of signals sent for one change isn't
    // fixed.
    const int shown = changes;
    state.setStreamId(102);
    EXPECT_EQ(state.shownTitle(), QStringLiteral("Rugby")) << "another channel's own line until its guide comes";
    EXPECT_GT(changes, shown);
}

// the time texts are made when read: one read before the answer, or on another channel, must not
// stay behind
TEST_F(ShortEpgCell, AGuideStatesTimeTextsFollowItsAnswerAndItsChannel)
{
    LiveGuideState state(*container);
    state.setStreamId(101);
    // These early reads are part of the test: they have the texts made once while empty, so a
    // stale copy would show up after the answer.
    EXPECT_TRUE(state.nowTime().isEmpty());
    EXPECT_TRUE(state.nextTime().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return state.fromGuide(); }));
    const auto answer = container->read(shortEpgForStreamProvider(101)).valueOr({});
    ASSERT_GE(answer.size(), 2);
    // the settings' 12-hour clock is off
    const LiveGuideLines expected = liveGuideLines(answer, {}, state.now(), {}, true);
    EXPECT_FALSE(expected.nowTime.isEmpty());
    EXPECT_EQ(state.nowTime(), expected.nowTime);
    EXPECT_EQ(state.nextTime(), expected.nextTime);
    state.setCurrentProgram(QStringLiteral("Rugby"));
    state.setStreamId(102);
    EXPECT_TRUE(state.nowTime().isEmpty()) << "no guide for the new channel yet";
    EXPECT_TRUE(state.nextTime().isEmpty());
}

// the 12-hour clock chosen in the settings reaches a guide row already shown, and leaves it again
TEST_F(ShortEpgCell, AGuideStatesTimesFollowTheTwelveHourClockOfTheSettings)
{
    LiveGuideState state(*container);
    state.setStreamId(101);
    ASSERT_TRUE(waitUntil([&] { return state.fromGuide(); }));
    const auto answer = container->read(shortEpgForStreamProvider(101)).valueOr({});
    const LiveGuideLines twentyFour = liveGuideLines(answer, {}, state.now(), {}, true);
    const LiveGuideLines twelve = liveGuideLines(answer, {}, state.now(), {}, false);
    // If both forms gave the same text, the checks below would pass without the setting having any
    // effect.
    ASSERT_NE(twentyFour.nowTime, twelve.nowTime);
    EXPECT_EQ(state.nowTime(), twentyFour.nowTime);
    // Counting starts once the guide is shown, so the wait below is for a change that follows the
    // setting.
    int changes = 0;
    QObject::connect(&state, &LiveGuideState::linesChanged, [&] { ++changes; });
    container->read(twelveHourClockEnabledProvider.notifier()).setEnabled(true);
    ASSERT_TRUE(waitUntil([&] { return changes > 0; }));
    EXPECT_EQ(state.nowTime(), twelve.nowTime);
    EXPECT_EQ(state.nextTime(), twelve.nextTime);
    container->read(twelveHourClockEnabledProvider.notifier()).setEnabled(false);
    ASSERT_TRUE(waitUntil([&] { return state.nowTime() == twentyFour.nowTime; }));
}

// Two ways to the same result: the full lines with their texts, and the untimed lines plus
// instants that are turned into text later. Whatever the listings, the two must agree.
TEST(LiveGuideLines, TheUntimedLinesAreTheLinesWithoutTheirTimeTexts)
{
    const QDateTime now(QDate(2026, 3, 10), QTime(20, 30), Qt::UTC);
    const ShortEpgListing on = halfwayThrough(now);
    // The programme on now runs from 20:00 to 21:00 UTC, so this one runs from 21:00 to 21:30.
    ShortEpgListing next = on;
    next.title = QStringLiteral("Météo");
    next.startTimestamp = on.stopTimestamp;
    next.stopTimestamp = now.addSecs(3600);
    ShortEpgListing blankNext;
    blankNext.title = QStringLiteral("  ");
    // Has a title but neither start nor end, so it must give a line with empty time texts.
    ShortEpgListing untimed;
    untimed.title = QStringLiteral("Film");
    struct Case {
        const char *name;
        QList<ShortEpgListing> listings;
        QString own;
    };
    const std::vector<Case> cases{
        {"no guide, no own line", {}, {}},
        {"no guide, own line", {}, QStringLiteral(" Rugby ")},
        {"now alone", {on}, {}},
        {"now and next", {on, next}, QStringLiteral("Rugby")},
        {"blank next", {on, blankNext}, {}},
        {"no times", {untimed, untimed}, {}},
    };
    for (const Case &c : cases) {
        for (const bool twentyFourHour : {true, false}) {
            LiveGuideLines lines = liveGuideLines(c.listings, c.own, now, QStringLiteral("none"), twentyFourHour);
            // Made anew on each pass, so no instants are carried over from the case before.
            LiveGuideTimes times;
            const LiveGuideLines untimedLines = liveGuideLinesUntimed(c.listings, c.own, now, QStringLiteral("none"), &times);
            EXPECT_TRUE(untimedLines.nowTime.isEmpty() && untimedLines.nextTime.isEmpty()) << c.name;
            EXPECT_EQ(liveGuideTimeText(times.nowStart, times.nowEnd, twentyFourHour), lines.nowTime) << c.name;
            // A next programme without a title has no time text either, whatever instants were
            // handed back for it.
            EXPECT_EQ(lines.nextTitle.isEmpty() ? QString() : liveGuideTimeText(times.nextStart, times.nextEnd, twentyFourHour),
                      lines.nextTime)
                << c.name;
            // With the texts compared above, they are cleared here so that the equality covers all
            // the other fields.
            lines.nowTime.clear();
            lines.nextTime.clear();
            EXPECT_EQ(untimedLines, lines) << c.name;
        }
    }
}

TEST(LiveGuideLines, TimesAndProgressFollowTheListings)
{
    const QDateTime now(QDate(2026, 3, 10), QTime(20, 30), Qt::UTC);
    const ShortEpgListing on = halfwayThrough(now);
    ShortEpgListing blankNext;
    blankNext.title = QStringLiteral("  ");
    const LiveGuideLines lines = liveGuideLines({on, blankNext}, {}, now, QStringLiteral("none"), true);
    EXPECT_EQ(lines.nowTitle, QStringLiteral("Journal"));
    EXPECT_TRUE(lines.nextTitle.isEmpty()) << "a blank next title shows no next block";
    EXPECT_DOUBLE_EQ(lines.progress, 0.5);
    // Time texts are in the device's zone, so the expected text is converted in the same way; a
    // written 20:00 would hold only where local time is UTC.
    const QString from = on.startTimestamp->toLocalTime().toString(QStringLiteral("HH:mm"));
    const QString to = on.stopTimestamp->toLocalTime().toString(QStringLiteral("HH:mm"));
    EXPECT_EQ(lines.nowTime, from + QStringLiteral(" - ") + to);
    // A start alone still gives a text, without the dash; an end alone gives none.
    EXPECT_EQ(liveGuideTimeText(on.startTimestamp, std::nullopt, true), from);
    EXPECT_TRUE(liveGuideTimeText(std::nullopt, on.stopTimestamp, true).isEmpty());
    ShortEpgListing ended = on;
    // The programme ended one second before now. The lines hold a plain number, so a value below 0
    // stands for no progress.
    ended.stopTimestamp = now.addSecs(-1);
    EXPECT_LT(liveGuideLines({ended}, {}, now, {}, true).progress, 0);
}

} // namespace
} // namespace tavoro::testing
