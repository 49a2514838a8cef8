// What a card menu's chosen entry does. Favourites are toggled here; everything that belongs to
// a screen (live favourites and folders, send to TV, the cast picker, external players, the
// snack bar, a series' resume episode) goes through a MediaCardMenuHandler that the app serves
// through mediaCardMenuHandlerProvider.
#pragma once

#include "core/models/episode.h"
#include "core/models/series_info.h"
#include "framework/cells.h"
#include "media_card_menu.h"
#include "shared/router/remote_play_location.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavoro {

// The episode a series resumes at, as the watch history knows it; every field may be missing.
struct SeriesResumeTarget {
    std::optional<Episode> episode;
    std::optional<QString> episodeId;
    std::optional<QString> containerExtension;
    std::optional<qint64> positionMs;
    std::optional<qint64> seriesId;
};

class MediaCardMenuHandler {
public:
    virtual ~MediaCardMenuHandler() = default;

    virtual QCoro::Task<> toggleLiveFavorite(QString name, qint64 streamId) = 0;
    virtual void moveLiveFavoriteToFolder(QString name, qint64 streamId) = 0;
    // target is playable: a movie, a channel or a series entry with its episode.
    virtual void sendToTv(MediaCardMenuTarget target) = 0;
    virtual void showCastPicker(QString poster, QString streamUrl, QString name) = 0;
    virtual void openExternalPlayer(QString streamUrl) = 0;
    // A transient message (message key).
    virtual void showSnack(QString messageKey) = 0;
    // The series' seasons; throws when they cannot be loaded. By default from the active account.
    virtual QCoro::Task<SeriesInfo> seriesInfo(qint64 seriesId);
    virtual std::optional<SeriesResumeTarget> seriesResumeTarget(qint64 seriesId, const SeriesInfo &info);

    // Set by the performer: the container the default seriesInfo reads the account from.
    fw::ProviderContainer *container{nullptr};
};

inline const auto mediaCardMenuHandlerProvider = fw::Provider<std::shared_ptr<MediaCardMenuHandler>>(
    [](fw::Ref &) { return std::shared_ptr<MediaCardMenuHandler>(); }, {.name = "mediaCardMenuHandlerProvider"});

// Still there: false once the card's view is gone, so later steps are skipped.
using StillMounted = std::function<bool()>;

// The target with its episode chosen; none when nothing is playable (a message has then been
// shown, except for a series without id).
QCoro::Task<std::optional<MediaCardMenuTarget>> resolvePlayableTarget(fw::ProviderContainer &container,
                                                                      MediaCardMenuTarget target, StillMounted mounted);
// The stream address of a playable target; empty without an active provider account.
QString playableStreamUrl(fw::ProviderContainer &container, const MediaCardMenuTarget &target);

// The menu's state when it opens: favourite, folders, provider account.
MediaCardMenuContext mediaCardMenuContextFor(fw::ProviderContainer &container, const MediaCardMenuTarget &target);

// Runs a built-in entry (favourite, folder, send to TV, cast, external player). Show-detail,
// remove and extras belong to the caller.
QCoro::Task<> performMediaCardMenuAction(fw::ProviderContainer &container, MediaCardMenuAction action,
                                         MediaCardMenuTarget target, StillMounted mounted);

// The live favourite toggle of tiles and menus: the screen's when served, else the plain set.
QCoro::Task<> toggleLiveFavoriteChannel(fw::ProviderContainer &container, QString name, qint64 streamId);

// What a card sends to another device: its kind, id, extension, name, poster and last position
// (the series entry of an episode card carries the show's id).
RemotePlayItem remotePlayItemFor(const MediaCardMenuTarget &target);
// Runs the send-to-TV flow for a playable target; the flow reports its own outcome.
void sendMenuTargetToTv(const MediaCardMenuTarget &target);

// The rows of the reduced menu of the television layout; empty: no long-press menu.
struct TvMediaCardMenuRow {
    MediaCardMenuAction action;
    QString icon;
    QString labelKey;
};
std::vector<TvMediaCardMenuRow> tvMediaCardMenuRows(const MediaCardMenuTarget &target, bool hasShowDetail, bool isFavorite);

} // namespace tavoro
