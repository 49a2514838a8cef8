/*
 * Runs the pickers over the visible part of a catalogue. One pass drops hidden items, feeds the
 * must-watch shortlist and gathers a capped list of items for the genre rails. The pickers then
 * run in a fixed order, because the new arrivals are excluded from the must-watch row and the
 * must-watch ids from the rails. The two browse functions apply the same visibility rule and
 * pickers with larger limits, and take the row already shown from the caller.
 */
#include "discovery_rows.h"

#include "core/discovery/home_genre_scoring.h"

#include <utility>

namespace tavoro {

LibraryDiscoveryPicks computeLibraryDiscoveryPicks(const LibraryDiscoveryInput &input)
{
    DiscoveryMustWatchShortlist shortlist(input.currentYear, input.preferredLanguages);
    // the visible items: the input itself until a hidden one turns up (copying 200,000 items
    // costs more than the rest of the rows)
    bool hiddenSeen = false;
    QList<LibraryDiscoveryItem> visible;
    // stream id -> position in the genre list; a later duplicate replaces the item in place
    QHash<qint64, qsizetype> genrePosition;
    QList<LibraryDiscoveryItem> genreItems;
    QHash<QString, int> familyCounts;
    GenreLabelMemo memo;
    for (qsizetype at = 0; at < input.items.size(); ++at) {
        const LibraryDiscoveryItem &item = input.items[at];
        if (item.categoryId && input.hiddenCategoryIds.contains(*item.categoryId)) {
            // On the first hidden item, say at position 3, items 0 to 2 are copied; from then on
            // each visible item is appended. The copy has to happen before the continue, or the
            // items ahead of it would be lost.
            if (!std::exchange(hiddenSeen, true))
                visible = input.items.first(at);
            continue;
        }
        // Offered before the family caps are applied, so a title without a genre or in a full
        // family can still become a must-watch.
        shortlist.offer(item.tmdbId && *item.tmdbId > 0, item.id, item.name, libraryItemRating(item, input.kind),
                        _yearFrom({item.year, item.releaseDate}));
        if (hiddenSeen)
            visible.append(item);

        const QStringList labels = libraryGenreLabelsOf(item, input.categoryNames, memo);
        QStringList families;
        for (qsizetype i = 0; i < labels.size() && i < librarydiscovery::labelsPerItem; ++i)
            if (const auto family = discoveryGenreFamilyKey(labels[i]); family && !families.contains(*family))
                families.append(*family);
        bool accepted = false;
        // One family with room is enough. An item in a full family and in one that holds 10 is
        // kept, and only the second count rises, to 11. The rail picker groups the kept items
        // anew, so the full family can receive it as well.
        for (const QString &family : families) {
            int &count = familyCounts[family];
            if (count >= librarydiscovery::familyCap)
                continue;
            ++count;
            accepted = true;
        }
        if (!accepted)
            continue;
        if (const auto at = genrePosition.constFind(item.id); at != genrePosition.cend()) {
            genreItems[*at] = item;
        } else {
            genrePosition.insert(item.id, genreItems.size());
            genreItems.append(item);
        }
    }

    LibraryDiscoveryPicks picks;
    picks.newArrivals = pickLibraryNewArrivalIds(hiddenSeen ? visible : input.items, input.language);
    const QSet<qint64> newIds(picks.newArrivals.cbegin(), picks.newArrivals.cend());
    picks.mustWatch = pickLibraryMustWatchIds(shortlist.candidates(), newIds, input.history, input.kind,
                                              input.language, input.week);
    // Only the must-watch ids are barred from the rails; a new arrival may still appear in one.
    const QSet<qint64> featured(picks.mustWatch.cbegin(), picks.mustWatch.cend());
    picks.rails = pickLibraryPopularGenreRails(genreItems, input.categoryNames, input.history, input.kind,
                                               input.language, input.currentYear, featured);
    return picks;
}

namespace {

// An item without a category cannot be hidden.
bool isVisible(const LibraryDiscoveryItem &item, const QSet<QString> &hidden)
{
    return !item.categoryId || !hidden.contains(*item.categoryId);
}

} // namespace

QList<qint64> computeLibraryMustWatchBrowseIds(const LibraryDiscoveryInput &input, const QSet<qint64> &newArrivalsRow,
                                               int limit)
{
    DiscoveryMustWatchShortlist shortlist(input.currentYear, input.preferredLanguages);
    for (const LibraryDiscoveryItem &item : input.items)
        if (isVisible(item, input.hiddenCategoryIds))
            shortlist.offer(item.tmdbId && *item.tmdbId > 0, item.id, item.name, libraryItemRating(item, input.kind),
                            _yearFrom({item.year, item.releaseDate}));
    return pickLibraryMustWatchIds(shortlist.candidates(), newArrivalsRow, input.history, input.kind, input.language,
                                   input.week, limit);
}

// The limit applies to the fresh pick, not to the returned list. With a row of 30 and a limit of
// 300 the result has 300 ids when the pick contains the whole row, and up to 330 when it contains
// none of it.
QList<qint64> computeLibraryNewArrivalsBrowseIds(const LibraryDiscoveryInput &input, const QList<qint64> &newArrivalsRow,
                                                 int limit)
{
    QList<LibraryDiscoveryItem> visible;
    visible.reserve(input.items.size());
    for (const LibraryDiscoveryItem &item : input.items)
        if (isVisible(item, input.hiddenCategoryIds))
            visible.append(item);
    QList<qint64> out = newArrivalsRow;
    const QSet<qint64> inRow(newArrivalsRow.cbegin(), newArrivalsRow.cend());
    for (const qint64 id : pickLibraryNewArrivalIds(visible, input.language, limit))
        if (!inRow.contains(id))
            out.append(id);
    return out;
}

} // namespace tavoro
