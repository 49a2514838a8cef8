/*
 * Runs launchUrlRobust against a recording backend to see which URLs are handed on and in what
 * form. A URL first has to pass the check on its scheme and folder, then goes to the system
 * opener, and reaches the fallback command if the opener reports failure. The backend and the list
 * of launchable folders are global settings, so the fixture installs them before a test and puts
 * them back afterwards. The last test swaps in the default command runner to start a real process.
 */
#include "core/platform/url_launcher.h"
#include "test_support.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace tavoro;
using tavoro::testing::runTask;

namespace {

// By default the opener fails and the command succeeds, so a test that changes nothing goes down
// the fallback path.
struct LauncherRecord {
    QList<QUrl> opened;
    QList<QStringList> commands;
    bool openerWorks{false};
    int exitCode{0};
};

// Program and arguments are taken by value, because a coroutine may outlive the caller's
// variables. The record is a plain pointer and has to stay alive until the task ends.
QCoro::Task<int> recordedCommand(LauncherRecord *record, QString program, QStringList args)
{
    record->commands.append(QStringList{program} + args);
    co_return record->exitCode;
}

class UrlLauncherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UrlLauncherBackend backend;
        backend.systemOpener = [this](const QUrl &url) {
            record.opened.append(url);
            return record.openerWorks;
        };
        backend.runCommand = [this](QString program, QStringList args) {
            return recordedCommand(&record, std::move(program), std::move(args));
        };
        setUrlLauncherBackend(backend);
        // The temporary folder is the one local place that may be opened, which is why its own
        // file URL passes below and /etc/passwd does not.
        setLaunchableFolders({dir.path()});
    }
    void TearDown() override
    {
        // The installed callbacks hold a pointer to this fixture, so they have to be replaced
        // before it is destroyed.
        setUrlLauncherBackend(defaultUrlLauncherBackend());
        setLaunchableFolders({});
    }
    LauncherRecord record;
    tavoro::testing::TempDir dir;
};

} // namespace

TEST_F(UrlLauncherTest, OnlyWebMailAndOwnFoldersAreHandedOn)
{
    // The refused entries fail for different reasons: a file outside the allowed folder, schemes
    // that are not handed on, a text without a scheme that looks like a command option, and a web
    // URL without a host.
    const std::vector<std::pair<QString, bool>> cases{
        {QStringLiteral("https://tavoro.example/help"), true},
        {QStringLiteral("mailto:support@tavoro.example"), true},
        {QUrl::fromLocalFile(dir.path()).toString(), true},
        {QStringLiteral("file:///etc/passwd"), false},
        {QStringLiteral("javascript:alert(1)"), false},
        {QStringLiteral("smb://host/share"), false},
        {QStringLiteral("-oProxyCommand=x"), false},
        {QStringLiteral("http://"), false},
    };
    // With an opener that works, a false result can only come from the check itself. The empty
    // command list at the end shows that refused URLs do not slip through to the fallback either.
    record.openerWorks = true;
    for (const auto &[url, allowed] : cases) {
        record.opened.clear();
        EXPECT_EQ(runTask(launchUrlRobust(url)), allowed) << url.toStdString();
        EXPECT_EQ(record.opened.size(), allowed ? 1 : 0) << url.toStdString();
    }
    EXPECT_TRUE(record.commands.isEmpty());
}

TEST_F(UrlLauncherTest, FallbackCommandGetsTheUrlAfterDoubleDash)
{
    record.openerWorks = false;
    EXPECT_TRUE(runTask(launchUrlRobust(QStringLiteral("https://tavoro.example/a b"))));
    ASSERT_EQ(record.commands.size(), 1);
    // The space arrives encoded as %20. The double dash ends the options, so the program cannot
    // read what follows as one.
    EXPECT_EQ(record.commands[0], (QStringList{"xdg-open", "--", "https://tavoro.example/a%20b"}));
    record.exitCode = 3;
    EXPECT_FALSE(runTask(launchUrlRobust(QStringLiteral("https://tavoro.example/"))));
}

TEST_F(UrlLauncherTest, AMissingFallbackProgramFailsWithoutWaitingForItsStart)
{
    // Starting from the default backend keeps its real command runner; only the opener and the
    // program name are replaced, so a real start is attempted and fails.
    UrlLauncherBackend backend = defaultUrlLauncherBackend();
    backend.systemOpener = [](const QUrl &) { return false; };
    backend.fallbackProgram = QStringLiteral("tavoro-test-no-such-opener");
    setUrlLauncherBackend(backend);
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(runTask(launchUrlRobust(QStringLiteral("https://tavoro.example/"))));
    // the wait for a program that never starts would take its whole 5 s
    EXPECT_LT(elapsed.elapsed(), 2500);
}
