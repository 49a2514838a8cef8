/*
 * Writes raw catalogue files, one JSON record per line, into a temporary store and reads
 * favourites back from them for the same profile "p". The results keep two outcomes apart: an
 * empty list means there was nothing to look for, while nullopt means the catalogue could not give
 * an answer.
 */
#include "core/catalog_build/favorite_catalog_reader.h"

#include "core/catalog_store/catalog_disk_store.h"
#include "test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tavoro;
using tavoro::testing::runTask;
using tavoro::testing::TempDir;

namespace {

// The file is flushed and closed when f goes out of scope, so a read after this call sees all the
// bytes. A failed ASSERT_TRUE leaves only this helper, not the calling test.
void writeFavoriteRaw(const CatalogDiskStore &store, const QString &kind, const QByteArray &text)
{
    QDir().mkpath(store.catalogDir());
    QFile f(store._path(u"p"_qs, kind));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

}  // namespace

TEST(FavoriteCatalogReader, NoFavouritesOrNoCatalogue)
{
    TempDir dir;
    CatalogDiskStore store(dir.path());
    // With no ids wanted, the answer is an empty list even without a store; one wanted id turns
    // the same call into nullopt.
    EXPECT_EQ(runTask(readFavoriteMoviesFromDisk(nullptr, u"p"_qs, {}, {})), QList<Movie>{});
    EXPECT_EQ(runTask(readFavoriteMoviesFromDisk(nullptr, u"p"_qs, {1}, {})), std::nullopt);
    EXPECT_EQ(runTask(readFavoriteMoviesFromDisk(&store, std::nullopt, {1}, {})), std::nullopt);
    EXPECT_EQ(runTask(readFavoriteMoviesFromDisk(&store, u""_qs, {1}, {})), std::nullopt);
    // Store and profile are both given here, but no file was written.
    EXPECT_EQ(runTask(readFavoriteMoviesFromDisk(&store, u"p"_qs, {1}, {})), std::nullopt);
}

TEST(FavoriteCatalogReader, FileOrderAdultAndHiddenRules)
{
    TempDir dir;
    CatalogDiskStore store(dir.path());
    const QByteArray lines = R"({"stream_id":5,"name":"Five","category_id":"a"}
{"stream_id":1,"name":"[XXX] Something","category_id":"a"}
{"stream_id":3,"name":"Hidden","category_id":"h"}
{"stream_id":2,"name":"Two","category_id":"a"}
{"stream_id":5,"name":"Five again","category_id":"a"}
)";
    writeFavoriteRaw(store, u"movies"_qs, lines);
    writeFavoriteRaw(store, u"live"_qs, lines);

    // Traced by line: 5 is kept, 1 is dropped for its [XXX] name, 3 for hidden category h, 2 is
    // kept, and the second 5 is a repeat. Id 404 has no record and does not fail the read.
    const auto movies = runTask(readFavoriteMoviesFromDisk(&store, u"p"_qs, {2, 1, 3, 5, 404}, {u"h"_qs}));
    ASSERT_TRUE(movies);
    QStringList names;
    for (const Movie &m : *movies)
        names.append(m.name);
    EXPECT_EQ(names, (QStringList{u"Five"_qs, u"Two"_qs}));

    // Live keeps the [XXX] record that movies drop, and it comes first because its line precedes
    // that of 2.
    const auto live = runTask(readFavoriteLiveFromDisk(&store, u"p"_qs, {1, 2}, {}));
    ASSERT_TRUE(live);
    ASSERT_EQ(live->size(), 2);
    EXPECT_EQ(live->front().name, u"[XXX] Something");
}

TEST(FavoriteCatalogReader, UnreadableFileGivesNone)
{
    TempDir dir;
    CatalogDiskStore store(dir.path());
    // The first record lacks its closing brace and the second, the one asked for, is not valid
    // JSON either.
    writeFavoriteRaw(store, u"series"_qs, "{\"series_id\":1,\"name\":\"A\"\n{\"series_id\":2, broken\n");
    EXPECT_EQ(runTask(readFavoriteSeriesFromDisk(&store, u"p"_qs, {2}, {})), std::nullopt);
}
