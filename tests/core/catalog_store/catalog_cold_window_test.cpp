/*
 * Checks the window that tracks each catalogue kind through its first download, from downloading
 * over rawReady to canonicalReady. The tests drive the window's notifier with open, mark and
 * close, then look at its state, its "[COLD] " log lines and the watches other providers build on
 * it. Small probe providers stand in for such callers, as the watches and awaitCatalogSettled need
 * a Ref. The settling tests run on a fake clock and pump events after each step, so that resumed
 * coroutines get to run.
 */
#include "core/catalog_store/catalog_cold_window.h"

#include "catalog_test_printers.h"
#include "core/catalog_store/catalog_compute_gate.h"
#include "framework/clock.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

// Qt takes a plain function pointer as message handler, so the lambda in the capture class cannot
// hold state of its own. The lines therefore live in one shared list.
QStringList &coldLogLines()
{
    static QStringList lines;
    return lines;
}

// Collects the "[COLD] " lines printed while it lives.
class ColdLogCapture {
public:
    ColdLogCapture()
    {
        // The list outlives each capture, so lines from an earlier test have to go first. It also
        // means that a second capture inside the first would wipe what the first had collected.
        coldLogLines().clear();
        // Messages without the prefix are dropped, not passed on to the previous handler.
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &msg) {
            if (msg.startsWith(QStringLiteral("[COLD] ")))
                coldLogLines().append(msg);
        });
    }
    ~ColdLogCapture() { qInstallMessageHandler(m_previous); }
    QStringList lines() const { return coldLogLines(); }

private:
    QtMessageHandler m_previous{nullptr};
};

}  // namespace

TEST(CatalogColdWindow, MarksMoveForwardOnlyWhileOpenAndLogInOrder)
{
    ColdLogCapture log;
    fw::ProviderContainer cells;
    auto &window = cells.read(catalogColdWindowProvider.notifier());

    // On a closed window, mark and close change nothing and log nothing: the expected log below
    // starts with the first open.
    window.mark(QStringLiteral("movies"), ColdCatalogStage::rawReady);
    window.close();
    EXPECT_EQ(cells.read(catalogColdWindowProvider), CatalogColdWindowState{});

    window.open();
    window.mark(QStringLiteral("movies"), ColdCatalogStage::rawReady);
    // A repeated mark and the step back to downloading are both ignored without a log line, which
    // is why rawReady appears once for movies.
    window.mark(QStringLiteral("movies"), ColdCatalogStage::rawReady);
    window.mark(QStringLiteral("movies"), ColdCatalogStage::downloading);
    window.mark(QStringLiteral("live"), ColdCatalogStage::canonicalReady);
    window.mark(QStringLiteral("movies"), ColdCatalogStage::canonicalReady);
    const CatalogColdWindowState &s = cells.read(catalogColdWindowProvider);
    EXPECT_EQ(s.stageFor(QStringLiteral("movies")), ColdCatalogStage::canonicalReady);
    // Series has had no mark since the window opened and is still downloading. Radio is not among
    // the kinds the window tracks, so it has no stage at all.
    EXPECT_EQ(s.stageFor(QStringLiteral("series")), ColdCatalogStage::downloading);
    EXPECT_EQ(s.stageFor(QStringLiteral("radio")), std::nullopt);

    // Opening an open window starts over: movies falls from canonicalReady back to downloading,
    // the one way a stage goes backwards here.
    window.open();
    EXPECT_EQ(cells.read(catalogColdWindowProvider).stageFor(QStringLiteral("movies")), ColdCatalogStage::downloading);
    window.close();
    // The second close finds the window closed and adds no line, so the log ends with a single
    // close.
    window.close();
    window.mark(QStringLiteral("series"), ColdCatalogStage::rawReady);
    EXPECT_FALSE(cells.read(catalogColdWindowProvider).open);

    EXPECT_EQ(log.lines(), (QStringList{"[COLD] open live,movies,series", "[COLD] mark movies=rawReady",
                                        "[COLD] mark live=canonicalReady", "[COLD] mark movies=canonicalReady",
                                        "[COLD] open live,movies,series", "[COLD] close"}));
}

namespace {

struct ColdWatches {
    bool servesRaw{false};
    bool hidesEverything{false};
    bool canonicalPending{false};
    bool operator==(const ColdWatches &) const = default;
};

// Counts how often the probe is built, across all kinds. A test sets it to zero just before the
// step it wants to measure.
int coldWatchBuilds = 0;

inline const auto coldWatchesProbe = fw::ProviderFamily<ColdWatches, QString>(
    [](fw::Ref &ref, const QString &kind) {
        ++coldWatchBuilds;
        // The three watches are read in the order of the struct's fields, so {false, true, true}
        // means nothing raw is served, everything is hidden and the canonical data is pending.
        return ColdWatches{coldWindowServesRaw(ref, kind), coldWindowHidesEverything(ref, kind),
                           coldWindowCanonicalPending(ref, kind)};
    },
    {.name = "coldWatchesProbe"});

}  // namespace

TEST(CatalogColdWindow, WatchesFollowTheStageTable)
{
    ColdLogCapture quiet;
    fw::ProviderContainer cells;
    auto &window = cells.read(catalogColdWindowProvider.notifier());
    const QString movies = QStringLiteral("movies");
    fw::Subscription sub = cells.listen(coldWatchesProbe(movies), [](const ColdWatches &) {});
    fw::Subscription other = cells.listen(coldWatchesProbe(QStringLiteral("radio")), [](const ColdWatches &) {});

    EXPECT_EQ(cells.read(coldWatchesProbe(movies)), (ColdWatches{false, false, false}));
    window.open();
    // Downloading hides everything, rawReady serves raw data with the canonical still pending, and
    // canonicalReady turns all three off, just as a closed window does.
    EXPECT_EQ(cells.read(coldWatchesProbe(movies)), (ColdWatches{false, true, true}));
    window.mark(movies, ColdCatalogStage::rawReady);
    EXPECT_EQ(cells.read(coldWatchesProbe(movies)), (ColdWatches{true, false, true}));
    // Reset after the movie watches have been read, so that any build counted from here on comes
    // from the series mark. The read after that mark forces a rebuild that was put off until
    // someone asks.
    coldWatchBuilds = 0;
    window.mark(QStringLiteral("series"), ColdCatalogStage::rawReady);
    (void)cells.read(coldWatchesProbe(movies));
    EXPECT_EQ(coldWatchBuilds, 0) << "a mark of another kind leaves the movie watches alone";
    window.mark(movies, ColdCatalogStage::canonicalReady);
    EXPECT_EQ(cells.read(coldWatchesProbe(movies)), (ColdWatches{false, false, false}));
    EXPECT_EQ(cells.read(coldWatchesProbe(QStringLiteral("radio"))), (ColdWatches{false, false, false}));
    window.close();
    EXPECT_EQ(cells.read(coldWatchesProbe(movies)), (ColdWatches{false, false, false}));
}

namespace {

int settledRuns = 0;

// Runs awaitCatalogSettled inside a provider, so the test can tell waiting (loading) from done (a
// value).
inline const auto settledProbe = fw::FutureProvider<bool>(
    [](fw::Ref &ref) -> QCoro::Task<bool> {
        ++settledRuns;
        co_return co_await awaitCatalogSettled(ref);
    },
    {.name = "settledProbe"});

}  // namespace

TEST(CatalogColdWindow, SettledWaitsForCloseThenForTheQuietGate)
{
    ColdLogCapture quiet;
    fw::ScopedFakeClock clock;
    fw::ProviderContainer cells;
    auto &window = cells.read(catalogColdWindowProvider.notifier());
    window.open();
    fw::Subscription sub = cells.listen(settledProbe, [](const fw::AsyncValue<bool> &) {});

    // Six seconds pass, more than the whole wait takes once the window is closed, and the probe
    // must still be loading because the window is open.
    for (int i = 0; i < 3; ++i) {
        clock->advance(std::chrono::milliseconds(2000));
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(cells.read(settledProbe).isLoading());
    window.close();
    // 2 s to notice the close, then 3 s of a quiet gate
    for (int i = 0; i < 10 && cells.read(settledProbe).isLoading(); ++i) {
        // Ten steps of 1 s leave room beyond the 5 s needed, and the bound makes a wait that does
        // not end fail the test instead of hanging it.
        clock->advance(std::chrono::milliseconds(1000));
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(cells.read(settledProbe).hasValue());
    EXPECT_TRUE(cells.read(settledProbe).value());
}

namespace {

// Results in the order the runs end. The provider shows just its current run, so the answer given
// to a replaced run can be seen here alone.
QList<bool> settledOutcomes;

inline const auto settledRecorder = fw::FutureProvider<bool>(
    [](fw::Ref &ref) -> QCoro::Task<bool> {
        const bool settled = co_await awaitCatalogSettled(ref);
        settledOutcomes.append(settled);
        co_return settled;
    },
    {.name = "settledRecorder"});

}  // namespace

TEST(CatalogColdWindow, SettledGivesFalseToARebuiltCaller)
{
    ColdLogCapture quiet;
    fw::ScopedFakeClock clock;
    fw::ProviderContainer cells;
    settledOutcomes.clear();
    auto &window = cells.read(catalogColdWindowProvider.notifier());
    window.open();
    fw::Subscription sub = cells.listen(settledRecorder, [](const fw::AsyncValue<bool> &) {});
    // The first run is parked in its wait when this replaces it. The read that follows starts the
    // second run.
    cells.invalidate(settledRecorder);
    (void)cells.read(settledRecorder);
    // The first run wakes after 2 s and learns that its caller was rebuilt, so it gets false even
    // though the window is still open. The second run goes on waiting and gets true after the
    // close.
    clock->advance(std::chrono::milliseconds(2000));
    QCoreApplication::processEvents();
    ASSERT_FALSE(settledOutcomes.isEmpty());
    EXPECT_FALSE(settledOutcomes.first());
    window.close();
    for (int i = 0; i < 10 && settledOutcomes.size() < 2; ++i) {
        clock->advance(std::chrono::milliseconds(1000));
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(settledOutcomes, (QList<bool>{false, true}));
}
