/*
 * Tests that a browse request left in a provider is handed to the consumer built for its content
 * kind, once, and is cleared when taken. Delivery waits for the event loop, so the cases run
 * processEvents before they look at the handlers' effects and at the provider's value.
 */
#include "core/discovery/browse_requests.h"

#include "test_support.h"

#include <gtest/gtest.h>

using namespace tavoro;

TEST(BrowseRequests, ScreenTakesOnlyRequestsOfItsKindOnce)
{
    fw::ProviderContainer c;
    int movieGenres = 0;
    int seriesGenres = 0;
    c.read(genreBrowseRequestProvider.notifier()).set({10765, DiscoveryContentKind::series});
    auto movies = std::make_unique<BrowseRequestConsumer>(
        c, DiscoveryContentKind::movie, BrowseRequestConsumer::Handlers{.openGenre = [&](int) { ++movieGenres; }});
    // The movie consumer meets a pending series request and must leave it in place, or the series
    // screen would later find nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(movieGenres, 0);
    EXPECT_TRUE(c.read(genreBrowseRequestProvider).has_value());

    // written before the series screen exists: taken when it is built
    int lastGenre = 0;
    BrowseRequestConsumer series(c, DiscoveryContentKind::series,
                                 {.openGenre = [&](int id) { ++seriesGenres; lastGenre = id; }});
    QCoreApplication::processEvents();
    EXPECT_EQ(seriesGenres, 1);
    EXPECT_EQ(lastGenre, 10765);
    EXPECT_FALSE(c.read(genreBrowseRequestProvider).has_value());
    QCoreApplication::processEvents();
    EXPECT_EQ(seriesGenres, 1);
}

TEST(BrowseRequests, TrendingAndRecommendationsReachTheirScreen)
{
    fw::ProviderContainer c;
    int trending = 0;
    RecommendationsSeed seed;
    BrowseRequestConsumer series(c, DiscoveryContentKind::series,
                                 {.openTrending = [&] { ++trending; },
                                  .openRecommendations = [&](const RecommendationsSeed &s) { seed = s; }});
    // open() returns the kind it aimed the request at, which has to be series for this consumer to
    // receive it.
    EXPECT_EQ(c.read(trendingBrowseRequestProvider.notifier()).open(), DiscoveryContentKind::series);
    c.read(recommendationsBrowseRequestProvider.notifier())
        .set({DiscoveryContentKind::series, {QStringLiteral("Dark"), 70523}});
    QCoreApplication::processEvents();
    EXPECT_EQ(trending, 1);
    EXPECT_EQ(seed.tmdbId, 70523);
    EXPECT_FALSE(c.read(trendingBrowseRequestProvider).has_value());
}

TEST(BrowseRequests, ScreenGoneBeforeTheFrameNeitherClearsNorOpens)
{
    fw::ProviderContainer c;
    int opened = 0;
    auto movies = std::make_unique<BrowseRequestConsumer>(
        c, DiscoveryContentKind::movie, BrowseRequestConsumer::Handlers{.openGenre = [&](int) { ++opened; }});
    QCoreApplication::processEvents();
    c.read(genreBrowseRequestProvider.notifier()).set({28, DiscoveryContentKind::movie});
    // The consumer goes between the write and the delivery. Its callback must then neither run nor
    // clear the request, which stays for a later screen.
    movies.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(c.read(genreBrowseRequestProvider).has_value());
}
