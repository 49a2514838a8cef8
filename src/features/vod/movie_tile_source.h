// Films as library tiles: the poster first shown without waiting (cached official poster, else
// the provider's), official titles where the list allows them, and the official lookup of one
// film through the enrichment cells.
#pragma once

#include "shared/library/library_record_tiles.h"

#include "core/models/movie.h"

namespace tavoro {

class MovieTileSource : public LibraryRecordTiles<Movie> {
public:
    MovieTileSource(OrderedList<Movie> movies, fw::ProviderContainer &cells, bool officialTitles);
    // With the tiles a rail hands in (a trending rail's TMDB title, poster and line), row by row.
    MovieTileSource(QList<Movie> movies, QList<LibraryTile> provided, fw::ProviderContainer &cells);

    qint64 idAt(int row) const override { return m_records.at(row).streamId; }
    void requestOfficial(int row, std::function<void(std::optional<LibraryTile>)> done) const override;
    void requestBorrowed(int row, std::function<void(std::optional<LibraryTile>)> done) const override;
    QString pinKind() const override { return QStringLiteral("vod"); }
    QVariantMap detailOf(int row) const override;

    const OrderedList<Movie> &movies() const { return m_records; }

protected:
    LibraryTile tileOf(const Movie &movie) const override;

private:
    static LibraryTile tileWith(const Movie &movie, const struct EnrichedContent *official, bool officialTitles);
    static void borrowPoster(fw::ProviderContainer *cells, Movie movie, std::optional<QString> shown,
                             std::optional<EnrichedContent> official, bool officialTitles,
                             std::function<void(std::optional<LibraryTile>)> done);
};

} // namespace tavoro
