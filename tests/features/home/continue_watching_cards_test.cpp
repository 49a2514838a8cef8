// The continue-watching card's text: the official title once known, the episode code after one
// space, and the history's name until then.
#include "shared/library/continue_watching_cards.h"

#include "core/home/continue_watching_cells.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <qcoro/qcorotimer.h>

using namespace tavoro;
using tavoro::testing::waitUntil;

TEST(ContinueWatchingTitles, OfficialTitlesAndEpisodeCodesReplaceTheHistoryNameOnceKnown)
{
    fw::ProviderContainer cells(std::vector<fw::Override>{
        continueWatchingMovieTitleProvider.overrideWith(
            [](fw::Ref &, const ContinueWatchingMovieTitleKey &key) -> QCoro::Task<std::optional<QString>> {
                if (key.id != 7)
                    co_return std::nullopt;
                // answers later, as a TMDB look-up does (only the one the test waits for: a wait
                // still running when the program ends is never resumed)
                co_await QCoro::sleepFor(std::chrono::milliseconds(5));
                co_return QStringLiteral("The Last Harbor");
            }),
        continueWatchingSeriesTitleProvider.overrideWith([](fw::Ref &, const qint64 &id) -> QCoro::Task<std::optional<QString>> {
            if (id == 90)
                co_return QStringLiteral("Harbor Station");
            co_return std::nullopt;
        }),
        continueWatchingEpisodeCodeProvider.overrideWith(
            [](fw::Ref &, const ContinueWatchingEpisodeCodeKey &key) -> QCoro::Task<std::optional<QString>> {
                if (key.episodeId == 501)
                    co_return QStringLiteral("S2 E3");
                co_return std::nullopt;
            })});
    const QList<QVariantMap> entries{
        {{"type", "movie"}, {"id", 7}, {"name", "Movie 7"}},
        {{"type", "movie"}, {"id", 8}, {"name", "EN: Heat (1995)"}},
        {{"type", "series"}, {"id", 501}, {"name", "HS - Episode 3"}, {"seriesId", 90}},
        {{"type", "series"}, {"id", 502}, {"name", "Dark - Episode 1"}, {"seriesId", 91}},
    };
    ContinueWatchingTitles titles(cells);
    int changes = 0;
    titles.watch(entries, [&] { ++changes; });
    const auto titleOf = [&](int row) { return titles.titleOf(entries[row].value("name").toString(), entries[row]); };
    ASSERT_TRUE(waitUntil([&] { return titleOf(0) == u"The Last Harbor" && titleOf(2) == u"Harbor Station S2 E3"; }));
    EXPECT_GT(changes, 0) << "an answer that comes later asks for the rail to be rebuilt";
    EXPECT_EQ(titleOf(1), QStringLiteral("EN: Heat (1995)")) << "no official title: the history's name stays";
    EXPECT_EQ(titleOf(3), QStringLiteral("Dark - Episode 1"));

    // a card no longer shown is not looked up any more
    titles.watch(entries.mid(0, 1), [] {});
    EXPECT_EQ(titles.titleOf(QStringLiteral("HS - Episode 3"), entries[2]), QStringLiteral("HS - Episode 3"));

    EXPECT_EQ(continueWatchingCardTitle(QStringLiteral("Dark"), QStringLiteral("E4")), QStringLiteral("Dark E4"));
    EXPECT_EQ(continueWatchingShowName(QStringLiteral("Dark - S01E02 - Secrets")), QStringLiteral("Dark"));
}
