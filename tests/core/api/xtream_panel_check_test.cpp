/*
 * Runs the sign-in check for playlist credentials against a scripted fake panel and compares what
 * comes back: a credential, possibly changed, or an exception with a failure kind and an HTTP
 * status. The fixture tests share one panel and one account. They script a reply, drive the
 * coroutine to its end, then look at the result and at the requests the panel recorded. When a
 * check waits between tries, the test needs a fake clock that is stepped from outside while the
 * task runs. The later tests call the playlist scanner, the body describer and the failure texts
 * directly, mostly without a server.
 */
#include "core/api/xtream_panel_check.h"
#include "l10n/app_localizations_lookup.h"
#include "fake_protocol_switch.h"
#include "framework/clock.h"
#include "xtream_test_support.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace std::chrono_literals;

namespace tavoro {
namespace {

using fakes::FakeReply;
using testing::runTask;

// Runs a task while moving the fake clock on whenever it waits for a timer.
template<typename T>
T runOnFakeClock(QCoro::Task<T> task, fw::FakeClock &clock, std::vector<fw::Millis> *slept = nullptr)
{
    // The optional lets T lack a default constructor and stays empty until the task delivers.
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    // The lambda needs a name because a coroutine lambda reads its captures through the closure
    // object. A temporary one would be destroyed while the coroutine is still suspended.
    auto wrap = [&]() -> QCoro::Task<> {
        try {
            result.emplace(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
        // Set after success and after a caught exception, so a failing task ends the loop below
        // too.
        done = true;
    };
    auto running = wrap();
    for (int i = 0; i < 1000 && !done; ++i) {
        // Waits until the task has ended or is parked on a fake timer. Fake time moves only in the
        // second case, so a request still under way uses up none of it.
        testing::waitUntil([&] { return done || clock.pendingTimers() > 0; }, 10s);
        if (!done && clock.pendingTimers() > 0) {
            clock.advance(1s);
            // Records the clock reading after each step, not the length of a sleep: three waits of
            // 3 s give nine entries, 1 s to 9 s.
            if (slept)
                slept->push_back(clock.monotonic());
        }
    }
    // Rethrown on the caller's stack, where the test's own try block can catch it.
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

// Turns the expected exception into a value the test can inspect. A check that passes becomes a
// runtime_error, and exceptions of other types go through untouched, so both fail the test.
XtreamPanelCheckException checkFailure(QCoro::Task<XtreamPanelCheck> task)
{
    try {
        runTask(std::move(task));
    } catch (const XtreamPanelCheckException &e) {
        return e;
    }
    throw std::runtime_error("the check passed");
}

class PanelCheckTest : public testing::XtreamPanelTest {};

TEST_F(PanelCheckTest, WorkingPanelAndM3uCredentialsComeBackUnchanged)
{
    const XtreamPanelCheck ok = runTask(checkPlaylistCredential(credential(), std::nullopt));
    EXPECT_EQ(ok.credential.serverUrl, credential().serverUrl);
    EXPECT_FALSE(ok.switchedToPlainHttp);
    // The count is taken after the panel check, so equality at the end proves that an M3U
    // credential is handed back without a single request.
    const int before = panel.requestCount();
    const Credential m3u = Credential::m3uList(panel.baseUrl() + "/get.php?username=a&password=b");
    EXPECT_EQ(runTask(checkPlaylistCredential(m3u, std::nullopt)).credential.m3uUrl, m3u.m3uUrl);
    EXPECT_EQ(panel.requestCount(), before);
}

TEST_F(PanelCheckTest, FailuresAreClassified)
{
    struct Case {
        FakeReply reply;
        XtreamPanelFailure kind;
        std::optional<int> status;
    };
    // Replies with an error code keep that code as status, while the kind groups them: 401 and 403
    // are rejections, 502 and 429 are outages. The HTML page is no HTTP failure, so its status
    // stays empty.
    const std::vector<Case> cases{
        {FakeReply::error(401, "no"), XtreamPanelFailure::rejected, 401},
        {FakeReply::error(403, "no"), XtreamPanelFailure::rejected, 403},
        {FakeReply::error(404, "no"), XtreamPanelFailure::notXtream, 404},
        {FakeReply::error(502, "down"), XtreamPanelFailure::unavailable, 502},
        {fakes::FakeXtreamPanel::rateLimited("30"), XtreamPanelFailure::unavailable, 429},
        {FakeReply::text("<html>Welcome to nginx</html>"), XtreamPanelFailure::notXtream, std::nullopt},
    };
    for (const Case &c : cases) {
        panel.scriptNext(c.reply, 2); // the agent fallback may ask twice
        const auto e = checkFailure(checkXtreamPanel(credential()));
        EXPECT_EQ(e.kind(), c.kind) << e.what();
        EXPECT_EQ(e.status(), c.status) << e.what();
        // Drops a reply the check did not use; otherwise it would answer the next case.
        panel.clearScript();
    }
    // The inner block ends the server's life but keeps its port number, which leaves an address
    // where nothing listens any more.
    quint16 port = 0;
    {
        fakes::FakeServer gone;
        port = gone.port();
    }
    Credential refused = credential();
    refused.serverUrl = QStringLiteral("http://127.0.0.1:%1").arg(port);
    EXPECT_EQ(checkFailure(checkXtreamPanel(refused)).kind(), XtreamPanelFailure::unreachable);
}

TEST_F(PanelCheckTest, AccountRefusalsFromTheSignInAnswer)
{
    struct Case {
        QJsonObject answer;
        std::optional<XtreamPanelFailure> refusal;
    };
    // The rows pin the tolerant reading: "auth" may be a number or a text such as "false", the
    // status is trimmed and compared without case, and "userInfo" works like "user_info". An
    // answer with only "server_info" is no refusal, but an empty object is unknown.
    const std::vector<Case> cases{
        {QJsonObject{{"user_info", QJsonObject{{"auth", 1}, {"status", "Active"}}}}, std::nullopt},
        {QJsonObject{{"user_info", QJsonObject{{"auth", 0}}}}, XtreamPanelFailure::rejected},
        {QJsonObject{{"user_info", QJsonObject{{"auth", "false"}}}}, XtreamPanelFailure::rejected},
        {QJsonObject{{"user_info", QJsonObject{{"auth", 1}, {"status", " Banned "}}}}, XtreamPanelFailure::disabled},
        {QJsonObject{{"userInfo", QJsonObject{{"status", "EXPIRED"}}}}, XtreamPanelFailure::expired},
        {QJsonObject{{"server_info", QJsonObject{}}}, std::nullopt},
        {QJsonObject{}, XtreamPanelFailure::unknown},
    };
    for (const Case &c : cases)
        EXPECT_EQ(xtreamAccountRefusal(c.answer), c.refusal) << QJsonDocument(c.answer).toJson().constData();
}

TEST_F(PanelCheckTest, RefusedAccountTriesTheM3uAddressOnlyWhenTheServerRefused)
{
    // The panel expects another password than the one typed below, so the refusal comes in the
    // body of an ordinary answer. That is why the exception carries no status.
    panel.setAccount("anna.k", "wrong-for-panel");
    Credential typed = credential();
    typed.password = QStringLiteral("s3cret-pass");
    // "auth": 0 in the answer: the account is refused, no M3U fallback
    auto e = checkFailure(checkPlaylistCredential(typed, std::nullopt));
    EXPECT_EQ(e.kind(), XtreamPanelFailure::rejected);
    EXPECT_FALSE(e.status());
    EXPECT_TRUE(panel.requestsTo("/get.php").empty());

    // HTTP 401 from the panel: the M3U-plus address is tried and answers with a playlist
    panel.setAccount("anna.k", "s3cret-pass");
    panel.scriptNext(FakeReply::error(401, "Unauthorized"), 2);
    const XtreamPanelCheck m3u = runTask(checkPlaylistCredential(typed, std::nullopt));
    EXPECT_TRUE(m3u.credential.isM3u());
    EXPECT_TRUE(m3u.credential.m3uUrl->contains("/get.php"));
    // The first half made no such request, so this one belongs wholly to the fallback after the
    // 401.
    EXPECT_EQ(panel.requestsTo("/get.php").size(), 1u);
}

TEST_F(PanelCheckTest, ListOrEmptySignInAnswerIsUnknownAndTriesTheM3uAddress)
{
    // Neither body is a JSON object, so there is no account to judge and the M3U address decides.
    for (const QByteArray &body : {QByteArray("[]"), QByteArray("")}) {
        panel.setRawAnswer("", body);
        panel.clearLog();
        const XtreamPanelCheck check = runTask(checkPlaylistCredential(credential(), std::nullopt));
        EXPECT_TRUE(check.credential.isM3u()) << body.constData();
    }
    // The panel still gives the empty answer from the loop's last round. Now the M3U address
    // brings no playlist either, and the caller gets the failure of the sign-in, not one about the
    // fallback.
    panel.route("GET", "/get.php", FakeReply::text("nothing here"));
    const auto e = checkFailure(checkPlaylistCredential(credential(), std::nullopt));
    EXPECT_EQ(e.kind(), XtreamPanelFailure::unknown);
    EXPECT_EQ(e.cause(), QStringLiteral("account refused: unknown"));
}

TEST_F(PanelCheckTest, ServerAnswering404IsTriedFourTimesThreeSecondsApart)
{
    // Must be in place before the task starts, so that its waits become timers the helper can see.
    fw::ScopedFakeClock clock;
    panel.setOverride(FakeReply::error(404, "<html>Not Found</html>"));
    std::vector<fw::Millis> slept;
    // Caught by hand because checkFailure takes only a task and cannot step the clock.
    try {
        runOnFakeClock(checkPlaylistCredential(credential(), std::nullopt), *clock, &slept);
        ADD_FAILURE() << "passed";
    } catch (const XtreamPanelCheckException &e) {
        EXPECT_EQ(e.kind(), XtreamPanelFailure::notXtream);
        EXPECT_EQ(e.status(), 404);
    }
    EXPECT_EQ(panel.requestsTo("/get.php").size(), 4u);
    // Tries at 0, 3, 6 and 9 s: three waits between four tries, and none after the last.
    EXPECT_EQ(clock->monotonic(), 9s);
}

TEST_F(PanelCheckTest, BrokenCertificateMovesTheTypedPanelToPlainHttpVisibly)
{
    // One port has to serve both TLS and plain connections, because the switch changes the scheme
    // and keeps the port.
    fakes::FakeProtocolSwitch both(panel.port());
    Credential typed = credential();
    typed.serverUrl = QStringLiteral("https://127.0.0.1");
    typed.port = both.port();
    const XtreamPanelCheck check = runTask(checkXtreamPanel(typed));
    EXPECT_TRUE(check.switchedToPlainHttp);
    EXPECT_EQ(check.credential.serverUrl, QStringLiteral("http://127.0.0.1"));
    EXPECT_EQ(check.credential.port, both.port());
    // Shows that https was really tried before the address was changed.
    EXPECT_GE(both.tlsConnections(), 1);
    EXPECT_FALSE(testing::XtreamLogCapture::lines().filter("over plain HTTP").isEmpty());
}

TEST_F(PanelCheckTest, CertificateFailureElsewhereIsNotAReasonToLeaveHttps)
{
    auto failing = [](QUrl failedAt) {
        return [failedAt](Credential c) -> QCoro::Task<QJsonObject> {
            fw::HttpError error(fw::HttpFailureKind::badCertificate, fw::HttpRequest::get(QUrl(c.baseUrl())));
            // Without a failed address the error speaks only of the request itself; with one, it
            // says the failure happened somewhere else.
            if (failedAt.isValid())
                error.setFailedUrl(failedAt);
            throw error;
            // Never reached, but the keyword makes the lambda a coroutine, so the exception
            // travels inside the task instead of leaving the call itself.
            co_return QJsonObject{};
        };
    };
    Credential https = credential();
    https.serverUrl = QStringLiteral("https://panel.example");
    // a redirect led to another host with a broken certificate
    auto e = checkFailure(checkXtreamPanel(https, failing(QUrl("https://cdn.example/player_api.php"))));
    EXPECT_EQ(e.kind(), XtreamPanelFailure::unknown);
    // the same failure on an http address
    Credential http = credential();
    // There is no https to leave here, so the certificate failure is reported as it is.
    http.serverUrl = QStringLiteral("http://panel.example");
    EXPECT_EQ(checkFailure(checkXtreamPanel(http, failing({}))).kind(), XtreamPanelFailure::unknown);
}

TEST(PlaylistProbe, OnlyTheFirst65536CharactersDecideHoweverTheReadsAreCut)
{
    const qsizetype limit = m3u_probe::charsLooked;
    const QByteArray entry = "#EXTINF:-1,A\nhttp://x/1.ts\n";
    // The mark is 7 characters long, so after limit - 7 fillers it ends exactly on the limit. With
    // limit - 4 fillers only "#EXT" fits, and the scan must say no.
    const QByteArray justInside = QByteArray(limit - 7, 'x') + "#EXTINF";
    const QByteArray straddling = QByteArray(limit - 4, 'x') + entry;
    const QByteArray past = QByteArray(70000, 'x') + entry;
    // two-byte characters: the limit counts characters, not bytes
    const QByteArray wide = QByteArray("\xc3\xa9").repeated(limit - 7) + "#EXTINF";
    struct Case {
        const char *name;
        QList<QByteArray> reads;
        bool playlist;
    };
    // The split rows check what is carried from one read to the next: "#EXT" and "INF" must join,
    // and so must the two halves of a character. In the cut-sequence row, the byte \xc2 waits for
    // a partner that never comes and must not swallow the "#" that follows.
    const Case cases[] = {
        {"mark just inside, one read", {justInside}, true},
        {"mark split over two reads", {justInside.first(limit - 3), justInside.sliced(limit - 3)}, true},
        {"mark across the limit, one read", {straddling}, false},
        {"mark past the limit, one read", {past}, false},
        {"mark past the limit, many reads", {past.first(30000), past.sliced(30000, 30000), past.sliced(60000)}, false},
        {"two-byte text, mark inside", {wide}, true},
        {"two-byte text, mark pushed out", {QByteArray("\xc3\xa9").repeated(limit) + entry}, false},
        {"two-byte character split between reads", {wide.first(1), wide.sliced(1)}, true},
        {"a cut invalid sequence before the mark", {QByteArray("#EXTM3U\n\xc2"), QByteArray("#EXTINF:-1,A\n")}, true},
        {"empty", {}, false},
    };
    for (const Case &c : cases) {
        M3uProbeScan scan;
        // Holds the answer of the last read. The two short cases, with fewer bytes than the limit,
        // are not held to an early answer.
        std::optional<bool> early;
        for (const QByteArray &read : c.reads)
            early = scan.feed(read);
        EXPECT_EQ(scan.verdict(), c.playlist) << c.name;
        // known as soon as the mark or the limit is reached
        if (c.reads.join().size() >= limit)
            EXPECT_EQ(early, c.playlist) << c.name;
    }
}

TEST_F(PanelCheckTest, PlaylistProbeLooksAtTheFirst65536Characters)
{
    // The mark starts after 65526 characters and ends at 65533, just inside. The first chunk stops
    // at 65516, ten characters before it, so a second one is needed.
    const QByteArray filler(65536 - 10, 'x');
    panel.route("GET", "/late.m3u", FakeReply::text(filler + "#EXTINF:-1,A\nhttp://x/1.ts\n").inChunks(65536 - 20, 0ms));
    // sent at once, so a single read may bring all of it
    panel.route("GET", "/never.m3u", FakeReply::text(QByteArray(70000, 'x') + "#EXTINF"));
    panel.route("GET", "/gone.m3u", FakeReply::error(404));
    EXPECT_TRUE(runTask(m3uPlaylistAnswers(panel.baseUrl() + "/late.m3u")));
    EXPECT_FALSE(runTask(m3uPlaylistAnswers(panel.baseUrl() + "/never.m3u")));
    EXPECT_FALSE(runTask(m3uPlaylistAnswers(panel.baseUrl() + "/gone.m3u")));
    EXPECT_FALSE(runTask(m3uPlaylistAnswers("not an address")));
    EXPECT_FALSE(testing::XtreamLogCapture::lines().filter("[M3U] playlist probe got HTTP 404").isEmpty());
}

TEST(DescribeM3uBody, KindsAndCounts)
{
    struct Case {
        QString text;
        const char *kind;
    };
    // A byte order mark and leading blanks are skipped when the kind is chosen but still count as
    // characters: two spaces and a line break are "empty" with a count of 3.
    for (const Case &c : {Case{QString(QChar(0xFEFF)) + " #EXTM3U\n#EXTINF:-1,A", "m3u"}, Case{"", "empty"},
                          Case{"  \n", "empty"}, Case{"<html>", "html"}, Case{"[1]", "json"}, Case{"{}", "json"},
                          Case{"hello", "text"}}) {
        const auto d = describeM3uBody(c.text);
        EXPECT_EQ(d.value("m3u_body"), QLatin1String(c.kind)) << c.text.toStdString();
        EXPECT_EQ(d.value("m3u_body_chars"), QString::number(c.text.size()));
    }
    // Counts marks rather than lines: this single line holds three.
    EXPECT_EQ(describeM3uBody("#EXTINF#EXTINF x #EXTINF").value("m3u_extinf_lines"), QStringLiteral("3"));
}

TEST(XtreamPanelFailureText, UnavailableWithoutStatusSaysZero)
{
    const auto l10n = lookupAppLocalizations(QStringLiteral("en"));
    const XtreamPanelCheckException e(XtreamPanelFailure::unavailable, std::nullopt, "x");
    // The message needs a number, so a missing status is shown as 0, while what() writes it as
    // null.
    EXPECT_EQ(xtreamPanelFailureText(*l10n, e), l10n->xtreamPanelUnavailable(0));
    EXPECT_EQ(xtreamPanelFailureText(*l10n, XtreamPanelCheckException(XtreamPanelFailure::rejected, 401, "x")),
              l10n->xtreamPanelRejected());
    EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("XtreamPanelCheckException(XtreamPanelFailure.unavailable, status: null): x"));
}

TEST(XtreamPanelCheckException, CauseIsScrubbed)
{
    // The password sits in the query of an address inside free text, and what() is the text that
    // tests and callers print.
    const XtreamPanelCheckException e(XtreamPanelFailure::unknown, std::nullopt,
                                      "failed at http://p.example/player_api.php?username=anna&password=s3cret");
    EXPECT_FALSE(QString::fromUtf8(e.what()).contains("s3cret"));
}

} // namespace
} // namespace tavoro
