// The part of a tile source that is the same for every kind: the list of records (a sorted
// library list is an order over its records, not a copy of them), the tiles a
// rail hands in (a trending rail's TMDB title, poster and line) served first, and the
// enrichment service of the account for cached official records. A kind says how one record
// becomes a tile, how its official artwork is looked up, and what its detail page needs.
#pragma once

#include "library_tile_model.h"

#include "core/models/ordered_list.h"
#include "framework/caught.h"
#include "framework/cells.h"

#include <QList>

#include <memory>

namespace tavoro {

class EnrichmentService;

template<typename Record>
class LibraryRecordTiles : public LibraryTileSource {
public:
    int count() const override { return int(m_records.size()); }
    LibraryTile tileAt(int row) const override { return row < m_provided.size() ? m_provided.at(row) : tileOf(m_records.at(row)); }

    const OrderedList<Record> &records() const { return m_records; }
    // Rows whose lookups find no poster borrow one from another entry of the same title
    // (discovery cards; show tiles always).
    void setBorrowsPosters(bool borrows) { m_borrows = borrows; }

protected:
    LibraryRecordTiles(OrderedList<Record> records, QList<LibraryTile> provided, fw::ProviderContainer &cells, bool officialTitles,
                       std::shared_ptr<const EnrichmentService> enrichment)
        : m_records(std::move(records)), m_provided(std::move(provided)), m_cells(&cells),
          m_enrichment(std::move(enrichment)), m_officialTitles(officialTitles)
    {
    }

    virtual LibraryTile tileOf(const Record &record) const = 0;
    // A rail handed in a TMDB poster for the row: nothing better is to be found.
    bool hasProvidedTmdbPoster(int row) const;

    OrderedList<Record> m_records;
    QList<LibraryTile> m_provided;
    fw::ProviderContainer *m_cells;
    std::shared_ptr<const EnrichmentService> m_enrichment;
    bool m_officialTitles;
    bool m_borrows{false};
};

// The account's enrichment service, or none when TMDB cannot be reached from this account.
std::shared_ptr<const EnrichmentService> libraryEnrichmentService(fw::ProviderContainer &cells);
bool isProvidedTmdbPoster(const QList<LibraryTile> &provided, int row);

template<typename Record>
bool LibraryRecordTiles<Record>::hasProvidedTmdbPoster(int row) const
{
    return isProvidedTmdbPoster(m_provided, row);
}

} // namespace tavoro
