/*
 * Collects the alternative sources of the playing item and publishes them into the player state
 * after playback has begun. Each populate coroutine waits for the start, loads its options and
 * then publishes a copy of the current state. Because the user can switch items during any
 * suspension, they test again that the same item is current before publishing. The option builders
 * turn a failure into an empty list, which the populate steps treat as nothing to publish.
 */
#include "source_list_loader.h"

#include "framework/caught.h"

#include "core/api/xtream_service.h"
#include "core/catalog/variant_order.h"
#include "core/platform/playback_capability.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "engine/playback_engine.h"
#include "playback_source_options.h"
#include "player_catalog.h"
#include "player_timing.h"

namespace tavoro {

using namespace playertiming;

QCoro::Task<QList<PlaybackSourceOption>> SourceListLoader::liveOptions(QString ext, std::shared_ptr<XtreamService> service,
                                                                       qint64 streamId)
{
    QList<PlaybackSourceOption> out;
    try {
        auto &cells = m_session.cells();
        const CatalogProfilePreferences prefs = cells.read(catalogProfilePreferencesProvider);
        const DevicePlaybackCaps caps = cells.read(devicePlaybackCapsProvider);
        auto catalog = cells.read(playerCatalogProvider);
        const QList<StreamItem> raw = co_await catalog->liveChannels();
        QList<StreamItem> variants;
        // Raw mode keeps just the entries with the requested stream id, in catalogue order;
        // otherwise the variants are gathered and ranked by the preferences and device
        // capabilities.
        if (prefs.showRawIptvSources) {
            for (const auto &c : raw)
                if (c.streamId == streamId)
                    variants << c;
        } else {
            variants = m_liveVariants.sortedForPlayback(raw, streamId, prefs, caps);
        }
        // Replay-only sources are looked up only if no variant offers catch-up, which includes
        // having no variants. They are appended, so the ranked ones keep their places in front.
        if (!std::any_of(variants.begin(), variants.end(), [](const StreamItem &c) { return c.hasCatchup(); }))
            variants += liveReplayOnlySources(variants, streamId, co_await catalog->liveCatchupIndex());
        for (const auto &c : variants)
            out << livePlaybackOption(caps, ext, *service, c);
    } catch (...) {
        // Drops options added before the failure, so callers get a complete list or an empty one.
        out.clear();
    }
    co_return out;
}

QCoro::Task<QList<PlaybackSourceOption>> SourceListLoader::movieOptions(QString ext, std::shared_ptr<XtreamService> service,
                                                                        qint64 streamId)
{
    QList<PlaybackSourceOption> out;
    try {
        auto &cells = m_session.cells();
        const CatalogProfilePreferences prefs = cells.read(catalogProfilePreferencesProvider);
        const DevicePlaybackCaps caps = cells.read(devicePlaybackCapsProvider);
        // The index is tried first because it spares loading the whole film list; a nullopt from
        // it falls through to that list. Raw mode skips the index.
        if (!prefs.showRawIptvSources)
            if (auto fromIndex = co_await movieOptionsFromIndex(ext, service, streamId, prefs, caps))
                co_return *fromIndex;
        auto catalog = m_session.cells().read(playerCatalogProvider);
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

QCoro::Task<std::optional<QList<PlaybackSourceOption>>> SourceListLoader::movieOptionsFromIndex(
    QString ext, std::shared_ptr<XtreamService> service, qint64 streamId, CatalogProfilePreferences prefs, DevicePlaybackCaps caps)
{
    auto catalog = m_session.cells().read(playerCatalogProvider);
    const std::optional<SourceVariantIndex> index = co_await catalog->movieVariantIndex();
    if (!index)
        co_return std::nullopt;
    co_return movieOptionsFromVariantEntries(index->group(streamId), ext, prefs, caps, service->credential());
}

// Returns when the item has a picture size or is playing, when another item or no state is
// current, or when the wait runs out. It does not say which, so callers must check the session
// again afterwards.
QCoro::Task<> SourceListLoader::waitForPlaybackStarted(QString type, qint64 id)
{
    auto keep = m_session.keepAlive();
    const fw::Millis deadline = fw::Clock::instance().monotonic() + kPlaybackStartWait;
    while (fw::Clock::instance().monotonic() < deadline) {
        // Fetched anew on each pass, since the state can be replaced during the pause.
        const PlayerState *now = m_session.current();
        if (!now || now->type != type)
            co_return;
        // A series is identified by its series id, as its stream id changes with the episode. A
        // missing series id becomes -1.
        const qint64 shown = type == playertype::series ? now->seriesId.value_or(-1) : now->streamId;
        if (shown != id)
            co_return;
        if (PlaybackEngine *engine = now->engine) {
            const auto params = engine->videoParams();
            if ((params.width.value_or(0) > 0 && params.height.value_or(0) > 0) || engine->playing())
                co_return;
        }
        // Takes the token as it is now: endPauses cancels it and puts a fresh one in place, so it
        // cuts short a running pause but not the ones begun later.
        co_await fw::Clock::instance().delay(fw::Millis(250), m_pausesEnd);
    }
}

// For a series, streamId is the episode's id and seriesId is required; without it there is no
// address. A failed lookup is logged and also gives nullopt.
QCoro::Task<std::optional<QString>> SourceListLoader::playlistAddress(qint64 streamId, std::optional<qint64> seriesId, QString type)
{
    try {
        auto catalog = m_session.cells().read(playerCatalogProvider);
        if (type == playertype::series)
            co_return seriesId ? co_await catalog->episodeDirectUrl(*seriesId, streamId) : std::nullopt;
        if (type == playertype::live) {
            for (const auto &c : co_await catalog->liveChannels())
                if (c.streamId == streamId)
                    co_return c.directUrl;
        } else if (type == playertype::movie) {
            for (const auto &m : co_await catalog->movies())
                if (m.streamId == streamId)
                    co_return m.directUrl;
        }
    } catch (...) {
        fw::logCaught("tavoro.player", "finding a direct source address");
    }
    co_return std::nullopt;
}

namespace {
// The fallback differs by caller: -1 for a channel, which then publishes nothing, the selected
// index for a film, and 0 for a series.
int indexOfStream(const QList<PlaybackSourceOption> &list, qint64 streamId, int otherwise)
{
    for (int i = 0; i < list.size(); ++i)
        if (list[i].streamId == streamId)
            return i;
    return otherwise;
}
} // namespace

QCoro::Task<> SourceListLoader::populateLive(QString ext, std::shared_ptr<XtreamService> service, qint64 streamId)
{
    auto keep = m_session.keepAlive();
    // Stricter than movedOn below: with no state at all, stillPlaying is false and movedOn is
    // false too. The waits use movedOn to survive a reopen, while the entry and the final publish
    // need stillPlaying.
    auto stillPlaying = [&] { return m_session.isLive() && m_session.current()->streamId == streamId; };
    // a reopen of the channel (its stream ended or stalled) shows no state while it opens again:
    // the list still belongs on the state it then publishes
    auto movedOn = [&] { return m_session.current() && !stillPlaying(); };
    if (!stillPlaying())
        co_return;
    co_await waitForPlaybackStarted(playertype::live, streamId);
    if (movedOn())
        co_return;
    // a channel opened while the channel list was still loading would keep its one requested
    // source (no source menu, no catch-up): wait for the list, within a bound
    const auto catalog = m_session.cells().read(playerCatalogProvider);
    const fw::Millis deadline = fw::Clock::instance().monotonic() + kLiveListWait;
    // A loaded but empty list counts as not there yet, so the polling goes on until the deadline.
    auto listed = [&] {
        const auto loaded = catalog->loadedLiveChannels();
        return loaded && !loaded->isEmpty();
    };
    while (!listed() && fw::Clock::instance().monotonic() < deadline) {
        co_await fw::Clock::instance().delay(fw::Millis(500), m_pausesEnd);
        if (movedOn())
            co_return;
    }
    // Runs even if the wait above timed out; liveOptions then awaits the channel list itself.
    const auto list = co_await liveOptions(ext, service, streamId);
    if (list.isEmpty() || movedOn())
        co_return;
    // a reopen takes at most its engine start and its open
    const fw::Millis reopened = fw::Clock::instance().monotonic() + kOpenLimit + kStartStepLimit;
    while (!m_session.current() && fw::Clock::instance().monotonic() < reopened)
        co_await fw::Clock::instance().delay(fw::Millis(250), m_pausesEnd);
    // The loop above can end without a state, and the publish below dereferences it.
    if (!stillPlaying())
        co_return;
    const int index = indexOfStream(list, streamId, -1);
    if (index >= 0)
        m_session.publish(m_session.current()->copyWith(list, index));
}

QCoro::Task<> SourceListLoader::populateMovie(QString ext, std::shared_ptr<XtreamService> service, qint64 streamId)
{
    auto keep = m_session.keepAlive();
    auto stillPlaying = [&] { return m_session.isType(playertype::movie) && m_session.current()->streamId == streamId; };
    if (!stillPlaying())
        co_return;
    co_await waitForPlaybackStarted(playertype::movie, streamId);
    // Films get a further pause after the start before the catalogue work begins, so the item is
    // checked again only after both waits.
    co_await fw::Clock::instance().delay(kMovieOptionsDelay, m_pausesEnd);
    if (!stillPlaying())
        co_return;
    const auto list = co_await movieOptions(ext, service, streamId);
    // A single film source offers no choice and is not published, whereas a channel's list is
    // published even with one entry.
    if (list.size() <= 1 || !stillPlaying())
        co_return;
    // This reference is taken after the last suspension; holding it across a co_await could leave
    // it pointing at a replaced state.
    const PlayerState &state = *m_session.current();
    m_session.publish(state.copyWith(list, indexOfStream(list, streamId, state.selectedSourceIndex)));
}

// The options here are variants of the whole series, so they are matched by series id, not by the
// playing episode. Raw mode shows no variants and leaves early.
QCoro::Task<> SourceListLoader::populateSeries(qint64 seriesId)
{
    auto keep = m_session.keepAlive();
    auto stillPlaying = [&] { return m_session.isType(playertype::series) && m_session.current()->seriesId == seriesId; };
    if (!stillPlaying() || m_session.cells().read(catalogProfilePreferencesProvider).showRawIptvSources)
        co_return;
    co_await waitForPlaybackStarted(playertype::series, seriesId);
    if (!stillPlaying())
        co_return;
    std::optional<SourceVariantIndex> index;
    try {
        index = co_await m_session.cells().read(playerCatalogProvider)->seriesVariantIndex();
    } catch (...) {
        co_return;
    }
    // A group of one has no alternative, so the options are not even built. Their count is tested
    // again below because building can yield no list or a shorter one.
    if (!index || index->groupSize(seriesId) < 2)
        co_return;
    const auto list = seriesOptionsFromVariantEntries(index->group(seriesId));
    if (!list || list->size() < 2 || !stillPlaying())
        co_return;
    m_session.publish(m_session.current()->copyWith(*list, indexOfStream(*list, seriesId, 0)));
}

} // namespace tavoro
