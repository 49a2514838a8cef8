/*
 * Holds at most one pending source switch notice and shows it once the open it was meant for has
 * its stream playing; it also passes on an engine error that came before anyone listened. The
 * notice must be registered before the open, as it is tied to the next open number.
 */
#include "player_session.h"

#include "engine/playback_engine.h"

namespace tavoro {

void PlayerSession::expectSourceSwitchNotice(qint64 streamId, const SourceSwitchNotice &notice)
{
    m_pendingSourceSwitch = PendingSourceSwitch{openGeneration() + 1, streamId, notice};
}

void PlayerSession::expectSourceSwitchNotice(const PlaybackSourceOption &option, int index, int total)
{
    // The index counts from 0 but is shown from 1: index 0 of 3 reads as 1 of 3.
    expectSourceSwitchNotice(option.streamId, SourceSwitchNotice{SourceSwitchReason::recovery, option.name, option.qualityLabel,
                                                                 option.languageLabel, index + 1, total});
}

void PlayerSession::announcePendingSourceSwitch()
{
    if (!m_pendingSourceSwitch)
        return;
    // The current open is not the one expected, so the notice is dropped rather than kept for
    // later.
    if (m_pendingSourceSwitch->generation != openGeneration()) {
        m_pendingSourceSwitch.reset();
        return;
    }
    const PlayerState *playing = current();
    if (playing && playing->streamId == m_pendingSourceSwitch->streamId) {
        const SourceSwitchNotice notice = m_pendingSourceSwitch->notice;
        m_pendingSourceSwitch.reset();
        cells().read(sourceSwitchNoticeProvider.notifier()).show(notice);
    }
}

void PlayerSession::replayErrorSinceOpen(std::function<bool()> stillWatching, std::function<void(const QString &)> handle)
{
    PlaybackEngine *playing = engine();
    const std::optional<QString> missed = playing ? playing->errorSinceOpen() : std::nullopt;
    if (!missed)
        return;
    QMetaObject::invokeMethod(
        playing,
        [this, weak = std::weak_ptr<void>(keepAlive()), stillWatching = std::move(stillWatching),
         handle = std::move(handle), message = *missed] {
            // The weak pointer is locked first, because this may be gone by now and alive() could
            // not be called on it. Qt drops the queued call if the engine is destroyed before it
            // runs.
            if (weak.lock() && alive() && stillWatching())
                handle(message);
        },
        Qt::QueuedConnection);
}

} // namespace tavoro
