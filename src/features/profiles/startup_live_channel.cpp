/*
 * Turns a profile's stored start choice into a channel playing over the live-TV screen. The choice
 * is matched against the visible catalogue in a detached coroutine, while the caller polls a
 * shared result up to a time limit; then the intro is waited for and the navigation follows. The
 * polling delays take the session's cancel token, and its end surfaces as fw::ClockStopped, which
 * openStartupLiveChannel swallows.
 */
#include "startup_live_channel.h"

#include "profile_app_hooks.h"
#include "profile_session_activation.h"

#include "core/arrangement/category_visibility.h"
#include "core/arrangement/live_favorite_folders.h"
#include "core/arrangement/recent_items.h"
#include "core/arrangement/selected_live_category.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/history/favorites_notifier.h"
#include "core/lifecycle/app_foreground.h"
#include "core/profile_switch/active_profile_session.h"
#include "core/storage/local_storage_provider.h"
#include "features/player/live_zap.h"
#include "framework/caught.h"
#include "framework/clock.h"
#include "shared/router/app_routes.h"
#include "shared/router/player_locations.h"

namespace tavoro {

namespace {

using namespace std::chrono_literals;

// Keeps the catalogue's order. The hidden categories are read after the wait, so a change made
// during the load counts.
QCoro::Task<QList<StreamItem>> visibleChannels(fw::ProviderContainer &cells)
{
    const QList<StreamItem> all = co_await cells.readAsync(liveStreamsCatalogRawProvider);
    const QSet<QString> hidden = cells.read(hiddenLiveCategoryIdsProvider);
    QList<StreamItem> visible;
    for (const StreamItem &s : all)
        if (!s.categoryId || !hidden.contains(*s.categoryId))
            visible.append(s);
    co_return visible;
}

QCoro::Task<std::optional<StreamItem>> findChannel(fw::ProviderContainer &cells, StartupLiveChannel channel)
{
    const QList<StreamItem> channels = co_await visibleChannels(cells);
    // Id and name must both match, so an id that now belongs to another channel is not played: a
    // stored 42 "News " finds 42 "News" but not 42 "Sport". A miss ends here and does not fall
    // back to the recent channels.
    if (channel.streamId && channel.name) {
        for (const StreamItem &s : channels)
            if (s.streamId == *channel.streamId && s.name.trimmed() == channel.name->trimmed())
                co_return s;
        co_return std::nullopt;
    }
    // Takes the first recent id that has a visible channel: with 5 and 3 in the list and 5 hidden,
    // the result is 3.
    for (qint64 id : cells.read(recentLiveChannelsProvider))
        for (const StreamItem &s : channels)
            if (s.streamId == id)
                co_return s;
    co_return std::nullopt;
}

// Whether the channel is still in the scope it was chosen from.
QCoro::Task<bool> scopeHolds(fw::ProviderContainer &cells, QString scope, StreamItem stream)
{
    // The slash is part of the test so that a category id merely beginning with the same text is
    // not taken for a favourites folder.
    if (scope == livescope::favorites || scope.startsWith(livescope::favorites + QLatin1Char('/'))) {
        if (!cells.read(favoritesProvider.notifier()).isFavorite(QStringLiteral("live"), stream.streamId))
            co_return false;
        if (scope == livescope::favorites)
            co_return true;
        // The extra one skips the slash, leaving the folder's id.
        co_return cells.read(liveFavoriteFoldersProvider).folderIdOfStream(stream.streamId) == scope.mid(livescope::favorites.size() + 1);
    }
    for (const StreamItem &s : co_await visibleChannels(cells))
        if (s.categoryId == scope && (s.streamId == stream.streamId || s.name == stream.name))
            co_return true;
    co_return false;
}

QCoro::Task<std::optional<ResolvedStartupChannel>> resolveWithoutLimit(fw::ProviderContainer &cells, StartupLiveChannel channel)
{
    const auto stream = co_await findChannel(cells, channel);
    if (!stream)
        co_return std::nullopt;
    // Starts with the channel's own category; the stored scope replaces it if it still holds. A
    // channel since removed from the favourites thus still plays, shown in its category.
    ResolvedStartupChannel resolved{stream->categoryId, *stream};
    if (channel.scope && isLiveZapScope(channel.scope) && co_await scopeHolds(cells, channel.scope->trimmed(), *stream))
        resolved.scope = channel.scope->trimmed();
    co_return resolved;
}

// Has no time limit of its own; it ends with the intro or with the session.
QCoro::Task<> introFinished(fw::ProviderContainer &cells, fw::CancelToken sessionEnds)
{
    while (!cells.read(appIntroFinishedProvider))
        co_await fw::Clock::instance().delay(50ms, sessionEnds);
}

} // namespace

// Reading does not spend the latch, so repeated calls give the same answer until someone spends
// it.
std::optional<StartupLiveChannel> pendingStartupLiveChannel(fw::ProviderContainer &cells, const QString &profileId)
{
    if (cells.read(startupLiveChannelLatchProvider)->spent())
        return std::nullopt;
    return getStartupLiveChannel(*cells.read(localStorageProvider), profileId);
}

QCoro::Task<std::optional<ResolvedStartupChannel>> resolveStartupLiveChannel(fw::ProviderContainer &cells,
                                                                           StartupLiveChannel channel)
{
    // Shared because the lookup is not cancelled at the limit: it may finish after this function
    // has returned and still needs somewhere to write.
    struct Race {
        bool done{false};
        std::optional<ResolvedStartupChannel> result;
    };
    auto race = std::make_shared<Race>();
    const fw::CancelToken sessionEnds = ActiveProfileSession(cells).sessionEnds();
    [](fw::ProviderContainer &cells, StartupLiveChannel channel, std::shared_ptr<Race> race) -> QCoro::Task<> {
        try {
            race->result = co_await resolveWithoutLimit(cells, channel);
        } catch (...) {
            fw::logCaught("tavoro.profiles", "resolving the start channel");
        }
        // Set after a failure as well, so the caller gets none at the next poll instead of waiting
        // out the limit.
        race->done = true;
    }(cells, channel, race);
    fw::Clock &clock = fw::Clock::instance();
    const fw::Millis until = clock.monotonic() + kStartupChannelResolveLimit;
    // Skipped when the lookup finished without waiting; otherwise the result is noticed about 25
    // ms late at most, and one arriving after the limit is dropped.
    while (!race->done && clock.monotonic() < until)
        co_await clock.delay(25ms, sessionEnds);
    co_return race->done ? race->result : std::nullopt;
}

QCoro::Task<> openStartupLiveChannel(fw::ProviderContainer &cells, StartupLiveChannel channel)
{
    // a sign-out or a switch during the waits leaves the next session's screens and cells alone
    const fw::CancelToken sessionEnds = ActiveProfileSession(cells).sessionEnds();
    try {
        const auto resolved = co_await resolveStartupLiveChannel(cells, channel);
        // Awaited before the result is looked at, so going home also waits for the intro.
        co_await introFinished(cells, sessionEnds);
        if (!resolved) {
            profileGo(cells, profileroutes::home);
            co_return;
        }
        // The scope is selected before the navigation, so the live screen already finds it when it
        // opens.
        cells.read(selectedLiveCategoryProvider.notifier()).select(resolved->scope);
        profileGo(cells, approutes::live);
        // Separates showing the live screen from pushing the player; a session that ends in
        // between stops the push.
        co_await fw::Clock::instance().delay(16ms, sessionEnds);
        profilePush(cells, liveChannelPlayerLocation(resolved->stream));
    } catch (const fw::ClockStopped &) {
        // the session ended during a wait (or the program did): its channel is no one's now
    }
}

} // namespace tavoro
