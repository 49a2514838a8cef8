/*
 * Keeps the tracks menu in step with one engine and carries out what is picked in it. Engine
 * signals, the preset cell and setEngine() lead to rebuild(), which takes a snapshot of tracks and
 * selection and hands new rows to the model. choose() goes the other way, from a row's index
 * through that snapshot to the engine or the player, and records track choices as preferences.
 */
#include "player_tracks_view_model.h"

#include "player_cells.h"
#include "player_notifier.h"
#include "track_preferences.h"
#include "within_time.h"

namespace tavoro {

PlayerTracksViewModel::PlayerTracksViewModel(QObject *parent) : QObject(parent) {}

PlayerTracksViewModel::PlayerTracksViewModel(fw::ProviderContainer &container, QObject *parent) : PlayerTracksViewModel(parent)
{
    takeContainer(container);
}

void PlayerTracksViewModel::takeContainer(fw::ProviderContainer &container)
{
    m_cells.attach(container);
    m_cells.bind(playerAudioPresetProvider, [this](const AudioPreset &) { rebuild(); });
    rebuild();
}

void PlayerTracksViewModel::setEngine(PlaybackEngine *engine)
{
    if (engine == m_engine)
        return;
    // Without this the previous engine would go on triggering rebuilds.
    for (const auto &c : std::as_const(m_engineConnections))
        disconnect(c);
    m_engineConnections.clear();
    m_engine = engine;
    if (engine) {
        m_engineConnections << connect(engine, &PlaybackEngine::tracksChanged, this, &PlayerTracksViewModel::rebuild)
                            << connect(engine, &PlaybackEngine::selectionChanged, this, &PlayerTracksViewModel::rebuild)
                            << connect(engine, &PlaybackEngine::disposed, this, &PlayerTracksViewModel::rebuild);
    }
    // Comes before engineChanged(), so its handlers find the new engine's rows.
    rebuild();
    Q_EMIT engineChanged();
}

void PlayerTracksViewModel::rebuild()
{
    // A disposed engine counts as none, which leaves only the equalizer section.
    const bool live = m_engine && !m_engine->isDisposed();
    m_tracks = live ? m_engine->tracks() : PlaybackTracks{};
    const PlaybackTrackSelection selection = live ? m_engine->selection() : PlaybackTrackSelection{};
    m_rows.setRows(playerTrackRows(m_tracks, selection, m_cells.readOr(playerAudioPresetProvider, AudioPreset::original)));
}

void PlayerTracksViewModel::choose(int index)
{
    if (index < 0 || index >= m_rows.rows().size())
        return;
    // A copy, since the calls below can lead to rebuild(), which replaces the list.
    const PlayerTrackRow row = m_rows.rows()[index];
    auto &container = m_cells.container();
    // Handled before the engine check, so a preset can be chosen without an engine.
    if (row.kind == PlayerTrackRowKind::preset) {
        if (const auto preset = audioPresetFromName(row.key))
            runDetachedTask(container.read(playerProvider.notifier()).setAudioPreset(*preset));
        return;
    }
    if (!m_engine || m_engine->isDisposed())
        return;
    auto &remembered = container.read(preferredPlaybackTracksProvider.notifier());
    // Returns a copy: setAudioTrack() can cause m_tracks to be reassigned while the track's
    // language is still to be read.
    auto find = [&](const std::vector<PlaybackTrack> &tracks) -> std::optional<PlaybackTrack> {
        for (const auto &t : tracks)
            if (t.id == row.key)
                return t;
        return std::nullopt;
    };
    switch (row.kind) {
    case PlayerTrackRowKind::audio:
        if (const auto track = find(m_tracks.audio)) {
            m_engine->setAudioTrack(*track);
            if (track->isAuto())
                remembered.rememberAudioLanguage(std::nullopt, std::nullopt);
            else
                remembered.rememberAudioLanguage(playbackTrackLanguageKey(*track), track->label);
        }
        break;
    case PlayerTrackRowKind::subtitleOff:
        m_engine->setSubtitleTrack(std::nullopt);
        remembered.rememberSubtitlesDisabled();
        break;
    case PlayerTrackRowKind::subtitle:
        if (const auto track = find(m_tracks.subtitles)) {
            m_engine->setSubtitleTrack(*track);
            remembered.rememberSubtitleLanguage(playbackTrackLanguageKey(*track));
        }
        break;
    // Headings do nothing when chosen.
    default:
        break;
    }
}

} // namespace tavoro
