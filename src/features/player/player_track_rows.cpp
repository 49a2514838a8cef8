/*
 * Turns the engine's tracks, its selection and the sound preset into one flat list of menu rows.
 * playerTrackRows() settles which sections exist before it fills them, because the initial focus
 * depends on it: a section takes the focus only when those before it are absent.
 * PlayerTrackRowModel passes the finished list to the base model and keeps a copy, from which a
 * row can be looked up by index.
 */
#include "player_track_rows.h"

#include "track_preferences.h"

#include <algorithm>

namespace tavoro {

namespace {

// The "no" and "auto" entries are choices rather than tracks, so they neither count as an audio
// choice nor appear among the usable subtitles.
bool realTrack(const PlaybackTrack &t) { return !t.isNone() && !t.isAuto(); }

// The name serves both as the "kind" role and as the prefix of the row's identity in the model, so
// changing one affects delegates and row matching alike.
QString kindName(PlayerTrackRowKind kind)
{
    switch (kind) {
    case PlayerTrackRowKind::heading:
        return QStringLiteral("heading");
    case PlayerTrackRowKind::audio:
        return QStringLiteral("audio");
    case PlayerTrackRowKind::subtitleOff:
        return QStringLiteral("subtitleOff");
    case PlayerTrackRowKind::subtitle:
        return QStringLiteral("subtitle");
    case PlayerTrackRowKind::preset:
        return QStringLiteral("preset");
    }
    return {};
}

QString presetTitleKey(AudioPreset preset)
{
    switch (preset) {
    case AudioPreset::original:
        // This key is named for the video aspect, so rewording that message changes this row too.
        return QStringLiteral("playerVideoAspectOriginal");
    case AudioPreset::clearVoice:
        return QStringLiteral("audioPresetClearVoice");
    case AudioPreset::lessBass:
        return QStringLiteral("audioPresetLessBass");
    case AudioPreset::moreBass:
        return QStringLiteral("audioPresetMoreBass");
    case AudioPreset::softTreble:
        return QStringLiteral("audioPresetSoftTreble");
    }
    return {};
}

// The kind keeps its default, heading, and both flags stay false, so a heading is neither checked
// nor given the initial focus.
PlayerTrackRow heading(const char *section, const char *titleKey)
{
    PlayerTrackRow row;
    row.key = QString::fromLatin1(section);
    row.titleKey = QString::fromLatin1(titleKey);
    return row;
}

} // namespace

std::vector<PlaybackTrack> usableSubtitleTracks(const PlaybackTracks &tracks)
{
    std::vector<PlaybackTrack> out;
    std::copy_if(tracks.subtitles.begin(), tracks.subtitles.end(), std::back_inserter(out), realTrack);
    return out;
}

bool hasAudioChoice(const PlaybackTracks &tracks)
{
    // "auto" beside one real track counts 1 and gives false; "auto" beside two counts 2 and gives
    // true.
    return std::count_if(tracks.audio.begin(), tracks.audio.end(), realTrack) > 1;
}

QList<PlayerTrackRow> playerTrackRows(const PlaybackTracks &tracks, const PlaybackTrackSelection &selection, AudioPreset preset)
{
    QList<PlayerTrackRow> rows;
    std::vector<PlaybackTrack> audio;
    // Without a choice the list stays empty, which drops the section and lets a later one take the
    // focus. With a choice "auto" stays in as a row and only "no" is left out.
    if (hasAudioChoice(tracks))
        std::copy_if(tracks.audio.begin(), tracks.audio.end(), std::back_inserter(audio),
                     [](const PlaybackTrack &t) { return !t.isNone(); });
    const std::vector<PlaybackTrack> subtitles = usableSubtitleTracks(tracks);

    if (!audio.empty()) {
        rows << heading("audio", "playerTracksAudio");
        for (size_t i = 0; i < audio.size(); ++i) {
            const PlaybackTrack &t = audio[i];
            PlayerTrackRow row;
            row.kind = PlayerTrackRowKind::audio;
            row.key = t.id;
            if (t.isAuto())
                row.titleKey = QStringLiteral("catalogAudioAutomatic");
            else
                row.title = playbackTrackLabel(t);
            row.playingLabel = audioMenuAutoPlaying(t, selection).value_or(QString());
            row.checked = selection.audio && selection.audio->id == t.id;
            // Without a selection no audio row is checked, so the first one takes the focus.
            row.initialFocus = row.checked || (!selection.audio && i == 0);
            rows << row;
        }
    }
    if (!subtitles.empty()) {
        // One id decides the whole section: "no" checks the off row, a track's id checks that
        // track.
        const QString checkedId = subtitleMenuCheckedId(selection, subtitles);
        rows << heading("subtitles", "subtitleSizeSection");
        PlayerTrackRow off;
        off.kind = PlayerTrackRowKind::subtitleOff;
        off.key = QStringLiteral("no");
        off.titleKey = QStringLiteral("disabled");
        off.checked = checkedId == QLatin1String("no");
        // Only without an audio section, otherwise two rows would ask for the focus.
        off.initialFocus = off.checked && audio.empty();
        rows << off;
        for (const PlaybackTrack &t : subtitles) {
            PlayerTrackRow row;
            row.kind = PlayerTrackRowKind::subtitle;
            row.key = t.id;
            row.title = playbackTrackLabel(t);
            row.checked = t.id == checkedId;
            row.initialFocus = row.checked && audio.empty();
            rows << row;
        }
    }
    // Not tied to the tracks: with empty track lists the menu still holds this heading and the
    // five presets.
    rows << heading("equalizer", "audioEqualizer");
    for (AudioPreset p : {AudioPreset::original, AudioPreset::clearVoice, AudioPreset::lessBass, AudioPreset::moreBass,
                          AudioPreset::softTreble}) {
        PlayerTrackRow row;
        row.kind = PlayerTrackRowKind::preset;
        // The stored name is what PlayerTracksViewModel::choose() turns back into a preset.
        row.key = audioPresetName(p);
        row.titleKey = presetTitleKey(p);
        row.checked = p == preset;
        row.initialFocus = row.checked && audio.empty() && subtitles.empty();
        rows << row;
    }
    return rows;
}

PlayerTrackRowModel::PlayerTrackRowModel(QObject *parent) : fw::CellListModel(parent)
{
    // The prefix keeps sections apart: an audio track and a subtitle that both have the id "1"
    // become "audio:1" and "subtitle:1". The role names below are what delegates bind to.
    keyRows<QList<PlayerTrackRow>>([](const PlayerTrackRow &r) { return kindName(r.kind) + u':' + r.key; },
                                   {{"kind", [](const PlayerTrackRow &r) { return QVariant(kindName(r.kind)); }},
                                    {"key", [](const PlayerTrackRow &r) { return QVariant(r.key); }},
                                    {"title", [](const PlayerTrackRow &r) { return QVariant(r.title); }},
                                    {"titleKey", [](const PlayerTrackRow &r) { return QVariant(r.titleKey); }},
                                    {"playingLabel", [](const PlayerTrackRow &r) { return QVariant(r.playingLabel); }},
                                    {"checked", [](const PlayerTrackRow &r) { return QVariant(r.checked); }},
                                    {"initialFocus", [](const PlayerTrackRow &r) { return QVariant(r.initialFocus); }}});
}

void PlayerTrackRowModel::setRows(QList<PlayerTrackRow> rows)
{
    // Stored first, so rows() already matches when the base model announces the change.
    m_rows = std::move(rows);
    fw::CellListModel::setRows(m_rows);
}

} // namespace tavoro
