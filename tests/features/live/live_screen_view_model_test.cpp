// The live screen's view model: visible categories, the selection reset when its category is
// hidden, the search over the selection's channels, pins on the rows, and the player location.
#include "core/arrangement/category_visibility.h"
#include "core/arrangement/live_channel_arrangement.h"
#include "core/arrangement/selected_live_category.h"
#include "core/catalog_state/category_item_counts.h"
#include "core/search/search_query_state.h"
#include "features/live/live_category_scope.h"
#include "features/live/live_channel_cells.h"
#include "features/live/live_screen_view_model.h"
#include "live_test_support.h"

#include <gtest/gtest.h>

#include <map>

namespace tavoro::testing {
namespace {

// The catalogue behind each test is 30 news channels with ids 100 to 129 and two sport channels,
// 500 and 501. The numbers in the names follow the ids, so "News 12" is 112, and the two lists
// differ in length, which settledOn() relies on.
class LiveScreenModel : public LiveCellsFixture {
protected:
    void SetUp() override
    {
        LiveCellsFixture::SetUp();
        QList<StreamItem> raw;
        for (int i = 0; i < 30; ++i)
            raw.append(liveChannel(100 + i, QStringLiteral("News %1").arg(i), QStringLiteral("news")));
        raw.append(liveChannel(500, QStringLiteral("Eurosport 1"), QStringLiteral("sport")));
        raw.append(liveChannel(501, QStringLiteral("Eurosport 2"), QStringLiteral("sport")));
        // The categories are overridden beside the raw channels because the fixture supplies
        // channel lists and storage but no category list. They carry no counts; those have to come
        // from the channels.
        makeContainer(raw, [] {
            std::vector<fw::Override> o;
            o.push_back(liveCategoriesProvider.overrideWithValue(
                {Category{QStringLiteral("news"), QStringLiteral("News"), {}}, Category{QStringLiteral("sport"), QStringLiteral("Sport"), {}}}));
            return o;
        }());
        // Built last, since it is constructed on the container that makeContainer() has just
        // filled.
        vm = std::make_unique<LiveScreenViewModel>(*container);
    }
    void TearDown() override
    {
        // The view model goes before the container it was built on, which the fixture's TearDown()
        // destroys.
        vm.reset();
        LiveCellsFixture::TearDown();
    }
    // No value means nothing is selected, which is not the same as an id that matches no category.
    void select(const std::optional<QString> &id) { container->read(selectedLiveCategoryProvider.notifier()).select(id); }
    // The order matters: the text is set first, then the debounced query is flushed, so the tests
    // need not sit out the typing delay.
    void search(const QString &text)
    {
        container->read(appSearchQueryProvider.notifier()).set(text);
        container->read(debouncedCatalogSearchQueryProvider.notifier()).flushNow();
    }
    QList<qint64> shownIds() const
    {
        QList<qint64> out;
        for (const LiveChannelRow &r : vm->rows())
            out.append(r.channel().streamId);
        return out;
    }
    // Compares the number of rows and nothing else, so it can tell a switch between news (30) and
    // sport (2) but would pass at once between two lists of equal length.
    bool settledOn(int rows) { return waitUntil([&] { return vm->channels()->rowCount() == rows; }); }

    std::unique_ptr<LiveScreenViewModel> vm;
};

TEST_F(LiveScreenModel, HidingTheSelectedCategoryGoesBackToDiscoveryAndDropsItsPill)
{
    select(QStringLiteral("sport"));
    ASSERT_TRUE(settledOn(2));
    EXPECT_FALSE(vm->discovery());
    EXPECT_TRUE(vm->sortable());
    container->read(hiddenLiveCategoryIdsProvider.notifier()).setHidden({QStringLiteral("news")});
    // There is no change to wait for here, so the pending events are run to give a mistaken reset
    // the chance to show before the selection is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(vm->selectedId(), QStringLiteral("sport")) << "hiding another category changes nothing";
    EXPECT_EQ(vm->categories().size(), 1);
    // The selected category joins the hidden ones. The reset to no selection may arrive later,
    // hence the wait on the next line.
    container->read(hiddenLiveCategoryIdsProvider.notifier()).setHidden({QStringLiteral("news"), QStringLiteral("sport")});
    ASSERT_TRUE(waitUntil([&] { return vm->selectedId().isEmpty(); }));
    EXPECT_TRUE(vm->discovery());
    EXPECT_TRUE(vm->categories().isEmpty());
}

// One category's count is read from the catalogue's index once it is there, and from the
// pills' counts before: the same either way, -1 for a category with no channels.
TEST_F(LiveScreenModel, ACategorysCountIsThePillsCountBeforeAndAfterTheCatalogueIsIndexed)
{
    // Besides the two real categories it asks for "films", which no channel has, and for the empty
    // id; both must give -1 rather than 0.
    const auto countsById = [&] {
        std::map<QString, int> out;
        for (const char *id : {"news", "sport", "films", ""})
            out[QString::fromLatin1(id)] = vm->categoryCount(QString::fromLatin1(id));
        return out;
    };
    const std::map<QString, int> expected{{"", -1}, {"films", -1}, {"news", 30}, {"sport", 2}};
    // Whether the index is ready this early is not asserted, as either state is valid. It just
    // labels a failure, and the counts must match in both.
    const bool indexedAtFirst = container->read(liveCatalogueIndexProvider).hasValue();
    EXPECT_EQ(countsById(), expected) << (indexedAtFirst ? "indexed" : "not indexed yet");
    ASSERT_TRUE(waitUntil([&] { return container->read(liveCatalogueIndexProvider).hasValue(); }));
    EXPECT_EQ(countsById(), expected) << "indexed";
    // An id missing from the pills' map reads as -1 through the default below, so both sources can
    // be held to the same expected table.
    const QVariantMap pills = vm->categoryCounts();
    for (const auto &[id, count] : expected)
        EXPECT_EQ(pills.value(id, -1).toInt(), count) << id.toStdString();
}

TEST_F(LiveScreenModel, SearchNarrowsTheSelectionAndClearingBringsItBack)
{
    select(QStringLiteral("news"));
    ASSERT_TRUE(settledOn(30));
    // Ids start at 100, so "News 12" is channel 112. Just the first row is checked, not how many
    // others match.
    search(QStringLiteral("news 12"));
    ASSERT_FALSE(vm->rows().isEmpty());
    EXPECT_EQ(vm->rows().first().channel().streamId, 112);
    EXPECT_FALSE(vm->sortable()) << "no sort header while searching";
    search(QStringLiteral("eurosport"));
    EXPECT_TRUE(vm->rows().isEmpty()) << "the search covers the selected category only";
    // A query of blanks counts as no search, so all 30 rows return.
    search(QStringLiteral("  "));
    EXPECT_EQ(vm->rows().size(), 30);
    // a search with nothing selected covers the whole catalogue
    select(std::nullopt);
    // The same word that found nothing within news now finds both sport channels, and a running
    // search takes the screen out of discovery although nothing is selected.
    search(QStringLiteral("eurosport"));
    ASSERT_TRUE(waitUntil([&] { return shownIds() == QList<qint64>({500, 501}); })) << shownIds().size();
    EXPECT_FALSE(vm->discovery());
}

// a folder whose channels a search hides is not an empty folder
TEST_F(LiveScreenModel, AFolderEmptiedByASearchSaysNoChannelsFound)
{
    // Nothing in this test puts a channel into folder f1, so it is truly empty. The search must
    // still take the empty-folder notice away, and a blank query must bring it back.
    select(LiveFavoriteScope::categoryIdFor(QStringLiteral("f1")));
    EXPECT_TRUE(vm->folderSelected());
    EXPECT_TRUE(vm->folderEmptyShown());
    search(QStringLiteral("eurosport"));
    EXPECT_TRUE(vm->folderSelected());
    EXPECT_FALSE(vm->folderEmptyShown());
    search(QStringLiteral(" "));
    EXPECT_TRUE(vm->folderEmptyShown());
    select(QStringLiteral("news"));
    EXPECT_FALSE(vm->folderEmptyShown());
}

TEST_F(LiveScreenModel, AnotherCategoryTakesThePlacesOfTheShownRowsWithoutAReset)
{
    select(QStringLiteral("news"));
    ASSERT_TRUE(settledOn(30));
    // what a view sees: a reset would destroy its delegates, rows changed in place are rebound;
    // the view goes back to the top before, and the selection is told once the rows are there
    QStringList seen;
    fw::CellListModel *rows = vm->channels();
    QObject::connect(rows, &QAbstractItemModel::modelReset, [&] { seen << QStringLiteral("reset"); });
    QObject::connect(rows, &QAbstractItemModel::rowsRemoved,
                     [&](const QModelIndex &, int first, int last) { seen << QStringLiteral("removed %1-%2").arg(first).arg(last); });
    QObject::connect(rows, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex &, int first, int last) { seen << QStringLiteral("inserted %1-%2").arg(first).arg(last); });
    QObject::connect(rows, &QAbstractItemModel::dataChanged, [&](const QModelIndex &from, const QModelIndex &to) {
        seen << QStringLiteral("changed %1-%2").arg(from.row()).arg(to.row());
    });
    QObject::connect(vm.get(), &LiveScreenViewModel::rowsStartingOver, [&] { seen << QStringLiteral("starting over"); });
    // The row count is read while the signal is being handled, so the recorded text proves that
    // the new rows were already in place when the selection was announced.
    QObject::connect(vm.get(), &LiveScreenViewModel::selectionChanged, [&] {
        seen << QStringLiteral("selected %1 with %2 rows").arg(vm->selectedId()).arg(rows->rowCount());
    });
    select(QStringLiteral("sport"));
    ASSERT_TRUE(settledOn(2));
    // Going from 30 rows to 2, the surplus 2 to 29 is removed first and the remaining 0 and 1 are
    // then rebound to the sport channels. The exact list also proves that no reset came in
    // between.
    EXPECT_EQ(seen, QStringList({QStringLiteral("starting over"), QStringLiteral("removed 2-29"), QStringLiteral("changed 0-1"),
                                 QStringLiteral("selected sport with 2 rows")}));
    EXPECT_EQ(shownIds(), QList<qint64>({500, 501}));
    EXPECT_EQ(rows->data(rows->index(1), Qt::UserRole + 1).toString(), QStringLiteral("Eurosport 2"));

    // back to the longer list: the new rows come in below the rebound ones
    seen.clear();
    select(QStringLiteral("news"));
    ASSERT_TRUE(settledOn(30));
    EXPECT_EQ(seen, QStringList({QStringLiteral("starting over"), QStringLiteral("inserted 2-29"), QStringLiteral("changed 0-1"),
                                 QStringLiteral("selected news with 30 rows")}));
    EXPECT_EQ(rows->data(rows->index(29), Qt::UserRole + 1).toString(), QStringLiteral("News 29"));

    // afterwards a change within the category still reaches the view row by row
    seen.clear();
    // Channel 103 sits in row 3, so hiding it must give a single removal of that row, with no
    // "starting over" and no new selection.
    container->read(liveChannelArrangementProvider.notifier())
        .hide({QStringLiteral("news"), QStringLiteral("News"), 103, QStringLiteral("News 3")}, {103});
    ASSERT_TRUE(settledOn(29));
    EXPECT_EQ(seen, QStringList({QStringLiteral("removed 3-3")}));
}

TEST_F(LiveScreenModel, PinnedRowsAreMarkedAndOpeningRemembersTheChannel)
{
    container->read(liveChannelArrangementProvider.notifier()).pin(QStringLiteral("sport"), 501);
    select(QStringLiteral("sport"));
    ASSERT_TRUE(settledOn(2));
    // Two rows are there with or without the pin, so the row count cannot show that it has been
    // applied; the flag on the first row can. The pin lifts 501 above 500.
    ASSERT_TRUE(waitUntil([&] { return vm->rows().first().pinned; }));
    EXPECT_EQ(vm->rows().first().channel().streamId, 501);
    EXPECT_FALSE(vm->rows().last().pinned);
    // The location carries the stream id and the title, percent-encoded: the space in "Eurosport
    // 2" becomes %20. The same call records 501 as last opened.
    EXPECT_EQ(vm->openLocation(0), QStringLiteral("/player/live/501?title=Eurosport%202"));
    EXPECT_EQ(vm->lastOpenedStreamId(), 501);
    // Row 7 is past the two shown, which yields an empty location.
    EXPECT_TRUE(vm->openLocation(7).isEmpty());
    // the favourites scope shows no pins
    select(QStringLiteral("__favorites__"));
    EXPECT_TRUE(vm->favoritesSelected());
    EXPECT_FALSE(vm->sortable());
}

} // namespace
} // namespace tavoro::testing
