// The boundary between the player state and the media backend: one engine serves one stretch
// of playback. It reports what the backend does and carries out what it is told.
#pragma once

#include "playback_preferences.h"
#include "playback_types.h"
#include "video_framing.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

class QQuickItem;

namespace tavoro {

class BlackBarProbe;

// An operation the backend could not carry out (refused command, engine already disposed).
class PlaybackEngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PlaybackEngine : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Engines are created by the player")
public:
    using QObject::QObject;
    ~PlaybackEngine() override = default;

    // Loads url as the only item and plays it from start; completes once the backend accepted it.
    virtual QCoro::Task<> open(QString url, std::optional<PlaybackDuration> start = std::nullopt) = 0;
    virtual QCoro::Task<> play() = 0;
    virtual QCoro::Task<> pause() = 0;
    virtual QCoro::Task<> playOrPause() = 0;
    virtual QCoro::Task<> seek(PlaybackDuration position) = 0;
    virtual QCoro::Task<> setVolume(double volume) = 0;
    virtual void setAudioTrack(const PlaybackTrack &track) = 0;
    // Nothing turns subtitles off.
    virtual void setSubtitleTrack(const std::optional<PlaybackTrack> &track) = 0;
    virtual QCoro::Task<> setAudioPreset(AudioPreset preset) = 0;
    // A new, unparented VideoSurface of this engine framed by mode; zoomScale is the zoom level
    // / 100 in the zoom mode, else 1.0. The caller parents it.
    virtual QQuickItem *buildSurface(VideoAspectMode mode, double zoomScale);
    // Idempotent; afterwards no events arrive, track requests are ignored and the other
    // operations fail with PlaybackEngineError.
    virtual QCoro::Task<> dispose() = 0;

    virtual PlaybackDuration position() const = 0;
    virtual PlaybackDuration duration() const = 0;
    virtual PlaybackDuration bufferedPosition() const = 0;
    virtual bool playing() const = 0;
    virtual bool buffering() const = 0;
    virtual double volume() const = 0;
    virtual PlaybackTracks tracks() const = 0;
    virtual PlaybackTrackSelection selection() const = 0;
    virtual PlaybackHdrInfo hdrInfo() const = 0;
    virtual PlaybackVideoParams videoParams() const = 0;
    virtual bool ridingOutRebuffer() const = 0;
    virtual std::optional<PlaybackUndecodableVideo> undecodableVideo() const = 0;
    virtual bool isDisposed() const = 0;
    // The loaded stream lists audio tracks and no video track (a radio channel), so no picture
    // will ever come; tracksChanged() announces a change.
    virtual bool audioOnly() const { return false; }
    // Whether the opened source has shown its first picture (its sound started, for a source
    // without video); firstFrameShown() announces it, once per open.
    virtual bool hasShownFirstFrame() const { return false; }
    // No sound output could be opened (no card, no sound server): the source plays on without
    // sound, and sound comes back by itself once an output appears. Not an error of the source;
    // soundOutputMissingChanged() announces a change.
    virtual bool soundOutputMissing() const { return false; }
    // The first error reported since the last open began. libmpv may report a failed load in
    // the same turn as it accepts the open, before the open's caller resumes and starts to
    // watch errorOccurred(): a watcher that attaches after the open reads here what it missed.
    std::optional<QString> errorSinceOpen() const { return m_errorSinceOpen; }

    // What the video surface draws with: a new, unparented view of the picture (keyed by this
    // engine), whether the picture stretches to that view instead of keeping its ratio, the
    // subtitle lines with their font size, and the letterbox probe.
    virtual QQuickItem *createVideoView() = 0;
    virtual void setVideoFill(bool fill) = 0;
    virtual QString subtitleText() const = 0;
    virtual double subtitleFontSize() const = 0;
    virtual BlackBarProbe *blackBars() = 0;

Q_SIGNALS:
    void positionChanged(tavoro::PlaybackDuration position);
    void durationChanged(tavoro::PlaybackDuration duration);
    void playingChanged(bool playing);
    void bufferingChanged(bool buffering);
    void completed();
    void rebufferingChanged(bool rebuffering);
    void errorOccurred(const QString &message);
    void volumeChanged(double volume);
    void tracksChanged(const tavoro::PlaybackTracks &tracks);
    void selectionChanged(const tavoro::PlaybackTrackSelection &selection);
    void hdrInfoChanged(const tavoro::PlaybackHdrInfo &info);
    void videoParamsChanged(const tavoro::PlaybackVideoParams &params);
    void subtitleTextChanged(const QString &text);
    void firstFrameShown();
    void soundOutputMissingChanged(bool missing);
    // Once, when dispose starts; nothing follows it.
    void disposed();

protected:
    // Each open() calls this before it hands the source to the backend.
    void beginOpenReports() { m_errorSinceOpen.reset(); }
    // Emits errorOccurred(), keeping the first of the opened source for errorSinceOpen(); what
    // the previous source still reports after an open began is not kept.
    void reportError(const QString &message, bool ofOpenedSource = true)
    {
        if (ofOpenedSource && !m_errorSinceOpen)
            m_errorSinceOpen = message;
        Q_EMIT errorOccurred(message);
    }

private:
    std::optional<QString> m_errorSinceOpen;
};

// The backend's player made ahead for one engine, off the UI thread; opaque here.
class PreparedBackend;

struct PlaybackEngineOptions {
    std::optional<qint64> bufferBytes;
    std::optional<QString> containerExtension;
    bool live{false};
    // made by preparePlaybackBackend for these options; without it an engine makes its own
    std::shared_ptr<PreparedBackend> prepared;
};

// Logical pixels of subtitle text for the size setting: 26, 32 or 40.
double subtitleFontSizeFor(SubtitleSize size);

// Opens libmpv, which createPlaybackEngine's engines need, on a thread of its own (once); whether
// it could be opened. An engine made before it has opened opens it on the caller's thread.
QFuture<bool> loadPlaybackBackend();

// Makes the player an engine of these options needs on a thread of its own, once libmpv has
// opened: libmpv's creation and initialisation take several milliseconds, which the UI thread
// would otherwise spend in createPlaybackEngine. Null when libmpv could not be opened; a player
// made and never taken up is ended off this thread.
QFuture<std::shared_ptr<PreparedBackend>> preparePlaybackBackend(const PlaybackEngineOptions &options);

// A new libmpv engine; its set-up starts at once and operations wait for it.
std::unique_ptr<PlaybackEngine> createPlaybackEngine(AudioPreset preset, SubtitleSize subtitleSize,
                                                     const PlaybackEngineOptions &options = {});

} // namespace tavoro
