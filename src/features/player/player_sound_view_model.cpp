/*
 * Keeps the shown volume and the engine's level in step: setVolume sends a level down through the
 * player notifier, and engine reports come back through show. Both remember the last level above
 * 0.1, which toggleMute restores.
 */
#include "player_sound_view_model.h"

#include "engine/playback_engine.h"
#include "player_notifier.h"
#include "within_time.h"

namespace tavoro {

PlayerSoundViewModel::PlayerSoundViewModel(fw::ProviderContainer &container, QObject *parent)
    : QObject(parent), m_container(&container)
{
}

void PlayerSoundViewModel::changeVolume(double delta) { setVolume(m_volume + delta); }

void PlayerSoundViewModel::toggleMute()
{
    // a level of 0.1 or less counts as muted
    if (m_volume > 0.1) {
        m_unmuteVolume = m_volume;
        setVolume(0);
    } else {
        setVolume(m_unmuteVolume);
    }
}

void PlayerSoundViewModel::setVolume(double volume)
{
    const double next = PlayerNotifier::normalizePlaybackVolume(volume);
    if (next > 0.1)
        m_unmuteVolume = next;
    if (next == m_volume)
        return;
    // Stored before the notifier is called, so when the engine reports the same level back, show
    // finds no difference and emits nothing.
    m_volume = next;
    Q_EMIT volumeChanged();
    runDetachedTask(m_container->read(playerProvider.notifier()).setVolume(next));
}

void PlayerSoundViewModel::show(double level)
{
    if (level > 0.1)
        m_unmuteVolume = level;
    if (level != m_volume) {
        m_volume = level;
        Q_EMIT volumeChanged();
    }
}

void PlayerSoundViewModel::follow(PlaybackEngine *engine)
{
    // Done for a null engine too, so the former engine can no longer move the level.
    disconnect(m_engineVolume);
    if (!engine)
        return;
    // a change made elsewhere shows at once
    m_engineVolume = connect(engine, &PlaybackEngine::volumeChanged, this, &PlayerSoundViewModel::show);
    m_volume = engine->volume();
    Q_EMIT volumeChanged();
}

} // namespace tavoro
