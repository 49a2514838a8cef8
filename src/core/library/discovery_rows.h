// A library's computed discovery rows in one pass over its merged catalogue: the new arrivals
// (freshest of the whole list), the weekly must-watch row (without the new arrivals) and up to
// eight popular-genre rails (without the must-watch titles). Pure: runs on a worker.
#pragma once

#include "discovery_picks.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace tavoro {

struct LibraryDiscoveryInput {
    DiscoveryContentKind kind{DiscoveryContentKind::movie};
    // the merged catalogue in its order
    QList<LibraryDiscoveryItem> items;
    QHash<QString, QString> categoryNames;
    QList<DiscoveryHistoryEntry> history;
    QString language{QStringLiteral("en-US")};
    QStringList preferredLanguages;
    int currentYear{2026};
    qint64 week{0};
    QSet<QString> hiddenCategoryIds;
};

struct LibraryDiscoveryPicks {
    QList<qint64> mustWatch;
    QList<qint64> newArrivals;
    QList<DiscoveryGenreRailPick> rails;
    bool operator==(const LibraryDiscoveryPicks &) const = default;
};

LibraryDiscoveryPicks computeLibraryDiscoveryPicks(const LibraryDiscoveryInput &input);

namespace librarydiscovery {
inline constexpr int mustWatchBrowseLimit = 150;
inline constexpr int newArrivalsBrowseLimit = 300;
} // namespace librarydiscovery

// The full lists behind the must-watch and new-arrivals rails: the rows' rules over the whole
// visible catalogue with larger limits. The must-watch list leaves out the new-arrivals row; the
// new-arrivals list opens with the row unchanged and goes on with the freshest titles not in it.
QList<qint64> computeLibraryMustWatchBrowseIds(const LibraryDiscoveryInput &input, const QSet<qint64> &newArrivalsRow,
                                               int limit = librarydiscovery::mustWatchBrowseLimit);
QList<qint64> computeLibraryNewArrivalsBrowseIds(const LibraryDiscoveryInput &input, const QList<qint64> &newArrivalsRow,
                                                 int limit = librarydiscovery::newArrivalsBrowseLimit);

} // namespace tavoro
