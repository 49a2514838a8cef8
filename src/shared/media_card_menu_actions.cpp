/*
 * Carries out a chosen menu entry as a coroutine, reading services, favourites and the screen's
 * handler from the provider container. Favourites are toggled directly, while the playing actions
 * first resolve the target to something playable, check that the view still exists, and only then
 * hand over a target or a stream address. Where no handler is served, sending to TV and casting
 * fall back to the window-wide openers, and the external player does nothing. The container is
 * held by reference across suspensions, so it must outlive the actions running on it.
 */
#include "media_card_menu_actions.h"

#include "cast_picker_opener.h"
#include "shared/router/remote_play_location.h"
#include "send_to_tv_opener.h"
#include "core/api/xtream_providers.h"
#include "core/arrangement/live_favorite_folders.h"
#include "core/history/favorites_notifier.h"
#include "core/models/text_utils.h"
#include "live_favorite_flows.h"

#include <QLoggingCategory>

namespace tavoro {

Q_LOGGING_CATEGORY(lcCardMenu, "tavoro.cardmenu")

namespace {

// Refreshes the handler's container pointer on each fetch, because the default seriesInfo finds
// the account through it. Fetching the handler straight from the provider would leave that pointer
// as it was. The result is null when no screen serves a handler.
std::shared_ptr<MediaCardMenuHandler> menuHandler(fw::ProviderContainer &container)
{
    std::shared_ptr<MediaCardMenuHandler> handler = container.read(mediaCardMenuHandlerProvider);
    if (handler)
        handler->container = &container;
    return handler;
}

std::shared_ptr<XtreamService> activeService(fw::ProviderContainer &container)
{
    try {
        return container.read(xtreamServiceProvider);
    } catch (...) {
        return nullptr; // no account, or it cannot be built: nothing to stream from
    }
}

bool isFavoriteIn(fw::ProviderContainer &container, const MediaCardMenuTarget &target)
{
    if (!target.canFavorite())
        return false;
    // A favourites read that throws counts as not a favourite, so the menu can still be built.
    try {
        return container.read(favoritesProvider)
            .contains(FavoritesNotifier::favoriteKey(target.favoriteKind(), target.favoriteId()));
    } catch (...) {
        return false;
    }
}

// Asks mounted itself because its callers reach it after the series has been loaded, when the card
// may be gone.
void noEpisodes(fw::ProviderContainer &container, const StillMounted &mounted)
{
    if (!mounted())
        return;
    if (auto handler = menuHandler(container))
        handler->showSnack(QStringLiteral("noEpisodesAvailable"));
}

// Episode ids arrive as text. Text that does not parse becomes 0, which the caller rejects
// together with negative ids.
qint64 episodeIdOf(const QString &text)
{
    qint64 id = 0;
    return textutil::parseDecimalInt(text, &id) ? id : 0;
}

} // namespace

QCoro::Task<SeriesInfo> MediaCardMenuHandler::seriesInfo(qint64 seriesId)
{
    std::shared_ptr<XtreamService> service = container ? activeService(*container) : nullptr;
    // Inside a coroutine the exception is kept in the task and rethrown at the caller's co_await,
    // where resolvePlayableTarget turns it into the snack message.
    if (!service)
        throw std::runtime_error("no provider account");
    co_return co_await service->getSeriesInfo(seriesId);
}

// With no resume target, resolvePlayableTarget starts at the first episode from position 0.
std::optional<SeriesResumeTarget> MediaCardMenuHandler::seriesResumeTarget(qint64, const SeriesInfo &)
{
    return std::nullopt;
}

QCoro::Task<std::optional<MediaCardMenuTarget>> resolvePlayableTarget(fw::ProviderContainer &container,
                                                                      MediaCardMenuTarget target, StillMounted mounted)
{
    // Movies and channels pass through unchanged, and so does a series entry that already names
    // its episode in id. Only a series with id 0 or less needs the lookup.
    if (target.kind != u"series" || target.id > 0)
        co_return target;
    const qint64 seriesId = target.seriesId.value_or(0);
    if (seriesId <= 0)
        co_return std::nullopt;
    // The local shared_ptr keeps the handler alive while its seriesInfo is awaited, even if the
    // provider's value changes meanwhile.
    std::shared_ptr<MediaCardMenuHandler> handler = menuHandler(container);
    if (!handler)
        co_return std::nullopt;
    SeriesInfo info;
    try {
        info = co_await handler->seriesInfo(seriesId);
    } catch (const std::exception &e) {
        qCInfo(lcCardMenu) << "series" << seriesId << "cannot be loaded:" << e.what();
        noEpisodes(container, mounted);
        co_return std::nullopt;
    }
    const std::optional<SeriesResumeTarget> resume = handler->seriesResumeTarget(seriesId, info);
    std::optional<Episode> episode = resume ? resume->episode : std::nullopt;
    if (!episode) {
        const QList<Episode> flat = orderedEpisodesFlat(info);
        if (!flat.isEmpty())
            episode = flat.first();
    }
    // The history's own episode id wins over the id of the episode object, which is either the
    // resumed one or the first in order.
    const std::optional<QString> idText = resume && resume->episodeId ? resume->episodeId
                                          : episode                   ? std::optional<QString>(episode->id)
                                                                      : std::nullopt;
    const qint64 episodeId = idText ? episodeIdOf(*idText) : 0;
    if (episodeId <= 0) {
        noEpisodes(container, mounted);
        co_return std::nullopt;
    }
    MediaCardMenuTarget playable = target;
    playable.id = episodeId;
    // The extension is taken from the resume data, then from the episode, then "mp4"; the card's
    // own value is not used, as it was set before an episode was chosen.
    playable.containerExtension = resume && resume->containerExtension ? *resume->containerExtension
                                  : episode && episode->containerExtension ? *episode->containerExtension
                                                                           : QStringLiteral("mp4");
    // The position belongs to the resumed episode, so the card's value is replaced: a resume at
    // 90000 gives 90000, and no resume gives 0.
    playable.lastPositionMs = resume ? resume->positionMs.value_or(0) : 0;
    playable.seriesId = resume && resume->seriesId ? resume->seriesId : target.seriesId;
    co_return playable;
}

QString playableStreamUrl(fw::ProviderContainer &container, const MediaCardMenuTarget &target)
{
    std::shared_ptr<XtreamService> service = activeService(container);
    if (!service)
        return {};
    if (target.kind == u"live")
        return service->streamUrl(StreamKind::live, target.id, QStringLiteral("ts"));
    // The id must be an episode's here, not the show's, so a series target has to go through
    // resolvePlayableTarget first.
    if (target.kind == u"series")
        return service->streamUrl(StreamKind::series, target.id, target.containerExtension);
    return service->streamUrl(StreamKind::movie, target.id, target.containerExtension);
}

MediaCardMenuContext mediaCardMenuContextFor(fw::ProviderContainer &container, const MediaCardMenuTarget &target)
{
    MediaCardMenuContext context;
    context.isFavorite = isFavoriteIn(container, target);
    // The folders are read only for a favourite channel, the one case where the menu offers the
    // move. A failed read hides that entry and leaves the rest of the menu intact.
    if (target.kind == u"live" && context.isFavorite) {
        try {
            context.hasFavoriteFolders = !container.read(liveFavoriteFoldersProvider).folders.isEmpty();
        } catch (...) {
            context.hasFavoriteFolders = false;
        }
    }
    context.providerActive = activeService(container) != nullptr;
    return context;
}

QCoro::Task<> toggleLiveFavoriteChannel(fw::ProviderContainer &container, QString name, qint64 streamId)
{
    // When these flows are served they handle the whole toggle, and the folder step at the end of
    // this function is not run.
    if (std::shared_ptr<LiveFavoriteFlows> flows = container.read(liveFavoriteFlowsProvider)) {
        co_await flows->toggle(container, name, streamId);
        co_return;
    }
    if (std::shared_ptr<MediaCardMenuHandler> handler = menuHandler(container))
        co_await handler->toggleLiveFavorite(name, streamId);
    else
        co_await container.read(favoritesProvider.notifier()).toggle(QStringLiteral("live"), streamId);
    // a channel that is no longer a favourite leaves its folder too, so it comes back outside one
    if (!container.read(favoritesProvider.notifier()).isFavorite(QStringLiteral("live"), streamId))
        container.read(liveFavoriteFoldersProvider.notifier()).forget(streamId);
}

// The target and the callback are taken by value because the coroutine can outlive the call that
// started it; references to the caller's temporaries would dangle after the first suspension.
QCoro::Task<> performMediaCardMenuAction(fw::ProviderContainer &container, MediaCardMenuAction action,
                                         MediaCardMenuTarget target, StillMounted mounted)
{
    using A = MediaCardMenuAction;
    if (!mounted())
        co_return;
    const QString name = target.name.value_or(QString());
    switch (action) {
    case A::favorite:
        if (!target.canFavorite())
            co_return;
        if (target.kind == u"live")
            co_await toggleLiveFavoriteChannel(container, name, target.id);
        else
            co_await container.read(favoritesProvider.notifier()).toggle(target.favoriteKind(), target.favoriteId());
        co_return;
    case A::moveToFolder:
        if (std::shared_ptr<LiveFavoriteFlows> flows = container.read(liveFavoriteFlowsProvider))
            co_await flows->moveToFolder(container, name, target.id);
        else if (auto handler = menuHandler(container))
            handler->moveLiveFavoriteToFolder(name, target.id);
        co_return;
    case A::sendToTv:
    case A::cast:
    case A::openExternalPlayer: {
        const std::optional<MediaCardMenuTarget> playable = co_await resolvePlayableTarget(container, target, mounted);
        // Asked again because the view may have been destroyed while the series was loading;
        // without this a picker could open for a card that is gone.
        if (!playable || !mounted())
            co_return;
        // Fetched after the wait, so the actions use the handler served now and not one from
        // before the series was loaded.
        std::shared_ptr<MediaCardMenuHandler> handler = menuHandler(container);
        if (!handler && action == A::sendToTv) {
            // the flow is the window's, as the picker is
            sendMenuTargetToTv(*playable);
            co_return;
        }
        if (!handler && action == A::cast) {
            // the picker is the window's: a screen without its own handler still casts
            const QString url = playableStreamUrl(container, *playable);
            if (!url.isEmpty())
                openCastPicker({.streamUrl = url, .title = name, .posterUrl = playable->poster.value_or(QString())});
            co_return;
        }
        if (!handler)
            co_return;
        if (action == A::sendToTv) {
            // a location, not a URL: works without an active provider account
            handler->sendToTv(*playable);
            co_return;
        }
        // An empty address, as when there is no active account, ends the action without a message.
        const QString url = playableStreamUrl(container, *playable);
        if (url.isEmpty())
            co_return;
        if (action == A::cast) // from the start: the resume position is not passed to casting
            handler->showCastPicker(playable->poster.value_or(QString()), url, name);
        else
            handler->openExternalPlayer(url);
        co_return;
    }
    case A::showDetail:
    case A::extra:
    case A::remove:
        co_return; // the caller's own actions
    }
}

std::vector<TvMediaCardMenuRow> tvMediaCardMenuRows(const MediaCardMenuTarget &target, bool hasShowDetail, bool isFavorite)
{
    // A series without a show id and without details gets no rows, which means no long-press menu.
    std::vector<TvMediaCardMenuRow> rows;
    if (hasShowDetail)
        rows.push_back({MediaCardMenuAction::showDetail, QStringLiteral("info_outline"), QStringLiteral("details")});
    if (target.canFavorite()) {
        rows.push_back({MediaCardMenuAction::favorite,
                        isFavorite ? QStringLiteral("heart_broken") : QStringLiteral("favorite_border"),
                        isFavorite ? QStringLiteral("removeFromFavorites") : QStringLiteral("addToFavorites")});
    }
    return rows;
}

RemotePlayItem remotePlayItemFor(const MediaCardMenuTarget &target)
{
    // A negative position is raised to 0, so -1 is sent as a start from the beginning.
    return {.kind = target.kind, .streamId = target.id, .title = target.name.value_or(QString()),
            .extension = target.containerExtension, .poster = target.poster.value_or(QString()),
            .resumeMs = std::max<qint64>(0, target.lastPositionMs), .seriesId = target.seriesId};
}

void sendMenuTargetToTv(const MediaCardMenuTarget &target)
{
    // The request is a parameter and not a capture: parameters move into the coroutine's frame,
    // while the lambda object is destroyed at the end of this statement. The returned task is
    // dropped, and the flow carries on by itself.
    [](SendToTvRequest request) -> QCoro::Task<> { co_await openSendToTv(std::move(request)); }(
        {.location = buildRemotePlayLocation(remotePlayItemFor(target)), .title = target.name.value_or(QString()),
         .posterUrl = target.poster.value_or(QString())});
}

} // namespace tavoro
