// When the window lets go of the entry screens' cached graphics: once, a while after the router
// has left sign-in and the profile picker with the intro done and stayed on one page, and again
// after each return there.
#include "app/entry_graphics_release.h"

#include "framework/clock.h"
#include "framework/router.h"
#include "shared/router/app_routes.h"

#include <QStringList>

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
// one each ms), "releases <n>" (the count so far), "settled <n>" (the settles so far).
struct Scenario {
    const char *name;
    bool introDoneAtStart;
    QStringList steps;
};

void PrintTo(const Scenario &scenario, std::ostream *os)
{
    *os << scenario.name;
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
    for (const QString &step : GetParam().steps) {
        SCOPED_TRACE(step.toStdString());
        const QString verb = step.section(QLatin1Char(' '), 0, 0);
        const QString arg = step.section(QLatin1Char(' '), 1);
        if (verb == QLatin1String("go")) {
            router.go(arg);
        } else if (verb == QLatin1String("wait")) {
            clock->advance(fw::Millis(arg.toInt()));
        } else if (verb == QLatin1String("intro")) {
            introDone = true;
            release.introChanged();
        } else if (verb == QLatin1String("frames")) {
            for (int i = 0; i < arg.section(QLatin1Char(' '), 0, 0).toInt(); ++i) {
                clock->advance(fw::Millis(arg.section(QLatin1Char(' '), 1).toInt()));
                release.frameDrawn();
            }
        } else if (verb == QLatin1String("settled")) {
            EXPECT_EQ(settled, arg.toInt());
        } else {
            ASSERT_EQ(verb, QLatin1String("releases"));
            EXPECT_EQ(released, arg.toInt());
            EXPECT_EQ(release.releases(), arg.toInt());
        }
    }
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

} // namespace
} // namespace tavoro
