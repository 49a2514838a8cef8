// The rules behind a library's computed discovery rows, for films and shows alike: a title's
// rating, freshness and editorial score, the viewer's genre affinity, and the pickers of the
// new-arrivals row, the weekly must-watch row and the popular-genre rails. Pure functions that
// run on the main thread or on a worker.
#pragma once

#include "core/discovery/discovery_genre_families.h"
#include "core/discovery/discovery_must_watch.h"
#include "core/discovery/home_genre_payload.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace tavoro {

// One discovery title: the light fields of a catalogue record (Movie/Series::discoveryFields).
using LibraryDiscoveryItem = HomeGenrePayloadItem;
LibraryDiscoveryItem libraryDiscoveryItem(const Movie &movie);
LibraryDiscoveryItem libraryDiscoveryItem(const Series &series);

struct DiscoveryGenreRailPick {
    QString genre;
    QList<qint64> ids;
    bool operator==(const DiscoveryGenreRailPick &) const = default;
};

namespace librarydiscovery {
inline constexpr int newArrivalsLimit = 30;
inline constexpr int mustWatchLimit = 45;
inline constexpr int maxRails = 8;
inline constexpr int railSize = 18;
// a family needs more items than this to be a rail, and a rail more ids than this
inline constexpr int railMinimum = 7;
inline constexpr int railUsedHead = 8;
inline constexpr int familyCap = 72;
inline constexpr int labelsPerItem = 3;
} // namespace librarydiscovery

// Genre labels memoised for one computation.
using GenreLabelMemo = QHash<QString, QStringList>;

// 0..10: the rating when above 0, else (films) the 5-based text doubled when at most 5; shows
// read their rating text.
std::optional<double> libraryItemRating(const LibraryDiscoveryItem &item, DiscoveryContentKind kind);
// Seconds since the epoch of the added date, else of the release date; else the bare year; else 0.
qint64 libraryFreshnessScore(const LibraryDiscoveryItem &item);
double libraryEditorialScore(const LibraryDiscoveryItem &item, DiscoveryContentKind kind, const QString &language,
                             int currentYear);
// The item's own genre labels, else those of its category's name.
QStringList libraryGenreLabelsOf(const LibraryDiscoveryItem &item, const QHash<QString, QString> &categoryNames,
                                 GenreLabelMemo &memo);
// Family key -> weight from the history entries of the kind, found by id, else by title key.
QHash<QString, double> libraryGenreAffinityScores(const QList<LibraryDiscoveryItem> &items,
                                                  const QHash<QString, QString> &categoryNames,
                                                  const QList<DiscoveryHistoryEntry> &history,
                                                  DiscoveryContentKind kind, GenreLabelMemo &memo);

// The freshest items of the whole list (freshness, then language boost, then lower id); items
// without any date or year are never new.
QList<qint64> pickLibraryNewArrivalIds(const QList<LibraryDiscoveryItem> &items, const QString &language,
                                       int limit = librarydiscovery::newArrivalsLimit);
QList<qint64> pickLibraryMustWatchIds(const QList<MustWatchRecord> &candidates, const QSet<qint64> &excluded,
                                      const QList<DiscoveryHistoryEntry> &history, DiscoveryContentKind kind,
                                      const QString &language, qint64 week,
                                      int limit = librarydiscovery::mustWatchLimit);
QList<DiscoveryGenreRailPick> pickLibraryPopularGenreRails(const QList<LibraryDiscoveryItem> &items,
                                                           const QHash<QString, QString> &categoryNames,
                                                           const QList<DiscoveryHistoryEntry> &history,
                                                           DiscoveryContentKind kind, const QString &language,
                                                           int currentYear, const QSet<qint64> &excluded);

// The history type of a kind's entries ("movie", "series").
QString libraryHistoryType(DiscoveryContentKind kind);

} // namespace tavoro
