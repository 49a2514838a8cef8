// The screens' view of the active profile's watch history: the stored entries, newest first,
// with placeholder names, missing posters and missing film extensions filled in from the
// profile's catalogue in the background, and posters that are missing or fail to load replaced
// by official artwork. Also the one place through which screens remove entries; every removal
// is stored, read back and pushed to the account. The player writes entries straight to storage
// and then calls refresh().
#pragma once

#include "core/models/movie.h"
#include "core/models/series.h"
#include "framework/cells.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavoro {

class LocalStorage;
struct ProfileCatalog;

using WatchHistoryEntries = QList<QVariantMap>;

class WatchHistoryNotifier : public fw::AsyncNotifier<WatchHistoryEntries> {
public:
    QCoro::Task<WatchHistoryEntries> build() override;

    // Publishes the stored list again as it is (no enrichment).
    QCoro::Task<> refresh();
    // A "series" entry with a series id of 1 or more takes every entry of that series with it.
    QCoro::Task<> removeEntry(qint64 id, std::optional<qint64> seriesId, QString type);
    QCoro::Task<> removeMovieGroup(QSet<qint64> movieIds);
    QCoro::Task<> removeSeriesGroup(QSet<qint64> seriesIds);
    // Also forgets the profile's genre affinity.
    QCoro::Task<> clearAll();
    // Tried at most once per entry per load; failedPoster is the address that just failed.
    QCoro::Task<> repairPoster(qint64 id, QString name, std::optional<qint64> seriesId, QString type,
                               std::optional<QString> failedPoster = std::nullopt);

    int buildGeneration() const { return _buildGeneration; }

private:
    QCoro::Task<> enrich(int generation, WatchHistoryEntries entries, ProfileCatalog catalog, QSet<qint64> movieIds,
                         QSet<qint64> seriesIds, QSet<QString> hiddenMovies, QSet<QString> hiddenSeries);
    QCoro::Task<std::optional<QString>> officialArtworkForRepair(qint64 id, QString name,
                                                                 std::optional<qint64> seriesId, QString type);
    QCoro::Task<WatchHistoryEntries> fillEntries(WatchHistoryEntries entries, QHash<qint64, Movie> movies,
                                                 QHash<qint64, Series> series);
    WatchHistoryEntries withRepairedPosters(WatchHistoryEntries entries) const;
    void publish(const WatchHistoryEntries &entries);
    LocalStorage &storage() const;

    int _buildGeneration{0};
    QSet<QString> _posterRepairAttempts;
    QHash<QString, QString> _repairedPosters;
};

// The history cells are compiled once, in watch_history_notifier.cpp, instead of in every file
// that reads them.
extern template class fw::detail::ValueNode<fw::AsyncValue<WatchHistoryEntries>>;
extern template class fw::detail::AsyncNodeBase<WatchHistoryEntries>;
extern template class fw::detail::AsyncNotifierNode<WatchHistoryNotifier, void>;
extern template class fw::detail::SingleProvider<fw::detail::AsyncNotifierNode<WatchHistoryNotifier, void>>;
extern template class fw::detail::ValueNode<WatchHistoryEntries>;
extern template class fw::detail::FnNode<WatchHistoryEntries, void>;
extern template class fw::detail::SingleProvider<fw::detail::FnNode<WatchHistoryEntries, void>>;

// Lives as long as the container; reloads when the active profile changes and when a refresh
// publishes films or series.
inline const auto watchHistoryProvider = fw::AsyncNotifierProvider<WatchHistoryNotifier>({.name = "watchHistoryProvider"});

// The current list, kept while the history reloads; empty before the first load and on failure.
inline const auto resumeHistoryProvider = fw::Provider<WatchHistoryEntries>(
    [](fw::Ref &ref) {
        const fw::AsyncValue<WatchHistoryEntries> &history = ref.watch(watchHistoryProvider);
        if (history.hasError() || !history.hasValue())
            return WatchHistoryEntries{};
        return *history.valueOrNull();
    },
    {.name = "resumeHistoryProvider"});

// Trimmed text, or nothing when absent, blank or "null" in any case.
std::optional<QString> _cleanHistoryMetadata(const std::optional<QString> &text);
bool _isBlankMetadata(const std::optional<QString> &text);
// "Movie 812" / "Episode 812" for the entry's own id: storage's name for an entry that came
// from the account without one.
bool isPlaceholderHistoryName(const QVariantMap &entry);
// Missing poster, placeholder name, or a film without a usable extension.
bool historyEntryNeedsEnrichment(const QVariantMap &entry);
// type + "_" + id.
QString historyRepairKey(const QVariantMap &entry);

// Writes "[HISTORY] " + message to the log and, with a store and profile, replaces the
// profile's "history_diag" file with the local time and the message.
void _logEnrichment(const ProfileCatalog &catalog, const QString &message);

} // namespace tavoro
