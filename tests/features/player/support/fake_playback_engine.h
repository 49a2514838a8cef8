// A scriptable stand-in for the playback engine, for tests of the player state and screens:
// every playback call is logged, and the test drives position, duration, buffering, tracks,
// picture size, subtitles, measured black bars and errors by hand. Its surface is the real one.
#pragma once

#include "features/player/engine/black_bar_probe.h"
#include "features/player/engine/playback_engine.h"

#include <QStringList>

#include <optional>

namespace tavoro {

class FakePlaybackEngine final : public PlaybackEngine {
    Q_OBJECT
public:
    explicit FakePlaybackEngine(QObject *parent = nullptr);

    QCoro::Task<> open(QString url, std::optional<PlaybackDuration> start = std::nullopt) override;
    QCoro::Task<> play() override;
    QCoro::Task<> pause() override;
    QCoro::Task<> playOrPause() override;
    QCoro::Task<> seek(PlaybackDuration position) override;
    QCoro::Task<> setVolume(double volume) override;
    void setAudioTrack(const PlaybackTrack &track) override;
    void setSubtitleTrack(const std::optional<PlaybackTrack> &track) override;
    QCoro::Task<> setAudioPreset(AudioPreset preset) override;
    // Logged, then a real VideoSurface on this engine.
    QQuickItem *buildSurface(VideoAspectMode mode, double zoomScale) override;
    QCoro::Task<> dispose() override;

    PlaybackDuration position() const override { return m_position; }
    PlaybackDuration duration() const override { return m_duration; }
    PlaybackDuration bufferedPosition() const override { return m_bufferedPosition; }
    bool playing() const override { return m_playing; }
    bool buffering() const override { return m_buffering; }
    double volume() const override { return m_volume; }
    PlaybackTracks tracks() const override { return m_tracks; }
    PlaybackTrackSelection selection() const override;
    PlaybackHdrInfo hdrInfo() const override { return m_hdrInfo; }
    PlaybackVideoParams videoParams() const override { return m_videoParams; }
    bool ridingOutRebuffer() const override { return m_ridingOut; }
    std::optional<PlaybackUndecodableVideo> undecodableVideo() const override { return m_undecodable; }
    bool isDisposed() const override { return m_disposed; }
    bool audioOnly() const override { return m_audioOnly; }
    bool soundOutputMissing() const override { return m_soundOutputMissing; }
    // A view that draws nothing: the fake has no picture.
    QQuickItem *createVideoView() override;
    void setVideoFill(bool fill) override { m_videoFill = fill; }
    QString subtitleText() const override { return m_subtitleText; }
    double subtitleFontSize() const override { return m_subtitleFontSize; }
    BlackBarProbe *blackBars() override { return &m_blackBars; }

    // Every operation in call order, e.g. "open http://x start=12000ms", "seek 5000ms", "dispose".
    QStringList calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    int callCount(const QString &prefix) const;

    // Scripting. Each emits the matching signal when the value changes (never after dispose).
    void failNextOpen(const QString &message) { failNextOpens(message, 1); }
    void failNextOpens(const QString &message, int count)
    {
        m_openFailure = message;
        m_openFailuresLeft = count;
    }
    // The next open is accepted, but the backend reports message as it loads, before the
    // open's caller resumes (libmpv reporting a page it cannot read on a busy machine).
    void reportErrorDuringNextOpen(const QString &message) { m_openError = message; }
    // open() never completes until released (simulates a backend that hangs).
    void holdOpens(bool hold);
    // A held seek moves the position and completes only once released, in the order asked, as
    // libmpv lands a seek some frames after it accepted it.
    void holdSeeks(bool hold);
    // A held dispose completes only once released (the engine counts as disposed at once).
    void holdDispose(bool hold);
    int disposeCalls() const { return m_disposeCalls; }
    // The start steps: setAudioPreset fails with message, or never completes until disposed.
    void failAudioPreset(const QString &message) { m_presetFailure = message; }
    void holdAudioPreset(bool hold) { m_holdPreset = hold; }
    // A backend that refused to start: the engine is disposed from the outset.
    void refuseToStart() { m_disposed = true; }
    // The loaded stream lists audio and no video track (a radio channel).
    void setAudioOnly(bool value);
    void setSoundOutputMissing(bool value);
    void setPosition(PlaybackDuration value);
    void setDuration(PlaybackDuration value);
    void setBufferedPosition(PlaybackDuration value) { m_bufferedPosition = value; }
    void setPlaying(bool value);
    void setBuffering(bool value);
    void setRebuffering(bool value);
    void setRidingOutRebuffer(bool value) { m_ridingOut = value; }
    void setTracks(const PlaybackTracks &tracks);
    // The track the backend reports as playing for "auto" requests.
    void setReportedTrackIds(std::optional<QString> audio, std::optional<QString> subtitle);
    void setHdrInfo(const PlaybackHdrInfo &info);
    void setVideoParams(const PlaybackVideoParams &params);
    void setUndecodableVideo(std::optional<PlaybackUndecodableVideo> value) { m_undecodable = value; }
    void emitError(const QString &message);
    void emitCompleted();
    void setSubtitleText(const QString &text);
    void setSubtitleFontSize(double size) { m_subtitleFontSize = size; }
    bool videoFill() const { return m_videoFill; }
    std::optional<AudioPreset> audioPreset() const { return m_preset; }

Q_SIGNALS:
    void openReleased();
    void seeksReleased();
    void disposeReleased();

private:
    void log(const QString &call) { m_calls << call; }
    void requireAlive(const char *operation) const;

    QStringList m_calls;
    std::optional<QString> m_openFailure;
    int m_openFailuresLeft{0};
    std::optional<QString> m_openError;
    bool m_holdOpens{false};
    bool m_holdDispose{false};
    bool m_holdSeeks{false};
    int m_disposeCalls{0};
    std::optional<QString> m_presetFailure;
    bool m_holdPreset{false};
    bool m_audioOnly{false};
    bool m_soundOutputMissing{false};
    bool m_disposed{false};
    PlaybackDuration m_position{0};
    PlaybackDuration m_duration{0};
    PlaybackDuration m_bufferedPosition{0};
    bool m_playing{false};
    bool m_buffering{false};
    bool m_rebuffering{false};
    bool m_ridingOut{false};
    double m_volume{100};
    PlaybackTracks m_tracks;
    PlaybackTrack m_requestedAudio{PlaybackTrack::autoTrack()};
    PlaybackTrack m_requestedSubtitle{PlaybackTrack::autoTrack()};
    std::optional<QString> m_reportedAudio;
    std::optional<QString> m_reportedSubtitle;
    PlaybackHdrInfo m_hdrInfo;
    PlaybackVideoParams m_videoParams;
    std::optional<PlaybackUndecodableVideo> m_undecodable;
    std::optional<AudioPreset> m_preset;
    bool m_videoFill{false};
    QString m_subtitleText;
    double m_subtitleFontSize{32};
    BlackBarProbe m_blackBars;
};

} // namespace tavoro
