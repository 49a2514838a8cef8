/*
 * Checks where a series tile gets its poster: from the show's own cover, from the panel's details,
 * or borrowed from a variant when neither has one or the cover fails to load. A LibraryTileModel
 * is given a SeriesTileSource over a single show, and requestArtwork() and posterFailed() drive it
 * as a view would. The providers are replaced by coroutines with fixed answers, and a counter
 * records each borrowing.
 */
#include "core/library/series_info_cells.h"
#include "core/library/series_variant_cover.h"
#include "core/tmdb/enrichment_cells.h"
#include "features/series/series_tile_source.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

const QString kOwn = QStringLiteral("http://panel.example/own.jpg");
const QString kLent = QStringLiteral("http://panel.example/lent.jpg");

Series show(qint64 id, std::optional<QString> cover)
{
    Series s;
    s.seriesId = id;
    s.name = QStringLiteral("Show %1").arg(id);
    s.cover = std::move(cover);
    return s;
}

class SeriesTiles : public ::testing::Test {
protected:
    fw::ProviderContainer cells{{
        enrichmentServiceProvider.overrideWithValue(nullptr),
        // the panel's details carry the show's own cover, if any
        seriesInfoProvider.overrideWith([](fw::Ref &, const qint64 &id) -> QCoro::Task<SeriesInfo> {
            // Only show 1 has a cover in its details; any other id comes back without one, which
            // is what sends show 2 on to borrow.
            co_return SeriesInfo{show(id, id == 1 ? std::optional<QString>(kOwn) : std::nullopt), {}};
        }),
        seriesVariantCoverProvider.overrideWith([this](fw::Ref &, const qint64 &) -> QCoro::Task<std::optional<QString>> {
            ++lent;
            co_return kLent;
        }),
    }};
    // Initialised after cells, whose override counts into it, so that override must not run while
    // the container is being built.
    int lent{0};
};

TEST_F(SeriesTiles, AShowWithoutACoverAnywhereBorrowsOne)
{
    LibraryTileModel model;
    model.setSource(std::make_shared<SeriesTileSource>(QList<Series>{show(2, std::nullopt)}, cells, true));
    model.requestArtwork(0);
    EXPECT_TRUE(waitUntil([&] { return model.data(model.index(0), LibraryTileModel::posterUrlRole).toString() == kLent; }));
}

TEST_F(SeriesTiles, ACoverThatFailsToLoadIsReplacedOnce)
{
    LibraryTileModel model;
    model.setSource(std::make_shared<SeriesTileSource>(QList<Series>{show(1, kOwn)}, cells, true));
    // Reads the model afresh at each call, so waitUntil sees the poster change.
    const auto poster = [&] { return model.data(model.index(0), LibraryTileModel::posterUrlRole).toString(); };
    model.requestArtwork(0);
    QCoreApplication::processEvents();
    ASSERT_EQ(poster(), kOwn);
    EXPECT_EQ(lent, 0) << "a show whose own cover is found borrows nothing";

    // a failure of a cover the tile no longer shows starts nothing
    model.posterFailed(0, QStringLiteral("http://panel.example/old.jpg"));
    QCoreApplication::processEvents();
    EXPECT_EQ(lent, 0);
    model.posterFailed(0, kOwn);
    EXPECT_TRUE(waitUntil([&] { return poster() == kLent; }));
    // Now the borrowed cover fails too. Borrowing again would return the same address, so the
    // count has to stay at 1.
    model.posterFailed(0, kLent);
    QCoreApplication::processEvents();
    EXPECT_EQ(lent, 1) << "at most once per show";
}

} // namespace
} // namespace tavoro::testing
