/*
 * Runs the movie list, its sort modes, the discovery rows and the full lists behind them over 120
 * generated films. The films reach the providers through overrides, while category shards and the
 * stored discovery result are real files in a temporary directory. Tests choose a category, a sort
 * mode or hidden categories through notifiers and read the provider again to see the effect. A new
 * container over the same store stands for a new start of the app: it has only the files to go by,
 * not what was read before.
 */
#include "core/arrangement/category_visibility.h"
#include "core/catalog/catalog_sort.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/catalog_state/category_item_counts.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/history/favorites_notifier.h"
#include "core/library/vod_library_cells.h"
#include "core/prefs/appearance_preferences.h"
#include "core/prefs/interface_language.h"
#include "core/profiles/active_profile.h"
#include "core/storage/local_storage_provider.h"
#include "local_storage_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

const QString kProfile = QStringLiteral("p1");

// The added time grows with the id, so the highest id is the newest film. Ratings have only four
// values, 6 to 9: id 7 gives 6 + 7 % 4 = 9, id 120 gives 6.
Movie film(qint64 id, const QString &category, const QString &genre)
{
    Movie m;
    m.streamId = id;
    m.name = QStringLiteral("Film number %1").arg(id);
    m.categoryId = category;
    m.genre = genre;
    m.added = QString::number(1600000000 + id);
    m.rating = 6 + double(id % 4);
    m.year = QStringLiteral("2021");
    return m;
}

class VodLibraryCells : public LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        storage->setActiveProfileScope(kProfile);
        QDir().mkpath(store.rootPath() + QStringLiteral("/catalog"));
        // Odd ids go to category 10 and even ones to 20, 60 films each. Every third film is a
        // Drama, 40 in all, and the other 80 are Action.
        for (int i = 1; i <= 120; ++i)
            films.append(film(i, i % 2 ? QStringLiteral("10") : QStringLiteral("20"),
                              i % 3 ? QStringLiteral("Action") : QStringLiteral("Drama")));
        writeCanonical(films);
    }

    // Writes one film per line as JSON; the file is flushed and closed when f goes out of scope. A
    // failed ASSERT only returns from this helper, but as it is called from SetUp, gtest then
    // skips the test body.
    void writeCanonical(const QList<Movie> &records)
    {
        QFile f(store.canonicalPath(kProfile, QStringLiteral("movies")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const Movie &m : records)
            f.write(m.toJsonText() + '\n');
    }

    // The films are handed over as they stand at the call, so a test that appends to them or
    // rebuilds them does so before it asks for a container.
    std::unique_ptr<fw::ProviderContainer> container()
    {
        auto c = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            localStorageProvider.overrideWithValue(storage),
            catalogDiskStoreProvider.overrideWithValue(store),
            vodMoviesCatalogRawProvider.overrideWithValue(films),
            vodMoviesCatalogProvider.overrideWithValue(films),
            vodMoviesCanonicalCatalogProvider.overrideWithValue(films),
            vodCategoriesProvider.overrideWithValue(QList<Category>{{QStringLiteral("10"), QStringLiteral("Odd")},
                                                                    {QStringLiteral("20"), QStringLiteral("Even")}}),
        });
        c->read(activeProfileIdProvider.notifier()).activate(kProfile, *storage);
        return c;
    }

    // Sorted results are OrderedLists and pass directly, while a plain QList converts on the way
    // in, so both kinds can be compared by their ids in order.
    static QList<qint64> ids(const OrderedList<Movie> &list)
    {
        QList<qint64> out;
        for (const Movie &m : list)
            out.append(m.streamId);
        return out;
    }

    // The file the discovery rows are stored in and served from on a later start.
    QString resultPath() const { return store.derivedPath(kProfile, QStringLiteral("vod_discovery")); }

    std::shared_ptr<LocalStorage> storage{std::make_shared<LocalStorage>()};
    TempDir catalogRoot;
    CatalogDiskStore store{catalogRoot.path()};
    QList<Movie> films;
};

TEST_F(VodLibraryCells, SlicesFollowTheSelectedCategory)
{
    auto c = container();
    EXPECT_EQ(runTask(c->readAsync(vodStreamsProvider)).size(), 120);
    c->read(selectedVodCategoryProvider.notifier()).select(QStringLiteral("20"));
    const QList<qint64> even = ids(runTask(c->readAsync(vodStreamsProvider)));
    ASSERT_EQ(even.size(), 60);
    EXPECT_EQ(even.first(), 2);
    c->read(selectedVodCategoryProvider.notifier()).select(QStringLiteral("__favorites__"));
    EXPECT_TRUE(runTask(c->readAsync(vodStreamsProvider)).isEmpty());
    runTask(c->read(favoritesProvider.notifier()).setFavorite(QStringLiteral("vod"), 7, true));
    // Film 8 exists in this catalogue too. It is marked as a series favourite, so the result {7}
    // shows that the two kinds are kept apart.
    runTask(c->read(favoritesProvider.notifier()).setFavorite(QStringLiteral("series"), 8, true));
    EXPECT_EQ(ids(runTask(c->readAsync(vodStreamsProvider))), QList<qint64>{7});
    c->read(selectedVodCategoryProvider.notifier()).select(QStringLiteral("__downloaded__"));
    EXPECT_TRUE(runTask(c->readAsync(vodStreamsProvider)).isEmpty());
}

TEST_F(VodLibraryCells, SortModesOrderTheSliceAndComeBackUnchanged)
{
    auto c = container();
    // No mode has been chosen yet, so this is the order of the catalogue itself, which starts at
    // film 1.
    const QList<qint64> provider = ids(runTask(c->readAsync(vodSortedStreamsProvider)));
    ASSERT_EQ(provider.size(), 120);
    EXPECT_EQ(provider.first(), 1);
    c->read(vodSortModeProvider.notifier()).select(CatalogSortMode::newest);
    const QList<qint64> newest = ids(runTask(c->readAsync(vodSortedStreamsProvider)));
    EXPECT_EQ(newest.first(), 120);
    c->read(vodSortModeProvider.notifier()).select(CatalogSortMode::oldest);
    EXPECT_EQ(ids(runTask(c->readAsync(vodSortedStreamsProvider))).first(), 1);
    // a mode chosen again gives the same order (served from the recent sorts)
    c->read(vodSortModeProvider.notifier()).select(CatalogSortMode::newest);
    EXPECT_EQ(ids(runTask(c->readAsync(vodSortedStreamsProvider))), newest);
    // Going back must give the very first order again. A sort that rearranged the shared list in
    // place would fail here.
    c->read(vodSortModeProvider.notifier()).select(CatalogSortMode::provider);
    EXPECT_EQ(ids(runTask(c->readAsync(vodSortedStreamsProvider))), provider);
}

// A category past the worker threshold, sorted: an order over the category's own list (its
// films are not copied), element for element the copied sort of that list.
TEST_F(VodLibraryCells, ALargeSortedCategoryIsAnOrderOverTheCategorysOwnList)
{
    // Adds films 121 to 4200, which are 4,080 in category 30. The times repeat every 40 ids, so
    // about a hundred films share each one, and every eleventh film has none. The titles mix Latin
    // text with ß and Arabic script, so the title order has to deal with more than ASCII.
    for (int i = 121; i <= 4200; ++i) {
        Movie m = film(i, QStringLiteral("30"), QStringLiteral("Drama"));
        m.name = (i % 3 ? QStringLiteral("Straße %1") : QStringLiteral("الرسالة %1")).arg(i);
        // runs of equal dates and ratings: ties keep the list's order
        m.added = i % 11 ? std::optional<QString>(QString::number(1600000000 + i % 40)) : std::nullopt;
        films.append(m);
    }
    auto c = container();
    c->read(selectedVodCategoryProvider.notifier()).select(QStringLiteral("30"));
    const QList<Movie> slice = runTask(c->readAsync(vodStreamsProvider));
    ASSERT_EQ(slice.size(), 4080);
    // The provider mode is left out because it keeps the list's own order and there would be
    // nothing to compare.
    for (const CatalogSortMode mode :
         {CatalogSortMode::newest, CatalogSortMode::oldest, CatalogSortMode::rating, CatalogSortMode::title}) {
        c->read(vodSortModeProvider.notifier()).select(mode);
        const OrderedList<Movie> sorted = runTask(c->readAsync(vodSortedStreamsProvider));
        // QList shares its data until one side is changed. The same data block on both sides
        // proves that no film was copied, and slice is const, so it cannot detach by itself.
        EXPECT_TRUE(sorted.source().isSharedWith(slice)) << int(mode);
        // The reference is a sort that returns its own list of films, given the same slice and
        // mode and reading date, name and rating through the three functions.
        const QList<Movie> copied = runTask(sortCatalog(
            slice, mode, [](const Movie &m) { return m.added; }, [](const Movie &m) { return m.name; },
            [](const Movie &m) { return m.rating; }));
        // Ids are compared place by place, so films with equal dates or ratings must also come out
        // in the same order in both sorts.
        EXPECT_EQ(ids(sorted), ids(copied)) << int(mode);
    }
}

TEST_F(VodLibraryCells, DiscoveryIsComputedOnceThenServedFromTheStoredResult)
{
    // Declared outside the block because it is needed after the first container is gone. That
    // container ends with the block, so the second one cannot answer from its memory.
    LibraryDiscoveryRows<Movie> first;
    {
        auto c = container();
        first = runTask(c->readAsync(vodDiscoveryRowsProvider));
    }
    ASSERT_EQ(first.newArrivals.size(), 30);
    // Film 120 has the latest added time, so it leads the row of 30.
    EXPECT_EQ(first.newArrivals.first().streamId, 120);
    EXPECT_FALSE(first.rails.isEmpty());
    ASSERT_TRUE(QFile::exists(resultPath()));

    // the next start: the same catalogue file (size and time) gives the stored rows, which the
    // file now holds although the records on disk were changed behind the store's back
    QFile file(resultPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    // Film 999 is in neither the catalogue nor the overrides, so it can only come back if the rows
    // are read from this file. The other rows in the file stay as they were.
    stored.insert(QStringLiteral("newArrivals"), QJsonArray{film(999, QStringLiteral("10"), QString()).toJson()});
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(stored).toJson());
    file.close();
    auto c = container();
    // The stored file is still used after this call, as the rows read next contain 999.
    invalidateVodDiscoveryDiskResultForWidget(*c);
    const LibraryDiscoveryRows<Movie> again = runTask(c->readAsync(vodDiscoveryRowsProvider));
    EXPECT_EQ(ids(again.newArrivals), QList<qint64>{999});
    // This row was not edited, so it also shows that films keep their ids and order through the
    // stored JSON.
    EXPECT_EQ(ids(again.mustWatch), ids(first.mustWatch));
}

TEST_F(VodLibraryCells, HidingACategoryRecomputesBeforeShowing)
{
    auto c = container();
    // Computes and stores rows with both categories first, so that there is an outdated result
    // which the change below has to replace.
    runTask(c->readAsync(vodDiscoveryRowsProvider));
    c->read(hiddenVodCategoryIdsProvider.notifier()).setHidden({QStringLiteral("20")});
    const LibraryDiscoveryRows<Movie> rows = runTask(c->readAsync(vodDiscoveryRowsProvider));
    // Without this check an empty row would let the loop pass without testing anything.
    ASSERT_FALSE(rows.newArrivals.isEmpty());
    for (const Movie &m : rows.newArrivals + rows.mustWatch)
        EXPECT_EQ(m.categoryId, QStringLiteral("10"));
}

TEST_F(VodLibraryCells, FullListsOpenWithTheirRowsAndAreComputedLive)
{
    auto c = container();
    const LibraryDiscoveryRows<Movie> rows = runTask(c->readAsync(vodDiscoveryRowsProvider));
    const QList<qint64> fresh = ids(runTask(c->readAsync(vodNewArrivalsBrowseProvider)));
    ASSERT_EQ(fresh.size(), 120);
    // The full list starts with exactly the films of the row, so opening it does not move what was
    // already shown.
    EXPECT_EQ(fresh.mid(0, rows.newArrivals.size()), ids(rows.newArrivals));
    // The list runs down from 120, so index 30, the first film past the row, is 120 - 30 = 90.
    EXPECT_EQ(fresh.at(30), 90);
    const QList<qint64> mustWatch = ids(runTask(c->readAsync(vodMustWatchBrowseProvider)));
    ASSERT_FALSE(mustWatch.isEmpty());
    // A film in the new arrivals row must not be repeated in the must-watch list.
    for (const Movie &m : rows.newArrivals)
        EXPECT_FALSE(mustWatch.contains(m.streamId)) << m.streamId;
}

TEST_F(VodLibraryCells, AProviderCategoryIsReadFromItsShardWhenTheBuildWroteOne)
{
    // Puts a category's films where the store looks for its shard. The folder is made first,
    // because opening a file does not create it.
    const auto writeShard = [&](const QString &category, const QList<Movie> &records) {
        const QString path = store.categoryShardPath(kProfile, QStringLiteral("movies"), category);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const Movie &m : records)
            f.write(m.toJsonText() + '\n');
    };
    // the shard holds other films than the raw list would give: the slice is the shard's
    writeShard(QStringLiteral("20"), {film(500, QStringLiteral("20"), QStringLiteral("Drama")),
                                      film(501, QStringLiteral("20"), QStringLiteral("Drama"))});
    // A file without lines is not the same as no file: it says that the category is empty, and the
    // raw list must not be used instead.
    writeShard(QStringLiteral("30"), {});
    auto c = container();
    c->read(selectedVodCategoryProvider.notifier()).select(QStringLiteral("20"));
    EXPECT_EQ(ids(runTask(c->readAsync(vodStreamsProvider))), (QList<qint64>{500, 501}));
    c->read(selectedVodCategoryProvider.notifier()).select(QStringLiteral("30"));
    EXPECT_TRUE(runTask(c->readAsync(vodStreamsProvider)).isEmpty()) << "an empty shard is an empty category";
    // no shard: the raw list is filtered
    c->read(selectedVodCategoryProvider.notifier()).select(QStringLiteral("10"));
    EXPECT_EQ(runTask(c->readAsync(vodStreamsProvider)).size(), 60);
}

// Films as a catalogue read gives them: every text its own allocation, not a shared literal.
TEST_F(VodLibraryCells, ACategoryWithoutAShardHoldsEveryFilmOfTheReadList)
{
    for (Movie &m : films)
        m = Movie::fromJson(m.toJson());
    // A QStringLiteral points at static data and reports a capacity of 0. A larger value shows
    // that the trip through JSON gave the text its own allocation, which this test depends on.
    ASSERT_GT(films.first().categoryId->capacity(), 0) << "a literal's text has no allocation";
    auto c = container();
    // Category 10 is read again after 20. If filtering took texts out of the shared list instead
    // of leaving it whole, a later pass would find fewer than 60 films.
    for (const QString &category : {QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("10")}) {
        c->read(selectedVodCategoryProvider.notifier()).select(category);
        const QList<qint64> slice = ids(runTask(c->readAsync(vodStreamsProvider)));
        ASSERT_EQ(slice.size(), 60) << qPrintable(category);
        // Odd ids run from 1 to 119 and even ones from 2 to 120, so both ends of the slice are
        // checked as well as its size.
        EXPECT_EQ(slice.first(), category == u"10" ? 1 : 2);
        EXPECT_EQ(slice.last(), category == u"10" ? 119 : 120);
    }
}

} // namespace
} // namespace tavoro::testing
