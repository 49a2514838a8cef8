// The switch rows' list in a real window (Xvfb), scrolled far enough that its rows are handed
// from one entry to another: each row shown answers to its own entry's name and shows its own
// switch; a row waiting in the view's pool is hidden, answers to no name and holds no focus.
#include "features/settings/settings_switch_row_model.h"

#include "window_shots.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

namespace tavoro::testing {
namespace {

const QByteArray kListWindow = R"(
import QtQuick
import TavoroTV.Settings
import TavoroTV.Shared
Rectangle {
    property var model
    width: 600
    height: 400
    color: Theme.background
    SettingsReorderList { objectName: "list"; anchors.fill: parent; rows: parent.model; rowPrefix: "row-"; switchPrefix: "switch-" }
}
)";

QList<QQuickItem *> delegatesOf(QQuickItem *list)
{
    auto *content = list->property("contentItem").value<QQuickItem *>();
    QList<QQuickItem *> out;
    for (QQuickItem *child : content->childItems())
        if (child->property("rowId").isValid())
            out.append(child);
    return out;
}

TEST(SettingsReorderListWindow, RowsHandedToOtherEntriesShowThoseEntriesAlone)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs a real window (run under Xvfb)";
    SettingsSwitchRowModel model;
    QList<SettingsSwitchRow> rows;
    for (int i = 0; i < 300; ++i)
        rows.append({QStringLiteral("c%1").arg(i), QStringLiteral("Category %1").arg(i), i % 7 == 0, true});
    model.setRows(rows);
    auto harness = openTestWindow(kListWindow, {{QStringLiteral("model"), QVariant::fromValue<QObject *>(&model)}});
    ASSERT_TRUE(harness);
    QQuickItem *list = harness->find(QStringLiteral("list"));
    ASSERT_NE(list, nullptr);
    harness->settle();

    // a row takes the focus (not the view's current one, which the view keeps), then the view
    // pages away from it
    QQuickItem *first = harness->findVisible(QStringLiteral("row-c3"));
    ASSERT_NE(first, nullptr);
    first->forceActiveFocus();
    ASSERT_TRUE(first->hasActiveFocus());

    // a switch turned while its row is out of view shows on its return
    const auto check = [&](const char *where) {
        SCOPED_TRACE(where);
        int shown = 0;
        for (QQuickItem *row : delegatesOf(list)) {
            const int index = row->property("index").toInt();
            if (!row->isVisible()) {
                EXPECT_TRUE(row->objectName().isEmpty()) << "a pooled row answers to " << row->objectName().toStdString();
                EXPECT_FALSE(row->hasActiveFocus());
                continue;
            }
            ++shown;
            ASSERT_GE(index, 0);
            const SettingsSwitchRow &entry = model.rows().at(index);
            EXPECT_EQ(row->objectName(), QStringLiteral("row-") + entry.id);
            QQuickItem *toggle = harness->findVisible(QStringLiteral("switch-") + entry.id);
            ASSERT_NE(toggle, nullptr) << entry.id.toStdString();
            EXPECT_EQ(toggle->property("checked").toBool(), entry.checked) << entry.id.toStdString();
            EXPECT_EQ(harness->findVisible(QStringLiteral("row-") + entry.id), row) << "one row per entry";
        }
        EXPECT_GT(shown, 3);
    };
    const qreal page = list->height();
    for (int step = 1; step <= 8; ++step) {
        list->setProperty("contentY", page * step);
        harness->settle();
        QTest::qWait(20);
        check("paging down");
        if (QQuickItem *focused = harness->window()->activeFocusItem())
            EXPECT_TRUE(focused->isVisible()) << "the focus stays on a row in the pool";
    }
    QList<SettingsSwitchRow> turned = model.rows();
    turned[0].checked = true;
    turned[1].checked = true;
    turned[2].checked = false;
    model.setRows(turned);
    for (int step = 7; step >= 0; --step) {
        list->setProperty("contentY", page * step);
        harness->settle();
        QTest::qWait(20);
        check("paging up");
    }
    // the focused row left the view: a key reaches no row
    QSignalSpy switched(list, SIGNAL(switched(QString,bool)));
    QTest::keyClick(harness->window(), Qt::Key_Space);
    harness->settle();
    EXPECT_EQ(switched.count(), 0) << switched.value(0).value(0).toString().toStdString();
}

} // namespace
} // namespace tavoro::testing
