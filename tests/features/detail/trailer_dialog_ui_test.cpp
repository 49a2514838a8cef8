// The trailer dialog in a real window with a real web view, against the video site's fake: a
// valid id plays the local player page, a player error opens the watch page in the browser once,
// a web engine that cannot start sends the trailer to the browser (or says so when none opens)
// instead of ending the process, a bad id shows the error state and loads nothing, and the view
// never leaves the player's origin.
#include "core/platform/url_launcher.h"
#include "fake_tmdb.h"
#include "shared/toast_service.h"
#include "shared_ui_fixture.h"

#include <QQuickItem>
#include <QTest>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <gtest/gtest.h>

namespace {

// The web engine must be set up before the application object exists.
const bool webEngineReady = [] {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
    QtWebEngineQuick::initialize();
    return true;
}();

class TrailerDialogUi : public tavoro::testing::SharedUiTest {
protected:
    void SetUp() override
    {
        SharedUiTest::SetUp();
        qputenv("TAVORO_TRAILER_API_URL", site.url(QStringLiteral("/iframe_api")).toString().toUtf8());
        // the browser is a stand-in that notes what it was given
        tavoro::UrlLauncherBackend launcher;
        launcher.systemOpener = [this](const QUrl &url) {
            launched.append(url.toString());
            return browserOpens;
        };
        launcher.runCommand = [](QString, QStringList) -> QCoro::Task<int> { co_return 1; };
        tavoro::setUrlLauncherBackend(launcher);
    }
    void TearDown() override
    {
        tavoro::setUrlLauncherBackend(tavoro::defaultUrlLauncherBackend());
        tavoro::ToastService::instance()->clear();
        qunsetenv("QTWEBENGINE_PROCESS_PATH");
    }
    void openWith(const QString &videoId)
    {
        load(QByteArray(R"(
import QtQuick
import TavoroTV.Detail
Item {
    property var log: []
    TrailerDialog {
        objectName: "trailer"
        videoId: ")") + videoId.toUtf8() + R"("
        onFinished: function(external) { log = log.concat(["finished:" + external]) }
        Component.onCompleted: TrailerPlayer.apiScriptUrl = ")" +
             site.url(QStringLiteral("/iframe_api")).toString().toUtf8() + R"("
    }
}
)");
        QMetaObject::invokeMethod(dialog(), "open");
        QTest::qWait(300);
    }
    QObject *dialog() const { return harness.root()->findChild<QObject *>(QStringLiteral("trailer")); }
    bool opened() const { return dialog() && dialog()->property("opened").toBool(); }
    QQuickItem *webView() const { return harness.find(QStringLiteral("trailerWebView")); }
    bool waitFor(const std::function<bool()> &done, int ms = 20000)
    {
        for (int waited = 0; waited < ms && !done(); waited += 50)
            QTest::qWait(50);
        return done();
    }

    QString watchPage(const QString &videoId) const { return site.url(QStringLiteral("/watch")).toString() + "?v=" + videoId; }

    tavoro::fakes::FakeVideoSite site;
    QStringList launched;
    bool browserOpens{true};
};

TEST_F(TrailerDialogUi, PlaysTheLocalPlayerPage)
{
    openWith(QStringLiteral("dQw4w9WgXcQ"));
    ASSERT_TRUE(waitFor([&] { return webView() && webView()->property("title").toString() == "playing dQw4w9WgXcQ"; }))
        << (webView() ? webView()->property("title").toString().toStdString() : "no web view") << harness.errors().toStdString();
    EXPECT_TRUE(waitFor([&] { return !harness.read(QStringLiteral("trailerLoading"), "visible").toBool(); }, 5000));
    EXPECT_TRUE(opened());
    EXPECT_TRUE(webView()->property("url").toString().startsWith(site.baseUrl())) << webView()->property("url").toString().toStdString();
}

TEST_F(TrailerDialogUi, APlayerErrorClosesOnceAndAsksForTheBrowser)
{
    openWith(QStringLiteral("unplayable0"));
    ASSERT_TRUE(waitFor([&] { return !log().isEmpty(); })) << harness.errors().toStdString();
    QTest::qWait(300);
    EXPECT_EQ(log(), QStringList{"finished:true"});
    EXPECT_FALSE(opened());
    // the same site's watch page, once
    EXPECT_TRUE(waitFor([&] { return !launched.isEmpty(); }, 5000));
    EXPECT_EQ(launched, QStringList{watchPage(QStringLiteral("unplayable0"))});
}

TEST_F(TrailerDialogUi, AWebEngineThatCannotStartSendsTheTrailerToTheBrowser)
{
    struct Case {
        const char *name;
        bool browserOpens;
        bool toastShown;
    };
    for (const Case &c : {Case{"the browser opens it", true, false}, Case{"no browser opens it", false, true}}) {
        SCOPED_TRACE(c.name);
        launched.clear();
        browserOpens = c.browserOpens;
        tavoro::ToastService::instance()->clear();
        // Qt's helper program is missing: making a web view would end the process
        qputenv("QTWEBENGINE_PROCESS_PATH", "/nonexistent/QtWebEngineProcess");
        const int before = site.requestCount();
        openWith(QStringLiteral("dQw4w9WgXcQ"));
        ASSERT_TRUE(waitFor([&] { return !log().isEmpty(); }, 5000)) << harness.errors().toStdString();
        EXPECT_EQ(log(), QStringList{"finished:true"});
        EXPECT_FALSE(opened());
        EXPECT_EQ(webView(), nullptr);
        EXPECT_EQ(site.requestCount(), before);
        ASSERT_TRUE(waitFor([&] { return !launched.isEmpty(); }, 5000));
        EXPECT_EQ(launched, QStringList{watchPage(QStringLiteral("dQw4w9WgXcQ"))});
        QTest::qWait(100);
        EXPECT_EQ(tavoro::ToastService::instance()->messageKey() == QStringLiteral("couldNotOpenTrailer"), c.toastShown)
            << tavoro::ToastService::instance()->messageKey().toStdString();
        qunsetenv("QTWEBENGINE_PROCESS_PATH");
    }
}

TEST_F(TrailerDialogUi, ABadIdShowsTheErrorStateAndLoadsNothing)
{
    const int before = site.requestCount();
    openWith(QStringLiteral("x\\\");alert(1);//"));
    QTest::qWait(500);
    EXPECT_EQ(webView(), nullptr);
    EXPECT_TRUE(harness.findVisible(QStringLiteral("trailerError")) != nullptr);
    EXPECT_EQ(site.requestCount(), before);
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(TrailerDialogUi, TheViewNeverLeavesThePlayersOrigin)
{
    openWith(QStringLiteral("dQw4w9WgXcQ"));
    ASSERT_TRUE(waitFor([&] { return webView() && webView()->property("title").toString().startsWith("playing"); }));
    QMetaObject::invokeMethod(webView(), "runJavaScript", Q_ARG(QString, QStringLiteral("location.href='https://elsewhere.example/'")));
    QTest::qWait(800);
    EXPECT_TRUE(webView()->property("url").toString().startsWith(site.baseUrl())) << webView()->property("url").toString().toStdString();
    EXPECT_TRUE(opened());
}

} // namespace
