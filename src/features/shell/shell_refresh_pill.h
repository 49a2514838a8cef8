// What the playlist refresh pill shows for the refresh run's state: its kind (running, done,
// incomplete, failed), title and detail as message keys, the kinds that were not delivered and
// the progress. The source follows the background refresh's published state.
#pragma once

#include "core/playlist_refresh/playlist_background_refresh.h"
#include "framework/cells.h"

#include <QString>
#include <QStringList>

namespace tavoro {

struct PlaylistRefreshPillSource {
    PlaylistRefreshPhase phase{PlaylistRefreshPhase::idle};
    double progress{0};
    QString label; // the run's English status label
    int runId{0};
};

enum class RefreshPillKind { none, running, done, incomplete, failed };

struct RefreshPill {
    RefreshPillKind kind{RefreshPillKind::none};
    QString titleKey;
    QString detailKey;        // a message key, or empty
    QString detailText;       // the running label as it came (localised by the view when it is a key)
    QStringList kindKeys;     // tab names of the kinds not delivered
    double progress{0};
};

inline constexpr auto kRefreshIncompletePrefix = "Playlist refresh incomplete:";
inline constexpr auto kRefreshRateLimited = "Playlist refresh rate limited";
inline constexpr auto kRefreshTooSlow = "Playlist refresh too slow";

RefreshPill refreshPillOf(const PlaylistRefreshPillSource &source);

class PlaylistRefreshPillSourceNotifier : public fw::Notifier<PlaylistRefreshPillSource> {
public:
    PlaylistRefreshPillSource build() override;
    void publish(const PlaylistRefreshPillSource &source) { setState(source); }
};
inline const auto playlistRefreshPillSourceProvider =
    fw::NotifierProvider<PlaylistRefreshPillSourceNotifier>({.name = "playlistRefreshPillSourceProvider"});

} // namespace tavoro
