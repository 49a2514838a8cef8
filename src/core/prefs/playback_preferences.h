// Playback settings: buffer size, volume, framing per context, preferred tracks, default sound
// preset, subtitle size and auto-start, skip step, live arrow keys, live container, swipe.
#pragma once

#include "playback_preference_values.h"
#include "preference_cell.h"

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <optional>

namespace tavoro {

namespace playbackprefs {
inline constexpr int kDefaultBufferMb = 256;
inline constexpr int kDefaultSkipSeconds = 10;
// The qint64 type makes a megabyte product 64-bit: the default 256 gives 268435456 bytes, and 2048
// would give 2147483648, one more than a 32-bit int can hold.
inline constexpr qint64 kBytesPerMegabyte = 1048576;
} // namespace playbackprefs

// ---- storage operations ("app_preferences")
QList<int> playbackBufferMegabyteOptions();
// The chosen size in megabytes, which is also the state of the buffer cell. It can differ from the
// byte count below: with 256 chosen, the memory-saving cap leaves at most 16 * 1048576 = 16777216
// bytes, so neither figure should be derived from the other.
int getPlaybackBufferMegabytes(const LocalStorage &storage);
// Capped at 16 MB in the performance mode that saves memory.
qint64 getPlaybackBufferBytes(const LocalStorage &storage);
void setPlaybackBufferMegabytes(LocalStorage &storage, int megabytes);

// Takes an optional so that a missing number can be handed in, while the result is a plain volume
// that needs no further check for presence.
double normalizePlaybackVolume(std::optional<double> volume);
double getPlaybackVolume(const LocalStorage &storage);
void setPlaybackVolume(LocalStorage &storage, double volume);

// Framing is looked up by context. Aspect and zoom can come back empty, so the caller has to
// handle having no value for that context; fill is a plain bool and cannot tell that case apart.
std::optional<QString> getPlayerVideoAspect(const LocalStorage &storage, const QString &context);
void setPlayerVideoAspect(LocalStorage &storage, const QString &context, const QString &mode);
bool getPlayerVideoFill(const LocalStorage &storage, const QString &context);
void setPlayerVideoFill(LocalStorage &storage, const QString &context, bool fill);
std::optional<int> getPlayerVideoZoom(const LocalStorage &storage, const QString &context);
void setPlayerVideoZoom(LocalStorage &storage, const QString &context, int percent);

std::optional<QVariantMap> getPreferredPlaybackTracks(const LocalStorage &storage);
// subOff is separate from sub because an absent sub alone cannot say whether subtitles were
// switched off or no track was named.
void setPreferredPlaybackTracks(LocalStorage &storage, const std::optional<QString> &audio,
                                const std::optional<QString> &audioTitle, const std::optional<QString> &sub, bool subOff);

// The profile is passed in here, unlike the other settings in this header, whose functions take
// only the storage.
std::optional<QString> getDefaultAudioPresetValue(const LocalStorage &storage, const std::optional<QString> &profileId);
void setDefaultAudioPresetValue(LocalStorage &storage, const std::optional<QString> &profileId, const QString &name);

QString getSubtitleSizeValue(const LocalStorage &storage);
void setSubtitleSizeValue(LocalStorage &storage, const QString &name);
bool getSubtitlesAlwaysOff(const LocalStorage &storage);
void setSubtitlesAlwaysOff(LocalStorage &storage, bool on);

int getSkipDurationSeconds(const LocalStorage &storage);
void setSkipDurationSeconds(LocalStorage &storage, int seconds);

bool isLiveArrowZapEnabled(const LocalStorage &storage);
void setLiveArrowZapEnabled(LocalStorage &storage, bool on);

QString getDefaultLiveStreamExt(const LocalStorage &storage);
void setDefaultLiveStreamExt(LocalStorage &storage, const QString &extension);

bool isSwipeAdjustEnabled(const LocalStorage &storage);

// ---- cells
class PlaybackBufferMbNotifier : public PreferenceNotifier<int> {
public:
    // Storage is read and not watched, so calling setPlaybackBufferMegabytes directly changes the
    // stored value while this cell keeps its old state until it is rebuilt.
    int build() override { return getPlaybackBufferMegabytes(storage()); }
    void setMegabytes(int megabytes);
};
// inline makes this one object for the whole program; a plain namespace-scope const would give
// each source file that includes the header a provider of its own.
inline const auto playbackBufferMbProvider = fw::NotifierProvider<PlaybackBufferMbNotifier>({.name = "playbackBufferMbProvider"});

class SkipDurationSecondsNotifier : public PreferenceNotifier<int> {
public:
    int build() override { return getSkipDurationSeconds(storage()); }
    void setSeconds(int seconds);
};
inline const auto skipDurationSecondsProvider = fw::NotifierProvider<SkipDurationSecondsNotifier>({.name = "skipDurationSecondsProvider"});

// Derived from the seconds cell by watching it, so it follows each change there and needs no
// setter: a state of 10 becomes a duration of 10 s.
inline const auto skipDurationProvider = fw::Provider<std::chrono::seconds>(
    [](fw::Ref &ref) { return std::chrono::seconds(ref.watch(skipDurationSecondsProvider)); }, {.name = "skipDurationProvider"});

class DefaultLiveStreamExtNotifier : public PreferenceNotifier<QString> {
public:
    QString build() override { return getDefaultLiveStreamExt(storage()); }
    void setExtension(const QString &extension);
};
inline const auto defaultLiveStreamExtProvider = fw::NotifierProvider<DefaultLiveStreamExtNotifier>({.name = "defaultLiveStreamExtProvider"});

// build() does not watch the active profile, so switching profiles does not rebuild this cell.
class LiveArrowZapNotifier : public PreferenceNotifier<bool> {
public:
    bool build() override { return isLiveArrowZapEnabled(storage()); }
    void setEnabled(bool on);
};
inline const auto liveArrowZapEnabledProvider = fw::NotifierProvider<LiveArrowZapNotifier>({.name = "liveArrowZapEnabledProvider"});

// Has no setter of its own, so the state comes from build() alone.
class SwipeAdjustNotifier : public PreferenceNotifier<bool> {
public:
    bool build() override { return isSwipeAdjustEnabled(storage()); }
};
inline const auto swipeAdjustEnabledProvider = fw::NotifierProvider<SwipeAdjustNotifier>({.name = "swipeAdjustEnabledProvider"});

class SubtitleSizeNotifier : public PreferenceNotifier<SubtitleSize> {
public:
    // Storage keeps the size as a name and the cell holds the enum, so the text is converted here
    // and users of the cell never handle the stored word.
    SubtitleSize build() override { return subtitleSizeFromName(getSubtitleSizeValue(storage())); }
    void setSize(SubtitleSize size);
};
inline const auto subtitleSizeProvider = fw::NotifierProvider<SubtitleSizeNotifier>({.name = "subtitleSizeProvider"});

class SubtitlesAlwaysOffNotifier : public PreferenceNotifier<bool> {
public:
    bool build() override { return getSubtitlesAlwaysOff(storage()); }
    void setEnabled(bool on);
};
inline const auto subtitlesAlwaysOffProvider = fw::NotifierProvider<SubtitlesAlwaysOffNotifier>({.name = "subtitlesAlwaysOffProvider"});

// Profile-bound; without an active profile it shows `original` and set() does nothing.
class DefaultAudioPresetNotifier : public PreferenceNotifier<AudioPreset> {
public:
    AudioPreset build() override;
    void set(AudioPreset preset);
};
inline const auto defaultAudioPresetProvider = fw::NotifierProvider<DefaultAudioPresetNotifier>({.name = "defaultAudioPresetProvider"});

} // namespace tavoro
