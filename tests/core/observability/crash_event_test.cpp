/*
 * Covers what happens to a crash event on its way out: the filter that drops noise, settles the
 * severity, scrubs secrets and adds tags, then the log line, the JSON form and the separate log of
 * slow frames. beforeSendCrashEvent takes an event and returns an optional one, where empty means
 * that nothing is to be sent. It also depends on process-wide values set through setLastRoute and
 * setEffectiveBackendHost, which outlast the test that sets them unless they are reset.
 */
#include "core/observability/app_log_buffer.h"
#include "core/observability/crash_event.h"
#include "core/observability/environmental_failure.h"
#include "core/observability/frame_jank_log.h"
#include "framework/http_error.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <system_error>

using namespace tavoro;
using namespace std::chrono_literals;

namespace {

CrashEvent eventWithValue(const QString &value)
{
    CrashEvent e;
    e.exceptions.append({QStringLiteral("FileSystemException"), value, {}});
    return e;
}

std::exception_ptr httpFailure(fw::HttpFailureKind kind, const QString &url, int status = 0)
{
    std::optional<fw::HttpResponse> response;
    // Status 0 means that no answer arrived, as with a timeout; the error then carries no response
    // at all instead of one with status 0.
    if (status) {
        response = fw::HttpResponse{};
        response->statusCode = status;
    }
    return std::make_exception_ptr(fw::HttpError(kind, fw::HttpRequest::get(QUrl(url)), response));
}

// Combines an ordinary exception with CausedFailure, so that the filter can reach the inner error
// through causeError. A null inner pointer is allowed and stands for no known cause.
struct Wrapped : std::runtime_error, CausedFailure {
    explicit Wrapped(std::exception_ptr inner) : std::runtime_error("wrapped"), m_inner(std::move(inner)) {}
    std::exception_ptr causeError() const override { return m_inner; }
    std::exception_ptr m_inner;
};

} // namespace

TEST(CrashEventFilter, ImageCacheNoiseNeedsAllThreeMarks)
{
    // The three marks are the delete message, the cache folder in the path and errno 32. The
    // second event differs in its errno alone and is let through.
    EXPECT_FALSE(beforeSendCrashEvent(eventWithValue("Cannot delete file /c/libCachedImageData/x (errno = 32)")).has_value());
    EXPECT_TRUE(beforeSendCrashEvent(eventWithValue("Cannot delete file /c/libCachedImageData/x (errno = 2)")).has_value());
    // This event has no exceptions; the library named in its toolkit context is enough to drop it.
    CrashEvent toolkit;
    toolkit.contexts.insert(QStringLiteral("toolkit_error_details"), QVariantMap{{QStringLiteral("library"), QLatin1String(kImageCacheLabel)}});
    EXPECT_FALSE(beforeSendCrashEvent(toolkit).has_value());
}

TEST(CrashEventFilter, SeverityFollowsWhereTheFailureCameFrom)
{
    // The host is given without a port and still matches the request addresses with port 9 among
    // the cases.
    setEffectiveBackendHost(QStringLiteral("127.0.0.1"));
    struct Case {
        std::exception_ptr error;
        std::optional<QString> level;
        QString expected;
    };
    using K = fw::HttpFailureKind;
    // Timeouts and failed connections come from outside and become warnings, also when found
    // inside a Wrapped, but a level already set to fatal is kept. The backend's 503 turns even an
    // explicit error into a warning, while its 404 remains an error. Bad certificates and
    // cancelled requests are not treated as outside trouble.
    const std::vector<Case> cases{
        {httpFailure(K::receiveTimeout, "https://api.example/x"), std::nullopt, "warning"},
        {httpFailure(K::receiveTimeout, "https://api.example/x"), QStringLiteral("fatal"), "fatal"},
        {httpFailure(K::badResponse, "https://images.example/x", 404), std::nullopt, "warning"},
        // the effective backend host, not the built-in one: its 404 is our fault
        {httpFailure(K::badResponse, "http://127.0.0.1:9/x", 404), std::nullopt, "error"},
        {httpFailure(K::badResponse, "http://127.0.0.1:9/x", 503), QStringLiteral("error"), "warning"},
        {httpFailure(K::badCertificate, "https://a.example/x"), std::nullopt, "error"},
        {httpFailure(K::cancel, "https://a.example/x"), std::nullopt, "error"},
        {std::make_exception_ptr(Wrapped(httpFailure(K::connectionError, "https://a.example"))), std::nullopt, "warning"},
        {std::make_exception_ptr(Wrapped(nullptr)), std::nullopt, "error"},
        {std::make_exception_ptr(std::system_error(std::make_error_code(std::errc::connection_refused))), std::nullopt, "warning"},
        {std::make_exception_ptr(std::runtime_error("logic")), std::nullopt, "error"},
    };
    for (const Case &c : cases) {
        CrashEvent e = eventWithValue("x");
        e.error = c.error;
        e.level = c.level;
        const auto out = beforeSendCrashEvent(e);
        ASSERT_TRUE(out);
        // An event without a level counts as an error, so the filter is free to leave the level
        // unset.
        EXPECT_EQ(out->level.value_or(QStringLiteral("error")), c.expected);
    }
}

TEST(CrashEventFilter, EverythingThatLeavesIsScrubbedAndTagged)
{
    setLastRoute(QStringLiteral("/player/live/42"));
    // Secrets are planted in the exception text, the breadcrumb's text and data, the request's
    // address, query and headers, and a tag. Each place has to be scrubbed, since one that is
    // passed over shows up in the JSON search below.
    CrashEvent e = eventWithValue("open http://h:8080/live/anna/pw/42.ts failed");
    e.breadcrumbs.append({QStringLiteral("http"), QStringLiteral("GET /get.php?password=pw"),
                          QVariantMap{{QStringLiteral("status"), 200}, {QStringLiteral("url"), QStringLiteral("http://h/x?password=pw")}}});
    e.request = CrashRequest{QStringLiteral("http://anna:pw@h/x?token=t"), QStringLiteral("token=t"),
                             {{QStringLiteral("Authorization"), QStringLiteral("Bearer abc")}}};
    e.tags.insert(QStringLiteral("k"), QStringLiteral("api_key=zz"));
    const CrashEvent out = *beforeSendCrashEvent(e);
    // Searching the whole serialised event finds a secret in whichever field it ends up.
    const QString json = QString::fromUtf8(QJsonDocument(out.toJson()).toJson());
    for (const char *secret : {"anna", "pw/42", "password=pw", "token=t", "abc", "zz"})
        EXPECT_FALSE(json.contains(QLatin1String(secret))) << secret;
    // Scrubbing the data map must leave values that are not text usable, such as this status.
    EXPECT_EQ(out.breadcrumbs.first().data.value(QStringLiteral("status")).toInt(), 200);
    EXPECT_EQ(out.tags.value(QStringLiteral("form_factor")), QStringLiteral("desktop"));
    EXPECT_EQ(out.tags.value(QStringLiteral("route")), QStringLiteral("/player/live/42"));
    EXPECT_EQ(out.transaction, QStringLiteral("/player/live/42"));
    // the route tag is added after the scrub of the tags and is scrubbed on its own
    setLastRoute(QStringLiteral("/x?password=pw"));
    EXPECT_EQ(beforeSendCrashEvent(eventWithValue("v"))->tags.value(QStringLiteral("route")), QStringLiteral("/x?password=***"));
    // The route is process-wide, so it is cleared for the tests that follow.
    setLastRoute({});
}

TEST(CrashEventFilter, LogLineShowsTheEightMostRecentFrames)
{
    CrashEvent e;
    CrashException x{QStringLiteral("StateError"), QStringLiteral("bad"), {}};
    // Frames are stored oldest first. The log line reads them from the end: the blank frame
    // appended last, then f9 down to f3, which makes eight, while f0 to f2 are left out.
    for (int i = 0; i < 10; ++i)
        x.frames.append({QStringLiteral("f%1").arg(i), QStringLiteral("pkg"), QStringLiteral("a.cpp"), i});
    x.frames.append({QString(), QString(), QString(), std::nullopt});
    e.exceptions.append(x);
    const QStringList lines = crashEventLogLine(e).split('\n');
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines.at(0), QStringLiteral("[ERROR error] StateError: bad"));
    // A missing function, file or line number prints as a question mark, but a missing package
    // just leaves the part before the slash empty.
    EXPECT_EQ(lines.at(1), QStringLiteral("    at ? (/?:?)"));
    EXPECT_EQ(lines.at(2), QStringLiteral("    at f9 (pkg/a.cpp:9)"));
    EXPECT_EQ(lines.at(8), QStringLiteral("    at f3 (pkg/a.cpp:3)"));
}

TEST(CrashEvent, JsonRoundTripKeepsWhatTheServiceReads)
{
    CrashEvent e = eventWithValue("v");
    e.eventId = newCrashEventId();
    e.level = QStringLiteral("fatal");
    e.exceptions.first().frames.append({QStringLiteral("main"), QStringLiteral("TavoroTV"), {}, 12});
    e.tags.insert(QStringLiteral("route"), QStringLiteral("/"));
    const CrashEvent back = CrashEvent::fromJson(e.toJson());
    EXPECT_EQ(back.eventId.size(), 32);
    EXPECT_EQ(back.level, e.level);
    EXPECT_EQ(back.exceptions.first().frames.first().line, 12);
    EXPECT_EQ(back.tags, e.tags);
}

TEST(FrameJankLog, PrintsOneLinePerSlowWindowOnly)
{
    fw::FakeClock clock;
    QStringList printed;
    FrameJankLog log([&](const QString &l) { printed.append(l); }, &clock);
    log.addBatch({{1ms, 2ms}}, 60);
    clock.advance(30s);
    log.addBatch({{1ms, 2ms}}, 60);
    EXPECT_TRUE(printed.isEmpty());
    // The first window ended silently with the batch at 30 s. This 20 ms raster time opens the
    // next one, and the batch 31 s later closes it: 2 frames, one of them over the budget of 1000
    // / 60 = 16.667 ms. The worst build of 2 ms comes from that closing batch, so it is counted
    // before the line is printed.
    log.addBatch({{1ms, 20ms}}, 60);
    clock.advance(31s);
    log.addBatch({{2ms, 3ms}}, 0);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed.first(), QStringLiteral("[FRAMES] 31s: 2 frames, slow build=0 raster=1, worst build=2ms raster=20ms (budget 16.667ms)"));
    // A refresh rate of 0 is treated as 60. The result is rounded to whole microseconds: 1000000 /
    // 60 gives 16667 and 1000000 / 120 gives 8333.
    EXPECT_EQ(FrameJankLog::frameBudgetMicros(0), 16667);
    EXPECT_EQ(FrameJankLog::frameBudgetMicros(120), 8333);
}
