/*
 * Bridges the framing and feedback cells to QML. Neither view model keeps a copy of a value:
 * getters read the container at each call, and the bindings made in the constructors only turn
 * cell changes into the notify signals. Key steps write the framing cells and then report to the
 * feedback cell, while menu and gauge choices write the framing cells alone and so report no
 * badge.
 */
#include "player_framing_view_model.h"

#include "player_feedback.h"
#include "video_framing_cells.h"

namespace tavoro {

PlayerFramingViewModel::PlayerFramingViewModel(fw::ProviderContainer &container, QObject *parent)
    : QObject(parent), m_container(&container), m_cells(container)
{
    m_cells.bind(videoAspectModeProvider, this, &PlayerFramingViewModel::aspectModeChanged);
    m_cells.bind(videoZoomLevelProvider, this, &PlayerFramingViewModel::zoomLevelChanged);
}

QString PlayerFramingViewModel::aspectMode() const { return videoAspectModeName(m_container->read(videoAspectModeProvider)); }
int PlayerFramingViewModel::zoomLevel() const { return m_container->read(videoZoomLevelProvider); }

void PlayerFramingViewModel::cycleAspect(bool forward)
{
    m_container->read(videoAspectModeProvider.notifier()).cycle(forward);
    // The mode is read again after cycle, so the badge names the format just reached and not the
    // one left.
    m_container->read(videoAspectFeedbackProvider.notifier()).report(m_container->read(videoAspectModeProvider));
}

void PlayerFramingViewModel::stepZoom(int steps)
{
    m_container->read(videoZoomLevelProvider.notifier()).step(steps);
    // A step taken in another format also switches to zoom, so the mode set here and the badge
    // agree.
    m_container->read(videoAspectModeProvider.notifier()).set(VideoAspectMode::zoom);
    m_container->read(videoAspectFeedbackProvider.notifier()).report(VideoAspectMode::zoom);
}

QStringList PlayerFramingViewModel::offeredAspectModes() const
{
    QStringList names;
    for (const VideoAspectMode mode : offeredVideoAspectModes())
        names << videoAspectModeName(mode);
    return names;
}

void PlayerFramingViewModel::setAspectMode(const QString &name)
{
    const auto mode = videoAspectModeFromName(name);
    // A name that yields no mode is ignored.
    if (mode && *mode != m_container->read(videoAspectModeProvider))
        m_container->read(videoAspectModeProvider.notifier()).set(*mode);
}

void PlayerFramingViewModel::setZoomLevel(int percent)
{
    m_container->read(videoZoomLevelProvider.notifier()).set(percent);
    m_container->read(videoAspectModeProvider.notifier()).set(VideoAspectMode::zoom);
}

PlayerFeedbackViewModel::PlayerFeedbackViewModel(fw::ProviderContainer &container, QObject *parent)
    : QObject(parent), m_container(&container), m_cells(container)
{
    m_cells.bind(seekFeedbackProvider, this, &PlayerFeedbackViewModel::seekChanged);
    m_cells.bind(videoAspectFeedbackProvider, this, &PlayerFeedbackViewModel::aspectChanged);
}

bool PlayerFeedbackViewModel::seekVisible() const { return m_container->read(seekFeedbackProvider).has_value(); }

int PlayerFeedbackViewModel::seekSeconds() const
{
    const auto &f = m_container->read(seekFeedbackProvider);
    // The cast drops fractions of a second: 1900 ms reads as 1. Without feedback the answer is 0
    // too, so seekVisible is what tells a hidden badge from a very short seek.
    return f ? int(std::chrono::duration_cast<std::chrono::seconds>(f->amount).count()) : 0;
}

bool PlayerFeedbackViewModel::seekForward() const
{
    const auto &f = m_container->read(seekFeedbackProvider);
    return !f || f->forward;
}

QString PlayerFeedbackViewModel::aspect() const
{
    const auto &f = m_container->read(videoAspectFeedbackProvider);
    return f ? videoAspectModeName(*f) : QString();
}

} // namespace tavoro
