// Films as library tiles: the poster first shown without waiting (cached official poster, else
// the provider's), official titles where the list allows them, and the official lookup of one
// film through the enrichment cells.
#pragma once

#include "library_tile_model.h"

#include "core/models/movie.h"
#include "framework/cells.h"

#include <QList>

namespace tavoro {

class EnrichmentService;

class MovieTileSource : public LibraryTileSource {
public:
    MovieTileSource(QList<Movie> movies, fw::ProviderContainer &cells, bool officialTitles);
    // With the tiles a rail hands in (a trending rail's TMDB title, poster and line), row by row.
    MovieTileSource(QList<Movie> movies, QList<LibraryTile> provided, fw::ProviderContainer &cells);

    int count() const override { return int(m_movies.size()); }
    qint64 idAt(int row) const override { return m_movies.at(row).streamId; }
    LibraryTile tileAt(int row) const override;
    void requestOfficial(int row, std::function<void(std::optional<LibraryTile>)> done) const override;
    QString pinKind() const override { return QStringLiteral("vod"); }
    QVariantMap detailOf(int row) const override;

    const QList<Movie> &movies() const { return m_movies; }

private:
    static LibraryTile tileWith(const Movie &movie, const struct EnrichedContent *official, bool officialTitles);

    QList<Movie> m_movies;
    QList<LibraryTile> m_provided;
    fw::ProviderContainer *m_cells;
    std::shared_ptr<const EnrichmentService> m_enrichment;
    bool m_officialTitles;
};

} // namespace tavoro
