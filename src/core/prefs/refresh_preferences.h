// Preferences that steer background work and start-up: playlist refresh frequency and when a
// refresh is due, the live channel opened at launch, the download folder and volume, sports
// entry visibility, and the per-profile genre affinity and sports interests documents.
#pragma once

#include "offline_download_folder.h"
#include "preference_cell.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace tavoro {

enum class PlaylistRefreshFrequency { manualOnly, everyOpen, daily, weekly, monthly };
QString playlistRefreshFrequencyStorageWord(PlaylistRefreshFrequency frequency);
// Due or not for the last successful refresh (none: never refreshed) at now, both compared in
// local time. A last refresh later than now (a clock that was once ahead) counts as due.
bool shouldRefresh(PlaylistRefreshFrequency frequency, const std::optional<QDateTime> &last, const QDateTime &now);

struct StartupLiveChannel {
    std::optional<qint64> streamId; // none: the last watched channel
    std::optional<QString> name;
    std::optional<QString> scope;

    static StartupLiveChannel lastWatched() { return {}; }
    static std::optional<StartupLiveChannel> fromJson(const QJsonValue &value);
    QJsonObject toJson() const;
    // The stored text, members in their fixed order.
    QString toJsonText() const;
    bool operator==(const StartupLiveChannel &) const = default;
};

// ---- storage operations
PlaylistRefreshFrequency getPlaylistRefreshFrequency(const LocalStorage &storage, const std::optional<QString> &profileId);
void setPlaylistRefreshFrequency(LocalStorage &storage, PlaylistRefreshFrequency frequency, const std::optional<QString> &profileId);
std::optional<StartupLiveChannel> getStartupLiveChannel(const LocalStorage &storage, const std::optional<QString> &profileId);
void setStartupLiveChannel(LocalStorage &storage, const std::optional<QString> &profileId,
                           const std::optional<StartupLiveChannel> &choice);
std::optional<QString> getOfflineDownloadDirectory(const LocalStorage &storage);
void setOfflineDownloadDirectory(LocalStorage &storage, const std::optional<QString> &folder);
std::optional<QString> getTvDownloadVolume(const LocalStorage &storage);
void setTvDownloadVolume(LocalStorage &storage, const std::optional<QString> &volume);
std::optional<bool> getSportsEntryVisible(const LocalStorage &storage, const std::optional<QString> &profileId,
                                          const QString &sport = QString());
void setSportsEntryVisible(LocalStorage &storage, const std::optional<QString> &profileId, bool visible,
                           const QString &sport = QString());
std::optional<QString> getGenreAffinity(const LocalStorage &storage);
void setGenreAffinity(LocalStorage &storage, const QString &json);
void clearGenreAffinityForProfile(LocalStorage &storage, const QString &profileId);
QString getSportsWatchesRaw(const LocalStorage &storage);
void setSportsWatchesRaw(LocalStorage &storage, const QString &json);
void clearSportsInterestsForProfile(LocalStorage &storage, const QString &profileId);

// ---- cells
class PlaylistRefreshFrequencyNotifier : public PreferenceNotifier<PlaylistRefreshFrequency> {
public:
    PlaylistRefreshFrequency build() override
    {
        return getPlaylistRefreshFrequency(storage(), watchActiveProfile());
    }
    void setFrequency(PlaylistRefreshFrequency frequency);
};
inline const auto playlistRefreshFrequencyProvider =
    fw::NotifierProvider<PlaylistRefreshFrequencyNotifier>({.name = "playlistRefreshFrequencyProvider"});

class StartupLiveChannelNotifier : public PreferenceNotifier<std::optional<StartupLiveChannel>> {
public:
    std::optional<StartupLiveChannel> build() override;
    void set(const std::optional<StartupLiveChannel> &choice);
};
inline const auto startupLiveChannelProvider = fw::NotifierProvider<StartupLiveChannelNotifier>({.name = "startupLiveChannelProvider"});

class OfflineDownloadDirectoryNotifier : public PreferenceNotifier<std::optional<QString>> {
public:
    std::optional<QString> build() override { return getOfflineDownloadDirectory(storage()); }
    // Store, keep the host's access, publish what was stored (the download records watch it).
    void setDirectory(const std::optional<QString> &folder);
};
// Compiled once, in refresh_preferences.cpp, instead of in every file that reads the folder.
extern template class fw::detail::NotifierNode<OfflineDownloadDirectoryNotifier, void>;
extern template class fw::detail::SingleProvider<fw::detail::NotifierNode<OfflineDownloadDirectoryNotifier, void>>;
inline const auto offlineDownloadDirectoryProvider =
    fw::NotifierProvider<OfflineDownloadDirectoryNotifier>({.name = "offlineDownloadDirectoryProvider"});

inline const auto offlineDownloadEffectivePathProvider = fw::FutureProvider<QString>(
    [](fw::Ref &ref) -> QCoro::Task<QString> { co_return offlineMediaRootPath(ref.watch(offlineDownloadDirectoryProvider)); },
    {.name = "offlineDownloadEffectivePathProvider", .autoDispose = true});

} // namespace tavoro
