/*
 * Tests how an AI search is presented, first through plain functions and then through a live view
 * model. The plain tests feed hand-built search states, block values, hits and prompts to the
 * status, grouping and prompt-limit functions, with no fixture. The fixture tests build a view
 * model over the fixture's cells and a fake backend, submit prompts and pump the event loop until
 * the status name they expect appears. They first wait for "examples", because an idle view model
 * shows nothing until it knows whether the search is available.
 */
#include "ai_search_fixture.h"
#include "features/ai_search/ai_search_view_model.h"

#include <gtest/gtest.h>

using namespace tavoro;
using namespace tavoro::testing;

namespace {

Movie film(qint64 id)
{
    Movie m;
    m.streamId = id;
    m.name = QStringLiteral("film %1").arg(id);
    return m;
}
Series show(qint64 id)
{
    Series s;
    s.seriesId = id;
    s.name = QStringLiteral("show %1").arg(id);
    return s;
}
StreamItem channel(qint64 id)
{
    StreamItem c;
    c.streamId = id;
    c.name = QStringLiteral("channel %1").arg(id);
    return c;
}
// The alternative held in `found` decides the group a hit lands in, so one hit can carry several
// channels but just one film or show. The suggestion stays default because these tests don't
// depend on it.
AiSearchHit hitOf(std::variant<Movie, Series, QList<StreamItem>> found)
{
    return AiSearchHit{.suggestion = {}, .found = std::move(found)};
}

using Availability = std::optional<std::optional<AiSearchBlock>>;
// Availability has three readings: an empty outer optional means not known yet, a filled outer
// with an empty inner means known and free of blocks, and both filled means blocked for that
// reason.
const Availability unknown = std::nullopt;
// An inner optional has to be written out here: assigning std::nullopt would empty the outer one
// and give `unknown` again.
const Availability open = std::optional<AiSearchBlock>();
Availability blocked(AiSearchBlock b) { return std::optional<AiSearchBlock>(b); }

} // namespace

// The first matching row wins: a running search shows its phase over any block, a block over
// any outcome, and the idle examples wait until the availability is known.
TEST(AiSearchStatus, FromTheStateAndTheAvailability)
{
    // One hit is enough to count as results; the AiSearchData{} row below has none and reads as
    // empty.
    const AiSearchData withHits{{hitOf(film(1))}};
    struct Case {
        AiSearchState state;
        Availability availability;
        AiSearchStatus status;
    };
    // Rows that share a state differ only in availability, which pins the precedence: the same
    // hits read as rawSources under that block, but as results when the search is open or its
    // availability is still unknown.
    const Case cases[] = {
        {AiSearchIdle{}, unknown, AiSearchStatus::nothing},
        {AiSearchIdle{}, open, AiSearchStatus::examples},
        {AiSearchIdle{}, blocked(AiSearchBlock::noPlaylist), AiSearchStatus::noPlaylist},
        {AiSearchLoading{AiSearchPhase::matching}, blocked(AiSearchBlock::noPlaylist), AiSearchStatus::loading},
        {withHits, blocked(AiSearchBlock::rawSources), AiSearchStatus::rawSources},
        {withHits, blocked(AiSearchBlock::catalogNotReady), AiSearchStatus::catalogNotReady},
        {withHits, blocked(AiSearchBlock::catalogMissing), AiSearchStatus::catalogMissing},
        {withHits, blocked(AiSearchBlock::catalogEmpty), AiSearchStatus::catalogEmpty},
        {withHits, open, AiSearchStatus::results},
        {withHits, unknown, AiSearchStatus::results},
        {AiSearchData{}, open, AiSearchStatus::empty},
        {AiSearchFailure{.kind = AiSearchFailureKind::unavailable}, open, AiSearchStatus::unavailable},
        {AiSearchFailure{.kind = AiSearchFailureKind::quota, .scope = AiQuotaScope::day}, open, AiSearchStatus::quotaDay},
        {AiSearchFailure{.kind = AiSearchFailureKind::quota, .scope = AiQuotaScope::minute}, open, AiSearchStatus::quotaMinute},
        // no scope from the server reads as the per-minute limit
        {AiSearchFailure{.kind = AiSearchFailureKind::quota}, open, AiSearchStatus::quotaMinute},
        {AiSearchFailure{.kind = AiSearchFailureKind::generic}, open, AiSearchStatus::generic},
    };
    // Names are compared instead of enum values so that a failing row prints readable text.
    for (const Case &c : cases)
        EXPECT_EQ(aiSearchStatusName(aiSearchStatusOf(c.state, c.availability)), aiSearchStatusName(c.status))
            << "expected " << aiSearchStatusName(c.status).toStdString();
}

// Films, shows and channels each keep the hits' order; channel hits run on as one group.
TEST(AiSearchStatus, HitsGroupByKindInTheirOrder)
{
    // The kinds are interleaved on purpose: films arrive as 3 then 1 and shows as 5 then 2, so
    // sorting by id would fail. Channels 7 and 8 come from one hit and 9 from a later one, giving
    // a single list of three.
    const AiSearchGroups groups = groupAiSearchHits({hitOf(QList<StreamItem>{channel(7), channel(8)}), hitOf(film(3)), hitOf(show(5)),
                                                     hitOf(film(1)), hitOf(QList<StreamItem>{channel(9)}), hitOf(show(2))});
    ASSERT_EQ(groups.movies.size(), 2);
    EXPECT_EQ(groups.movies[0].streamId, 3);
    EXPECT_EQ(groups.movies[1].streamId, 1);
    ASSERT_EQ(groups.series.size(), 2);
    EXPECT_EQ(groups.series[0].seriesId, 5);
    EXPECT_EQ(groups.series[1].seriesId, 2);
    ASSERT_EQ(groups.channels.size(), 3);
    EXPECT_EQ(groups.channels[2].streamId, 9);
}

// Pasting past the limit keeps 500 units; an emoji across the limit goes whole.
TEST(AiSearchStatus, PromptKeptToItsLimitWithoutHalfAnEmoji)
{
    // Four UTF-8 bytes become two UTF-16 units, a surrogate pair, and the limit counts such units.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8D\xBF");
    EXPECT_EQ(AiSearchViewModel::limitPrompt(QString(600, QLatin1Char('a'))).size(), 500);
    // 499 letters plus the pair make 501 units, so a plain cut at 500 would keep the first half of
    // the pair. The whole pair is dropped, along with the tail, and 499 units remain.
    const QString cut = AiSearchViewModel::limitPrompt(QString(499, QLatin1Char('a')) + emoji + QStringLiteral("tail"));
    EXPECT_EQ(cut.size(), 499);
    EXPECT_FALSE(cut.back().isHighSurrogate());
    // 498 + 2 is exactly 500, so here the emoji stays: the limit is inclusive.
    EXPECT_EQ(AiSearchViewModel::limitPrompt(QString(498, QLatin1Char('a')) + emoji), QString(498, QLatin1Char('a')) + emoji);
}

class AiSearchViewModelTest : public AiSearchTest {
protected:
    // Runs the event loop in slices of up to 20 ms, for 60 s at most, since the view model only
    // moves on when events are processed. A failed ASSERT leaves this helper only; the calling
    // test carries on with its next line.
    void waitForStatus(AiSearchViewModel &vm, const QString &status)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (vm.status() != status && std::chrono::steady_clock::now() < until)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(vm.status(), status);
    }
};

// A blank prompt starts nothing; a prompt runs through loading to grouped results; a search
// cannot start while one runs, and stop brings the examples back.
TEST_F(AiSearchViewModelTest, APromptIsAnsweredAndGrouped)
{
    AiSearchViewModel vm(*cells);
    waitForStatus(vm, QStringLiteral("examples"));
    EXPECT_FALSE(vm.submit(QStringLiteral("   ")));
    EXPECT_TRUE(std::holds_alternative<AiSearchIdle>(state()));

    // The outer blanks don't stop a prompt from being accepted. No events run between this call
    // and the next checks, so loading has to be set inside submit itself.
    ASSERT_TRUE(vm.submit(QStringLiteral("  the latest comedies ")));
    EXPECT_TRUE(vm.loading());
    EXPECT_FALSE(vm.idle());
    EXPECT_FALSE(vm.submit(QStringLiteral("another")));
    waitForStatus(vm, QStringLiteral("results"));
    // Only the total is checked, so the answer may hold any mix of kinds.
    EXPECT_GT(vm.movieCount() + vm.seriesCount() + int(vm.channels().size()), 0);
    EXPECT_EQ(vm.movieCount(), int(vm.groups().movies.size()));

    // The slow answer keeps the second search in its loading phase long enough to read the phase
    // key and to cancel before a result arrives.
    backend.setAiDelay(std::chrono::milliseconds(3000));
    ASSERT_TRUE(vm.submit(QStringLiteral("séries policières")));
    EXPECT_EQ(vm.status(), QStringLiteral("loading"));
    EXPECT_FALSE(vm.phaseKey().isEmpty());
    vm.cancel();
    // Cancel works at once, without an event loop pass, and the films of the first search don't
    // come back with the examples.
    EXPECT_EQ(vm.status(), QStringLiteral("examples"));
    EXPECT_EQ(vm.movieCount(), 0);
}

TEST_F(AiSearchViewModelTest, AQuotaFailureSaysWhichLimit)
{
    AiSearchViewModel vm(*cells);
    waitForStatus(vm, QStringLiteral("examples"));
    // The failure is armed before each submit. The second submit starts straight from the quotaDay
    // failure, so a failed search must not block the next one.
    backend.failAiNext(fakes::FakeTavoroBackend::AiFailure::quotaDayInBody);
    ASSERT_TRUE(vm.submit(QStringLiteral("films like Amélie but newer")));
    waitForStatus(vm, QStringLiteral("quotaDay"));
    backend.failAiNext(fakes::FakeTavoroBackend::AiFailure::quotaMinuteInHeader);
    ASSERT_TRUE(vm.submit(QStringLiteral("films like Amélie but newer")));
    waitForStatus(vm, QStringLiteral("quotaMinute"));
}
