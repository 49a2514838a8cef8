// RouterView with its own pages: what reaches a page as properties, and when pages are kept.
#include "framework/router.h"
#include "qml_harness.h"
#include "test_support.h"

#include <QFile>
#include <QQuickItem>
#include <QUrl>

#include <gtest/gtest.h>

using namespace tavoro::fw;
using tavoro::testing::QmlHarness;
using tavoro::testing::TempDir;

namespace {

void writeQml(const TempDir &dir, const char *name, const char *text)
{
    QFile file(dir.file(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

class RouterViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // "type" is required, so the page only loads when the route hands it over.
        writeQml(dir, "Echo.qml", R"(
import QtQuick
Item {
    objectName: "echo-" + type
    required property string type
    property string title
    property int source: -1
    property var router
    property int keys: 0
    Keys.onPressed: event => {
        keys++
        if (event.key === Qt.Key_R)
            router.go("/echo/" + type)
    }
}
)");
        writeQml(dir, "Plain.qml", "import QtQuick\nItem { objectName: \"plain\" }\n");
        // A page that is no focus scope hands the keys to one of its items once it is built.
        writeQml(dir, "Chosen.qml", R"(
import QtQuick
Rectangle {
    objectName: "chosen"
    property int keys: 0
    Keys.onPressed: event => { keys++; event.accepted = true }
    Item {
        objectName: "chosenItem"
        property int keys: 0
        Keys.onPressed: event => { keys++; event.accepted = true }
        Component.onCompleted: forceActiveFocus()
    }
}
)");

        RouteTable table;
        RouteDef echo;
        echo.path = QStringLiteral("/echo/:type");
        echo.page = QUrl::fromLocalFile(dir.file(QStringLiteral("Echo.qml")));
        RouteDef plain;
        plain.path = QStringLiteral("/");
        plain.page = QUrl::fromLocalFile(dir.file(QStringLiteral("Plain.qml")));
        RouteDef broken = echo;
        broken.path = QStringLiteral("/broken");
        RouteDef chosen;
        chosen.path = QStringLiteral("/chosen");
        chosen.page = QUrl::fromLocalFile(dir.file(QStringLiteral("Chosen.qml")));
        table.routes = {echo, plain, broken, chosen};
        router = new Router(std::move(table), &harness.engine());

        harness.loadData("import QtQuick\nimport TavoroTV.Framework\nRouterView {}\n",
                         {{QStringLiteral("router"), QVariant::fromValue(router)}});
        ASSERT_NE(harness.root(), nullptr) << harness.errors().toStdString();
    }

    TempDir dir;
    QmlHarness harness;
    Router *router = nullptr;
};

TEST_F(RouterViewTest, PageGetsDeclaredValuesAndSkipsTheRest)
{
    router->go(QStringLiteral("/echo/live?title=News%20HD&source=2&unknown=1"));
    harness.settle();
    QQuickItem *page = harness.findVisible(QStringLiteral("echo-live"));
    ASSERT_NE(page, nullptr) << harness.errors().toStdString();
    EXPECT_EQ(page->property("title").toString(), QStringLiteral("News HD"));
    EXPECT_EQ(page->property("source").toInt(), 2);
    EXPECT_EQ(page->property("router").value<QObject *>(), router);
    EXPECT_EQ(page->width(), 1280);
    EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().toStdString();
}

TEST_F(RouterViewTest, NewQueryUpdatesTheSamePageAndNewPathBuildsAnother)
{
    router->go(QStringLiteral("/echo/live?title=A"));
    harness.settle();
    QQuickItem *first = harness.findVisible(QStringLiteral("echo-live"));
    ASSERT_NE(first, nullptr);

    router->go(QStringLiteral("/echo/live?title=B&source=4"));
    harness.settle();
    EXPECT_EQ(harness.findVisible(QStringLiteral("echo-live")), first);
    EXPECT_EQ(first->property("title").toString(), QStringLiteral("B"));
    EXPECT_EQ(first->property("source").toInt(), 4);

    // Without "source" the page starts over and shows its own default again.
    router->go(QStringLiteral("/echo/live?title=C"));
    harness.settle();
    QQuickItem *rebuilt = harness.findVisible(QStringLiteral("echo-live"));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->property("source").toInt(), -1);
    EXPECT_EQ(rebuilt->property("title").toString(), QStringLiteral("C"));

    router->go(QStringLiteral("/echo/movie"));
    harness.settle();
    EXPECT_NE(harness.findVisible(QStringLiteral("echo-movie")), nullptr);
    EXPECT_EQ(harness.find(QStringLiteral("echo-live")), nullptr);
}

TEST_F(RouterViewTest, PushedPageHidesTheOneBelowWhichSurvivesPop)
{
    router->go(QStringLiteral("/"));
    harness.settle();
    QQuickItem *plain = harness.findVisible(QStringLiteral("plain"));
    ASSERT_NE(plain, nullptr);

    router->push(QStringLiteral("/echo/series"));
    harness.settle();
    EXPECT_NE(harness.findVisible(QStringLiteral("echo-series")), nullptr);
    EXPECT_EQ(harness.findVisible(QStringLiteral("plain")), nullptr);
    EXPECT_EQ(harness.find(QStringLiteral("plain")), plain);

    router->pop();
    harness.settle();
    EXPECT_EQ(harness.findVisible(QStringLiteral("plain")), plain);
    EXPECT_EQ(harness.find(QStringLiteral("echo-series")), nullptr);
}

TEST_F(RouterViewTest, KeysGoToThePageOnTop)
{
    router->go(QStringLiteral("/echo/live"));
    harness.settle();
    QQuickItem *live = harness.findVisible(QStringLiteral("echo-live"));
    ASSERT_NE(live, nullptr);
    harness.sendKey(Qt::Key_A);
    EXPECT_EQ(live->property("keys").toInt(), 1);

    router->push(QStringLiteral("/echo/movie"));
    harness.settle();
    QQuickItem *movie = harness.findVisible(QStringLiteral("echo-movie"));
    ASSERT_NE(movie, nullptr);
    harness.sendKey(Qt::Key_B);
    EXPECT_EQ(movie->property("keys").toInt(), 1);
    EXPECT_EQ(live->property("keys").toInt(), 1);

    router->pop();
    harness.settle();
    harness.sendKey(Qt::Key_C);
    EXPECT_EQ(live->property("keys").toInt(), 2);
}

TEST_F(RouterViewTest, TheFirstKeyAfterAPageIsBuiltReachesTheItemItFocusedOnCompletion)
{
    router->go(QStringLiteral("/"));
    harness.settle();
    for (const bool pushed : {true, false}) {
        SCOPED_TRACE(pushed ? "pushed" : "gone to");
        // no settling in between: the key comes straight after the build
        if (pushed)
            router->push(QStringLiteral("/chosen"));
        else
            router->go(QStringLiteral("/chosen?again=1"));
        QQuickItem *item = harness.findVisible(QStringLiteral("chosenItem"));
        ASSERT_NE(item, nullptr) << harness.errors().toStdString();
        EXPECT_TRUE(item->hasActiveFocus());
        harness.sendKey(Qt::Key_Down);
        EXPECT_EQ(item->property("keys").toInt(), 1);
        EXPECT_EQ(harness.findVisible(QStringLiteral("chosen"))->property("keys").toInt(), 0);
        router->go(QStringLiteral("/"));
        harness.settle();
    }
}

TEST_F(RouterViewTest, PageDroppingItsOwnValueFromAHandlerIsRebuiltSafely)
{
    router->go(QStringLiteral("/echo/live?source=5"));
    harness.settle();
    QQuickItem *before = harness.findVisible(QStringLiteral("echo-live"));
    ASSERT_NE(before, nullptr);
    // The page's own key handler navigates to itself without "source".
    harness.sendKey(Qt::Key_R);
    QQuickItem *after = harness.findVisible(QStringLiteral("echo-live"));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->property("source").toInt(), -1);
    EXPECT_TRUE(after->hasActiveFocus());
}

TEST_F(RouterViewTest, PageMissingARequiredValueStaysEmptyWithAnError)
{
    router->go(QStringLiteral("/broken"));
    harness.settle();
    auto *loader = harness.find(QStringLiteral("routerPage-") + QString::number(router->pages()->top()->key));
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->property("item").value<QObject *>(), nullptr);
    EXPECT_TRUE(loader->property("errorString").toString().contains(QStringLiteral("type")))
        << loader->property("errorString").toString().toStdString();

    // The router carries on normally afterwards.
    router->go(QStringLiteral("/echo/live"));
    harness.settle();
    EXPECT_NE(harness.findVisible(QStringLiteral("echo-live")), nullptr);
}

TEST_F(RouterViewTest, UnmatchedLocationShowsTheErrorPage)
{
    router->go(QStringLiteral("/missing"));
    harness.settle();
    QQuickItem *page = harness.findVisible(QStringLiteral("routerPage-") + QString::number(router->pages()->top()->key));
    ASSERT_NE(page, nullptr);
    QObject *item = page->property("item").value<QObject *>();
    ASSERT_NE(item, nullptr) << harness.errors().toStdString();
    EXPECT_EQ(item->property("location").toString(), QStringLiteral("/missing"));
}

} // namespace
