// The player's own cells besides its state: how engines are made, the sound preset of the open
// player, the interruption of an on-demand item, the source-switch notice, the failure the
// player gave up on and whether its recovery has anything left to try.
#pragma once

#include "core/prefs/playback_preferences.h"
#include "engine/playback_engine.h"
#include "framework/cells.h"
#include "framework/clock.h"

#include <QDateTime>
#include <QFuture>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace tavoro {

// Makes engines. Engines that need a library opened first name its opening in `load`: the player
// waits for it without holding its thread before it makes one. A plain function loads nothing.
struct PlaybackEngineFactory {
    using Make = std::function<std::unique_ptr<PlaybackEngine>(AudioPreset, SubtitleSize, const PlaybackEngineOptions &)>;
    using Load = std::function<QFuture<bool>()>;
    using Prepare = std::function<QFuture<std::shared_ptr<PreparedBackend>>(const PlaybackEngineOptions &)>;

    template<typename F>
        requires(!std::is_same_v<std::decay_t<F>, PlaybackEngineFactory> && std::is_constructible_v<Make, F>)
    PlaybackEngineFactory(F f) // NOLINT(google-explicit-constructor): the tests hand in their makers as they are
        : make(std::move(f))
    {
    }
    PlaybackEngineFactory(Make maker, Load loader, Prepare preparer = {})
        : make(std::move(maker))
        , load(std::move(loader))
        , prepare(std::move(preparer))
    {
    }

    std::unique_ptr<PlaybackEngine> operator()(AudioPreset preset, SubtitleSize size, const PlaybackEngineOptions &options) const
    {
        return make(preset, size, options);
    }

    Make make;
    Load load;
    // makes, off the UI thread, what make then takes up through the options' `prepared`
    Prepare prepare;
};
inline const auto playbackEngineFactoryProvider = fw::Provider<PlaybackEngineFactory>(
    [](fw::Ref &) { return PlaybackEngineFactory(&createPlaybackEngine, &loadPlaybackBackend, &preparePlaybackBackend); },
    {.name = "playbackEngineFactoryProvider"});

// Starts from the profile's default preset (read once) and holds for the open player.
class PlayerAudioPresetNotifier : public fw::Notifier<AudioPreset> {
public:
    AudioPreset build() override { return ref().read(defaultAudioPresetProvider); }
    void set(AudioPreset preset) { setState(preset); }
};
inline const auto playerAudioPresetProvider =
    fw::NotifierProvider<PlayerAudioPresetNotifier>({.name = "playerAudioPresetProvider", .autoDispose = true});

struct VodInterruption {
    bool active{false};
    std::optional<fw::Millis> since; // monotonic
    qint64 targetMs{0};
    qint64 durationMs{0};
    bool operator==(const VodInterruption &) const = default;
};

class VodInterruptionNotifier : public fw::Notifier<VodInterruption> {
public:
    VodInterruption build() override { return {}; }
    void begin(qint64 durationMs, qint64 targetMs)
    {
        if (!state().active)
            setState({true, fw::Clock::instance().monotonic(), targetMs, durationMs});
    }
    void retarget(qint64 targetMs)
    {
        if (!state().active)
            return;
        VodInterruption next = state();
        next.targetMs = targetMs;
        setState(next);
    }
    void clear()
    {
        if (state().active)
            setState({});
    }
};
inline const auto vodInterruptionProvider = fw::NotifierProvider<VodInterruptionNotifier>({.name = "vodInterruptionProvider"});

enum class SourceSwitchReason { recovery, deviceFit, catchupFeed, stallingSource };

struct SourceSwitchNotice {
    SourceSwitchReason reason{SourceSwitchReason::recovery};
    QString name;
    QString qualityLabel;
    QString languageLabel;
    int position{0};
    int total{0};

    // The trimmed name, else the labels joined with " · "; none when all are empty.
    std::optional<QString> sourceLabel() const;
    bool operator==(const SourceSwitchNotice &) const = default;
};

class SourceSwitchNoticeNotifier : public fw::Notifier<std::optional<SourceSwitchNotice>> {
public:
    std::optional<SourceSwitchNotice> build() override;
    void show(const SourceSwitchNotice &notice);
    void clear();

private:
    std::shared_ptr<fw::Timer> m_hide{std::make_shared<fw::Timer>()};
};
inline const auto sourceSwitchNoticeProvider =
    fw::NotifierProvider<SourceSwitchNoticeNotifier>({.name = "sourceSwitchNoticeProvider"});

// What the player could not recover from after an open had already completed; the screen
// shows it. The message is scrubbed.
struct PlayerFailure {
    QString type;
    qint64 streamId{0};
    QString message;
    bool operator==(const PlayerFailure &) const = default;
};
class PlayerFailureNotifier : public fw::Notifier<std::optional<PlayerFailure>> {
public:
    std::optional<PlayerFailure> build() override { return std::nullopt; }
    void set(std::optional<PlayerFailure> failure) { setState(std::move(failure)); }
};
inline const auto playerFailureProvider = fw::NotifierProvider<PlayerFailureNotifier>({.name = "playerFailureProvider"});

// True once the playing item's recovery has tried every source and retry step it had; until
// then a source that fails is only a step on the way to the next one.
class PlayerRecoverySpentNotifier : public fw::Notifier<bool> {
public:
    bool build() override { return false; }
    void set(bool spent) { setState(spent); }
};
inline const auto playerRecoverySpentProvider =
    fw::NotifierProvider<PlayerRecoverySpentNotifier>({.name = "playerRecoverySpentProvider"});

// Whether the player has said that no sound output opens since sound was last heard: it says so
// once, not on every channel the user zaps to.
class SoundOutputNoticeNotifier : public fw::Notifier<bool> {
public:
    bool build() override { return false; }
    // True the first time since sound was last heard.
    bool takeTurn()
    {
        if (state())
            return false;
        setState(true);
        return true;
    }
    void soundHeard() { setState(false); }
};
inline const auto soundOutputNoticeProvider = fw::NotifierProvider<SoundOutputNoticeNotifier>({.name = "soundOutputNoticeProvider"});

// The page of the live channel tray under qrc:/TavoroTV/; empty while no family serves one.
inline const auto playerChannelTrayPageProvider =
    fw::Provider<QString>([](fw::Ref &) { return QString(); }, {.name = "playerChannelTrayPageProvider"});

} // namespace tavoro
