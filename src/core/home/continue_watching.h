// Which history entries the continue-watching rails show and how entries of one title collapse
// into one card (sources of one film, a film that left the catalogue, the episodes of a show,
// titles sharing a TMDB identity); the minutes left and the ids a card's
// removal takes away. Pure functions over history entries (the maps of the watch history).
#pragma once

#include "core/catalog_state/source_variant_index.h"
#include "core/catalog_state/watch_history_notifier.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace tavoro {

enum class ContinueWatchingScope { everything, movies, series };

// Title id -> positive TMDB id.
using ContinueWatchingIdentities = QHash<qint64, qint64>;
// Title id -> the id its card groups under (nothing: the id itself).
using ContinueWatchingGroupKeyFn = std::function<std::optional<qint64>(qint64)>;

namespace continuewatching {
inline const QString movie = QStringLiteral("movie");
inline const QString series = QStringLiteral("series");
inline const QString live = QStringLiteral("live");
inline constexpr int kRailSize = 15;
inline constexpr int kRecentIdentityIds = 30;
} // namespace continuewatching

// "seriesId" for a series entry, else "id"; 0 when absent.
qint64 continueWatchingTitleId(const QVariantMap &entry);
bool _isContinueWatchingIdentifiable(const QVariantMap &entry);
// Identifiable; a series always, anything else while its progress is in [0.01, 0.95).
bool isContinueWatchingVisible(const QVariantMap &entry);

// The smallest positive variant id of the id's group (or the id when smaller, or no group).
qint64 continueWatchingGroupKey(qint64 titleId, const std::optional<SourceVariantIndex> &index);
// The id and the positive ids of all its variants.
QSet<qint64> continueWatchingGroupIds(qint64 titleId, const std::optional<SourceVariantIndex> &index);
// Comparison key of the clean title, "|", the year; nothing without a usable name.
std::optional<QString> continueWatchingOrphanTitleKey(const QVariantMap &entry);

// Card key per title id for the entries of one type, in history order.
QHash<qint64, QString> _cardKeys(const WatchHistoryEntries &history, const QString &type,
                                 const ContinueWatchingGroupKeyFn &groupKey,
                                 const std::optional<ContinueWatchingIdentities> &identities,
                                 const std::optional<QSet<qint64>> &visibleIds);

// Newest entry per card, history order kept; entries without a card key always stay.
WatchHistoryEntries collapseContinueWatchingHistory(const WatchHistoryEntries &history,
                                                    const ContinueWatchingGroupKeyFn &movieGroupKey,
                                                    const std::optional<ContinueWatchingIdentities> &movieIdentities,
                                                    const ContinueWatchingGroupKeyFn &seriesGroupKey,
                                                    const std::optional<ContinueWatchingIdentities> &seriesIdentities,
                                                    const std::optional<QSet<qint64>> &visibleMovieIds,
                                                    const std::optional<QSet<qint64>> &visibleSeriesIds);

// Collapsed first, then filtered: a finished newest entry hides its whole card.
WatchHistoryEntries visibleContinueWatching(const WatchHistoryEntries &history,
                                            const std::optional<ContinueWatchingIdentities> &movieIdentities,
                                            const std::optional<SourceVariantIndex> &movieVariants,
                                            const std::optional<ContinueWatchingIdentities> &seriesIdentities,
                                            const std::optional<SourceVariantIndex> &seriesVariants,
                                            const std::optional<QSet<qint64>> &visibleMovieIds,
                                            const std::optional<QSet<qint64>> &visibleSeriesIds);

// Every history title id behind the entry's card, with all their source variants; the last
// three arguments belong to the entry's type.
QSet<qint64> continueWatchingCardIds(const QVariantMap &entry, const WatchHistoryEntries &history,
                                     const std::optional<ContinueWatchingIdentities> &identities,
                                     const std::optional<SourceVariantIndex> &variants,
                                     const std::optional<QSet<qint64>> &visibleIds);

// Live entries joined by watched time, newest first; history first among equal times.
WatchHistoryEntries mergeContinueWatchingLive(const WatchHistoryEntries &entries, const WatchHistoryEntries &live);

std::optional<int> continueWatchingMinutesLeft(const QVariantMap &entry);

// The rail's entries for a scope: everything joins the live entries, the others keep one type.
WatchHistoryEntries continueWatchingRail(ContinueWatchingScope scope, const WatchHistoryEntries &visible,
                                         const WatchHistoryEntries &live);

// "S1 E2", "E2" or nothing.
std::optional<QString> continueWatchingEpisodeCode(std::optional<int> season, std::optional<int> episode);
// The code the entry's name carries (the show's title is the part before the first " - ").
std::optional<QString> continueWatchingEpisodeCodeFromName(const QString &name);

// The ids of one type as an ascending comma-joined text ("" for none): all distinct non-zero
// title ids, or the first 30 distinct ones of at least 1 walking newest first.
QString _historyIdsKey(const WatchHistoryEntries &history, const QString &type);
QString _recentHistoryIdsKey(const WatchHistoryEntries &history, const QString &type);
QSet<qint64> _idsOfKey(const QString &key);

} // namespace tavoro
