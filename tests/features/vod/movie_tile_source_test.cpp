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

} // namespace
} // namespace tavoro::testing
