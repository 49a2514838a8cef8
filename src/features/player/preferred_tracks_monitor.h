// Applies the profile's remembered audio and subtitle choices once to each new engine of a
// film or an episode, as soon as the engine lists a real audio track.
#pragma once

#include "framework/cells.h"
#include "track_preferences.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>

namespace tavoro {

class PlaybackEngine;

class PreferredTracksMonitor {
public:
    explicit PreferredTracksMonitor(fw::ProviderContainer &container) : m_container(&container) {}
    ~PreferredTracksMonitor() { detach(); }
    PreferredTracksMonitor(const PreferredTracksMonitor &) = delete;
    PreferredTracksMonitor &operator=(const PreferredTracksMonitor &) = delete;

    // Replaces the engine followed; live channels and replays keep the engine's own choice.
    void attach(PlaybackEngine *engine, const QString &contentType);
    void detach();
    bool applied() const { return m_applied; }

private:
    void attempt();

    fw::ProviderContainer *m_container;
    QPointer<PlaybackEngine> m_engine;
    QMetaObject::Connection m_tracks;
    TrackChoiceInputs m_inputs;
    bool m_applied{false};
};

} // namespace tavoro
