// The because-you-watched rails of the home page for the active profile: seeds from the recent
// history (episodes named by their show), TMDB's recommendations through the detail cells, the
// rows cut by the discovery computation and stored in the catalogue cache under a signature of
// their inputs; the stored rows with the hidden categories applied for an instant first paint.
// A computation in which some seed's answer failed stores its rows without the signature, so
// the next build asks TMDB again instead of keeping the gap.
#pragma once

#include "core/catalog_store/catalog_disk_store.h"
#include "core/discovery/because_you_watched.h"
#include "framework/cells.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavoro {

class LocalStorage;
class PlaylistCatalogCache;

// "v6|" history signature "|" movie file stat "|" series file stat "|" languages; none without
// a store or a profile.
std::optional<QString> _becauseYouWatchedSignature(const QString &historySignature,
                                                   const std::optional<CatalogDiskStore> &store,
                                                   const std::optional<QString> &profileId, const QStringList &languages);

// Series entries named and numbered by their show (the history keeps the episode's id).
QCoro::Task<QList<DiscoveryHistoryEntry>> _withSeriesAsShows(fw::Ref &ref, QList<DiscoveryHistoryEntry> entries);
QCoro::Task<QHash<qint64, Movie>> _movieByStreamIdCooperatively(QList<Movie> movies, QSet<qint64> ids);

QCoro::Task<QList<BecauseYouWatchedRow>> _readCachedBecauseYouWatched(std::shared_ptr<LocalStorage> storage,
                                                                      std::shared_ptr<PlaylistCatalogCache> cache,
                                                                      QString profileId, QStringList languages);

std::optional<BecauseYouWatchedRow> _rowWithoutHiddenCategories(const BecauseYouWatchedRow &row,
                                                                const QSet<QString> &hiddenMovieCategoryIds,
                                                                const QSet<QString> &hiddenSeriesCategoryIds);

extern const fw::FutureProvider<QList<BecauseYouWatchedRow>> homeBecauseYouWatchedProvider;
extern const fw::FutureProvider<QList<BecauseYouWatchedRow>> cachedHomeBecauseYouWatchedProvider;

void invalidateHomeBecauseYouWatched(fw::Ref &ref);
void invalidateHomeBecauseYouWatchedForWidget(fw::ProviderContainer &container);

} // namespace tavoro
