#include "playback_engine_starter.h"

#include "framework/caught.h"

#include "core/libmpv/libmpv_loader.h"
#include "core/platform/playback_capability.h"
#include "core/prefs/playback_preferences.h"
#include "core/storage/local_storage_provider.h"
#include "engine/playback_engine.h"
#include "playback_volume.h"
#include "player_cells.h"
#include "player_timing.h"
#include "within_time.h"

#include <qcoro/qcorofuture.h>

namespace tavoro {

using namespace playertiming;

QCoro::Task<PlaybackEngine *> PlaybackEngineStarter::create(bool live, std::optional<QString> containerExtension)
{
    auto keep = m_session.keepAlive();
    // a copy: the wait below must not hold a cell's value
    const PlaybackEngineFactory factory = m_session.cells().read(playbackEngineFactoryProvider);
    if (factory.load) {
        const int generation = m_session.openGeneration();
        // ready at once after the first time
        const bool loaded = co_await factory.load();
        if (!m_session.alive() || m_session.openGeneration() != generation)
            co_return nullptr;
        if (!loaded)
            throw PlaybackEngineError("playback engine could not start");
    }
    auto &cells = m_session.cells();
    PlaybackEngineOptions options;
    options.live = live;
    if (!live) {
        try {
            options.bufferBytes = getPlaybackBufferBytes(*cells.read(localStorageProvider));
        } catch (...) {
            fw::logCaught("tavoro.player", "reading the playback buffer size");
        }
        options.containerExtension = std::move(containerExtension);
    }
    if (factory.prepare) {
        const int generation = m_session.openGeneration();
        std::shared_ptr<PreparedBackend> prepared = co_await factory.prepare(options);
        // what was made for an open given up is ended as it goes
        if (!m_session.alive() || m_session.openGeneration() != generation)
            co_return nullptr;
        if (!prepared)
            throw PlaybackEngineError("playback engine could not start");
        options.prepared = std::move(prepared);
    }
    co_return factory(cells.read(playerAudioPresetProvider), cells.read(subtitleSizeProvider), options).release();
}

QCoro::Task<> PlaybackEngineStarter::start(PlaybackEngine *engine)
{
    auto keep = m_session.keepAlive();
    QPointer<PlaybackEngine> guard(engine);
    m_starting.append(guard);
    std::exception_ptr failure;
    try {
        co_await withinTime(m_volume.applyTo(engine), kStartStepLimit);
        co_await withinTime(engine->setAudioPreset(m_session.cells().read(playerAudioPresetProvider)), kStartStepLimit);
        // a backend that refused to start reports itself disposed; it is never published
        if (engine->isDisposed())
            throw PlaybackEngineError("playback engine could not start");
    } catch (...) {
        failure = std::current_exception();
    }
    const bool closedDuringStart = !m_starting.removeOne(guard);
    if (failure && !closedDuringStart) {
        // the caller never sees the engine, so a failed start must release what it created
        co_await dispose(engine);
        std::rethrow_exception(failure);
    }
}

QCoro::Task<> PlaybackEngineStarter::closeStarting()
{
    for (const QPointer<PlaybackEngine> &starting : std::exchange(m_starting, {})) {
        try {
            if (starting)
                co_await withinTime(starting->dispose(), kDisposeLimit);
        } catch (...) {
            fw::logCaught("tavoro.player", "closing a starting engine");
        }
    }
}

QCoro::Task<> PlaybackEngineStarter::dispose(PlaybackEngine *engine)
{
    // an open that fails because its engine is going away releases that engine a second time:
    // only the first release disposes and deletes it
    static const char *const kReleasing = "tavoroReleasing";
    if (!engine || engine->property(kReleasing).toBool())
        co_return;
    engine->setProperty(kReleasing, true);
    const libmpv::EndUnderWay underWay;
    QPointer<PlaybackEngine> guard(engine);
    try {
        co_await withinTime(engine->dispose(), kDisposeLimit);
    } catch (...) {
        fw::logCaught("tavoro.player", "closing an engine");
    }
    if (guard)
        guard->deleteLater();
}

} // namespace tavoro
