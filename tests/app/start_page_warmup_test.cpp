// When the pages opened from the shell have their types loaded ahead: once, a while after the
// router has left sign-in and the profile picker, each asked for once, and kept.
#include "app/start_page_warmup.h"

#include "framework/clock.h"
#include "framework/router.h"
#include "shared/router/app_routes.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <ostream>

#include <gtest/gtest.h>

namespace tavoro {
namespace {

// Steps: "go <path>", "wait <ms>", "asked <n>" (the later pages asked for so far).
struct Scenario {
    // Becomes part of the test's name through the generator at the end, so it must be unique among
    // the scenarios and hold only letters, digits and underscores.
    const char *name;
    QStringList steps;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Scenario; a failing case then prints its name instead of the raw bytes of the struct.
void PrintTo(const Scenario &scenario, std::ostream *os)
{
    *os << scenario.name;
}

class StartPageWarmupTest : public ::testing::TestWithParam<Scenario> {
protected:
    // Writes a minimal but valid page to disk, because the test ends by having the engine really
    // load these URLs.
    QUrl page(const QString &name)
    {
        const QString path = m_dir.filePath(name + QStringLiteral(".qml"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("import QtQuick\nItem {}\n");
        return QUrl::fromLocalFile(path);
    }
    fw::RouteDef route(const QString &path, const QString &name)
    {
        fw::RouteDef def;
        def.path = path;
        def.page = page(name);
        return def;
    }
    fw::RouteTable table()
    {
        fw::RouteTable t;
        t.routes = {route(approutes::signIn, QStringLiteral("SignIn")), route(approutes::profilePicker, QStringLiteral("Picker")),
                    route(approutes::settings, QStringLiteral("Settings")),
                    route(approutes::hiddenCategories, QStringLiteral("HiddenCategories")),
                    route(approutes::offlineLibrary, QStringLiteral("OfflineLibrary"))};
        t.shell.frame = page(QStringLiteral("Shell"));
        t.shell.branches = {route(approutes::home, QStringLiteral("Home")), route(approutes::live, QStringLiteral("Live"))};
        return t;
    }

    // Deletes the page files when it is destroyed. As a fixture member it outlives the engine and
    // the warm-up, which are locals of the test body.
    QTemporaryDir m_dir;
};

TEST_P(StartPageWarmupTest, AsksForTheLaterPagesOnceTheShellHasSettled)
{
    // Declared first so the fake time is in place before the router and the warm-up exist. Locals
    // go in reverse order, so the warm-up is destroyed before the router and engine it was given.
    fw::ScopedFakeClock clock;
    QQmlEngine engine;
    fw::Router router(table());
    StartPageWarmup warmup(engine, &router, [] { return true; }, nullptr);
    const QStringList later{QStringLiteral("Settings.qml"), QStringLiteral("HiddenCategories.qml"), QStringLiteral("OfflineLibrary.qml")};
    QStringList laterNames;
    // File names are compared because the temporary directory has a different path on each run.
    for (const QUrl &source : warmup.laterSources())
        laterNames.append(source.fileName());
    EXPECT_EQ(laterNames, later);
    for (const QString &step : GetParam().steps) {
        SCOPED_TRACE(step.toStdString());
        // The first word is the verb and all after the first space is the argument: "wait 2999"
        // gives "wait" and "2999".
        const QString verb = step.section(QLatin1Char(' '), 0, 0);
        const QString arg = step.section(QLatin1Char(' '), 1);
        if (verb == QLatin1String("go")) {
            router.go(arg);
        } else if (verb == QLatin1String("wait")) {
            clock->advance(fw::Millis(arg.toInt()));
        } else {
            // A misspelt verb ends the test here instead of being passed over.
            ASSERT_EQ(verb, QLatin1String("asked"));
            // The size catches a page asked for twice. The list comparison is left out for 0, as
            // laterSources() names three pages even before a load is asked for.
            ASSERT_EQ(warmup.laterLoads().size(), arg.toInt());
            if (arg.toInt() > 0)
                EXPECT_EQ(warmup.laterLoads(), warmup.laterSources());
        }
    }
    // what was asked for ends loaded, on the loader thread, and stays while the warm-up lives
    if (!warmup.laterLoads().isEmpty()) {
        // Waits in real time, up to 10 s, with events processed between tries. A page that is not
        // ready yet gives false, and the next try makes a new component for it.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            for (const QUrl &source : warmup.laterLoads())
                if (!QQmlComponent(&engine, source, QQmlComponent::Asynchronous).isReady())
                    return false;
            return true;
        }, 10000));
    }
}

// The waits pin the delay at 3000 ms: nothing at 2999, all three pages 1 ms later. Going back to
// the picker after 2000 ms cancels the count, so /live needs a full 3000 again, while moving from
// / to /live keeps it: 1500 + 1500 is enough.
INSTANTIATE_TEST_SUITE_P(
    StartPageWarmup, StartPageWarmupTest,
    ::testing::Values(
        Scenario{"SignInPickerThenHome",
                 {"go /tavoro-connect", "wait 10000", "go /select-profile", "wait 10000", "asked 0", "go /", "wait 2999",
                  "asked 0", "wait 1", "asked 3",
                  // each once: the shell's pages, a profile switch and the pages themselves ask no more
                  "go /settings", "wait 5000", "go /select-profile", "go /", "wait 5000", "asked 3"}},
        Scenario{"BackToThePickerBeforeTheShellSettled",
                 {"go /", "wait 2000", "go /select-profile", "wait 5000", "asked 0", "go /live", "wait 2999", "asked 0",
                  "wait 1", "asked 3"}},
        Scenario{"NavigatingInTheShellDoesNotPostponeIt", {"go /", "wait 1500", "go /live", "wait 1500", "asked 3"}},
        Scenario{"StartedOnALaterPage", {"go /settings", "wait 3000", "asked 3"}}),
    [](const ::testing::TestParamInfo<Scenario> &info) { return std::string(info.param.name); });

} // namespace
} // namespace tavoro
