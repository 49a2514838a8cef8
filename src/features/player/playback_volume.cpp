/*
 * Keeps one remembered volume between the user, the engines and the preferences. A change is
 * remembered at once and saved by a timer that each new value restarts; flush and close save
 * without waiting. Storage errors are logged or replaced by 100, so they never stop playback.
 */
#include "playback_volume.h"

#include "framework/caught.h"

#include "core/prefs/playback_preferences.h"
#include "core/storage/local_storage_provider.h"
#include "engine/playback_engine.h"
#include "player_timing.h"

#include <cmath>

namespace tavoro {

using namespace playertiming;

double PlaybackVolume::normalize(double volume)
{
    // Tested first because clamp would let a NaN through; infinities give 100 too. Otherwise 150
    // becomes 100 and -5 becomes 0.
    if (!std::isfinite(volume))
        return 100;
    return std::clamp(volume, 0.0, 100.0);
}

void PlaybackVolume::write(double volume)
{
    try {
        setPlaybackVolume(*m_session.cells().read(localStorageProvider), volume);
    } catch (...) {
        fw::logCaught("tavoro.player", "saving the volume");
    }
}

double PlaybackVolume::current()
{
    if (!m_remembered) {
        try {
            m_remembered = getPlaybackVolume(*m_session.cells().read(localStorageProvider));
        } catch (...) {
            return 100;
        }
    }
    return *m_remembered;
}

QCoro::Task<> PlaybackVolume::set(double volume)
{
    const double value = normalize(volume);
    remember(value);
    if (PlaybackEngine *engine = m_session.engine())
        co_await engine->setVolume(value);
}

void PlaybackVolume::remember(double volume)
{
    const double value = normalize(volume);
    // An unchanged value leaves a running timer alone, so repeated reports do not postpone the
    // save.
    if (m_remembered == value)
        return;
    m_remembered = value;
    // Weak, so that a waiting save does not prolong the session's life.
    std::weak_ptr<void> weak = m_session.keepAlive();
    m_saveTimer.start(kVolumeDebounce, [this, weak, value] {
        if (weak.lock() && m_session.alive())
            write(value);
    });
}

void PlaybackVolume::rememberEngineVolume()
{
    PlaybackEngine *engine = m_session.engine();
    if (engine && !engine->isDisposed())
        remember(engine->volume());
}

void PlaybackVolume::flush()
{
    m_saveTimer.stop();
    if (m_remembered && m_session.alive())
        write(*m_remembered);
}

QCoro::Task<> PlaybackVolume::applyTo(PlaybackEngine *engine)
{
    try {
        co_await engine->setVolume(current());
    } catch (...) {
        fw::logCaught("tavoro.player", "applying the volume");
    }
}

void PlaybackVolume::close()
{
    m_saveTimer.stop();
    // Unlike flush, this does not ask whether the session is alive.
    if (m_remembered)
        write(*m_remembered);
}

} // namespace tavoro
