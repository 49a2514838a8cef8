// The dialog host in a real window: a dialog's result reaches its opener, Escape and the scrim
// give the cancel result, two opens keep their own results, focus returns to the opener, the
// host carries on when the opener is gone, and a dialog closes once another page takes the
// screen under it, once, even when it also closes itself or the window goes as it fades out.
#include "framework/router.h"
#include "shared/dialog_service.h"
#include "shared_ui_fixture.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

using tavoro::DialogService;
using tavoro::testing::waitUntil;

const char *dialogQml = R"(
import QtQuick
import TavoroTV.Shared
HostedDialog {
    property string answer
    objectName: "testDialog"
    width: 200; height: 100
    contentItem: Item {
        objectName: "dialogBody"
        focus: true
        Keys.onReturnPressed: finish(answer)
    }
}
)";

const char *windowQml = R"(
import QtQuick
import TavoroTV.Shared
Item {
    id: root
    property var log: []
    property Item opener: button
    function openFromPage(answer) {
        Dialogs.open(dialogUrl, { answer: answer }, function(result) { root.log = root.log.concat([String(result)]) })
    }
    property string dialogUrl
    property var router: null
    Rectangle { id: button; objectName: "opener"; width: 40; height: 40; focus: true; activeFocusOnTab: true }
    FocusScope {
        objectName: "sheet"
        x: 50; width: 100; height: 100
        Rectangle { objectName: "sheetButton"; width: 40; height: 40; activeFocusOnTab: true }
    }
    DialogHost { anchors.fill: parent; router: root.router }
}
)";

class DialogHostUi : public tavoro::testing::SharedUiTest {
protected:
    void SetUp() override
    {
        SharedUiTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("TestDialog.qml")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(dialogQml);
        file.close();
        url = QUrl::fromLocalFile(file.fileName()).toString();
        load(windowQml);
        harness.root()->setProperty("dialogUrl", url);
        harness.find(QStringLiteral("opener"))->forceActiveFocus();
    }

    // Opens from C++; the result lands in the returned slot once the dialog closes.
    std::shared_ptr<std::optional<QVariant>> openFromCpp(const QString &answer)
    {
        auto slot = std::make_shared<std::optional<QVariant>>();
        [](QString url, QString answer, std::shared_ptr<std::optional<QVariant>> slot) -> QCoro::Task<> {
            *slot = co_await DialogService::instance()->open(url, {{QStringLiteral("answer"), answer}});
        }(url, answer, slot);
        return slot;
    }
    void answerTopDialog()
    {
        waitForPopup();
        harness.sendKey(Qt::Key_Return);
        harness.settle();
    }

    QTemporaryDir dir;
    QString url;
};

TEST_F(DialogHostUi, TheResultReachesItsOpenerAndFocusGoesBack)
{
    auto result = openFromCpp(QStringLiteral("yes"));
    waitForFocus("dialogBody");
    answerTopDialog();
    ASSERT_TRUE(waitUntil([&] { return result->has_value(); })) << harness.errors().toStdString();
    EXPECT_EQ(result->value().toString(), "yes");
    EXPECT_TRUE(waitUntil([&] { return harness.find(QStringLiteral("opener"))->hasActiveFocus(); }));
    EXPECT_EQ(DialogService::instance()->openCount(), 0);
}

TEST_F(DialogHostUi, EscapeAndTheScrimGiveTheCancelResult)
{
    auto escaped = openFromCpp(QStringLiteral("yes"));
    waitForFocus("dialogBody");
    harness.sendKey(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return escaped->has_value(); }));
    EXPECT_FALSE(escaped->value().isValid());

    auto scrim = openFromCpp(QStringLiteral("yes"));
    waitForPopup();
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QPoint(5, harness.window()->height() - 5));
    ASSERT_TRUE(waitUntil([&] { return scrim->has_value(); }));
    EXPECT_FALSE(scrim->value().isValid());

    // typed: a cancel is none
    std::optional<std::optional<QString>> typed;
    [](QString url, std::optional<std::optional<QString>> &out) -> QCoro::Task<> {
        out = co_await DialogService::instance()->openFor<QString>(url);
    }(url, typed);
    waitForFocus("dialogBody");
    harness.sendKey(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return typed.has_value(); }));
    EXPECT_FALSE(typed->has_value());
}

TEST_F(DialogHostUi, TwoOpensInARowKeepTheirOwnResults)
{
    auto first = openFromCpp(QStringLiteral("first"));
    auto second = openFromCpp(QStringLiteral("second"));
    EXPECT_EQ(DialogService::instance()->openCount(), 2);
    answerTopDialog(); // the second is on top
    answerTopDialog();
    ASSERT_TRUE(waitUntil([&] { return first->has_value() && second->has_value(); }));
    EXPECT_EQ(first->value().toString(), "first");
    EXPECT_EQ(second->value().toString(), "second");
}

TEST_F(DialogHostUi, TheHostCarriesOnWhenItsOpenerIsGone)
{
    QMetaObject::invokeMethod(harness.root(), "openFromPage", Q_ARG(QVariant, QStringLiteral("page")));
    waitForFocus("dialogBody");
    delete harness.find(QStringLiteral("opener"));
    answerTopDialog();
    ASSERT_TRUE(waitUntil([] { return DialogService::instance()->openCount() == 0; }));
    EXPECT_EQ(log(), QStringList({"page"}));
    // and opens the next one as before
    auto next = openFromCpp(QStringLiteral("again"));
    answerTopDialog();
    ASSERT_TRUE(waitUntil([&] { return next->has_value(); }));
    EXPECT_EQ(next->value().toString(), "again");
}

TEST_F(DialogHostUi, AnOpenerTakenDownLeavesTheKeysToTheSheetItWasOn)
{
    harness.find(QStringLiteral("sheetButton"))->forceActiveFocus();
    QMetaObject::invokeMethod(harness.root(), "openFromPage", Q_ARG(QVariant, QStringLiteral("page")));
    waitForFocus("dialogBody");
    delete harness.find(QStringLiteral("sheetButton"));
    answerTopDialog();
    ASSERT_TRUE(waitUntil([] { return DialogService::instance()->openCount() == 0; }));
    EXPECT_TRUE(waitUntil([&] { return harness.find(QStringLiteral("sheet"))->hasActiveFocus(); }));
}

// The router's pages are never built here: the host only follows which page is on top.
tavoro::fw::RouteTable pagesTable()
{
    tavoro::fw::RouteTable table;
    for (const char *path : {"/detail", "/settings", "/player/:id"}) {
        tavoro::fw::RouteDef route;
        route.path = QString::fromLatin1(path);
        route.page = QUrl(QStringLiteral("qrc:/nowhere/Page.qml"));
        table.routes.append(route);
    }
    return table;
}

TEST_F(DialogHostUi, ADialogClosesOnceAnotherPageTakesTheScreenUnderIt)
{
    tavoro::fw::Router router(pagesTable());
    router.go(QStringLiteral("/detail"));
    harness.root()->setProperty("router", QVariant::fromValue<QObject *>(&router));
    harness.settle();

    // before: where the dialog opens; then: the navigation while it is open
    struct Step {
        const char *what;
        std::function<void()> before;
        std::function<void()> then;
        bool closes;
    };
    const std::vector<Step> steps{
        {"a page pushed over the opener's", [] {}, [&] { router.push(QStringLiteral("/settings")); }, true},
        {"back to the page below", [] {}, [&] { router.pop(); }, true},
        {"the same page given new values in place", [&] { router.push(QStringLiteral("/player/1")); },
         [&] { router.replace(QStringLiteral("/player/2")); }, false},
        {"the stack gone to anew", [] {}, [&] { router.go(QStringLiteral("/settings")); }, true},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.before();
        harness.settle();
        auto result = openFromCpp(QStringLiteral("kept"));
        waitForFocus("dialogBody");
        step.then();
        harness.settle();
        if (step.closes) {
            ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
            EXPECT_FALSE(result->value().isValid()) << "closed as a cancel";
        } else {
            waitForPopup();
            EXPECT_FALSE(result->has_value()) << "closed under a page that stayed";
            answerTopDialog();
            ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
            EXPECT_EQ(result->value().toString(), "kept");
        }
        EXPECT_TRUE(waitUntil([] { return DialogService::instance()->openCount() == 0; }));
    }

    // a dialog the new page opens as it comes stays over it
    QObject::connect(&router, &tavoro::fw::Router::topPageChanged, harness.root(), [&] {
        QMetaObject::invokeMethod(harness.root(), "openFromPage", Q_ARG(QVariant, QStringLiteral("new page")));
    }, Qt::SingleShotConnection);
    router.push(QStringLiteral("/detail"));
    waitForFocus("dialogBody");
    answerTopDialog();
    ASSERT_TRUE(waitUntil([] { return DialogService::instance()->openCount() == 0; }));
    EXPECT_EQ(log(), QStringList({"new page"}));
    harness.root()->setProperty("router", QVariant());
}

// A dialog drawn on the window's overlay, with a fade out (as the film or show detail is): when
// the host closes it and it closes itself in the same turn, or the host closes it and is taken
// down while it fades out (the app closing), it ends once, answers, and nothing is logged.
TEST_F(DialogHostUi, ADialogClosedByTheHostAndByItselfEndsOnceAndQuietly)
{
    QFile file(dir.filePath(QStringLiteral("OverlayDialog.qml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(
import QtQuick
import QtQuick.Controls
Popup {
    objectName: "testDialog"
    property var result
    property string answer
    parent: Overlay.overlay
    width: 200; height: 100
    modal: true
    focus: true
    contentItem: Item { objectName: "dialogBody"; focus: true }
    exit: Transition { NumberAnimation { property: "opacity"; to: 0; duration: 400 } }
}
)");
    file.close();
    url = QUrl::fromLocalFile(file.fileName()).toString();

    tavoro::fw::Router router(pagesTable());
    router.go(QStringLiteral("/detail"));
    harness.root()->setProperty("router", QVariant::fromValue<QObject *>(&router));
    harness.settle();

    // the host's close (another page on top) and the dialog's own close in one turn
    auto both = openFromCpp(QString());
    waitForFocus("dialogBody");
    router.push(QStringLiteral("/settings"));
    for (QObject *popup = harness.find(QStringLiteral("dialogBody")); popup; popup = popup->parent()) {
        if (popup->objectName() == u"testDialog") {
            QMetaObject::invokeMethod(popup, "close");
            break;
        }
    }
    ASSERT_TRUE(waitUntil([&] { return both->has_value(); }));
    harness.settle();
    EXPECT_EQ(DialogService::instance()->openCount(), 0);

    // the app closing: the host closes the dialog, and the host goes while it fades out
    router.go(QStringLiteral("/detail"));
    auto atExit = openFromCpp(QString());
    waitForFocus("dialogBody");
    router.push(QStringLiteral("/settings"));
    harness.root()->setProperty("router", QVariant::fromValue<QObject *>(nullptr));
    delete harness.root();
    harness.settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    harness.settle();
    EXPECT_TRUE(atExit->has_value());
    EXPECT_EQ(DialogService::instance()->openCount(), 0);
    EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().toStdString();
}

TEST(DialogServiceAlone, WithoutAHostAnOpenIsCancelledAtOnce)
{
    DialogService::instance()->attachHost(nullptr);
    std::optional<QVariant> result;
    [](std::optional<QVariant> &out) -> QCoro::Task<> {
        out = co_await DialogService::instance()->open(QStringLiteral("Nowhere.qml"));
    }(result);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->isValid());
}

} // namespace
