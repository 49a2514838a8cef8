// How a track's language is recognised and labelled, which audio and subtitle tracks a movie or
// an episode starts with, the remembered track choices of the profile, and the source menu rows.
#pragma once

#include "engine/playback_types.h"
#include "framework/cells.h"
#include "player_state.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavoro {

class PlaybackEngine;

struct PreferredPlaybackTracks {
    std::optional<QString> audio;
    std::optional<QString> audioTitle;
    std::optional<QString> sub;
    bool subOff{false};

    bool operator==(const PreferredPlaybackTracks &) const = default;
};

std::optional<QString> canonicalPlaybackLanguageCode(const std::optional<QString> &text);
std::optional<QString> playbackLanguageDisplayName(const std::optional<QString> &text);
std::optional<QString> playbackTrackLanguageKey(const PlaybackTrack &track);

std::optional<PlaybackTrack> matchTrackByLanguage(const std::vector<PlaybackTrack> &tracks, const std::optional<QString> &language);
std::optional<PlaybackTrack> pickPreferredAudioTrack(const std::vector<PlaybackTrack> &audioTracks, const QStringList &languages);
std::optional<PlaybackTrack> matchRememberedAudioTrack(const std::vector<PlaybackTrack> &audioTracks,
                                                       const std::optional<QString> &language,
                                                       const std::optional<QString> &title);
std::optional<PlaybackTrack> pickForcedSubtitleTrack(const std::vector<PlaybackTrack> &subtitleTracks,
                                                     const std::optional<QString> &audioLanguage, const QStringList &languages);

QString playbackTrackLabel(const PlaybackTrack &track);
QString audioMenuLabel(const PlaybackTrack &track, const QString &autoLabel);
std::optional<QString> audioMenuAutoPlaying(const PlaybackTrack &track, const PlaybackTrackSelection &selection);
QString subtitleMenuCheckedId(const PlaybackTrackSelection &selection, const std::vector<PlaybackTrack> &subtitles);

struct PlaybackSourceRow {
    QString label;
    QString extension;
    bool isBackup{false};
    bool beyondDevice{false};

    bool operator==(const PlaybackSourceRow &) const = default;
};
QList<PlaybackSourceRow> playbackSourceRows(const QList<PlaybackSourceOption> &options, const QString &fallbackTitle);

// What the player applies once per engine when the first real audio track is listed.
struct TrackChoiceInputs {
    PreferredPlaybackTracks preferred;
    bool subtitlesAlwaysOff{false};
    QStringList languages; // base codes, in preference order
    bool episode{false};
};
// Selects the audio and subtitle tracks on the engine; false while its list has no real audio track.
bool applyPreferredTracks(PlaybackEngine &engine, const TrackChoiceInputs &inputs);

// The profile's remembered choices ("preferred_playback_tracks"), rebuilt on a profile switch.
class PreferredPlaybackTracksNotifier : public fw::Notifier<PreferredPlaybackTracks> {
public:
    PreferredPlaybackTracks build() override;
    void rememberAudioLanguage(const std::optional<QString> &language, const std::optional<QString> &title);
    void rememberSubtitleLanguage(const std::optional<QString> &language);
    void rememberSubtitlesDisabled();

private:
    void persist(const PreferredPlaybackTracks &value);
};
inline const auto preferredPlaybackTracksProvider =
    fw::NotifierProvider<PreferredPlaybackTracksNotifier>({.name = "preferredPlaybackTracksProvider"});

} // namespace tavoro
