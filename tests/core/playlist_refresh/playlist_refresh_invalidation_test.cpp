// Which home results a stored catalogue change sends back to their builders: the stored genre
// rails and because-you-watched rows must be read again after films or series changed, or they
// keep showing titles of the old catalogue; the search index after any change.
#include "core/playlist_refresh/playlist_refresh_invalidation.h"

#include "core/catalog_store/catalog_disk_store.h"
#include "core/discovery/genre_browse_index.h"
#include "core/discovery/trending_cells.h"
#include "core/home/home_because_you_watched.h"
#include "core/home/home_genre_disk_result.h"
#include "core/home/home_genre_rows.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace tavoro {
namespace {

// One row of the table. homeRebuilt covers the four home cells only; what the search cell should
// do is worked out from changed alone.
struct InvalidationCase {
    const char *name;
    QSet<QString> changed;
    QSet<QString> coldDelivered;
    bool homeRebuilt;
};

class HomeResultsAfterCatalogueChange : public ::testing::TestWithParam<InvalidationCase> {
protected:
    // Replaces a provider's builder with one that counts its runs under name and returns an empty
    // T. The lambda holds its own shared pointer to the counts, not the fixture, so a builder task
    // can still write to them whenever it runs.
    template<typename T, typename P>
    fw::Override counted(const P &provider, const char *name)
    {
        auto builds = m_builds;
        return provider.overrideWith([builds, name](fw::Ref &) -> QCoro::Task<T> {
            ++(*builds)[name];
            co_return T{};
        });
    }
    // Returns a copy, so the test can take entries out without disturbing the live counts.
    std::map<std::string, int> builds() const { return *m_builds; }

    std::shared_ptr<std::map<std::string, int>> m_builds = std::make_shared<std::map<std::string, int>>();
};

TEST_P(HomeResultsAfterCatalogueChange, StoredHomeResultsFollowTheKindsThatChanged)
{
    const InvalidationCase &c = GetParam();
    fw::ProviderContainer cells(std::vector<fw::Override>{
        counted<std::optional<_HomeGenreDiskResult>>(_homeGenreDiskResultProvider, "genreDisk"),
        counted<QList<BecauseYouWatchedRow>>(homeBecauseYouWatchedProvider, "becauseYouWatched"),
        counted<QList<HomeGenreRecommendationRow>>(cachedHomeGenreRowsProvider, "cachedGenreRows"),
        counted<std::optional<QList<MatchedTrendingMovie>>>(_matchedTrendingMoviesDiskProvider, "trendingDisk"),
        homeSearchServiceConfigProvider.overrideWith([builds = m_builds](fw::Ref &) -> std::optional<HomeSearchConfig> {
            ++(*builds)["search"];
            return std::nullopt;
        }),
    });
    // The subscriptions live to the end of the test, so the cells are still listened to when they
    // are invalidated.
    std::vector<fw::Subscription> keep;
    keep.push_back(cells.listen(_homeGenreDiskResultProvider, [](const auto &) {}));
    keep.push_back(cells.listen(homeBecauseYouWatchedProvider, [](const auto &) {}));
    keep.push_back(cells.listen(cachedHomeGenreRowsProvider, [](const auto &) {}));
    keep.push_back(cells.listen(_matchedTrendingMoviesDiskProvider, [](const auto &) {}));
    keep.push_back(cells.listen(homeSearchServiceConfigProvider, [](const auto &) {}));
    // Five names in the map mean each builder has run once. Invalidating before that would blur
    // the first build with a rebuild.
    ASSERT_TRUE(testing::waitUntil([&] { return builds().size() == 5; }));

    _invalidateXtreamPlaylistProviders(cells, c.changed, c.coldDelivered);
    // The condition is never true, so this simply keeps waiting for 50 ms. That gives rebuilds
    // time to run, and unwanted ones time to show up in the rows that expect none.
    testing::waitUntil([] { return false; }, std::chrono::milliseconds(50));

    // Taking "search" out of the map leaves just the four home cells for the loop below.
    std::map<std::string, int> counts = builds();
    // the search index follows every stored change, films, series or channels
    EXPECT_EQ(counts.extract("search").mapped(), c.changed.isEmpty() ? 1 : 2);
    for (const auto &[cell, count] : counts)
        EXPECT_EQ(count, c.homeRebuilt ? 2 : 1) << cell;
}

// In "filmsAlreadyDelivered" movies are both changed and delivered: search goes to 2 while the
// home cells stay at 1. With films changed but not delivered, all five reach 2.
INSTANTIATE_TEST_SUITE_P(
    Kinds, HomeResultsAfterCatalogueChange,
    ::testing::Values(InvalidationCase{"films", {catalogkind::movies}, {}, true},
                      InvalidationCase{"series", {catalogkind::series}, {}, true},
                      InvalidationCase{"channelsOnly", {catalogkind::live}, {}, false},
                      InvalidationCase{"filmsAlreadyDelivered", {catalogkind::movies}, {catalogkind::movies}, false},
                      InvalidationCase{"nothing", {}, {}, false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace tavoro
