// The three categories opened last per catalogue kind and the fifteen live channels watched
// last with their watch times; both per profile, both pushed to the account after a change.
#pragma once

#include "core/prefs/preference_cell.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

namespace tavoro {

namespace recentlimits {
// The limits are named once here so that code trimming the lists and code showing them can share
// the same numbers.
inline constexpr int kCategories = 3;
inline constexpr int kLiveChannels = 15;
} // namespace recentlimits

QString _recentCategoryIdsKind(const QString &kind);
QStringList getRecentCategoryIds(const LocalStorage &storage, const QString &kind);
// The setters and the clearing function take the storage as non-const, while the getters promise
// not to change it.
void setRecentCategoryIds(LocalStorage &storage, const QString &kind, const QStringList &ids);
QList<qint64> getRecentLiveStreamIds(const LocalStorage &storage);
void setRecentLiveStreamIds(LocalStorage &storage, const QList<qint64> &ids);
QString _encodeRecentLiveStreamIds(const QList<qint64> &ids);
QHash<qint64, qint64> _decodeRecentLiveWatchedAt(const QString &text);
QString _encodeRecentLiveWatchedAt(const QHash<qint64, qint64> &watchedAt);
// A QHash has no order, so the times are looked up by stream id and the sequence of channels comes
// from the id list alone.
QHash<qint64, qint64> getRecentLiveWatchedAt(const LocalStorage &storage);
void setRecentLiveWatchedAt(LocalStorage &storage, const QHash<qint64, qint64> &watchedAt);
// Takes the profile id as an argument, unlike the getters and setters above, so the caller decides
// whose list goes.
void clearRecentLiveStreamIdsForProfile(LocalStorage &storage, const QString &profileId);

// One class serves all three catalogue kinds. The kind given at construction picks the stored
// list, so the three cells below differ only in that string.
class RecentCatalogCategoriesNotifier : public PreferenceNotifier<QStringList> {
public:
    explicit RecentCatalogCategoriesNotifier(QString kind) : m_kind(std::move(kind)) {}
    QStringList build() override
    {
        // Ties the cell to the active profile before the list is read, because the stored list
        // belongs to that profile.
        watchActiveProfile();
        return getRecentCategoryIds(storage(), m_kind);
    }
    void record(const QString &categoryId);

private:
    QString m_kind;
};
// The kind has to be passed by a factory, since the notifier has no default constructor. Two cells
// given the same kind would read the same list.
inline const auto recentLiveCategoryIdsProvider = fw::NotifierProvider<RecentCatalogCategoriesNotifier>(
    [] { return std::make_shared<RecentCatalogCategoriesNotifier>(QStringLiteral("live")); }, {.name = "recentLiveCategoryIdsProvider"});
inline const auto recentVodCategoryIdsProvider = fw::NotifierProvider<RecentCatalogCategoriesNotifier>(
    [] { return std::make_shared<RecentCatalogCategoriesNotifier>(QStringLiteral("vod")); }, {.name = "recentVodCategoryIdsProvider"});
inline const auto recentSeriesCategoryIdsProvider = fw::NotifierProvider<RecentCatalogCategoriesNotifier>(
    [] { return std::make_shared<RecentCatalogCategoriesNotifier>(QStringLiteral("series")); }, {.name = "recentSeriesCategoryIdsProvider"});

class RecentLiveChannelsNotifier : public PreferenceNotifier<QList<qint64>> {
public:
    QList<qint64> build() override
    {
        watchActiveProfile();
        return getRecentLiveStreamIds(storage());
    }
    // `replaces`: the played stream and its alternative sources, so a channel is listed once.
    void record(qint64 streamId, const QSet<qint64> &replaces = {});
    void remove(qint64 streamId);
};
// No factory is needed here, as the notifier is default-constructible.
inline const auto recentLiveChannelsProvider = fw::NotifierProvider<RecentLiveChannelsNotifier>({.name = "recentLiveChannelsProvider"});

} // namespace tavoro
