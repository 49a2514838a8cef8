/*
 * Opens one source from start to finish, in one coroutine for films, episodes and catch-up and
 * another for live channels. Each takes a number from the host and later asks the host whether
 * that number has been overtaken, because a newer open can start during a wait. The order matters:
 * the old source is left, an engine is created and started, the host adopts it, the opening state
 * is published, and only then does the address open. Recovery hears of a failed open, and the
 * watchdogs attach only after a successful one.
 */
#include "playback_source_opener.h"

#include <QPointer>

#include "engine/playback_engine.h"
#include "live_recovery.h"
#include "playback_engine_starter.h"
#include "playback_progress.h"
#include "player_timing.h"
#include "provider_error_page.h"
#include "vod_recovery.h"
#include "within_time.h"

namespace tavoro {

using namespace playertiming;

// 1 or more gives that many milliseconds, so 90000 starts at 1:30; 0 and negative values give
// none.
std::optional<PlaybackDuration> startAt(qint64 resumeMs)
{
    return resumeMs >= 1 ? std::optional<PlaybackDuration>(std::chrono::milliseconds(resumeMs)) : std::nullopt;
}

QCoro::Task<bool> PlaybackSourceOpener::openVod(VodSourceOpen open)
{
    // Held until the coroutine ends, because the session is used again after each wait. It may
    // still be closed meanwhile, which is why alive() is asked separately.
    auto keep = m_session.keepAlive();
    const int generation = m_host.beginOpen();
    m_session.cells().read(providerErrorPageProvider.notifier()).clear();
    m_host.leaveSource();
    // Reuse is only a wish: when the session has no engine, the branch below makes a fresh one.
    PlaybackEngine *engine = open.extras.reuseEngine ? m_session.engine() : nullptr;
    if (!engine) {
        co_await m_host.disposeEngine(m_session.engine());
        if (m_host.overtaken(generation, nullptr))
            co_return true;
        engine = co_await m_starter.create(false, open.option.containerExtension);
        if (!engine)
            co_return true;
        co_await m_starter.start(engine);
        // The engine is not adopted yet, so this open must dispose of it itself.
        if (m_host.overtaken(generation, nullptr)) {
            co_await m_host.disposeEngine(engine);
            co_return true;
        }
    } else if (m_host.overtaken(generation, engine)) {
        co_return true;
    }
    m_host.adoptEngine(engine);
    const PlaybackSourceOption &option = open.option;
    PlayerState state = PlayerState::opening(engine, open.type, option, open.title.isEmpty() ? option.name : open.title,
                                             open.poster, open.options, open.index);
    state.seriesId = open.seriesId;
    state.timelineOffset = open.extras.timelineOffset;
    state.timelineDuration = open.extras.timelineDuration;
    m_session.publish(state);
    m_vod.beginSource(open.resumeMs);

    std::exception_ptr failure;
    // a session closed while the open hung has deleted the engine: its time-out must not touch it
    const QPointer<PlaybackEngine> alive(engine);
    try {
        co_await withinTime(engine->open(m_vod.addressFor(option.url), startAt(open.resumeMs)), kOpenLimit);
    } catch (...) {
        // C++ allows no co_await inside a catch handler, so the failure is kept and dealt with
        // below.
        failure = std::current_exception();
    }
    // Comes first, because the checks below would otherwise work with a deleted engine.
    if (!alive)
        co_return true;
    if (m_host.overtaken(generation, engine)) {
        // If the session still holds this engine, a newer open may be using it, so it is left
        // alone.
        if (engine != m_session.engine())
            co_await m_host.disposeEngine(engine);
        co_return true;
    }
    if (failure) {
        // a failed open is a failure: recovery may move on, otherwise the caller sees it
        if (co_await m_vod.handleProblem())
            co_return false;
        std::rethrow_exception(failure);
    }
    m_vod.attach();
    // Catch-up gets the watchdogs but neither a history entry nor saved progress.
    if (!m_session.alive() || open.type == playertype::catchup)
        co_return true;
    co_await m_host.recordHistory(open.type, option.streamId, state.title, open.poster, option.containerExtension,
                                  open.seriesId);
    // Recording the history waits too; without this check, progress saving could start for an item
    // that has been replaced.
    if (!m_host.overtaken(generation, engine))
        m_progress.startSaving(open.type, option.streamId);
    co_return true;
}

QCoro::Task<> PlaybackSourceOpener::openLive(PlaybackSourceOption option, std::optional<QString> poster, int index,
                                             QList<PlaybackSourceOption> options, QString title, bool recoverOnOpenFailure)
{
    auto keep = m_session.keepAlive();
    const int generation = m_host.beginOpen();
    const PlayerState *before = m_session.current();
    // Read before the old source is left. Going from channel 7 to 9 gives true; reopening 7, or
    // coming from a film or from nothing, gives false.
    const bool otherChannel = before && before->isLive() && before->streamId != option.streamId;
    m_host.leaveSource();
    if (m_host.overtaken(generation, nullptr))
        co_return;
    co_await m_host.disposeEngine(m_session.engine());
    if (m_host.overtaken(generation, nullptr))
        co_return;
    m_live.beginSource(otherChannel);

    PlaybackEngine *engine = co_await m_starter.create(true, std::nullopt);
    if (!engine)
        co_return;
    co_await m_starter.start(engine);
    if (m_host.overtaken(generation, nullptr)) {
        co_await m_host.disposeEngine(engine);
        co_return;
    }
    m_host.adoptEngine(engine);
    m_session.publish(PlayerState::opening(engine, playertype::live, option, option.name.isEmpty() ? title : option.name,
                                           std::move(poster), std::move(options), index));

    std::exception_ptr failure;
    // a newer open or a closed session may have disposed of the engine while this open waited
    const QPointer<PlaybackEngine> alive(engine);
    try {
        co_await withinTime(engine->open(option.url), kOpenLimit);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    if (m_host.overtaken(generation, engine)) {
        if (engine != m_session.engine())
            co_await m_host.disposeEngine(engine);
        co_return;
    }
    if (failure) {
        // With recoverOnOpenFailure off, recovery is not even asked. The caller gets the exception
        // then, and also when recovery declines.
        if (!recoverOnOpenFailure || !co_await m_live.handleProblem(LiveProblem::openError))
            std::rethrow_exception(failure);
        co_return;
    }
    m_live.attach(option.streamId);
}

} // namespace tavoro
