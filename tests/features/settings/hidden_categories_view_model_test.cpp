// The hidden categories page: switches applied in order, pinned rows on top until the tab is
// left, hide/show all within the search, hiding adult-looking categories of every kind and
// dragging visible rows around the pinned ones.
#include "provider_dialog_test_support.h"

#include "core/arrangement/category_visibility.h"
#include "core/arrangement/selected_live_category.h"
#include "core/catalog_state/category_item_counts.h"
#include "core/library/vod_library_cells.h"
#include "features/settings/hidden_categories_view_model.h"

#include <QSignalSpy>

namespace tavoro::testing {
namespace {

Category cat(const QString &id, const QString &name)
{
    Category c;
    c.categoryId = id;
    c.categoryName = name;
    return c;
}

// The ids in the order the page shows them, which is how the tests see pinning and dragging.
QStringList rowIds(const HiddenCategoriesViewModel &vm)
{
    QStringList out;
    for (const SettingsSwitchRow &row : vm.rows()->rows())
        out.append(row.id);
    return out;
}

class HiddenCategoriesTest : public ProviderDialogTest {
protected:
    // Each kind has one category with an adult-looking name: m2, s2 and l2. The other names are
    // plain, so the tests can tell exactly which ids should end up hidden.
    void SetUp() override
    {
        ProviderDialogTest::SetUp();
        storage->setActiveProfileScope(QStringLiteral("p1"));
        cells = makeCells({
            vodCategoriesProvider.overrideWithValue({cat("m1", "Action"), cat("m2", "FR| Adultes"), cat("m3", "Comedy"), cat("m4", "Drama")}),
            seriesCategoriesProvider.overrideWithValue({cat("s1", "Kids"), cat("s2", "XXX Series")}),
            liveCategoriesProvider.overrideWithValue({cat("l1", "News"), cat("l2", "DE | EROTIK"), cat("l3", "Sports")}),
        });
        // The category cells get their values asynchronously. Waiting here lets the tests read
        // rows as soon as they have built a view model.
        for (const auto *p : {&vodCategoriesProvider, &seriesCategoriesProvider, &liveCategoriesProvider})
            waitUntil([&] { return cells->read(*p).hasValue(); });
    }
};

TEST_F(HiddenCategoriesTest, QuickSwitchesLandInOrderAndRowsStayInPlaceUntilTheTabIsLeft)
{
    setHiddenVodCategoryIds(*storage, {QStringLiteral("m3")});
    // The line above writes to storage behind the cell's back; invalidating makes the cell read
    // the stored ids again before the view model uses them.
    cells->invalidate(hiddenVodCategoryIdsProvider);
    HiddenCategoriesViewModel vm(*cells);
    // m3 is hidden already and so comes first; the others follow in the provider's order.
    EXPECT_EQ(rowIds(vm), (QStringList{"m3", "m1", "m2", "m4"}));

    // m4 is made the open category so that hiding it below has a selection to clear.
    cells->read(selectedVodCategoryProvider.notifier()).select(QStringLiteral("m4"));
    // on, off, on again before anything else happens: the last one wins
    vm.setHidden(QStringLiteral("m4"), true);
    vm.setHidden(QStringLiteral("m4"), false);
    vm.setHidden(QStringLiteral("m4"), true);
    // setHidden takes the wanted state and does not flip the current one, so asking twice leaves
    // m1 hidden.
    vm.setHidden(QStringLiteral("m1"), true);
    vm.setHidden(QStringLiteral("m1"), true);
    EXPECT_EQ(getHiddenVodCategoryIds(*storage), (QSet<QString>{"m1", "m3", "m4"}));
    EXPECT_FALSE(cells->read(selectedVodCategoryProvider).has_value()) << "hiding the open category closes it";
    EXPECT_EQ(rowIds(vm), (QStringList{"m3", "m1", "m2", "m4"})) << "rows keep their place";

    // Leaving the tab and coming back is what pins again: the hidden m1, m3 and m4 move to the top
    // in provider order, and m2 follows.
    vm.setTab(2);
    vm.setTab(0);
    EXPECT_EQ(rowIds(vm), (QStringList{"m1", "m3", "m4", "m2"}));
    EXPECT_FALSE(vm.rows()->rows().first().draggable);
}

TEST_F(HiddenCategoriesTest, ASwitchChangesItsOwnRowInPlaceAndASearchOnlyTakesRowsAway)
{
    HiddenCategoriesViewModel vm(*cells);
    fw::CellListModel *model = vm.rows();
    ASSERT_EQ(model->count(), 4);
    // The spies are attached once the model is filled, so they record only what the switch and the
    // search do.
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(model, &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    vm.setHidden(QStringLiteral("m3"), true);
    ASSERT_TRUE(waitUntil([&] { return !changed.isEmpty(); }));
    // A single change whose first and last row are both 2, the place of m3 among m1 to m4. A wider
    // range would make the view refresh rows that did not change.
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 2);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 2);
    EXPECT_TRUE(model->valueAt(2, QStringLiteral("checked")).toBool());
    EXPECT_EQ(model->valueAt(2, QStringLiteral("rowId")).toString(), QStringLiteral("m3"));
    EXPECT_EQ(reset.size() + inserted.size() + removed.size() + moved.size(), 0) << "the other rows stay as they are";

    // Only "Drama" contains "dr". The three other rows must go by removal, since a reset would
    // make the view build the remaining row again.
    vm.setSearch(QStringLiteral("dr"));
    EXPECT_EQ(model->count(), 1);
    EXPECT_EQ(reset.size() + inserted.size(), 0);
    EXPECT_FALSE(removed.isEmpty());
}

TEST_F(HiddenCategoriesTest, HideAllActsOnTheSearchMatchesOnly)
{
    HiddenCategoriesViewModel vm(*cells);
    vm.setTab(2);
    cells->read(selectedLiveCategoryProvider.notifier()).select(QStringLiteral("l3"));
    // Spaces around the text and its case are ignored, so this finds "Sports" alone.
    vm.setSearch(QStringLiteral("  SPO "));
    EXPECT_FALSE(vm.reorderable());
    EXPECT_EQ(rowIds(vm), QStringList{"l3"});
    EXPECT_FALSE(vm.allHidden());
    // Hides the matches when some are still visible and shows them when all are hidden. Both this
    // and allHidden() look at the matches alone, so News stays visible while allHidden() is true.
    vm.toggleAll();
    EXPECT_TRUE(vm.allHidden());
    EXPECT_EQ(getHiddenLiveCategoryIds(*storage), QSet<QString>{"l3"});
    EXPECT_FALSE(cells->read(selectedLiveCategoryProvider).has_value());
    vm.toggleAll();
    EXPECT_TRUE(getHiddenLiveCategoryIds(*storage).isEmpty());
    vm.setSearch(QStringLiteral("zzz"));
    EXPECT_EQ(vm.state(), QStringLiteral("noMatch"));
}

TEST_F(HiddenCategoriesTest, AdultCategoriesOfEveryKindAreHiddenOnce)
{
    HiddenCategoriesViewModel vm(*cells);
    // The page is on its first tab, yet the count covers all three kinds: m2, s2 and l2.
    EXPECT_EQ(vm.hideAdult(), 3);
    EXPECT_EQ(snacks.back().text, QStringLiteral("3 adult categories hidden"));
    EXPECT_EQ(getHiddenVodCategoryIds(*storage), QSet<QString>{"m2"});
    EXPECT_EQ(getHiddenSeriesCategoryIds(*storage), QSet<QString>{"s2"});
    EXPECT_EQ(getHiddenLiveCategoryIds(*storage), QSet<QString>{"l2"});
    // Unlike a single switch, this moves the newly hidden row to the top at once, without leaving
    // the tab.
    EXPECT_EQ(rowIds(vm).first(), QStringLiteral("m2")) << "newly hidden rows are pinned on top";
    // Categories that are already hidden are not counted again, so the second call returns 0 and
    // gives the other message.
    EXPECT_EQ(vm.hideAdult(), 0);
    EXPECT_EQ(snacks.back().text, QStringLiteral("No adult category left to hide here."));
}

TEST_F(HiddenCategoriesTest, DraggingAVisibleRowKeepsThePinnedPlace)
{
    setHiddenVodCategoryIds(*storage, {QStringLiteral("m2")});
    cells->invalidate(hiddenVodCategoryIdsProvider);
    HiddenCategoriesViewModel vm(*cells);
    ASSERT_EQ(rowIds(vm), (QStringList{"m2", "m1", "m3", "m4"}));
    // Rows and saved order differ, because m2 is shown first but is second in the provider's
    // order. Moving row 3 to 1 puts m4 before m1, so the visible ids become m4, m1, m3. They fill
    // the places around m2, which keeps its second place: m4, m2, m1, m3.
    vm.moveRow(3, 1);
    EXPECT_EQ(cells->read(vodCategoryOrderIdsProvider), (QStringList{"m4", "m2", "m1", "m3"}));
    // Three names contain an "a", so rows 0 and 1 both exist while the search is on.
    vm.setSearch(QStringLiteral("a"));
    vm.moveRow(0, 1);
    EXPECT_EQ(cells->read(vodCategoryOrderIdsProvider), (QStringList{"m4", "m2", "m1", "m3"})) << "no drag while searching";
}

} // namespace
} // namespace tavoro::testing
