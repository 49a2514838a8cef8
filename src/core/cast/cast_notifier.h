// The one place through which the application casts: discovery, connect-and-cast, and driving
// the cast afterwards (pause and resume, coalesced seeks, skips, progress polling, stop,
// disconnect). Lives on the UI thread; its state is what the screens show.
#pragma once

#include "airplay_handoff.h"
#include "cast_session_port.h"
#include "cast_state.h"

#include "framework/cells.h"
#include "framework/clock.h"

namespace tavoro::cast {

namespace casttiming {
inline constexpr Millis kSeekCoalesce{700};
inline constexpr Millis kProgressPoll{1000};
}  // namespace casttiming

class CastNotifier : public fw::Notifier<CastState> {
public:
    ~CastNotifier() override;
    CastState build() override;

    QCoro::Task<> discover();
    // Never throws: every failure ends in the state.
    QCoro::Task<> connectAndCast(CastDevice device, CastMediaRequest request);
    QCoro::Task<> connectAndCastManual(QString host, quint16 port, CastMediaRequest request);
    // Casts another source of the playing item to the connected device; rethrows nothing.
    QCoro::Task<> recast(CastMediaRequest request);
    QCoro::Task<> stopCasting();
    QCoro::Task<> disconnect();

    bool isActive() const { return state().isActive(); }
    bool isRecasting() const { return m_recasting; }

    QCoro::Task<> togglePlayPause();
    void seekTo(Millis position);
    void seekRelative(Millis delta);
    void skipForward();
    void skipBackward();

private:
    void update(const CastStateChange &change) { setState(state().copyWith(change)); }
    void scheduleSessionSeek(Millis target);
    QCoro::Task<> flushSessionSeek();
    void startProgressPolling();
    QCoro::Task<> pollSessionProgress();
    // The AirPlay route of connectAndCast; throws what the hand-off throws.
    QCoro::Task<> castViaAirPlay(CastMediaRequest request);
    QCoro::Task<> pollAirPlayProgress();
    Millis skipStep();
    QStringList sessionLog() const;

    std::unique_ptr<CastSessionPort> m_session;
    // the active AirPlay hand-off, if any
    std::shared_ptr<AirPlayHandoff> m_airPlay;
    bool m_recasting{false};
    fw::Timer m_progressTimer;
    fw::Timer m_seekTimer;
    std::optional<Millis> m_pendingSeek;
    bool m_seekFlushing{false};
    bool m_polling{false};
};

inline const auto castProvider = fw::NotifierProvider<CastNotifier>({.name = "castProvider"});

}  // namespace tavoro::cast
