// Shows as library tiles: the poster first shown without waiting (cached official poster, else
// the provider's cover), and once a tile is on screen a race for a better cover between the
// official artwork and the panel's details of the show (asked through one bounded queue, so a
// screen of tiles never fires a request each at once).
#pragma once

#include "shared/library/library_record_tiles.h"

#include "core/models/series.h"

namespace tavoro {

class BoundedRequestQueue;

class SeriesTileSource : public LibraryRecordTiles<Series> {
public:
    SeriesTileSource(OrderedList<Series> series, fw::ProviderContainer &cells, bool officialTitles);
    // With the tiles a rail hands in (a trending rail's TMDB name, poster and line), row by row.
    SeriesTileSource(QList<Series> series, QList<LibraryTile> provided, fw::ProviderContainer &cells);

    qint64 idAt(int row) const override { return m_records.at(row).seriesId; }
    void requestOfficial(int row, std::function<void(std::optional<LibraryTile>)> done) const override;
    void releaseOfficial(int row) const override;
    void requestBorrowed(int row, std::function<void(std::optional<LibraryTile>)> done) const override;
    bool borrowsOnImageFailure() const override { return true; }
    QString pinKind() const override { return QStringLiteral("series"); }
    QVariantMap detailOf(int row) const override;

    // The queue of the panel's show details the tiles share (at most four at once).
    static BoundedRequestQueue &detailsQueue();

protected:
    LibraryTile tileOf(const Series &series) const override;

private:
    static void borrowCover(fw::ProviderContainer *cells, Series series, std::optional<QString> shown,
                            std::optional<struct EnrichedContent> official, bool officialTitles,
                            std::function<void(std::optional<LibraryTile>)> done);
};

} // namespace tavoro
