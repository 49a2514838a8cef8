/*
 * Runs the crash reporting chain with real processes: a forked child crashes, its handlers leave a
 * file in a temporary folder, and the parent plays the part of the next start. A signal leaves a
 * dump, which convertSignalDumps must turn into a report before pendingReports can list it, while
 * an uncaught exception leaves a finished report. sendPendingCrashReports then sends what is
 * stored and returns how many reports went out. The last route is process-wide state that a child
 * inherits through fork.
 */
#include "core/observability/crash_report_sender.h"
#include "core/observability/crash_spool.h"
#include "fake_tavoro_backend.h"
#include "framework/http_network_client.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

using namespace tavoro;

namespace {

// Runs body in a child process that has the crash handlers installed and has navigated to route
// (none when empty); returns its wait status.
template<typename Body>
int crashInChild(const QString &folder, Body body, const QString &route = QStringLiteral("/player/live/7?title=x&password=pw"))
{
    // fork copies the process, so the handlers and the route set in the child leave the test
    // runner itself untouched.
    const pid_t pid = ::fork();
    if (pid == 0) {
        CrashSpool(folder).installHandlers();
        // Without a route the child keeps the one inherited from the parent, so a caller that
        // wants none has to clear it before the fork.
        if (!route.isEmpty())
            setLastRoute(route);
        // If body returns, _exit ends the child with status 0 and skips the exit handlers and
        // stdio flushing inherited from the test runner. WIFSIGNALED is then false in the parent.
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

[[noreturn]] void throwUncaught() noexcept(false)
{
    throw std::runtime_error("open http://h/live/anna/s3cret/7.ts failed");
}

// The child still has the test runner's frames above it, and gtest catches exceptions from a test
// body by default. Leaving a noexcept function calls std::terminate before any such catch is
// reached, so the terminate handler does run.
void terminateThroughNoexcept() noexcept
{
    throwUncaught();
}

QString readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

} // namespace

TEST(CrashSpool, FatalSignalLeavesAScrubbedReportForTheNextStart)
{
    tavoro::testing::TempDir dir;
    const int status = crashInChild(dir.path(), [] {
        // volatile keeps the compiler from dropping the write through the null pointer, so the
        // child really faults.
        volatile int *nowhere = nullptr;
        *nowhere = 1;
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    // Writing the dump does not swallow the signal: the process still ends by SIGSEGV, as the
    // parent and the system expect.
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    const CrashSpool spool(dir.path());
    EXPECT_EQ(spool.convertSignalDumps(), 1);
    const QStringList reports = spool.pendingReports();
    ASSERT_EQ(reports.size(), 1);
    const CrashEvent event = CrashEvent::fromJson(QJsonDocument::fromJson(readAll(reports.first()).toUtf8()).object());
    EXPECT_EQ(event.level, QStringLiteral("fatal"));
    ASSERT_EQ(event.exceptions.size(), 1);
    EXPECT_EQ(event.exceptions.first().type, QStringLiteral("SIGSEGV"));
    EXPECT_FALSE(event.exceptions.first().frames.isEmpty());
    // The route is scrubbed by parameter: the password's value is masked while the title stays.
    EXPECT_EQ(event.tags.value(QStringLiteral("route")), QStringLiteral("/player/live/7?title=x&password=***"));
    EXPECT_FALSE(readAll(reports.first()).contains(QStringLiteral("password=pw")));
    // Conversion removes the dump, so a later start does not make a second report from the same
    // crash.
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.dump"}, QDir::Files).isEmpty());
}

TEST(CrashSpool, ConvertedReportNamesTheRouteOfTheRunThatCrashed)
{
    struct Case {
        QString crashedAt;
        QString expected;
    };
    const std::vector<Case> cases{{QStringLiteral("/vod/12"), QStringLiteral("/vod/12")}, {QString(), QString()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.crashedAt.toStdString());
        tavoro::testing::TempDir dir;
        // The child of the case with an empty route sets none and would otherwise report whatever
        // route the parent held at the fork.
        setLastRoute({});
        crashInChild(dir.path(), [] { std::raise(SIGSEGV); }, c.crashedAt);
        // the run that converts and sends the report is somewhere else
        setLastRoute(QStringLiteral("/settings"));
        const CrashSpool spool(dir.path());
        ASSERT_EQ(spool.convertSignalDumps(), 1);
        const CrashEvent event = CrashEvent::fromJson(QJsonDocument::fromJson(readAll(spool.pendingReports().first()).toUtf8()).object());
        // value() gives an empty string for a key that is not there, so for the empty case this
        // holds whether the tag is missing or empty. In neither case may "/settings" appear.
        EXPECT_EQ(event.tags.value(QStringLiteral("route")), c.expected);
        EXPECT_EQ(event.transaction, c.expected);
    }
    setLastRoute({});
}

TEST(CrashSpool, UncaughtExceptionLeavesAScrubbedReport)
{
    tavoro::testing::TempDir dir;
    const int status = crashInChild(dir.path(), [] { terminateThroughNoexcept(); });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGABRT);

    const CrashSpool spool(dir.path());
    // the terminate handler wrote the event itself; the abort that followed left no dump
    EXPECT_EQ(spool.convertSignalDumps(), 0);
    const QStringList reports = spool.pendingReports();
    ASSERT_EQ(reports.size(), 1);
    const QString text = readAll(reports.first());
    EXPECT_TRUE(text.contains(QStringLiteral("std::runtime_error")));
    // The name and the password in the message are masked, but the rest of the address survives
    // for diagnosis.
    EXPECT_TRUE(text.contains(QStringLiteral("/live/***/***/7.ts")));
    EXPECT_FALSE(text.contains(QStringLiteral("s3cret")));
}

TEST(CrashReportSender, NextStartSendsEachReportOnce)
{
    tavoro::testing::TempDir dir;
    crashInChild(dir.path(), [] { std::raise(SIGSEGV); });
    const CrashSpool spool(dir.path());
    spool.convertSignalDumps();

    fakes::FakeTavoroBackend backend;
    const auto endpoint = parseCrashReportDsn(backend.crashReportDsn(), QStringLiteral("1.0"));
    ASSERT_TRUE(endpoint);
    fw::HttpNetworkClient client;
    EXPECT_EQ(tavoro::testing::runTask(sendPendingCrashReports(spool, *endpoint, client)), 1);
    // The second run finds nothing left to send, so a delivered report is not sent twice.
    EXPECT_EQ(tavoro::testing::runTask(sendPendingCrashReports(spool, *endpoint, client)), 0);
    const auto received = backend.crashReportsReceived();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.first().value("exception").toObject().value("values").toArray().first().toObject().value("type").toString(),
              QStringLiteral("SIGSEGV"));
}

TEST(CrashReportSender, ReportsStayWhenTheServiceIsUnreachable)
{
    tavoro::testing::TempDir dir;
    const CrashSpool spool(dir.path());
    CrashEvent e;
    e.exceptions.append({QStringLiteral("E"), QStringLiteral("v"), {}});
    ASSERT_TRUE(spool.store(e));
    // Nothing normally listens on port 1, so the connection is refused at once without leaving the
    // machine. Plain http gets past the parser because the host is a loopback address.
    const auto endpoint = parseCrashReportDsn(QStringLiteral("http://k@127.0.0.1:1/5"), QStringLiteral("1.0"));
    ASSERT_TRUE(endpoint);
    fw::HttpNetworkClient client;
    EXPECT_EQ(tavoro::testing::runTask(sendPendingCrashReports(spool, *endpoint, client)), 0);
    // A failed delivery is not counted as sent and leaves the report in the folder for another
    // try.
    EXPECT_EQ(spool.pendingReports().size(), 1);
}

TEST(CrashReportSender, DsnNeedsKeyProjectAndAnEncryptedOrLoopbackAddress)
{
    const auto ok = parseCrashReportDsn(QStringLiteral("https://abc@o1.ingest.example.io/42"), QStringLiteral("2.1"));
    ASSERT_TRUE(ok);
    // The last path part, 42, is the project and moves into /api/42/store/. The key is taken out
    // of the address and goes into the header instead.
    EXPECT_EQ(ok->storeUrl.toString(), QStringLiteral("https://o1.ingest.example.io/api/42/store/"));
    EXPECT_TRUE(ok->authHeader.contains("sentry_key=abc"));
    // Each refusal has its own cause: unencrypted http to a host that is not loopback, no key
    // before the host, and no text at all.
    EXPECT_FALSE(parseCrashReportDsn(QStringLiteral("http://abc@ingest.example.io/42"), QStringLiteral("1")));
    EXPECT_FALSE(parseCrashReportDsn(QStringLiteral("https://ingest.example.io/42"), QStringLiteral("1")));
    EXPECT_FALSE(parseCrashReportDsn(QString(), QStringLiteral("1")));
}

TEST(CrashSpool, KeepsOnlyTheNewestReports)
{
    tavoro::testing::TempDir dir;
    const CrashSpool spool(dir.path());
    for (int i = 0; i < CrashSpool::kMaxReports + 5; ++i) {
        CrashEvent e;
        // Rising timestamps give the reports a clear age. Of kMaxReports + 5 reports the five
        // oldest, with values 0 to 4, are gone, and the list starts with the oldest one kept, so
        // its first entry is 5.
        e.timestampSecs = 1000 + i;
        e.exceptions.append({QStringLiteral("E"), QString::number(i), {}});
        ASSERT_TRUE(spool.store(e));
    }
    const QStringList reports = spool.pendingReports();
    ASSERT_EQ(reports.size(), CrashSpool::kMaxReports);
    EXPECT_TRUE(readAll(reports.first()).contains(QStringLiteral("\"value\":\"5\"")));
}

// A stored report still being sent when the application object goes (the service took the
// request and never answered): the delivery ends with the application, its coroutine unwound,
// not among the statics destroyed after it, where nothing resumes it.
TEST(CrashReportSender, ADeliveryRunningWhenTheApplicationGoesEndsWithIt)
{
    tavoro::testing::TempDir dir;
    QProcess child;
    // The macro holds the path of a separate program. A process of its own is needed because the
    // check is about what happens while its application object is destroyed and after that.
    child.start(QStringLiteral(CRASH_DELIVERY_EXIT_CHILD), {dir.path()});
    // The child gives up by itself after 20 s with exit code 5, so a request that never arrives
    // shows as that code well before this longer wait runs out.
    ASSERT_TRUE(child.waitForFinished(60000)) << child.readAllStandardError().toStdString();
    const QString err = QString::fromUtf8(child.readAllStandardError());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << err.toStdString();
    // The order of the two lines is the point: the delivery's coroutine has to finish before the
    // application object is gone.
    EXPECT_EQ(QString::fromUtf8(child.readAllStandardOutput()).toStdString(), "delivery ended\napplication gone\n") << err.toStdString();
    EXPECT_EQ(CrashSpool(dir.path()).pendingReports().size(), 1) << "the report stays for the next start";
}
