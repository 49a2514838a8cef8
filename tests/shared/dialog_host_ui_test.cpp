// The dialog host in a real window: a dialog's result reaches its opener, Escape and the scrim
// give the cancel result, two opens keep their own results, focus returns to the opener, and
// the host carries on when the opener is gone.
#include "shared/dialog_service.h"
#include "shared_ui_fixture.h"

#include <QTemporaryDir>
#include <QTest>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <optional>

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
    Rectangle { id: button; objectName: "opener"; width: 40; height: 40; focus: true; activeFocusOnTab: true }
    DialogHost { anchors.fill: parent }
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
