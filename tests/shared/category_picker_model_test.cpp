/*
 * Checks the model behind the category picker: which rows it shows, where they lie in pixels,
 * which entry is highlighted and what a search leaves. A test gives the model its entries, counts,
 * number of recent entries and selected id in one request, then moves the highlight or applies a
 * query and reads the result. Two numberings run side by side: model rows include the recent label
 * and the divider, while the highlight, offsets and ids count entries only.
 */
#include "shared/category_picker_model.h"

#include <gtest/gtest.h>

using tavoro::CategoryPickerModel;
using tavoro::PickerEntry;

namespace {

// Each id is the entry's index as text, so ids and positions can be compared directly. The default
// of -1 matches no index and leaves the generated names alone.
std::vector<PickerEntry> pickerEntries(int n, int firstNamed = -1, const QString &name = {})
{
    std::vector<PickerEntry> out;
    for (int i = 0; i < n; ++i)
        out.push_back({QString::number(i), i == firstNamed ? name : QStringLiteral("Category %1").arg(i)});
    return out;
}

// Counts entries only, leaving out the label and divider rows that rowCount includes.
int pickerEntryRows(const CategoryPickerModel &model)
{
    int n = 0;
    for (int r = 0; r < model.rowCount(); ++r)
        n += model.data(model.index(r), CategoryPickerModel::KindRole).toInt() == CategoryPickerModel::EntryRow;
    return n;
}

} // namespace

TEST(CategoryPicker, TenEntriesHaveATitleAndNoHighlightElevenSearchAndHighlight)
{
    CategoryPickerModel ten;
    // Ten is the last size without search. Such a list starts with no highlight, even though entry
    // 3 is selected.
    ten.setRequest(pickerEntries(10), {}, 0, QStringLiteral("3"));
    EXPECT_FALSE(ten.searchable());
    EXPECT_EQ(ten.highlightOrMinusOne(), -1);
    EXPECT_EQ(tavoro::pickerHeaderExtent(10), 56);
    ten.moveHighlight(1); // nothing until the pointer sets one
    EXPECT_EQ(ten.highlightOrMinusOne(), -1);
    ten.highlightAt(4);
    EXPECT_EQ(ten.highlightOrMinusOne(), 4);

    CategoryPickerModel eleven;
    eleven.setRequest(pickerEntries(11), {}, 0, QStringLiteral("3"));
    EXPECT_TRUE(eleven.searchable());
    EXPECT_EQ(tavoro::pickerHeaderExtent(11), 70);
    // With search, the highlight starts on the selected entry, or on the first one when the
    // selected id is not in the list.
    EXPECT_EQ(eleven.highlightOrMinusOne(), 3);
    CategoryPickerModel none;
    none.setRequest(pickerEntries(11), {}, 0, QStringLiteral("missing"));
    EXPECT_EQ(none.highlightOrMinusOne(), 0);
    EXPECT_EQ(none.initialOffset(), 0);
}

TEST(CategoryPicker, RecentSectionLabelDividerAndOffsets)
{
    CategoryPickerModel model;
    model.setRequest(pickerEntries(20), {{QStringLiteral("5"), 0}}, 3, QStringLiteral("10"));
    EXPECT_TRUE(model.sectioned());
    // 20 entries plus the recent label and the divider.
    ASSERT_EQ(model.rowCount(), 22);
    EXPECT_EQ(model.data(model.index(0), CategoryPickerModel::KindRole).toInt(), CategoryPickerModel::RecentLabelRow);
    EXPECT_EQ(model.data(model.index(4), CategoryPickerModel::KindRole).toInt(), CategoryPickerModel::DividerRow);
    // rowOffset takes an entry index. 8 px of padding, the 28 px label and two 44 px rows put
    // entry 2 at 124; entry 3 also has the 17 px divider above it and starts at 185.
    EXPECT_EQ(model.rowOffset(2), 8 + 28 + 2 * 44);
    EXPECT_EQ(model.rowOffset(3), 8 + 28 + 3 * 44 + 17);
    // Entry 10 starts at 493, and the list opens two rows higher, at 405, so the selected entry
    // has some context above it.
    EXPECT_EQ(model.initialOffset(), 8 + 28 + 10 * 44 + 17 - 2 * 44);
    // a count of zero is shown, a missing one is not
    // rows: label, three recent entries, divider, then entries 3, 4, 5 ...
    EXPECT_EQ(model.data(model.index(7), CategoryPickerModel::IdRole).toString(), QStringLiteral("5"));
    EXPECT_EQ(model.data(model.index(7), CategoryPickerModel::CountRole).toInt(), 0);
    EXPECT_EQ(model.data(model.index(6), CategoryPickerModel::CountRole).toInt(), -1);

    CategoryPickerModel all;
    // All three entries are recent, so there is nothing to divide them from and the label and
    // divider are left out.
    all.setRequest(pickerEntries(3), {}, 3, std::nullopt);
    EXPECT_FALSE(all.sectioned());
    EXPECT_EQ(all.rowCount(), 3);
}

TEST(CategoryPicker, FilterFoldsAccentsAndPunctuationAndRestoresSections)
{
    CategoryPickerModel model;
    auto entries = pickerEntries(20, 7, QStringLiteral("Series"));
    entries[12].name = QStringLiteral("News Sport");
    model.setRequest(entries, {}, 3, std::nullopt);
    // Moves the highlight off the first row, so that its return to 0 after a query shows a real
    // reset.
    model.moveHighlight(5);
    ASSERT_EQ(model.highlightOrMinusOne(), 5);

    for (const QString &query : {QStringLiteral("séries"), QStringLiteral("SERIES")}) {
        model.applyQuery(query);
        ASSERT_EQ(model.visibleCount(), 1) << query.toStdString();
        EXPECT_EQ(model.idAt(0), QStringLiteral("7"));
        EXPECT_FALSE(model.sectioned());
        EXPECT_EQ(model.highlightOrMinusOne(), 0);
    }
    model.applyQuery(QStringLiteral("news-sport"));
    EXPECT_EQ(model.submitId(), QStringLiteral("12"));
    model.applyQuery(QStringLiteral("zzz"));
    EXPECT_EQ(model.visibleCount(), 0);
    EXPECT_EQ(model.submitId(), QString()); // Enter does nothing
    // Nothing but punctuation and spaces folds to an empty query, which brings back all entries
    // and the sections rather than matching nothing.
    model.applyQuery(QStringLiteral(" -- ; "));
    EXPECT_EQ(model.visibleCount(), 20);
    EXPECT_TRUE(model.sectioned());
    EXPECT_EQ(pickerEntryRows(model), 20);
}

TEST(CategoryPicker, HighlightStopsAtTheEndsAndScrollsIntoView)
{
    CategoryPickerModel model;
    model.setRequest(pickerEntries(30), {}, 0, std::nullopt);
    model.moveHighlight(-1);
    EXPECT_EQ(model.highlightOrMinusOne(), 0);
    // From 0 a step of 100 stops at the last entry, 29, without wrapping round.
    model.moveHighlight(100);
    EXPECT_EQ(model.highlightOrMinusOne(), 29);
    // row 10 below a 300 px viewport at the top: scroll so 16 px remain under it
    EXPECT_EQ(model.ensureVisibleTarget(10, 0, 300, 1000), 8 + 10 * 44 + 44 + 16 - 300);
    // Entry 2 covers 96 to 140, already in view, and -1 means no scrolling is needed.
    EXPECT_EQ(model.ensureVisibleTarget(2, 0, 300, 1000), -1);
    EXPECT_EQ(model.ensureVisibleTarget(0, 200, 300, 1000), 0);
}

TEST(CategoryPicker, PaletteFitsTheWindow)
{
    // Forty rows alone would take 1760 px, so the height is held at 720. The 560 px width is
    // centred, with 70 px on either side.
    const QRectF r = tavoro::pickerPaletteRect(700, 1000, 0, 40);
    EXPECT_EQ(r.width(), 560);
    EXPECT_EQ(r.x(), 70);
    EXPECT_EQ(r.y(), 120);
    EXPECT_EQ(r.height(), 720);
    // Three entries fit, so the height follows the content: 56 + 8 + 132 + 16 = 212.
    EXPECT_EQ(tavoro::pickerPaletteRect(700, 1000, 0, 3).height(), 56 + 8 + 3 * 44 + 16);
}
