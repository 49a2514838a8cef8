// The ranked candidate sources of a channel or film, filled into the playing state once the
// first picture is up so that catalogue work stays off the path to it.
#include "core/api/xtream_service.h"
#include "core/catalog/variant_order.h"
#include "core/platform/playback_capability.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "player_catalog.h"
#include "player_notifier.h"
#include "playback_source_options.h"

namespace tavoro {

using namespace playertiming;

// An exception anywhere here, from the preference reads to the catalogue waits, ends as an empty
// list, which populateLiveSourceOptions takes as nothing to publish.
QCoro::Task<QList<PlaybackSourceOption>> PlayerNotifier::liveSourceOptions(QString ext, std::shared_ptr<XtreamService> service,
                                                                          qint64 streamId)
{
    QList<PlaybackSourceOption> out;
    try {
        const CatalogProfilePreferences prefs = read(catalogProfilePreferencesProvider);
        const DevicePlaybackCaps caps = read(devicePlaybackCapsProvider);
        auto catalog = read(playerCatalogProvider);
        const QList<StreamItem> raw = co_await catalog->liveChannels();
        QList<StreamItem> variants;
        // Raw mode keeps just the entries with the requested id, in catalogue order. Otherwise the
        // choice and order of variants are left to sortedLiveVariantsForPlayback.
        if (prefs.showRawIptvSources) {
            for (const auto &c : raw)
                if (c.streamId == streamId)
                    variants << c;
        } else {
            variants = sortedLiveVariantsForPlayback(raw, streamId, prefs, caps);
        }
        // The catch-up index is awaited only when none of the variants has catch-up itself; an
        // empty variant list counts as that case too. What it yields goes to the end, so the
        // ranked variants keep their positions.
        if (!std::any_of(variants.begin(), variants.end(), [](const StreamItem &c) { return c.hasCatchup(); }))
            variants += liveReplayOnlySources(variants, streamId, co_await catalog->liveCatchupIndex());
        for (const auto &c : variants)
            out << livePlaybackOption(caps, ext, *service, c);
    } catch (...) {
        // Options appended before the throw are dropped, so the caller gets the full list or none
        // of it.
        out.clear();
    }
    co_return out;
}

QCoro::Task<QList<PlaybackSourceOption>> PlayerNotifier::movieSourceOptions(QString ext, std::shared_ptr<XtreamService> service,
                                                                           qint64 streamId)
{
    QList<PlaybackSourceOption> out;
    try {
        const CatalogProfilePreferences prefs = read(catalogProfilePreferencesProvider);
        const DevicePlaybackCaps caps = read(devicePlaybackCapsProvider);
        // A list from the index is final even when it is empty; only a missing index falls through
        // to the scan of the whole film list. Raw mode skips the index.
        if (!prefs.showRawIptvSources)
            if (auto fromIndex = co_await movieSourceOptionsFromIndex(ext, service, streamId, prefs, caps))
                co_return *fromIndex;
        auto catalog = read(playerCatalogProvider);
        const QList<Movie> raw = co_await catalog->movies();
        QList<Movie> variants;
        if (prefs.showRawIptvSources) {
            for (const auto &m : raw)
                if (m.streamId == streamId)
                    variants << m;
        } else {
            variants = sortedMovieVariantsForStream(raw, streamId, prefs, caps);
        }
        for (const auto &m : variants)
            out << moviePlaybackOption(caps, ext, m, *service);
    } catch (...) {
        out.clear();
    }
    co_return out;
}

// Returns nullopt when there is no index. It catches nothing itself: a throw ends in the catch of
// movieSourceOptions, which then returns an empty list without trying the film list.
QCoro::Task<std::optional<QList<PlaybackSourceOption>>> PlayerNotifier::movieSourceOptionsFromIndex(
    QString ext, std::shared_ptr<XtreamService> service, qint64 streamId, CatalogProfilePreferences prefs, DevicePlaybackCaps caps)
{
    auto catalog = read(playerCatalogProvider);
    const std::optional<SourceVariantIndex> index = co_await catalog->movieVariantIndex();
    if (!index)
        co_return std::nullopt;
    co_return movieOptionsFromVariantEntries(index->value(streamId), ext, prefs, caps, service->credential());
}

// Polls until the item has a picture or plays. It returns in the same way on the deadline, after
// unmounting and when another item took over, so a caller must check the state again afterwards.
QCoro::Task<> PlayerNotifier::waitForPlaybackStarted(QString type, qint64 id)
{
    auto self = retainSelf();
    const fw::Millis deadline = fw::Clock::instance().monotonic() + kPlaybackStartWait;
    while (fw::Clock::instance().monotonic() < deadline) {
        if (!mounted())
            co_return;
        const auto *current = stateOrNull();
        if (!current || !*current || (*current)->type != type)
            co_return;
        // A series is matched by its series id, because that is what populateSeriesSourceOptions
        // passes in. A missing one becomes -1, which ends the wait for a real id.
        const qint64 shown = type == playertype::series ? (*current)->seriesId.value_or(-1) : (*current)->streamId;
        if (shown != id)
            co_return;
        PlaybackEngine *engine = (*current)->engine;
        if (engine) {
            const auto params = engine->videoParams();
            // Either sign is enough: both video dimensions above 0, or playing(), so that an item
            // without a video size does not hold the wait to its deadline.
            if ((params.width.value_or(0) > 0 && params.height.value_or(0) > 0) || engine->playing())
                co_return;
        }
        // State and engine are looked up afresh on the next pass, since both may be replaced
        // during this delay.
        co_await fw::Clock::instance().delay(fw::Millis(250), m_pausesEnd);
    }
}

QCoro::Task<> PlayerNotifier::populateLiveSourceOptions(QString ext, std::shared_ptr<XtreamService> service, qint64 streamId)
{
    // The coroutine holds the notifier itself, because the code after each co_await still uses its
    // members.
    auto self = retainSelf();
    // Asked again after the waits: the channel may have been switched or the notifier unmounted
    // meanwhile, and a late list must not land on another item.
    auto stillPlaying = [&] {
        const auto *current = mounted() ? stateOrNull() : nullptr;
        return current && *current && (*current)->isLive() && (*current)->streamId == streamId;
    };
    if (!stillPlaying())
        co_return;
    co_await waitForPlaybackStarted(playertype::live, streamId);
    if (!stillPlaying())
        co_return;
    const auto list = co_await liveSourceOptions(ext, service, streamId);
    if (list.isEmpty() || !stillPlaying())
        co_return;
    int index = -1;
    for (int i = 0; i < list.size() && index < 0; ++i)
        if (list[i].streamId == streamId)
            index = i;
    // A list without the playing channel is not published, as no index into it would point at what
    // is playing.
    if (index < 0)
        co_return;
    // The copy starts from the state as it is now, so changes published during the waits are kept.
    // stillPlaying() has just shown that both dereferences are valid, and no wait lies between.
    publish((*stateOrNull())->copyWith(list, index));
}

QCoro::Task<> PlayerNotifier::populateMovieSourceOptions(QString ext, std::shared_ptr<XtreamService> service, qint64 streamId)
{
    auto self = retainSelf();
    auto stillPlaying = [&] {
        const auto *current = mounted() ? stateOrNull() : nullptr;
        return current && *current && (*current)->type == playertype::movie && (*current)->streamId == streamId;
    };
    if (!stillPlaying())
        co_return;
    co_await waitForPlaybackStarted(playertype::movie, streamId);
    // This delay comes on top of the wait above and runs however that wait ended; the one check
    // below covers both.
    co_await fw::Clock::instance().delay(kMovieOptionsDelay, m_pausesEnd);
    if (!stillPlaying())
        co_return;
    const auto list = co_await movieSourceOptions(ext, service, streamId);
    // One entry leaves a film nothing to switch to, so its list is dropped, while a live list is
    // published from one entry on.
    if (list.size() <= 1 || !stillPlaying())
        co_return;
    const PlayerState &state = **stateOrNull();
    // The index already selected stays when the film is not in the list. With ids 7, 9 and 12 and
    // film 9 playing, it becomes 1.
    int index = state.selectedSourceIndex;
    for (int i = 0; i < list.size(); ++i)
        if (list[i].streamId == streamId) {
            index = i;
            break;
        }
    publish(state.copyWith(list, index));
}

QCoro::Task<> PlayerNotifier::populateSeriesSourceOptions(qint64 seriesId)
{
    auto self = retainSelf();
    auto stillPlaying = [&] {
        const auto *current = mounted() ? stateOrNull() : nullptr;
        return current && *current && (*current)->type == playertype::series && (*current)->seriesId == seriesId;
    };
    // In raw mode a series gets no source list from here.
    if (!stillPlaying() || read(catalogProfilePreferencesProvider).showRawIptvSources)
        co_return;
    co_await waitForPlaybackStarted(playertype::series, seriesId);
    if (!stillPlaying())
        co_return;
    std::optional<SourceVariantIndex> index;
    try {
        index = co_await read(playerCatalogProvider)->seriesVariantIndex();
    } catch (...) {
        co_return;
    }
    // The raw entries are counted before the conversion and the options again after it, since the
    // conversion can yield nothing and its result has a size of its own.
    if (!index || index->value(seriesId).size() < 2)
        co_return;
    const auto list = seriesOptionsFromVariantEntries(index->value(seriesId));
    if (!list || list->size() < 2 || !stillPlaying())
        co_return;
    // Series options carry a series id in streamId, hence the comparison with seriesId. Without a
    // match the first entry counts as selected.
    int selected = 0;
    for (int i = 0; i < list->size(); ++i)
        if ((*list)[i].streamId == seriesId) {
            selected = i;
            break;
        }
    publish((*stateOrNull())->copyWith(*list, selected));
}

} // namespace tavoro
