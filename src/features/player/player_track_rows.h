// The rows of the player's tracks menu (audio tracks, subtitles, sound presets) built from the
// engine's tracks and selection, and the list model the menu binds to.
#pragma once

#include "core/prefs/playback_preference_values.h"
#include "engine/playback_types.h"
#include "framework/cell_list_model.h"

#include <QList>
#include <QString>
#include <qqmlregistration.h>

#include <vector>

namespace tavoro {

enum class PlayerTrackRowKind { heading, audio, subtitleOff, subtitle, preset };

struct PlayerTrackRow {
    PlayerTrackRowKind kind{PlayerTrackRowKind::heading};
    QString key;          // track id, preset name, or the section of a heading
    QString title;        // shown as it is when titleKey is empty
    QString titleKey;     // message key of the title
    QString playingLabel; // the "auto" audio row: the label of the track really playing
    bool checked{false};
    bool initialFocus{false};

    bool operator==(const PlayerTrackRow &) const = default;
};

// Subtitle tracks other than "no" and "auto", in engine order.
std::vector<PlaybackTrack> usableSubtitleTracks(const PlaybackTracks &tracks);
// More than one real audio track.
bool hasAudioChoice(const PlaybackTracks &tracks);

// Audio section (only with a choice), subtitles section (only with usable subtitles) and the
// equalizer section, each led by a heading row.
QList<PlayerTrackRow> playerTrackRows(const PlaybackTracks &tracks, const PlaybackTrackSelection &selection,
                                      AudioPreset preset);

// Rows are keyed by kind and key: a new selection changes rows in place, new tracks insert.
class PlayerTrackRowModel : public fw::CellListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("rows come from the tracks view model")
public:
    explicit PlayerTrackRowModel(QObject *parent = nullptr);

    const QList<PlayerTrackRow> &rows() const { return m_rows; }
    void setRows(QList<PlayerTrackRow> rows);

private:
    QList<PlayerTrackRow> m_rows;
};

} // namespace tavoro
