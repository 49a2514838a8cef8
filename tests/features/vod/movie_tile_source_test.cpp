#include "core/library/movie_detail_request.h"
#include "core/library/movie_variant_artwork.h"
#include "core/tmdb/enrichment_cells.h"
#include "features/vod/movie_tile_source.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

Movie film(qint64 id, std::optional<QString> icon)
{
    Movie m;
    m.streamId = id;
    m.name = QStringLiteral("Film %1").arg(id);
    m.streamIcon = std::move(icon);
    return m;
}

TEST(MovieTiles, DiscoveryCardsWithoutAPosterBorrowOneGridTilesNever)
{
    const QString borrowed = QStringLiteral("http://panel.example/borrowed.jpg");
    int asked = 0;
    fw::ProviderContainer cells({
        enrichmentServiceProvider.overrideWithValue(nullptr),
        movieVariantArtworkProvider.overrideWith([&](fw::Ref &, const MovieSourceKey &) -> QCoro::Task<BorrowedArtwork> {
            ++asked;
            co_return BorrowedArtwork{borrowed, std::nullopt};
        }),
    });
    struct Case {
        const char *name;
        bool borrows;
        std::optional<QString> icon;
        QString shown;
    };
    const Case cases[] = {
        {"grid tile", false, std::nullopt, QString()},
        {"discovery card", true, std::nullopt, borrowed},
        {"discovery card with a blank icon", true, QStringLiteral(" null "), borrowed},
        {"discovery card with its own poster", true, QStringLiteral("http://panel.example/own.jpg"), borrowed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto source = std::make_shared<MovieTileSource>(QList<Movie>{film(7, c.icon)}, cells, true);
        source->setBorrowsPosters(c.borrows);
        LibraryTileModel model;
        model.setSource(source);
        model.requestArtwork(0);
        const auto poster = [&] { return model.data(model.index(0), LibraryTileModel::posterUrlRole).toString(); };
        if (!c.shown.isEmpty())
            EXPECT_TRUE(waitUntil([&] { return poster() == c.shown; })) << poster().toStdString();
        else
            EXPECT_EQ(poster(), QString());
    }
    EXPECT_EQ(asked, 1) << "the borrowed artwork of a film is looked up once";
}

// A sorted grid is an order over the category's films: its rows, their ids and the detail page's
// swipe-through order follow the order, not the list's own.
TEST(MovieTiles, ASortedGridShowsAndStepsThroughItsOrder)
{
    fw::ProviderContainer cells({enrichmentServiceProvider.overrideWithValue(nullptr)});
    const QList<Movie> films{film(1, std::nullopt), film(2, std::nullopt), film(3, std::nullopt), film(4, std::nullopt)};
    const OrderedList<Movie> sorted(films, std::make_shared<const OrderedList<Movie>::Order>(OrderedList<Movie>::Order{2, 0, 3, 1}));
    LibraryTileModel model;
    model.setSource(std::make_shared<MovieTileSource>(sorted, cells, false));
    ASSERT_EQ(model.rowCount(), 4);
    QList<qint64> shown;
    for (int row = 0; row < 4; ++row) {
        shown.append(model.idAt(row));
        EXPECT_EQ(model.data(model.index(row), LibraryTileModel::titleRole).toString(), QStringLiteral("Film %1").arg(shown.last()));
    }
    EXPECT_EQ(shown, (QList<qint64>{3, 1, 4, 2}));

    const QVariantMap detail = model.detailOf(1);
    EXPECT_EQ(detail.value(QStringLiteral("id")).toLongLong(), 1);
    const auto request = detail.value(QStringLiteral("request")).value<MovieDetailRequest>();
    ASSERT_TRUE(request.sequence);
    EXPECT_EQ(request.sequence->index(), 1);
    EXPECT_EQ(detailNeighbour(request.sequence, request.movie, 1)->streamId, 4);
    EXPECT_EQ(detailNeighbour(request.sequence, request.movie, -1)->streamId, 3);
    EXPECT_FALSE(detailNeighbour(request.sequence, films[1], 1)) << "the last of the order";
    EXPECT_FALSE(detailNeighbour(request.sequence, films[2], -1)) << "the first of the order";
}

} // namespace
} // namespace tavoro::testing
