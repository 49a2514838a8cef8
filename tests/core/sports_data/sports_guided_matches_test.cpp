// The guide applied to the matches of a screen: at once when the guide is known, within a second
// when it comes quickly, and otherwise the matches as they were, each carrying the guided list
// that a late guide settles (or, when it fails or is later than eight seconds, the unchanged one).
// Every wait runs on the app's clock, which these tests move by hand.
#include "core/catalog_state/catalog_list_cells.h"
#include "core/sports/sports_guide_rule.h"
#include "core/sports_data/sports_guide_cells.h"
#include "framework/clock.h"
#include "test_support.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

const QDateTime kGuidedKickoff = QDateTime(QDate(2026, 1, 1), QTime(20, 0), Qt::UTC);

SportsFixture guidedFixture(const QString &id, const QString &home, const QString &away, const QDateTime &kickoff)
{
    SportsFixture f;
    f.id = id;
    f.home = home;
    f.away = away;
    f.kickoff = kickoff;
    f.competition = QStringLiteral("Ligue 1");
    return f;
}

StreamItem guidedChannel(qint64 id, const QString &name, const QString &guideId)
{
    StreamItem s;
    s.streamId = id;
    s.name = name;
    s.epgChannelId = guideId;
    return s;
}

BroadcasterFeed feedOf(const StreamItem &channel)
{
    return BroadcasterFeed{"beIN SPORTS", channel.name.mid(4), std::nullopt, {channel}};
}

// Two matches on the brand's channels: the first is listed first for both, the guide airs each on
// another one.
struct GuidedScene {
    QList<StreamItem> channels{guidedChannel(1, "FR: beIN SPORTS 1", "bein1.fr"), guidedChannel(2, "FR: beIN SPORTS 2", "bein2.fr"),
                               guidedChannel(3, "FR: beIN SPORTS 3", "bein3.fr")};
    SportsFixture lyon = guidedFixture("10", "Olympique Lyonnais", "OGC Nice", kGuidedKickoff);
    SportsFixture paris = guidedFixture("11", "Paris Saint-Germain", "Stade Rennais", kGuidedKickoff.addSecs(7200));
    QList<SportsMatch> matches{SportsMatch{lyon, {feedOf(channels[0]), feedOf(channels[1])}, {}},
                               SportsMatch{paris, {feedOf(channels[0]), feedOf(channels[2])}, {}}};
    SportsGuide guide = SportsGuide::fromProgrammes(
        {sportsGuideProgramme("bein2.fr", kGuidedKickoff.addSecs(-900), kGuidedKickoff.addSecs(6300), "Ligue 1 : Olympique Lyonnais - OGC Nice"),
         sportsGuideProgramme("bein3.fr", kGuidedKickoff.addSecs(6300), kGuidedKickoff.addSecs(14400),
                              "Ligue 1 : Paris Saint-Germain - Stade Rennais")});
};

// The cell under test: the scene's matches confronted with the guide.
const fw::FutureProvider<QList<SportsMatch>> testGuidedMatchesProvider(
    [](fw::Ref &ref) -> QCoro::Task<QList<SportsMatch>> {
        const GuidedScene scene;
        co_return co_await sortMatchesOnGuide(ref, SportsGuideInput{{scene.lyon, scene.paris}, scene.matches, footballGuideRule()});
    },
    {.name = "testGuidedMatchesProvider", .autoDispose = true});

class SportsGuidedMatchesTest : public ::testing::Test {
protected:
    // The guide answers after `delay` on the app's clock: the guide, or a failure.
    enum class Answer { guide, failure };
    void start(std::chrono::milliseconds delay, Answer answer = Answer::guide)
    {
        clock->setNow(kGuidedKickoff.addSecs(-3600));
        const GuidedScene scene;
        cells = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            liveStreamsCatalogProvider.overrideWithValue(scene.channels),
            sportsGuideProvider.overrideWith([this, delay, answer](fw::Ref &, const SportsGuideRequest &) -> QCoro::Task<std::optional<SportsGuide>> {
                ++guideReads;
                co_await fw::Clock::instance().delay(delay);
                if (answer == Answer::failure)
                    throw std::runtime_error("no guide");
                co_return GuidedScene().guide;
            })});
        keep = cells->listen(testGuidedMatchesProvider, [](const auto &) {});
        // the guide's answer, the first second's wait and the whole wait all run on the clock
        ASSERT_TRUE(waitUntil([&] { return guideReads == 1 && clock->pendingTimers() == 3; }));
    }
    // Moves the clock and lets what it woke run.
    void pass(std::chrono::milliseconds by)
    {
        clock->advance(by);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        keep.close();
        clock->releaseWaiters();
        QCoreApplication::processEvents();
        cells.reset();
    }
    const fw::AsyncValue<QList<SportsMatch>> &value() { return cells->read(testGuidedMatchesProvider); }
    bool sorted() { return value().hasValue() && firstChannels(value().value()) == QList<qint64>{2, 3}; }

    static QList<qint64> firstChannels(const QList<SportsMatch> &matches)
    {
        QList<qint64> out;
        for (const SportsMatch &m : matches)
            out << (m.feeds.isEmpty() ? -1 : m.feeds.front().primary().streamId);
        return out;
    }

    fw::ScopedFakeClock clock;
    std::unique_ptr<fw::ProviderContainer> cells;
    fw::Subscription keep;
    int guideReads{0};
};

TEST_F(SportsGuidedMatchesTest, AQuickGuideSortsTheMatchesWithoutAGuidedList)
{
    start(200ms);
    pass(199ms);
    EXPECT_TRUE(value().isLoading() && !value().hasValue()) << "the screen waits up to a second for the guide";
    pass(1ms);
    ASSERT_TRUE(waitUntil([&] { return value().hasValue() && !value().isLoading(); }));
    const QList<SportsMatch> matches = value().value();
    // each match leads with the channel the guide airs it on
    EXPECT_EQ(firstChannels(matches), (QList<qint64>{2, 3}));
    for (const SportsMatch &m : matches) {
        EXPECT_EQ(m.guide, SportsMatchGuide::announced);
        EXPECT_FALSE(m.guided);
    }
}

TEST_F(SportsGuidedMatchesTest, ASlowGuideFirstGivesTheMatchesAsTheyWereThenEachOnesGuidedResult)
{
    start(3000ms);
    pass(999ms);
    EXPECT_FALSE(value().hasValue());
    pass(1ms);
    ASSERT_TRUE(waitUntil([&] { return value().hasValue(); }));
    const QList<SportsMatch> first = value().value();
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(firstChannels(first), (QList<qint64>{1, 1}));
    ASSERT_TRUE(first[0].guided);
    // one list for the whole answer, still awaited
    EXPECT_EQ(first[0].guided, first[1].guided);
    EXPECT_TRUE(first[0].guidePending());
    EXPECT_EQ(sportsGuidedSelfNow(first[1]).feeds.front().primary().streamId, 1);
    pass(1999ms);
    EXPECT_TRUE(first[0].guidePending());

    pass(1ms);
    // each match finds its own guided version: its verdict and the channel the guide airs it on
    const SportsMatch lyon = runTask(sportsGuidedSelf(first[0]));
    const SportsMatch paris = runTask(sportsGuidedSelf(first[1]));
    EXPECT_EQ(lyon.fixture.id, "10");
    EXPECT_EQ(lyon.guide, SportsMatchGuide::announced);
    EXPECT_EQ(lyon.feeds.front().primary().streamId, 2);
    EXPECT_EQ(paris.fixture.id, "11");
    EXPECT_EQ(paris.feeds.front().primary().streamId, 3);
    EXPECT_FALSE(lyon.guided);
    EXPECT_FALSE(first[0].guidePending());
    EXPECT_EQ(sportsGuidedSelfNow(first[1]).feeds.front().primary().streamId, 3);

    // the cell, which watches the guide, gives the sorted matches itself
    ASSERT_TRUE(waitUntil([&] { return sorted(); }));
    EXPECT_FALSE(value().value().front().guided);
    EXPECT_EQ(guideReads, 1);
}

TEST_F(SportsGuidedMatchesTest, AFailedGuideSettlesTheGuidedListWithTheMatchesAsTheyWere)
{
    start(1500ms, Answer::failure);
    pass(1000ms);
    ASSERT_TRUE(waitUntil([&] { return value().hasValue(); }));
    const QList<SportsMatch> first = value().value();
    ASSERT_TRUE(first[0].guided);
    pass(500ms);
    const SportsMatch lyon = runTask(sportsGuidedSelf(first[0]));
    EXPECT_EQ(lyon.guide, SportsMatchGuide::unread);
    EXPECT_EQ(lyon.feeds.front().primary().streamId, 1);
}

TEST_F(SportsGuidedMatchesTest, AGuideLaterThanEightSecondsNoLongerReachesTheHandedOutList)
{
    start(11000ms);
    pass(1000ms);
    ASSERT_TRUE(waitUntil([&] { return value().hasValue(); }));
    const QList<SportsMatch> first = value().value();
    ASSERT_TRUE(first[0].guided);
    // eight seconds in all: seven more after the first
    pass(6999ms);
    EXPECT_TRUE(first[0].guidePending());
    pass(1ms);
    EXPECT_FALSE(first[0].guidePending());
    const SportsMatch lyon = runTask(sportsGuidedSelf(first[0]));
    EXPECT_EQ(lyon.guide, SportsMatchGuide::unread);
    EXPECT_EQ(lyon.feeds.front().primary().streamId, 1);
    // the guide still lands in the cell when it comes
    EXPECT_FALSE(sorted());
    pass(3000ms);
    ASSERT_TRUE(waitUntil([&] { return sorted(); }));
}

TEST(SportsGuidedMatches, WaitersAreCalledOnceFromALaterTurnAndNotAfterTheirContextIsGone)
{
    auto guided = std::make_shared<SportsGuidedMatches>();
    int calls = 0;
    QList<SportsMatch> seen;
    QObject context;
    auto gone = std::make_unique<QObject>();
    guided->whenSettled(&context, [&](const QList<SportsMatch> &m) {
        ++calls;
        seen = m;
    });
    guided->whenSettled(gone.get(), [&](const QList<SportsMatch> &) { ++calls; });
    SportsMatch carried;
    carried.fixture.id = QStringLiteral("1");
    carried.guided = guided; // a guided list never holds itself
    guided->settle({carried});
    guided->settle({});
    gone.reset();
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(waitUntil([&] { return calls > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_FALSE(seen.front().guided);
    // one that asks after the list settled is still answered
    guided->whenSettled(&context, [&](const QList<SportsMatch> &) { ++calls; });
    EXPECT_TRUE(waitUntil([&] { return calls == 2; }));
}

} // namespace
} // namespace tavoro::testing
