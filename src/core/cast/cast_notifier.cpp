/*
 * Drives casting for the interface: it finds devices, starts and stops playback on a Cast session
 * or an AirPlay hand-off, and publishes the outcome through update(). Commands look at m_airPlay
 * first, and starting one kind of cast ends or replaces the other. A periodic timer polls the
 * active receiver, while session seeks pass through m_pendingSeek so that quick changes merge and
 * stale positions are not shown. The methods are coroutines, so members and state can change at
 * each co_await; mounted() and identity checks afterwards drop answers that no longer apply.
 */
#include "cast_notifier.h"
#include "cast_errors.h"

#include "cast_load_attempts.h"
#include "core/prefs/playback_preferences.h"
#include "framework/caught.h"

namespace tavoro::cast {

namespace {
constexpr char kLog[] = "tavoro.cast";

// Prefers the message of a CastException, then what() of another standard exception, then a
// general text. The pointer must not be null, since rethrowing a null one is undefined.
QString failureText(const std::exception_ptr &error)
{
    if (auto cast = fw::failureAs<CastException>(error))
        return cast->message();
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return castErrorMessage(CastError::failed);
    }
}
}  // namespace

CastNotifier::~CastNotifier() = default;

CastState CastNotifier::build()
{
    // Both timers call back into this object, so they have to stop when the provider is disposed.
    ref().onDispose([this] {
        m_progressTimer.stop();
        m_seekTimer.stop();
    });
    return CastState{};
}

QStringList CastNotifier::sessionLog() const
{
    return m_session ? m_session->log() : QStringList{};
}

QCoro::Task<> CastNotifier::discover()
{
    auto self = retainSelf();
    update({.discovering = true, .localNetworkDenied = false});
    const CastDiscoveryFactory factory = ref().read(castDiscoveryFactoryProvider);
    std::exception_ptr failure;
    QList<CastDevice> devices;
    try {
        // Without a factory, or when it returns nothing, the search ends normally with an empty
        // device list.
        if (auto discovery = factory ? factory() : nullptr)
            devices = co_await discovery->discover();
    } catch (...) {
        failure = std::current_exception();
    }
    // The failure was carried out of the handler so that this check comes before either outcome
    // touches the state.
    if (!mounted())
        co_return;
    if (failure) {
        fw::logCaught(kLog, "discovery", failure);
        update({.discovering = false, .error = failureText(failure)});
    } else {
        update({.discovering = false, .devices = devices});
    }
}

QCoro::Task<> CastNotifier::connectAndCast(CastDevice device, CastMediaRequest request)
{
    auto self = retainSelf();
    update({.connecting = true, .resumeLocalPlayback = false, .connectingAirPlay = device.isAirPlay});
    if (device.isAirPlay) {
        std::exception_ptr failure;
        try {
            co_await castViaAirPlay(request);
        } catch (...) {
            failure = std::current_exception();
        }
        // On success castViaAirPlay has already published the new state, so just a failure is left
        // to handle here.
        if (!mounted() || !failure)
            co_return;
        CastStateChange change{.connecting = false, .casting = false, .castPlaying = false, .resumeLocalPlayback = true};
        // An unsupported format is reported as a code that tells audio from other formats; other
        // failures are reported as text.
        if (auto format = fw::failureAs<AirPlayUnsupportedFormat>(failure))
            change.failure = format->isAudio() ? CastFailure::airPlayAudioUnsupported : CastFailure::airPlayFormatUnsupported;
        else
            change.error = failureText(failure);
        update(change);
        co_return;
    }
    std::exception_ptr failure;
    try {
        if (m_airPlay) {
            // a cast replaces the hand-off
            auto old = std::move(m_airPlay);
            co_await old->stop();
        }
        // A session with neither media nor a device needs no disconnect and is simply replaced by
        // the assignment below.
        if (m_session && (m_session->hasLoadedMedia() || m_session->holdsDevice())) {
            auto old = std::move(m_session);
            co_await old->disconnect();
        }
        const CastSessionFactory factory = ref().read(castSessionFactoryProvider);
        m_session = factory ? factory() : nullptr;
        // Thrown inside the try block, so a missing session takes the same path as a failed
        // connection.
        if (!m_session)
            throw CastException(castErrorMessage(CastError::unavailable).toStdString());
        // The callbacks use this pointer just for comparison and never dereference it. An event
        // from a session that has since been replaced fails the test and is ignored.
        CastSessionPort *session = m_session.get();
        // Both callbacks are set before connect(), so an end or error during connecting or loading
        // is not missed. An ordinary end leaves local playback alone, whereas an error asks for it
        // to resume.
        m_session->onEnded = [this, session, device] {
            if (!mounted() || session != m_session.get())
                return;
            update({.connectedDevice = device, .connecting = false, .casting = false, .diagnostics = sessionLog(),
                    .resumeLocalPlayback = false});
        };
        m_session->onError = [this, session, device](const QString &message) {
            if (!mounted() || session != m_session.get())
                return;
            const QString text = message.trimmed();
            // A blank message from the session is replaced by the general playback text, so the
            // user does not see an empty error.
            update({.connectedDevice = device, .connecting = false, .casting = false,
                    .error = text.isEmpty() ? castErrorMessage(CastError::playbackFailed) : text,
                    .diagnostics = sessionLog(), .resumeLocalPlayback = true});
        };
        co_await m_session->connect(device);
        co_await m_session->loadMedia(request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!mounted())
        co_return;
    // The failed session stays in m_session, which lets sessionLog() supply the diagnostics; the
    // next attempt disconnects or replaces it.
    if (failure) {
        update({.connecting = false, .casting = false, .castPlaying = false, .error = failureText(failure),
                .diagnostics = sessionLog(), .resumeLocalPlayback = true});
        co_return;
    }
    // A seek still waiting from the previous stream must not be sent to the new one, and while set
    // it would also hold back position updates.
    m_pendingSeek.reset();
    startProgressPolling();
    update({.connectedDevice = device, .connecting = false, .casting = true, .castPlaying = true,
            .diagnostics = sessionLog(), .resumeLocalPlayback = false, .castPosition = request.startPosition});
}

// Publishes the state itself on success and throws on failure, which connectAndCast turns into an
// error and a return to local playback.
QCoro::Task<> CastNotifier::castViaAirPlay(CastMediaRequest request)
{
    if (m_session && (m_session->hasLoadedMedia() || m_session->holdsDevice())) {
        auto old = std::move(m_session);
        co_await old->disconnect();
    }
    // the receiver takes the new stream; only the earlier relay has to go
    if (auto old = std::move(m_airPlay))
        old->stopRelay();
    std::shared_ptr<AirPlayService> service = ref().read(airPlayServiceProvider);
    if (!service)
        throw CastException(castErrorMessage(CastError::airPlayUnavailable).toStdString());
    // Kept local until start() has given a name, so polling and commands never see a hand-off that
    // is still starting.
    auto handoff = std::make_shared<AirPlayHandoff>(service, ref().read(airPlayRelayStarterProvider));
    const std::optional<QString> name = co_await handoff->start(request.streamUrl, request.startPosition);
    if (!mounted())
        co_return;
    // No name is neither a cast nor an error: the connecting state is cleared and connectAndCast
    // returns without reporting a failure.
    if (!name) {
        update({.connecting = false});
        co_return;
    }
    m_airPlay = std::move(handoff);
    m_pendingSeek.reset();
    startProgressPolling();
    // An AirPlay device has no host or port here; it is marked by isAirPlay, which sends a later
    // recast back through this method.
    update({.connectedDevice = CastDevice{.name = *name, .host = QString(), .port = 0, .isAirPlay = true}, .connecting = false,
            .casting = true, .castPlaying = true, .diagnostics = QStringList{QStringLiteral("AirPlay started media.")},
            .resumeLocalPlayback = false, .castPosition = request.startPosition});
}

// The typed host doubles as the display name, since no discovery answer supplies one.
QCoro::Task<> CastNotifier::connectAndCastManual(QString host, quint16 port, CastMediaRequest request)
{
    co_await connectAndCast(CastDevice{.name = host, .host = host, .port = port}, std::move(request));
}

QCoro::Task<> CastNotifier::recast(CastMediaRequest request)
{
    auto self = retainSelf();
    // Copied out of the state, because connectAndCast changes the state while it still needs the
    // device.
    const auto device = state().connectedDevice;
    if (!device)
        co_return;
    m_recasting = true;
    co_await connectAndCast(*device, std::move(request));
    // connectAndCast turns cast failures into state instead of throwing them, so the flag is
    // cleared after a failed attempt as well.
    m_recasting = false;
}

// The device is not cleared, so recast() can use it again. A Cast session also stays in m_session,
// unlike an AirPlay hand-off, which is given up.
QCoro::Task<> CastNotifier::stopCasting()
{
    auto self = retainSelf();
    try {
        if (m_airPlay) {
            auto handoff = std::move(m_airPlay);
            m_progressTimer.stop();
            co_await handoff->stop();
        } else if (m_session) {
            co_await m_session->stop();
        }
    } catch (...) {
        fw::logCaught(kLog, "stop");
    }
    // Runs after a failed stop too: the error is logged and playback still returns to the local
    // player.
    if (mounted())
        update({.casting = false, .castPlaying = false, .resumeLocalPlayback = true});
}

QCoro::Task<> CastNotifier::disconnect()
{
    auto self = retainSelf();
    try {
        if (m_airPlay) {
            auto handoff = std::move(m_airPlay);
            co_await handoff->stop();
        }
        if (m_session)
            co_await m_session->disconnect();
    } catch (...) {
        fw::logCaught(kLog, "disconnect");
    }
    // Unlike stopCasting, this clears the device and does not ask for local playback to resume.
    if (mounted())
        update({.connecting = false, .casting = false, .castPlaying = false, .resumeLocalPlayback = false,
                .clearDevice = true});
}

QCoro::Task<> CastNotifier::togglePlayPause()
{
    auto self = retainSelf();
    if (state().casting && m_airPlay) {
        std::optional<bool> playing;
        try {
            // The temporary shared pointer lives until the awaited call finishes, so the hand-off
            // survives even if m_airPlay is replaced meanwhile.
            playing = co_await std::shared_ptr<AirPlayHandoff>(m_airPlay)->playPause();
        } catch (...) {
            fw::logCaught(kLog, "AirPlay play or pause");
        }
        // When the call fails or gives no answer, playback is assumed to be running; the next
        // successful poll sets the reported value.
        if (mounted())
            update({.castPlaying = playing.value_or(true)});
        co_return;
    }
    if (!state().casting || !m_session)
        co_return;
    const bool playing = !state().castPlaying;
    // The button changes before the receiver answers. A failed command is not rolled back here;
    // the next status poll brings the state back in line.
    update({.castPlaying = playing});
    try {
        if (playing)
            co_await m_session->play();
        else
            co_await m_session->pause();
    } catch (...) {
        fw::logCaught(kLog, "play or pause");
    }
}

void CastNotifier::seekTo(Millis position)
{
    if (!state().casting)
        return;
    if (m_airPlay) {
        // The lambda captures nothing and takes its values as parameters, which are copied into
        // the coroutine frame. Captures would die with the temporary lambda while the coroutine is
        // still suspended. Nobody awaits the task, so it has to handle its own exceptions.
        [](std::shared_ptr<AirPlayHandoff> s, Millis p) -> QCoro::Task<> {
            try {
                co_await s->seekTo(p);
            } catch (...) {
                fw::logCaught(kLog, "AirPlay seek");
            }
        }(m_airPlay, position);
        return;
    }
    scheduleSessionSeek(position);
}

void CastNotifier::seekRelative(Millis delta)
{
    if (!state().casting)
        return;
    if (m_airPlay) {
        [](std::shared_ptr<AirPlayHandoff> s, Millis d) -> QCoro::Task<> {
            try {
                co_await s->seekBy(d);
            } catch (...) {
                fw::logCaught(kLog, "AirPlay seek");
            }
        }(m_airPlay, delta);
        return;
    }
    // Counts from the target still waiting, so repeated skips add up: from 60 s, three quick steps
    // of 10 s aim at 70, 80 and 90 s.
    scheduleSessionSeek(m_pendingSeek.value_or(state().castPosition) + delta);
}

Millis CastNotifier::skipStep()
{
    return ref().read(skipDurationProvider);
}

void CastNotifier::skipForward()
{
    seekRelative(skipStep());
}

void CastNotifier::skipBackward()
{
    seekRelative(-skipStep());
}

void CastNotifier::scheduleSessionSeek(Millis target)
{
    // Skipping back near the start stops at zero; there is no upper limit against the duration
    // here.
    target = std::max(target, Millis{0});
    m_pendingSeek = target;
    // The new position is shown at once, before the receiver has been asked. The flush reads the
    // target when it runs, so it sends the latest one.
    update({.castPosition = target});
    m_seekTimer.start(casttiming::kSeekCoalesce, [this] { flushSessionSeek(); });
}

QCoro::Task<> CastNotifier::flushSessionSeek()
{
    // One flush at a time is enough, because the running loop picks up a target set during its
    // wait.
    if (m_seekFlushing)
        co_return;
    auto self = retainSelf();
    m_seekFlushing = true;
    try {
        while (m_pendingSeek && m_session && mounted()) {
            const Millis target = *m_pendingSeek;
            co_await m_session->seek(target);
            // Cleared only if it is still the target just sent. If 70 s was sent and 90 s was
            // asked for meanwhile, 90 s remains and the loop goes round again.
            if (m_pendingSeek == target)
                m_pendingSeek.reset();
        }
    } catch (...) {
        fw::logCaught(kLog, "seek");
    }
    m_seekFlushing = false;
}

void CastNotifier::startProgressPolling()
{
    // The same timer serves both kinds of cast; each tick decides by m_airPlay which one to ask.
    m_progressTimer.startPeriodic(casttiming::kProgressPoll, [this] { pollSessionProgress(); });
}

QCoro::Task<> CastNotifier::pollAirPlayProgress()
{
    auto self = retainSelf();
    // Holds the hand-off alive through the wait and lets the answer be matched to it afterwards.
    const std::shared_ptr<AirPlayHandoff> handoff = m_airPlay;
    std::optional<CastProgress> progress;
    try {
        progress = co_await handoff->progress();
    } catch (...) {
        co_return;
    }
    // an answer for a hand-off that was replaced meanwhile is dropped
    if (!mounted() || handoff != m_airPlay || !state().casting)
        co_return;
    if (progress) {
        CastStateChange change{.castPlaying = progress->playing, .castPosition = progress->position};
        // Set only when reported, so an answer without a duration does not put an empty one into
        // the change.
        if (progress->duration)
            change.castDuration = progress->duration;
        update(change);
    }
}

QCoro::Task<> CastNotifier::pollSessionProgress()
{
    if (m_airPlay) {
        co_await pollAirPlayProgress();
        co_return;
    }
    // a slow receiver must not pile up status requests
    if (m_polling || !state().casting || !m_session)
        co_return;
    auto self = retainSelf();
    m_polling = true;
    try {
        co_await m_session->requestStatus();
    } catch (...) {
        fw::logCaught(kLog, "status");
    }
    m_polling = false;
    // Checked again because the wait may have ended the cast. With a seek pending, the reported
    // position could be the old one and would make the slider jump back.
    if (!mounted() || !m_session || !state().casting || m_pendingSeek)
        co_return;
    if (const auto status = m_session->playbackStatus()) {
        CastStateChange change{.castPlaying = status->playing, .castPosition = status->position};
        if (status->duration)
            change.castDuration = status->duration;
        update(change);
    }
}

}  // namespace tavoro::cast
