/*
 * Keeps a backend's state in plain members and records playback calls as text, with no media
 * behind them. A playback call is logged before the disposed check, so a refused call still shows
 * in the log. Held operations are coroutines suspended on a release signal; they resume when a
 * test lifts the hold, and a held open also resumes on dispose. Once resumed they look at the
 * engine again, since it may have been disposed or deleted meanwhile. The scripting setters store
 * a value first and signal afterwards, so a handler that reads the engine back sees the new state.
 */
#include "fake_playback_engine.h"

#include "framework/signal_wait.h"

#include <QPointer>
#include <QQuickItem>


namespace tavoro {

namespace {
// Gives logged times one unit whatever the argument was written in: 12s becomes "12000ms".
// Anything finer than a millisecond is cut off, not rounded.
QString fakeEngineMs(PlaybackDuration value)
{
    return QString::number(std::chrono::duration_cast<std::chrono::milliseconds>(value).count()) + QStringLiteral("ms");
}
} // namespace

FakePlaybackEngine::FakePlaybackEngine(QObject *parent)
    : PlaybackEngine(parent)
{
}

// Matches whole operation names, with or without arguments: "seek" counts "seek 5000ms", while
// "play" does not count "playOrPause". A full entry such as "seek 5000ms" works as the prefix too.
int FakePlaybackEngine::callCount(const QString &prefix) const
{
    int count = 0;
    for (const QString &call : m_calls)
        if (call == prefix || call.startsWith(prefix + QLatin1Char(' ')))
            ++count;
    return count;
}

// Called inside coroutines, so the exception is kept in the returned task and reaches the caller
// when it awaits.
void FakePlaybackEngine::requireAlive(const char *operation) const
{
    if (m_disposed)
        throw PlaybackEngineError(std::string(operation) + " on a disposed engine");
}

QCoro::Task<> FakePlaybackEngine::open(QString url, std::optional<PlaybackDuration> start)
{
    QString call = QStringLiteral("open ") + url;
    if (start)
        call += QStringLiteral(" start=") + fakeEngineMs(*start);
    log(call);
    requireAlive("open");
    beginOpenReports();
    if (m_holdOpens) {
        // released by hand and again by dispose: the wait must take the first and ignore the rest
        const QPointer<FakePlaybackEngine> alive(this);
        // The engine can be deleted while this is suspended. The QPointer lives in the coroutine's
        // frame, so it can be tested before any member is touched.
        co_await fw::nextSignal(this, &FakePlaybackEngine::openReleased);
        if (!alive)
            throw PlaybackEngineError("open on a deleted engine");
    }
    // Checked again because dispose also releases a held open, which must then fail instead of
    // starting playback.
    requireAlive("open");
    if (m_openFailure) {
        // Copied out first, as the reset below destroys the stored text. With a count of 2, the
        // first open leaves 1 and keeps the failure; the second reaches 0 and clears it, so the
        // third succeeds.
        const QString failure = *m_openFailure;
        if (--m_openFailuresLeft <= 0)
            m_openFailure.reset();
        throw PlaybackEngineError(failure.toStdString());
    }
    m_hdrInfo = {};
    m_reportedAudio.reset();
    m_reportedSubtitle.reset();
    setPosition(start.value_or(PlaybackDuration{0}));
    // Taken out before it is reported, so an open started from an error handler does not meet it
    // again. The open still completes normally, with the position set and the playing state left
    // as it was.
    if (const std::optional<QString> error = std::exchange(m_openError, std::nullopt)) {
        reportError(*error);
        co_return;
    }
    setPlaying(true);
}

void FakePlaybackEngine::holdOpens(bool hold)
{
    // Stored before the signal, so an open started by a resumed caller is not held again.
    m_holdOpens = hold;
    if (!hold)
        Q_EMIT openReleased();
}

QCoro::Task<> FakePlaybackEngine::play()
{
    log(QStringLiteral("play"));
    requireAlive("play");
    setPlaying(true);
    // There is nothing to await here; this statement is what makes the function a coroutine.
    co_return;
}

QCoro::Task<> FakePlaybackEngine::pause()
{
    log(QStringLiteral("pause"));
    requireAlive("pause");
    setPlaying(false);
    co_return;
}

QCoro::Task<> FakePlaybackEngine::playOrPause()
{
    log(QStringLiteral("playOrPause"));
    requireAlive("playOrPause");
    setPlaying(!m_playing);
    co_return;
}

QCoro::Task<> FakePlaybackEngine::seek(PlaybackDuration position)
{
    log(QStringLiteral("seek ") + fakeEngineMs(position));
    requireAlive("seek");
    if (m_holdSeeks) {
        const QPointer<FakePlaybackEngine> alive(this);
        co_await fw::nextSignal(this, &FakePlaybackEngine::seeksReleased);
        if (!alive)
            throw PlaybackEngineError("seek on a deleted engine");
    }
    // A seek released after dispose ends here with an error and leaves the position alone.
    requireAlive("seek");
    setPosition(position);
}

void FakePlaybackEngine::holdSeeks(bool hold)
{
    m_holdSeeks = hold;
    if (!hold)
        Q_EMIT seeksReleased();
}

QCoro::Task<> FakePlaybackEngine::setVolume(double volume)
{
    log(QStringLiteral("setVolume ") + QString::number(volume));
    requireAlive("setVolume");
    if (volume != m_volume) {
        m_volume = volume;
        Q_EMIT volumeChanged(volume);
    }
    co_return;
}

void FakePlaybackEngine::setAudioTrack(const PlaybackTrack &track)
{
    log(QStringLiteral("setAudioTrack ") + track.id);
    // Not a coroutine, so there is no task to carry an error: after dispose the request is logged
    // and dropped.
    if (m_disposed)
        return;
    m_requestedAudio = track;
    Q_EMIT selectionChanged(selection());
}

void FakePlaybackEngine::setSubtitleTrack(const std::optional<PlaybackTrack> &track)
{
    log(QStringLiteral("setSubtitleTrack ") + (track ? track->id : QStringLiteral("<none>")));
    if (m_disposed)
        return;
    // No track means subtitles switched off, stored as the none track to keep it apart from the
    // initial "auto" request.
    m_requestedSubtitle = track.value_or(PlaybackTrack::noneTrack());
    Q_EMIT selectionChanged(selection());
}

QCoro::Task<> FakePlaybackEngine::setAudioPreset(AudioPreset preset)
{
    log(QStringLiteral("setAudioPreset ") + audioPresetName(preset));
    if (m_holdPreset && !m_disposed) {
        const QPointer<FakePlaybackEngine> alive(this);
        // Shares the opens' release signal, so dispose or holdOpens(false) ends the wait. An
        // engine already disposed skips it, having no later dispose to count on.
        co_await fw::nextSignal(this, &FakePlaybackEngine::openReleased);
        if (!alive)
            throw PlaybackEngineError("setAudioPreset on a deleted engine");
    }
    // Unlike an open's failure this one is not used up: later calls fail as well.
    if (m_presetFailure)
        throw PlaybackEngineError(m_presetFailure->toStdString());
    if (!m_disposed)
        m_preset = preset;
    co_return;
}

QQuickItem *FakePlaybackEngine::buildSurface(VideoAspectMode mode, double zoomScale)
{
    log(QStringLiteral("buildSurface ") + videoAspectModeName(mode) + QLatin1Char(' ')
        + QString::number(zoomScale));
    return PlaybackEngine::buildSurface(mode, zoomScale);
}

QQuickItem *FakePlaybackEngine::createVideoView()
{
    return new QQuickItem;
}

QCoro::Task<> FakePlaybackEngine::dispose()
{
    log(QStringLiteral("dispose"));
    ++m_disposeCalls;
    if (!m_disposed) {
        // Set before any signal goes out, so handlers and the opens resumed below already find the
        // engine disposed. Repeated calls are logged and counted, but disposed() is emitted only
        // once.
        m_disposed = true;
        m_blackBars.dispose();
        Q_EMIT disposed();
    }
    Q_EMIT openReleased();
    if (m_holdDispose)
        co_await fw::nextSignal(this, &FakePlaybackEngine::disposeReleased);
}

void FakePlaybackEngine::holdDispose(bool hold)
{
    m_holdDispose = hold;
    if (!hold)
        Q_EMIT disposeReleased();
}

// Worked out on every call from the track lists, the requests and the reported ids, so nothing
// cached can go stale.
PlaybackTrackSelection FakePlaybackEngine::selection() const
{
    PlaybackTrackSelection selection;
    selection.audio = m_requestedAudio;
    selection.subtitle = m_requestedSubtitle;
    selection.playingAudio = resolvePlayingTrack(m_tracks.audio, m_requestedAudio, m_reportedAudio);
    selection.playingSubtitle = resolvePlayingTrack(m_tracks.subtitles, m_requestedSubtitle, m_reportedSubtitle);
    return selection;
}

// An unchanged value emits nothing, so seeking to the current position gives no positionChanged.
// After dispose the value is still stored, but silently.
void FakePlaybackEngine::setPosition(PlaybackDuration value)
{
    if (value == m_position)
        return;
    m_position = value;
    if (!m_disposed)
        Q_EMIT positionChanged(value);
}

void FakePlaybackEngine::setDuration(PlaybackDuration value)
{
    if (value == m_duration)
        return;
    m_duration = value;
    if (!m_disposed)
        Q_EMIT durationChanged(value);
}

void FakePlaybackEngine::setPlaying(bool value)
{
    if (value == m_playing)
        return;
    m_playing = value;
    if (!m_disposed)
        Q_EMIT playingChanged(value);
}

void FakePlaybackEngine::setBuffering(bool value)
{
    if (value == m_buffering)
        return;
    m_buffering = value;
    if (!m_disposed)
        Q_EMIT bufferingChanged(value);
}

void FakePlaybackEngine::setRebuffering(bool value)
{
    if (value == m_rebuffering)
        return;
    m_rebuffering = value;
    if (!m_disposed)
        Q_EMIT rebufferingChanged(value);
}

void FakePlaybackEngine::setTracks(const PlaybackTracks &tracks)
{
    // There is no comparison with the old lists: setting equal tracks signals again. The lists are
    // stored first because selection() resolves the playing tracks against them.
    m_tracks = tracks;
    if (m_disposed)
        return;
    Q_EMIT tracksChanged(tracks);
    Q_EMIT selectionChanged(selection());
}

void FakePlaybackEngine::setReportedTrackIds(std::optional<QString> audio, std::optional<QString> subtitle)
{
    m_reportedAudio = std::move(audio);
    m_reportedSubtitle = std::move(subtitle);
    if (!m_disposed)
        Q_EMIT selectionChanged(selection());
}

void FakePlaybackEngine::setHdrInfo(const PlaybackHdrInfo &info)
{
    if (info == m_hdrInfo)
        return;
    m_hdrInfo = info;
    if (!m_disposed)
        Q_EMIT hdrInfoChanged(info);
}

void FakePlaybackEngine::setVideoParams(const PlaybackVideoParams &params)
{
    if (params == m_videoParams)
        return;
    m_videoParams = params;
    if (!m_disposed)
        Q_EMIT videoParamsChanged(params);
}

void FakePlaybackEngine::setSubtitleText(const QString &text)
{
    if (text == m_subtitleText)
        return;
    m_subtitleText = text;
    if (!m_disposed)
        Q_EMIT subtitleTextChanged(text);
}

void FakePlaybackEngine::setSoundOutputMissing(bool value)
{
    if (value == m_soundOutputMissing)
        return;
    m_soundOutputMissing = value;
    Q_EMIT soundOutputMissingChanged(value);
}

void FakePlaybackEngine::setAudioOnly(bool value)
{
    if (value == m_audioOnly)
        return;
    m_audioOnly = value;
    // The list itself is unchanged; tracksChanged is the signal that tells listeners of a new
    // audioOnly() value.
    if (!m_disposed)
        Q_EMIT tracksChanged(m_tracks);
}

void FakePlaybackEngine::emitError(const QString &message)
{
    if (!m_disposed)
        reportError(message);
}

void FakePlaybackEngine::emitCompleted()
{
    if (m_disposed)
        return;
    // Playing goes off first, so a completed() handler already reads playing() as false.
    setPlaying(false);
    Q_EMIT completed();
}

} // namespace tavoro
