/*
 * Checks how a stream address is probed for media or an HTML page, how such a page is cut down to
 * a readable excerpt, and how an address gets a time stamp against caches. The probe tests send
 * real requests to a fake server whose routes must be set before the probe runs. The excerpt and
 * address tests call their functions directly, the latter on a fake clock so that the stamp is
 * known.
 */
#include "fake_server.h"
#include "features/player/provider_error_page.h"
#include "framework/clock.h"
#include "test_support.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace tavoro;
using tavoro::fakes::FakeReply;
using tavoro::fakes::FakeServer;
using tavoro::testing::runTask;

TEST(ProviderErrorPage, ProbeTellsPagesFromMedia)
{
    FakeServer server;
    const QByteArray video(8192, 'v');
    server.route("GET", "/ranged.mp4", [video](const auto &r) { return FakeReply::ranged(r, video, "video/mp4"); });
    // Upper case and a charset parameter make sure that the content type is not compared as a
    // plain string.
    server.route("GET", "/page", FakeReply::bytes("<html><body>Account expired</body></html>", "TEXT/HTML; charset=UTF-8"));
    server.route("GET", "/plain", FakeReply::text("hello"));
    server.route("GET", "/forbidden", FakeReply::bytes("<html>no</html>", "text/html").withHeader("x", "y"));
    server.route("GET", "/bare", FakeReply::bytes(video, ""));
    FakeReply forbidden = FakeReply::bytes("<html>no</html>", "text/html");
    forbidden.status = 403;
    server.route("GET", "/forbidden", forbidden);

    const auto media = runTask(probeStreamAddress(server.url("/ranged.mp4")));
    EXPECT_TRUE(std::holds_alternative<StreamMedia>(media));
    const auto page = runTask(probeStreamAddress(server.url("/page")));
    ASSERT_TRUE(std::holds_alternative<ProviderErrorPage>(page));
    EXPECT_EQ(std::get<ProviderErrorPage>(page).excerpt, "Account expired");
    EXPECT_TRUE(std::holds_alternative<StreamAnswerUnknown>(runTask(probeStreamAddress(server.url("/plain")))));
    // The body is HTML as on /page, but the status 403 keeps it from being taken for a provider's
    // page.
    EXPECT_TRUE(std::holds_alternative<StreamAnswerUnknown>(runTask(probeStreamAddress(server.url("/forbidden")))));
    // With an empty content type, a body that is not HTML still counts as media.
    EXPECT_TRUE(std::holds_alternative<StreamMedia>(runTask(probeStreamAddress(server.url("/bare")))));

    const auto request = server.requests().front();
    // Both ends of a range count, so this asks for 4096 bytes, half of the 8192 on offer.
    EXPECT_EQ(request.header("range"), "bytes=0-4095");
    EXPECT_EQ(request.userAgent(), "VLC/3.0.18 LibVLC/3.0.18");
}

TEST(ProviderErrorPage, ProbeOfASilentServerAnswersUnknown)
{
    FakeServer server;
    server.route("GET", "/hang", FakeReply::hang());
    // a closed port and a reply that never comes both read as unknown
    EXPECT_TRUE(std::holds_alternative<StreamAnswerUnknown>(runTask(probeStreamAddress(QUrl("http://127.0.0.1:9/x")))));
    // The 30 seconds go to runTask, not to the probe. The route never answers, so the probe has to
    // give up by itself within that time.
    EXPECT_TRUE(std::holds_alternative<StreamAnswerUnknown>(
        runTask(probeStreamAddress(server.url("/hang")), std::chrono::seconds(30))));
}

TEST(ProviderErrorPage, ExcerptDropsScriptsTagsAndEntitiesAndIsCut)
{
    EXPECT_EQ(pageExcerpt("<script>var a = '<b>';</script><STYLE x>b{}</style>"), "");
    // Tags must go before entities are decoded; the other way round "<connections>" would be
    // dropped as a tag. The line breaks and the br shrink to a single space.
    EXPECT_EQ(pageExcerpt("<p>Too&nbsp;many &amp; more &lt;connections&gt;</p>\n\n<br/>now"), "Too many & more <connections> now");
    const QString longText = pageExcerpt("<div>" + QString(300, QLatin1Char('a')) + "</div>");
    // 240 characters are kept and three dots added.
    EXPECT_EQ(longText.size(), 243);
    EXPECT_TRUE(longText.endsWith("..."));
}

TEST(ProviderErrorPage, CacheBustedAddressKeepsParametersAndReplacesAnOldStamp)
{
    fw::ScopedFakeClock clock;
    const QString now = QString::number(clock->nowMs());
    const QUrl busted = cacheBustedUri(QUrl("http://h/movie/u/p/1.mp4?token=abc"));
    EXPECT_EQ(QUrlQuery(busted).queryItemValue("token"), "abc");
    EXPECT_EQ(QUrlQuery(busted).queryItemValue("_sbt"), now);
    const QUrl again = cacheBustedUri(QUrl("http://h/1.mp4?_sbt=5"));
    // Asks for all values of the name, so an old stamp left beside the new one would fail the
    // check.
    EXPECT_EQ(QUrlQuery(again).allQueryItemValues("_sbt"), QStringList{now});
}
