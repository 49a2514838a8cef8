// A detail opened as a covering route from a television-layout view: once open, nothing below it
// is painted; revealBelowTvDetail lets the screens below show until its callback runs; the
// promise carries the result. The desktop detail dialog stops painting what is below only while
// its page is opaque, and lets it show on a reveal too.
#include "shared_ui_fixture.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>


namespace {

class TvDetailRouteUi : public tavoro::testing::SharedUiTest {
protected:
    void call(const char *function)
    {
        QMetaObject::invokeMethod(harness.root(), function);
        harness.settle();
        QTest::qWait(50);
    }
    void reveal(const char *fromItem)
    {
        QQuickItem *item = harness.findVisible(QString::fromLatin1(fromItem));
        ASSERT_NE(item, nullptr) << fromItem;
        QMetaObject::invokeMethod(harness.root(), "reveal", Q_ARG(QVariant, QVariant::fromValue(item)));
        harness.settle();
    }
    // painted: visible, and neither it nor an item around it made fully transparent
    bool painted(const char *name) const
    {
        QQuickItem *item = harness.find(QString::fromLatin1(name));
        if (!item || !item->isVisible())
            return false;
        for (QQuickItem *p = item; p; p = p->parentItem()) {
            if (p->opacity() <= 0)
                return false;
        }
        return true;
    }
    QVariant rootValue(const char *name) const { return harness.root()->property(name); }
    bool inDesktopScope(QQuickItem *item) const
    {
        QVariant inside;
        QMetaObject::invokeMethod(harness.root(), "inScope", Q_RETURN_ARG(QVariant, inside),
                                  Q_ARG(QVariant, QVariant::fromValue(item)));
        return inside.toBool();
    }

    static constexpr const char *app = R"QML(
import QtQuick
import QtQuick.Controls
import TavoroTV.Shared
import TavoroTV.Detail
Item {
    id: app
    property var result: "pending"
    property var restore: null
    property Item coveringPage: null
    function openCovering() {
        TvDetailRoutes.showTvDetailDialog(opener, detailPage, Qt.rgba(0, 0, 0, 0.66)).then(function(r) { app.result = r })
    }
    function openUnder() { under.open() }
    function openPlain() { plain.open() }
    function openSeeThrough() { seeThrough.open() }
    function closePlain() { plain.close() }
    function closeCovering(value) {
        for (let item = coveringPage; item; item = item.parent) {
            if (item.tvDetailRoute !== undefined) {
                item.tvDetailRoute.closeWith(value)
                return
            }
        }
    }
    function inScope(item) { return TvDetailScope.contains(item) }
    function reveal(item) { app.restore = TvDetailRoutes.revealBelowTvDetail(item) }
    function unreveal() { app.restore() }

    Rectangle { objectName: "belowScreen"; anchors.fill: parent; color: "#2050c0" }
    Item { id: opener; objectName: "opener" }
    DialogHost { anchors.fill: parent; z: 5 }
    Popup {
        id: under
        parent: Overlay.overlay
        width: 200; height: 100
        contentItem: Rectangle { objectName: "underDialog"; color: "#c05020" }
    }
    Component {
        id: detailPage
        TvDetailPage {
            objectName: "coveringPage"
            title: "Night Train"
            actions: [{ id: "play", label: "Play", icon: "play_arrow", showsLabel: true }]
            Component.onCompleted: app.coveringPage = this
        }
    }
    TvDetailDialog {
        id: plain
        objectName: "plainDialog"
        page: TvDetailPage { objectName: "plainPage"; title: "Night Train" }
    }
    TvDetailDialog {
        id: seeThrough
        page: Rectangle { objectName: "seeThroughPage"; color: Theme.scrim(0.35) }
    }
}
)QML";
};

TEST_F(TvDetailRouteUi, ACoveringDetailHidesWhatIsBelowUntilARevealAndSettlesWithItsResult)
{
    load(app);
    call("openUnder");
    ASSERT_TRUE(painted("underDialog"));
    call("openCovering");
    QQuickItem *page = harness.findVisible(QStringLiteral("coveringPage"));
    ASSERT_NE(page, nullptr) << harness.errors().toStdString();
    // without the desktop scope: the caller's layout already is the television one
    EXPECT_FALSE(inDesktopScope(page));
    EXPECT_DOUBLE_EQ(page->height(), harness.window()->height());
    EXPECT_FALSE(painted("belowScreen"));
    EXPECT_FALSE(painted("underDialog"));
    EXPECT_TRUE(painted("coveringPage"));

    reveal("tvDetailBackBadge");
    EXPECT_TRUE(painted("belowScreen"));
    EXPECT_TRUE(painted("underDialog"));
    call("unreveal");
    EXPECT_FALSE(painted("belowScreen"));

    QMetaObject::invokeMethod(harness.root(), "closeCovering", Q_ARG(QVariant, QStringLiteral("picked")));
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return rootValue("result").toString() == u"picked"; }));
    EXPECT_TRUE(painted("belowScreen"));
    EXPECT_TRUE(painted("underDialog"));
}

TEST_F(TvDetailRouteUi, TheDesktopDetailDialogHidesWhatIsBelowOnlyBehindAnOpaquePage)
{
    load(app);
    call("openPlain");
    ASSERT_NE(harness.findVisible(QStringLiteral("plainPage")), nullptr) << harness.errors().toStdString();
    EXPECT_TRUE(inDesktopScope(harness.findVisible(QStringLiteral("plainPage"))));
    EXPECT_FALSE(painted("belowScreen"));
    EXPECT_TRUE(painted("plainPage"));
    reveal("tvDetailBackBadge");
    EXPECT_TRUE(painted("belowScreen"));
    call("unreveal");
    EXPECT_FALSE(painted("belowScreen"));
    QMetaObject::invokeMethod(harness.root(), "closePlain");
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return painted("belowScreen"); }));

    call("openSeeThrough");
    ASSERT_NE(harness.findVisible(QStringLiteral("seeThroughPage")), nullptr) << harness.errors().toStdString();
    EXPECT_TRUE(painted("belowScreen"));
}

} // namespace
