/*
 * Offers the profile's track, subtitle and language choices to the attached engine until one
 * attempt succeeds. attach reads the choices and tries at once; if that does not succeed, each
 * tracksChanged tries again until success or detach drops the connection.
 */
#include "preferred_tracks_monitor.h"

#include "core/models/catalog_language.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "core/prefs/playback_preferences.h"
#include "engine/playback_engine.h"
#include "player_state.h"
#include "track_preferences.h"

namespace tavoro {

void PreferredTracksMonitor::attach(PlaybackEngine *engine, const QString &contentType)
{
    // Runs before the checks, so an engine or content type that is turned down still ends the
    // previous engine's monitoring and clears m_applied.
    detach();
    if (!engine || engine->isDisposed() || (contentType != playertype::movie && contentType != playertype::series))
        return;
    try {
        // read once per engine: a choice made in the menu applies to the next item
        m_inputs.preferred = m_container->read(preferredPlaybackTracksProvider);
        m_inputs.subtitlesAlwaysOff = m_container->read(subtitlesAlwaysOffProvider);
        m_inputs.languages.clear();
        for (const QString &language : m_container->read(catalogProfilePreferencesProvider).preferredLanguages) {
            const QString base = catalogLanguageBaseCode(language);
            if (!base.isEmpty())
                m_inputs.languages << base;
        }
    } catch (...) {
        // without the profile's choices the engine keeps its own
        return;
    }
    m_inputs.episode = contentType == playertype::series;
    m_engine = engine;
    attempt();
    // The connection belongs to the engine while the lambda uses the monitor, so the destructor's
    // detach is what stops calls into a destroyed monitor.
    if (!m_applied && m_engine)
        m_tracks = QObject::connect(engine, &PlaybackEngine::tracksChanged, engine, [this] { attempt(); });
}

void PreferredTracksMonitor::detach()
{
    QObject::disconnect(m_tracks);
    m_engine.clear();
    m_applied = false;
}

void PreferredTracksMonitor::attempt()
{
    if (m_applied || !m_engine || m_engine->isDisposed())
        return;
    if (!applyPreferredTracks(*m_engine, m_inputs))
        return;
    m_applied = true;
    QObject::disconnect(m_tracks);
}

} // namespace tavoro
