// The profile rows of the picker and the profiles page: a change to some profiles reaches the
// view row by row, so the other tiles keep their delegates (focus, hover, animations).
#include "features/profiles/profile_list_model.h"
#include "row_signals.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

using namespace tavoro;

namespace {
// Rows from the same id are equal except for the active mark, so two lists differ in nothing but
// what a case changes on purpose.
QList<ProfileRow> profiles(const QStringList &ids, const QString &active = {})
{
    QList<ProfileRow> rows;
    for (const QString &id : ids)
        rows.append({id, QStringLiteral("Name ") + id, QStringLiteral("🙂"), QColor(Qt::red), id == active});
    return rows;
}
} // namespace

TEST(ProfileListModel, AChangeToSomeProfilesLeavesTheOtherRows)
{
    // Each case starts from a, b, c with a active. changedRows lists the rows reported as changed,
    // and structural counts the insertions, removals and moves.
    struct Case {
        const char *name;
        QList<ProfileRow> after;
        std::vector<int> changedRows;
        int structural;
    };
    QList<ProfileRow> renamed = profiles({"a", "b", "c"}, "a");
    renamed[1].name = QStringLiteral("Bea");
    // Moving the active mark from a to c touches rows 0 and 2 and leaves b alone. Taking a to the
    // end has to count as one move, not as a removal and an insertion.
    const Case cases[] = {
        {"one renamed", renamed, {1}, 0},
        {"another activated", profiles({"a", "b", "c"}, "c"), {0, 2}, 0},
        {"one added", profiles({"a", "b", "c", "d"}, "a"), {}, 1},
        {"one deleted", profiles({"a", "c"}, "a"), {}, 1},
        {"one moved", profiles({"b", "c", "a"}, "a"), {}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProfileListModel model;
        // Ends the test run as soon as the model breaks the rules of Qt's item models.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.setRows(profiles({"a", "b", "c"}, "a"));
        // Attached after the first fill, whose own signals would otherwise be counted.
        tavoro::testing::RowSignals seen(model);
        model.setRows(c.after);
        EXPECT_EQ(seen.resets, 0);
        EXPECT_EQ(seen.structural, c.structural);
        EXPECT_EQ(seen.changedRows, c.changedRows);
        ASSERT_EQ(model.count(), c.after.size());
        // Correct signals do not prove correct rows, so the final order is compared too.
        for (int row = 0; row < model.count(); ++row)
            EXPECT_EQ(model.data(model.index(row), model.roleNames().key("profileId")).toString(), c.after[row].id);
    }
}
