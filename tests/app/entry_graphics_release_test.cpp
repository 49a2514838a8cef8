// When the window lets go of the entry screens' cached graphics: once, a while after the router
// has left sign-in and the profile picker with the intro done and stayed on one page, and again
// after each return there. And when the pages most often opened next have their types read: a
// moment after the shell has come in, between two frames.
#include "app/entry_graphics_release.h"
#include "app/pages_ahead.h"

#include "framework/clock.h"
#include "framework/router.h"
#include "shared/router/app_routes.h"

#include <QStringList>

#include <functional>

#include <ostream>

#include <gtest/gtest.h>

namespace tavoro {
namespace {

fw::RouteDef route(const QString &path)
{
    fw::RouteDef def;
    def.path = path;
    def.page = QUrl(QStringLiteral("qrc:/test/Page.qml"));
    return def;
}

fw::RouteTable entryTable()
{
    fw::RouteTable table;
    table.routes = {route(approutes::signIn), route(approutes::profilePicker), route(approutes::settings)};
    table.shell.frame = QUrl(QStringLiteral("qrc:/test/Shell.qml"));
    table.shell.branches = {route(approutes::home), route(approutes::live)};
    return table;
}

// Steps: "go <path>", "wait <ms>", "intro" (the intro finishes), "frames <n> <ms>" (n frames drawn,
// one each ms), "building <0|1>" (the engine builds parts between frames, or no more), and counts
// so far: "releases <n>", "settled <n>", "reads <n>".
struct Scenario {
    const char *name;
    bool introDoneAtStart;
    QStringList steps;
};

void PrintTo(const Scenario &scenario, std::ostream *os)
{
    *os << scenario.name;
}

// Plays the steps; "intro" sets introDone and calls introChanged, a count step ("releases 1")
// goes to count.
void play(const QStringList &steps, fw::Router &router, bool &introDone, const std::function<void()> &introChanged,
          const std::function<void()> &frameDrawn, const std::function<void(const QString &, int)> &count)
{
    fw::Clock &clock = fw::Clock::instance();
    auto *fake = dynamic_cast<fw::FakeClock *>(&clock);
    ASSERT_NE(fake, nullptr);
    for (const QString &step : steps) {
        SCOPED_TRACE(step.toStdString());
        const QString verb = step.section(QLatin1Char(' '), 0, 0);
        const QString arg = step.section(QLatin1Char(' '), 1);
        if (verb == QLatin1String("go")) {
            router.go(arg);
        } else if (verb == QLatin1String("wait")) {
            fake->advance(fw::Millis(arg.toInt()));
        } else if (verb == QLatin1String("intro")) {
            introDone = true;
            introChanged();
        } else if (verb == QLatin1String("frames")) {
            for (int i = 0; i < arg.section(QLatin1Char(' '), 0, 0).toInt(); ++i) {
                fake->advance(fw::Millis(arg.section(QLatin1Char(' '), 1).toInt()));
                frameDrawn();
            }
        } else {
            count(verb, arg.toInt());
        }
    }
}

class EntryGraphicsReleaseTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(EntryGraphicsReleaseTest, ReleasesOnceThePagesPastTheEntryHaveSettled)
{
    fw::ScopedFakeClock clock;
    fw::Router router(entryTable());
    bool introDone = GetParam().introDoneAtStart;
    int released = 0;
    int settled = 0;
    EntryGraphicsRelease release(&router, [&] { return introDone; }, [&] { ++released; });
    release.setSettled([&] { ++settled; });
    play(GetParam().steps, router, introDone, [&] { release.introChanged(); }, [&] { release.frameDrawn(); },
         [&](const QString &verb, int n) {
             if (verb == QLatin1String("settled")) {
                 EXPECT_EQ(settled, n);
             } else {
                 ASSERT_EQ(verb, QLatin1String("releases"));
                 EXPECT_EQ(released, n);
                 EXPECT_EQ(release.releases(), n);
             }
         });
}

INSTANTIATE_TEST_SUITE_P(
    EntryGraphicsRelease, EntryGraphicsReleaseTest,
    ::testing::Values(
        Scenario{"SignInPickerThenHome", true,
                 {"go /tavoro-connect", "wait 5000", "releases 0", "go /select-profile", "wait 5000", "releases 0",
                  "go /", "wait 1999", "releases 0", "wait 1", "releases 1",
                  // pages of the shell and beyond it never release again
                  "go /live", "wait 5000", "go /settings", "wait 5000", "go /", "wait 5000", "releases 1"}},
        Scenario{"StoredSessionOpensHomeUnderTheIntro", false,
                 {"go /", "wait 5000", "releases 0", "intro", "wait 1999", "releases 0", "wait 1", "releases 1"}},
        Scenario{"BackToThePickerBeforeTheShellSettled", true,
                 {"go /select-profile", "go /", "wait 1500", "go /select-profile", "wait 5000", "releases 0",
                  "go /live", "wait 2000", "releases 1"}},
        Scenario{"AProfileSwitchReleasesAgain", true,
                 {"go /", "wait 2000", "releases 1", "go /select-profile", "wait 1000", "go /", "wait 2000",
                  "releases 2"}},
        Scenario{"EachPageChangeInTheShellPostponesIt", true,
                 {"go /", "wait 1500", "go /live", "wait 1500", "go /settings", "wait 1999", "releases 0",
                  "wait 1", "releases 1", "go /", "wait 5000", "releases 1"}},
        // a page scrolled when the time comes is not made again under the scroll
        Scenario{"WaitsForTheWindowToBeStill", true,
                 {"go /", "frames 124 16", "settled 0", "frames 1 16", "settled 1", "releases 0", "frames 60 16",
                  "releases 0", "wait 299", "releases 0", "wait 1", "releases 1", "settled 1"}},
        Scenario{"AFrameDrawnLongBeforeDoesNotHoldItBack", true,
                 {"frames 3 16", "wait 1000", "go /", "wait 2000", "releases 1"}},
        Scenario{"AWindowThatNeverRestsReleasesAtTheLatest", true,
                 {"go /", "frames 125 16", "frames 374 16", "releases 0", "frames 2 16", "releases 1"}},
        Scenario{"BackToThePickerWhileWaitingForStillness", true,
                 {"go /", "frames 140 16", "releases 0", "go /select-profile", "wait 5000", "releases 0", "go /",
                  "frames 140 16", "settled 2", "wait 300", "releases 1"}}),
    [](const ::testing::TestParamInfo<Scenario> &info) { return std::string(info.param.name); });

TEST(EntryGraphicsRelease, EntryPathsAreSignInAndThePickerOnly)
{
    EXPECT_TRUE(isEntryPath(QString(approutes::signIn)));
    EXPECT_TRUE(isEntryPath(QString(approutes::profilePicker)));
    for (const char *path : {"/", "/live", "/settings", "/settings/profiles", "/select-profile-x", "/player/movie/1"})
        EXPECT_FALSE(isEntryPath(QString::fromLatin1(path))) << path;
}

class PagesAheadTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(PagesAheadTest, ReadsBetweenFramesOnceTheShellHasComeIn)
{
    fw::ScopedFakeClock clock;
    fw::Router router(entryTable());
    bool introDone = GetParam().introDoneAtStart;
    const QList<QUrl> pages{QUrl(QStringLiteral("qrc:/test/Player.qml")), QUrl(QStringLiteral("qrc:/test/Detail.qml"))};
    QList<QUrl> read;
    bool building = false;
    PagesAhead ahead(&router, [&] { return introDone; }, [&] { return building; }, pages,
                     [&](const QUrl &page) { read.append(page); });
    play(GetParam().steps, router, introDone, [&] { ahead.introChanged(); }, [&] { ahead.frameDrawn(); },
         [&](const QString &verb, int n) {
             if (verb == QLatin1String("building")) {
                 building = n != 0;
                 return;
             }
             ASSERT_EQ(verb, QLatin1String("reads"));
             ASSERT_EQ(read.size(), n);
             EXPECT_EQ(ahead.reads(), n);
             // in their order, from the first, in each pass
             if (n > 0)
                 EXPECT_EQ(read.first(), pages.first());
             if (n >= 2)
                 EXPECT_EQ(read.mid(n - 2), pages);
         });
}

// Two pages: each read in a turn of its own, a millisecond after the one before.
INSTANTIATE_TEST_SUITE_P(
    PagesAhead, PagesAheadTest,
    ::testing::Values(
        Scenario{"NotOnTheEntryPages", true,
                 {"go /tavoro-connect", "wait 5000", "go /select-profile", "wait 5000", "reads 0", "go /", "wait 500",
                  "reads 0", "wait 1", "reads 1", "wait 1", "reads 2",
                  // the shell's other pages read nothing more
                  "go /live", "wait 5000", "go /settings", "wait 5000", "reads 2"}},
        Scenario{"NotUnderTheIntro", false, {"go /", "wait 5000", "reads 0", "intro", "wait 500", "reads 0", "wait 2", "reads 2"}},
        Scenario{"EachPageChangePostponesIt", true, {"go /", "wait 400", "go /live", "wait 400", "reads 0", "wait 102", "reads 2"}},
        // a window drawing frames is read in right after one of them, one page a turn
        Scenario{"AfterAFrameOfADrawingWindow", true,
                 {"go /", "frames 31 16", "wait 10", "reads 0", "frames 1 16", "reads 0", "wait 1", "reads 1", "wait 1",
                  "reads 2", "frames 100 16", "reads 2"}},
        Scenario{"AFrameLongBeforeDoesNotHoldItBack", true, {"frames 3 16", "go /", "wait 502", "reads 2"}},
        // a page filling in: not in its slices, nor until it has been done for a while
        Scenario{"NotWhileAPageFillsIn", true,
                 {"go /", "building 1", "frames 100 16", "reads 0", "building 0", "frames 18 16", "reads 0", "frames 1 16",
                  "wait 2", "reads 2"}},
        Scenario{"AStillWindowStillBuilding", true,
                 {"go /", "building 1", "wait 500", "reads 0", "building 0", "frames 1 16", "reads 0", "frames 18 16",
                  "wait 2", "reads 2"}},
        Scenario{"AWindowThatStoppedDrawingOnceBuilt", true,
                 {"go /", "building 1", "frames 20 16", "building 0", "frames 1 16", "reads 0", "wait 300", "reads 0",
                  "wait 302", "reads 2"}},
        Scenario{"AgainAfterAProfileSwitch", true,
                 {"go /", "wait 502", "reads 2", "go /select-profile", "wait 1000", "go /", "frames 40 16", "reads 4"}},
        Scenario{"BackToThePickerBetweenTwoReads", true,
                 {"go /", "wait 501", "reads 1", "go /select-profile", "wait 5000", "reads 1", "go /", "wait 502", "reads 3"}},
        Scenario{"BackToThePickerBeforeItCame", true,
                 {"go /", "wait 300", "go /select-profile", "wait 5000", "reads 0", "go /", "wait 502", "reads 2"}}),
    [](const ::testing::TestParamInfo<Scenario> &info) { return std::string(info.param.name); });

} // namespace
} // namespace tavoro
