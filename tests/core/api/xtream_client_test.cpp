/*
 * Sends requests of the Xtream client to a fake panel and checks results, failures, number of
 * attempts and log lines. A test scripts the panel's next replies, runs the request to its end and
 * then looks at what the panel saw. The client is built on first use from the fixture's options,
 * so options are set before the first call of client(). Scripted replies are used up one per
 * attempt, which matters because some refusals make the client try a second time without its user
 * agent. Tests of pauses share a throttle through the options and run on a fake clock.
 */
#include "core/api/xtream_client.h"
#include "framework/clock.h"
#include "xtream_test_support.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace std::chrono_literals;

namespace tavoro {
namespace {

using fakes::FakeReply;
using testing::runTask;
using testing::XtreamPanelTest;

// Runs the task and returns a copy of the expected exception, so that the test can look into it. A
// failure of another type is noted and thrown on, since there is no E to return.
template<typename E, typename Task>
E expectFailure(Task task)
{
    try {
        runTask(std::move(task));
    } catch (const E &e) {
        return e;
    } catch (const std::exception &e) {
        ADD_FAILURE() << "unexpected failure: " << e.what();
        throw;
    }
    // Stands after the handlers, so the exception thrown here leaves the function instead of being
    // caught above.
    ADD_FAILURE() << "the request succeeded";
    throw std::runtime_error("no failure");
}

class XtreamClientTest : public XtreamPanelTest {
protected:
    // Built on the first call, so a test can still change the options before it. Later changes
    // take effect only after m_client.reset().
    XtreamClient &client()
    {
        if (!m_client)
            m_client = std::make_unique<XtreamClient>(panel.baseUrl(), options);
        return *m_client;
    }
    XtreamClientOptions options;
    std::unique_ptr<XtreamClient> m_client;
};

TEST_F(XtreamClientTest, RefusedAgentCostsTwoAttemptsForThreeRequestsThenOne)
{
    panel.refuseUserAgent(xtream_client::userAgent);
    std::vector<int> attempts;
    for (int i = 0; i < 5; ++i) {
        // The difference in the panel's request count gives the attempts one call needed.
        const int before = panel.requestCount();
        const auto response = runTask(client().get(auth(QStringLiteral("get_live_categories")), XtreamJsonShape::list));
        ASSERT_TRUE(response.data);
        EXPECT_EQ(response.data->toArray().size(), 2);
        attempts.push_back(panel.requestCount() - before);
    }
    // Three requests in a row succeed only without the agent, after which the client stops sending
    // it. That makes 2 + 2 + 2 + 1 + 1 = 8 attempts, the number of agents seen below.
    EXPECT_EQ(attempts, (std::vector<int>{2, 2, 2, 1, 1}));
    EXPECT_FALSE(client().sendsUserAgent());
    const auto agents = panel.userAgentsSeen();
    ASSERT_EQ(agents.size(), 8);
    EXPECT_EQ(agents[0], QByteArray(xtream_client::userAgent));
    EXPECT_NE(agents[1], QByteArray(xtream_client::userAgent));
    // The last request goes out without the client's own agent on its only attempt.
    EXPECT_NE(agents[7], QByteArray(xtream_client::userAgent));
    EXPECT_EQ(xtreamLines().size(), 3); // one line per refused first attempt
    EXPECT_TRUE(xtreamLines().constFirst().startsWith(QStringLiteral("[Xtream] #1 +")));
    EXPECT_TRUE(xtreamLines().constFirst().contains(QStringLiteral(" 403 ")));
    EXPECT_TRUE(xtreamLines().constFirst().contains(QStringLiteral("ua=VLC/3.0.18 LibVLC/3.0.18")));
}

TEST_F(XtreamClientTest, SuccessWithTheAgentResetsTheFallbackCount)
{
    // Refuses one attempt only, so the second attempt of the same call succeeds and counts as one
    // fallback.
    panel.scriptNext(fakes::FakeXtreamPanel::forbiddenHtml(), 1);
    runTask(client().getRawText(auth()));
    // Succeeds with the agent and sets the count back to 0. The two fallbacks that follow make
    // three in all but only two in a row, so the agent is kept.
    runTask(client().getRawText(auth()));
    panel.scriptNext(fakes::FakeXtreamPanel::forbiddenHtml(), 1);
    runTask(client().getRawText(auth()));
    panel.scriptNext(fakes::FakeXtreamPanel::forbiddenHtml(), 1);
    runTask(client().getRawText(auth()));
    EXPECT_TRUE(client().sendsUserAgent());
}

TEST_F(XtreamClientTest, RateLimitOnTheFirstAttemptIsNotRetriedWithoutAgent)
{
    // Time stands still on the fake clock, so the distance to until() is exact.
    fw::ScopedFakeClock clock;
    // Only one refusal is scripted, so a second attempt would have been answered. The error and
    // the count of 1 show that none was made.
    panel.scriptNext(fakes::FakeXtreamPanel::rateLimited("30"));
    const auto e = expectFailure<XtreamRateLimitedException>(client().getRawText(auth()));
    EXPECT_EQ(clock->now().secsTo(e.until()), 30);
    EXPECT_EQ(panel.requestCount(), 1);
}

TEST_F(XtreamClientTest, RateLimitOnTheRetryWinsOverTheFirstFailure)
{
    fw::ScopedFakeClock clock;
    // The 404 brings about the second attempt, which meets the rate limit. The caller has to learn
    // of the pause, not of the 404.
    panel.scriptNext(fakes::FakeXtreamPanel::notFound());
    panel.scriptNext(fakes::FakeXtreamPanel::rateLimited());
    const auto e = expectFailure<XtreamRateLimitedException>(client().getRawText(auth()));
    // The reply names no waiting time, so the first default pause of 15 s applies.
    EXPECT_EQ(clock->now().secsTo(e.until()), 15);
    EXPECT_EQ(panel.requestCount(), 2);
}

TEST_F(XtreamClientTest, NotFoundOnBothAttemptsReportsTheFirstWithShortMessage)
{
    panel.scriptNext(fakes::FakeXtreamPanel::notFound());
    // A different status for the second attempt shows which of the two failures is reported.
    panel.scriptNext(FakeReply::error(410, "gone"));
    const auto e = expectFailure<fw::HttpError>(client().getRawText(auth()));
    EXPECT_EQ(e.statusCode(), 404);
    EXPECT_EQ(e.message(), QStringLiteral("Server error: 404"));
    // The exception carries the request that failed; the agent in its header marks it as the first
    // attempt.
    EXPECT_EQ(e.request().header("user-agent"), QByteArray(xtream_client::userAgent));
    EXPECT_FALSE(isXtreamHtmlForbidden(e));
}

TEST_F(XtreamClientTest, HtmlForbiddenIsRecognised)
{
    // Two copies, one for each attempt: with one, the second attempt would succeed and there would
    // be no failure to look at.
    panel.scriptNext(fakes::FakeXtreamPanel::forbiddenHtml(), 2);
    const auto e = expectFailure<fw::HttpError>(client().getRawText(auth()));
    EXPECT_TRUE(isXtreamHtmlForbidden(e));
    // The same status with a body that is not a web page does not count as this kind of refusal.
    panel.scriptNext(FakeReply::error(403, "{}"), 2);
    EXPECT_FALSE(isXtreamHtmlForbidden(expectFailure<fw::HttpError>(client().getRawText(auth()))));
}

TEST_F(XtreamClientTest, EmptyAnswerGivesNoValue)
{
    // A body of nothing but blanks counts as empty. That is no failure: decoded and raw requests
    // both return no value.
    panel.setRawAnswer(QStringLiteral("get_vod_info"), "  \n");
    EXPECT_FALSE(runTask(client().get(auth(QStringLiteral("get_vod_info")), XtreamJsonShape::object)).data);
    EXPECT_FALSE(runTask(client().getRawText(auth(QStringLiteral("get_vod_info")))));
}

TEST_F(XtreamClientTest, AnswerOfOtherShapeGivesNoValueAndInvalidJsonFails)
{
    // Valid JSON of the wrong shape, here a list where an object was asked for, gives no value.
    // Only text that cannot be parsed throws.
    EXPECT_FALSE(runTask(client().get(auth(QStringLiteral("get_live_categories")), XtreamJsonShape::object)).data);
    panel.setRawAnswer(QStringLiteral("get_vod_info"), "null");
    EXPECT_FALSE(runTask(client().get(auth(QStringLiteral("get_vod_info")), XtreamJsonShape::object)).data);
    panel.setRawAnswer(QStringLiteral("get_vod_info"), "<html>not json</html>");
    expectFailure<XtreamJsonFormatError>(client().get(auth(QStringLiteral("get_vod_info")), XtreamJsonShape::object));
}

TEST(XtreamJsonText, AWebPageIsSaidToBeOneAndOtherTextsKeepTheParserOffset)
{
    const auto failureOf = [](const char *body) {
        try {
            decodeXtreamJsonText(QString::fromUtf8(body));
        } catch (const XtreamJsonFormatError &e) {
            return std::string(e.what());
        }
        // Marks a body that was parsed, so a missing failure shows up as a mismatch with the
        // expected message.
        return std::string("(parsed)");
    };
    EXPECT_EQ(failureOf("<!DOCTYPE html><html><body>Suspended</body></html>"),
              "FormatException: the address answered with a web page, not the panel's JSON");
    // Leading blanks and upper case do not hide the page.
    EXPECT_EQ(failureOf("  <HTML>\n<head></head></HTML>"), "FormatException: the address answered with a web page, not the panel's JSON");
    // rfind with position 0 tests for a prefix. A body that merely starts with a tag is not called
    // a web page.
    EXPECT_EQ(failureOf("<xml>1</xml>").rfind("FormatException: invalid JSON at offset", 0), 0u);
    EXPECT_EQ(failureOf("{\"a\":"), failureOf("{\"a\":"));
    EXPECT_EQ(failureOf("{\"a\":").rfind("FormatException: invalid JSON at offset", 0), 0u);
}

// A large answer is parsed from its bytes: whatever they hold, it reads as the text would.
TEST(XtreamJsonText, AnAnswerReadFromItsBytesReadsAsItsText)
{
    // Turns a result or a failure into bytes, so that both ways of decoding can be compared
    // directly, error messages included.
    const auto outcome = [](const auto &decode) {
        try {
            const QJsonValue value = decode();
            // A document holds only an array or an object, so a bare text or null is compared as
            // an empty object.
            return QJsonDocument(value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject()))
                .toJson(QJsonDocument::Compact);
        } catch (const XtreamJsonFormatError &e) {
            return QByteArray(e.what());
        }
    };
    const QByteArray bodies[] = {
        "[{\"category_id\":\"1\",\"category_name\":\"Caf\xc3\xa9\"}]",
        "\xef\xbb\xbf{\"a\":1}",                 // a byte order mark before the document
        "\xc2\xa0 [1,2]\n",                        // a no-break space the text trims
        "[\"\xef\xbb\xbfkept\"]",                  // U+FEFF starting a text is a character
        "[\"bad \xff byte\", \"over\xc0\xaflong\"]", // malformed UTF-8 becomes U+FFFD
        "\"a bare text\"",
        "null",
        "<html><body>Suspended</body></html>",
        "{\"a\":",
    };
    for (const QByteArray &body : bodies) {
        SCOPED_TRACE(body.toStdString());
        EXPECT_EQ(outcome([&] { return decodeXtreamJsonBytes(body); }),
                  outcome([&] { return decodeXtreamJsonText(xtreamBodyText(body)); }));
    }
}

// A JSON list of exactly `chars` characters (one long text entry).
QByteArray jsonListOfLength(qsizetype chars)
{
    // Brackets and quotes take 4 characters, so `chars` must be at least 4: 51200 gives an entry
    // of 51196 characters.
    QByteArray body = "[\"";
    body += QByteArray(chars - 4, 'x');
    body += "\"]";
    return body;
}

TEST_F(XtreamClientTest, AnswersFrom51200CharactersDecodeOffTheEventLoopThread)
{
    struct Case {
        qsizetype chars;
        int background;
    };
    // The counter belongs to the client, which is the same for all three rows, so the expected
    // values add up: 51199 stays on the event loop thread, 51200 is the first to leave it, and
    // 400000 makes it two.
    for (const Case c : {Case{51199, 0}, Case{51200, 1}, Case{400000, 2}}) {
        panel.setRawAnswer(QStringLiteral("get_live_categories"), jsonListOfLength(c.chars));
        const auto response = runTask(client().get(auth(QStringLiteral("get_live_categories")), XtreamJsonShape::list));
        ASSERT_TRUE(response.data);
        EXPECT_EQ(response.data->toArray().at(0).toString().size(), c.chars - 4);
        EXPECT_EQ(client().backgroundDecodes(), c.background) << c.chars;
    }
}

TEST_F(XtreamClientTest, CappedAnswerFailsAsTooLarge)
{
    // The cap itself is still allowed: 101 characters fail with a cap of 100, and 100 pass below.
    panel.setRawAnswer(QStringLiteral("get_live_streams"), QByteArray(101, 'a'));
    const auto e = expectFailure<XtreamResponseTooLargeException>(
        client().getRawText(auth(QStringLiteral("get_live_streams")), 100));
    EXPECT_EQ(e.cap(), 100);
    EXPECT_STREQ(e.what(), "XtreamResponseTooLargeException: body over 100 characters");
    panel.setRawAnswer(QStringLiteral("get_live_streams"), QByteArray(100, 'a'));
    EXPECT_EQ(runTask(client().getRawText(auth(QStringLiteral("get_live_streams")), 100))->size(), 100);
}

TEST_F(XtreamClientTest, LargeAnswerIsCancelledWhileItArrives)
{
    FakeReply slow = FakeReply::json(QByteArray(2'000'000, ' ') + "[]");
    // 2,000,002 bytes in pieces of 65,536 make 31 pieces, sent 100 ms apart.
    slow.inChunks(64 * 1024, 100ms);
    panel.scriptNext(slow);
    QElapsedTimer timer;
    timer.start();
    expectFailure<XtreamResponseTooLargeException>(client().getRawText(auth(QStringLiteral("get_live_streams")), 1000));
    // the whole body would take over 3 s; the cap stops it after the first pieces
    EXPECT_LT(timer.elapsed(), 1500);
    // The client ended this download itself, and that leaves no line in the log.
    EXPECT_TRUE(xtreamLines().isEmpty());
}

TEST_F(XtreamClientTest, ConnectionRefusedIsLoggedWithKindAndMaskedQuery)
{
    quint16 port = 0;
    {
        // The server lives only in this block. Its port is free again afterwards, so a connection
        // to it is refused.
        fakes::FakeServer gone;
        port = gone.port();
    }
    // A client of its own, because the fixture's client points to the running panel.
    XtreamClient refused(QStringLiteral("http://127.0.0.1:%1").arg(port));
    const auto e = expectFailure<fw::HttpError>(refused.getRawText(auth(QStringLiteral("get_vod_info"))));
    EXPECT_EQ(e.message(), QStringLiteral("Cannot reach server"));
    ASSERT_EQ(xtreamLines().size(), 1);
    const QString line = xtreamLines().constFirst();
    // The action stays readable in the logged query, with the address in front of it.
    EXPECT_TRUE(line.contains(QStringLiteral(" connectionError http://127.0.0.1:%1/player_api.php action=get_vod_info ").arg(port)))
        << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("error="))) << line.toStdString();
}

TEST_F(XtreamClientTest, BadGatewayLogsHeadersAndTheFirst200CharactersOfTheBody)
{
    // 6 + 994 characters before the line break, so the body is far longer than the 200 the log
    // keeps.
    FakeReply reply = FakeReply::error(502, "<html>" + QByteArray(994, 'b') + "\n</p>");
    reply.contentType = "text/html";
    reply.withHeader("Server", "cloudflare").withHeader("CF-RAY", "8a1b2c3d4e5f-CDG");
    panel.scriptNext(reply);
    const auto e = expectFailure<fw::HttpError>(client().getRawText(auth(QStringLiteral("get_series_info"))));
    EXPECT_EQ(e.message(), QStringLiteral("Server error: 502"));
    ASSERT_EQ(xtreamLines().size(), 1);
    const QString line = xtreamLines().constFirst();
    EXPECT_TRUE(line.contains(QStringLiteral(" 502 "))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("server=cloudflare cf-ray=8a1b2c3d4e5f-CDG type=text/html body=\"<html>bbb")));
    EXPECT_TRUE(line.endsWith(QStringLiteral("...\"")));
    // Skips the 6 characters of body=" to reach the start of the quoted text.
    const qsizetype bodyStart = line.indexOf(QStringLiteral("body=\"")) + 6;
    // The 4 characters taken off are the three dots and the closing quote.
    EXPECT_EQ(line.size() - bodyStart - 4, 200);
}

TEST_F(XtreamClientTest, SlowAndHangingAnswersTimeOutWithShortMessages)
{
    // Set before the first call of client(), which is when the options are read.
    options.receiveTimeout = 300ms;
    panel.scriptNext(FakeReply::hang());
    const auto e = expectFailure<fw::HttpError>(client().getRawText(auth()));
    EXPECT_EQ(e.kind(), fw::HttpFailureKind::receiveTimeout);
    EXPECT_EQ(e.message(), QStringLiteral("Server response timeout"));
    EXPECT_TRUE(xtreamLines().constFirst().contains(QStringLiteral(" receiveTimeout ")));

    // The slow answer outlasts the hanging one's limit in all, but its pauses stay far below its own
    // limit: a busy machine can hold the fake server's thread back for hundreds of milliseconds.
    options.receiveTimeout = 5s;
    // The old client would keep its limit of 300 ms, so a new one has to be built with 5 s.
    m_client.reset();
    // 7 bytes in pieces of 2 make 4 pieces. The delay and the three pauses between them add up to
    // about 400 ms, more than the 300 ms checked below.
    panel.scriptNext(FakeReply::json(QByteArray("[1,2,3]")).withDelay(100ms).inChunks(2, 100ms));
    QElapsedTimer slow;
    slow.start();
    EXPECT_EQ(runTask(client().getRawText(auth())), QStringLiteral("[1,2,3]"));
    EXPECT_GT(slow.elapsed(), 300);
}

TEST_F(XtreamClientTest, TruncatedBodyFailsAsNetworkError)
{
    // The connection breaks after 100 of the 5000 bytes. The part that arrived must not be
    // returned as an answer.
    panel.scriptNext(FakeReply::truncated(QByteArray(5000, '['), 100));
    const auto e = expectFailure<fw::HttpError>(client().getRawText(auth()));
    // Either wording is accepted for the break.
    EXPECT_TRUE(e.message().startsWith(QStringLiteral("Network error: ")) ||
                e.message() == QStringLiteral("Cannot reach server"))
        << e.message().toStdString();
}

TEST_F(XtreamClientTest, FourRateLimitsPauseFifteenThirtySixtyAndOneHundredTwentySeconds)
{
    fw::ScopedFakeClock clock;
    options.throttle = std::make_shared<XtreamThrottle>();
    std::vector<qint64> pauses;
    for (int i = 0; i < 4; ++i) {
        // Without a waiting time in the reply the throttle picks the pause, which doubles with
        // each further rate limit.
        panel.scriptNext(fakes::FakeXtreamPanel::rateLimited());
        const auto e = expectFailure<XtreamRateLimitedException>(client().getRawText(auth()));
        pauses.push_back(clock->now().secsTo(e.until()));
        // Moves exactly to the end of the pause, so the next request reaches the panel and meets
        // the next rate limit.
        clock->advance(std::chrono::seconds(pauses.back()));
    }
    EXPECT_EQ(pauses, (std::vector<qint64>{15, 30, 60, 120}));
}

TEST_F(XtreamClientTest, RetryAfterInSecondsAndEachDateFormIsHonoured)
{
    fw::ScopedFakeClock clock;
    const QDateTime thursdayNoon(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
    // The number of seconds and the three date forms of HTTP all name the same moment, 90 s after
    // noon.
    for (const QByteArray &header : {QByteArray("90"), QByteArray("Thu, 01 Jan 2026 12:01:30 GMT"),
                                    QByteArray("Thursday, 01-Jan-26 12:01:30 GMT"), QByteArray("Thu Jan  1 12:01:30 2026")}) {
        // The dates in the headers are fixed, so each round has to start at the same noon.
        clock->setNow(thursdayNoon);
        // A new throttle forgets the pause and the count of the round before; the client is
        // rebuilt to take it up.
        options.throttle = std::make_shared<XtreamThrottle>();
        m_client.reset();
        panel.scriptNext(fakes::FakeXtreamPanel::rateLimited(header));
        const auto e = expectFailure<XtreamRateLimitedException>(client().getRawText(auth()));
        EXPECT_EQ(clock->now().secsTo(e.until()), 90) << header.constData();
    }
}

TEST_F(XtreamClientTest, WhilePausedCatalogueActionsFailAtOnceAndOthersGoOutOneAtATime)
{
    fw::ScopedFakeClock clock;
    options.throttle = std::make_shared<XtreamThrottle>();
    // Starts the pause directly, without a request, so the panel's count stays untouched.
    options.throttle->recordRateLimited(std::chrono::milliseconds(60s));
    const int before = panel.requestCount();
    expectFailure<XtreamRateLimitedException>(client().getRawText(auth(QStringLiteral("get_vod_streams"))));
    // The catalogue request was turned down without reaching the panel.
    EXPECT_EQ(panel.requestCount(), before);

    // Holds the first answer back, so a second request sent at the same time would overlap with it
    // and be counted.
    panel.scriptNext(FakeReply::json(QByteArray("{}")).withDelay(200ms));
    // Both are started before either is waited for; otherwise they would run one after the other
    // in any case.
    auto first = client().getRawText(auth(QStringLiteral("get_vod_info")));
    auto second = client().getRawText(auth(QStringLiteral("get_series_info")));
    int maxInFlight = 0;
    // The condition also samples the open requests on each pass, which keeps the highest number
    // seen until both are done.
    testing::waitUntil([&] {
        maxInFlight = std::max(maxInFlight, panel.inFlight());
        return first.isReady() && second.isReady();
    });
    EXPECT_EQ(maxInFlight, 1);
    // The order of the calls is kept, and the catalogue action that failed does not appear.
    EXPECT_EQ(panel.actionsSeen(), (QStringList{"get_vod_info", "get_series_info"}));
}

TEST_F(XtreamClientTest, XmltvArrivesAsAByteStream)
{
    auto stream = runTask(client().getByteStream(auth()));
    const QByteArray xml = runTask(stream->readAll());
    EXPECT_TRUE(xml.startsWith("<?xml"));
    EXPECT_TRUE(xml.contains("<programme"));
    // The programme guide has an address of its own, apart from the one that takes actions.
    EXPECT_EQ(panel.requestsTo(QStringLiteral("/xmltv.php")).size(), 1u);
}

TEST_F(XtreamClientTest, CatalogueStreamDeliversTheBodyAndReportsABreakWhileReading)
{
    FakeReply chunked = FakeReply::json(QByteArray("[") + QByteArray(300000, ' ') + "]");
    // The 300,002 bytes leave in 10 pieces. The network may join some of them, so the test only
    // asks for more than one chunk.
    chunked.inChunks(32 * 1024, 2ms);
    panel.scriptNext(chunked);
    auto stream = runTask(client().getCatalogByteStream(auth(QStringLiteral("get_live_streams"))));
    int chunks = 0;
    QByteArray all;
    while (auto chunk = runTask(stream->next())) {
        ++chunks;
        all += *chunk;
    }
    EXPECT_EQ(all.size(), 300002);
    EXPECT_GT(chunks, 1);

    panel.scriptNext(FakeReply::truncated(QByteArray(200000, '['), 50000));
    // Opening the stream succeeds although the body will break off; the failure appears only while
    // reading. A caller must therefore be ready for it after the first chunks too.
    auto broken = runTask(client().getCatalogByteStream(auth(QStringLiteral("get_live_streams"))));
    EXPECT_THROW(runTask(broken->readAll()), fw::HttpError);
}

TEST_F(XtreamClientTest, DroppingAStreamEndsItsDownload)
{
    // Offers up to 100000 pieces of 4096 bytes, about 410 MB, of which the test reads only one
    // chunk.
    panel.scriptNext(FakeReply::stream([](qint64 i) -> std::optional<QByteArray> {
        return i < 100000 ? std::optional<QByteArray>(QByteArray(4096, 'x')) : std::nullopt;
    }));
    {
        // The stream lives only in this block. Leaving it destroys the stream in the middle of the
        // download, and the panel should then see the request end.
        auto stream = runTask(client().getByteStream(auth()));
        // The first chunk shows that the download was running before the stream is dropped.
        ASSERT_TRUE(runTask(stream->next()));
    }
    EXPECT_TRUE(testing::waitUntil([&] { return panel.inFlight() == 0; }, std::chrono::seconds(10)));
}

TEST_F(XtreamClientTest, CatalogueStreamOfAPausedAccountFailsBeforeAnyRequest)
{
    fw::ScopedFakeClock clock;
    options.throttle = std::make_shared<XtreamThrottle>();
    options.throttle->recordRateLimited(std::chrono::milliseconds(30s));
    expectFailure<XtreamRateLimitedException>(client().getCatalogByteStream(auth(QStringLiteral("get_series"))));
    // The pause is checked before anything is sent, for streams as for plain requests.
    EXPECT_EQ(panel.requestCount(), 0);
}

TEST_F(XtreamClientTest, NoLogLineCarriesTheAccountEvenWhenThePanelEchoesIt)
{
    // A reply in the panel's own form that repeats the login, as text the log could take over with
    // the body.
    const QByteArray echo = QJsonDocument(QJsonObject{{"user_info", QJsonObject{{"username", panel.username()},
                                                                                {"password", panel.password()},
                                                                                {"auth", 0}}}})
                                .toJson(QJsonDocument::Compact);
    // One reply is enough: a 500 is not tried again. The 401 and 404 below are, so they are
    // scripted twice.
    panel.scriptNext(FakeReply::error(500, echo));
    expectFailure<fw::HttpError>(client().getRawText(auth()));
    panel.scriptNext(FakeReply::error(401, "Invalid login for " + panel.username().toUtf8() + " / " +
                                               panel.password().toUtf8()), 2);
    expectFailure<fw::HttpError>(client().getRawText(auth()));
    // The same data once more, this time in the form of a request address inside the body.
    panel.scriptNext(FakeReply::error(404, "GET /player_api.php?username=" + panel.username().toUtf8() +
                                               "&password=" + panel.password().toUtf8()), 2);
    expectFailure<fw::HttpError>(client().getRawText(auth()));
    // One line for the 500 and two each for the 401 and the 404: 1 + 2 + 2 = 5, so each attempt
    // was logged and is covered by the check.
    EXPECT_EQ(xtreamLines().size(), 5);
    // the fixture checks every captured line for the user name and the password
}

} // namespace
} // namespace tavoro
