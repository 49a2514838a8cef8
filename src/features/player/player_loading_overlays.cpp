/*
 * Turns engine signals and timers into one shown flag per overlay and mirrors that flag into a
 * provider cell. Setting an engine runs attach(), which drops the old connections and timers,
 * resets the watch state and listens again. Later events change private flags from which shown()
 * is worked out. The cell is written one event after the signal, except in the destructors, which
 * clear it directly. The container must be handed over before the flag first changes.
 */
#include "player_loading_overlays.h"

#include "engine/playback_engine.h"
#include "player_feedback.h"
#include "player_state.h"

#include <QTimer>

namespace tavoro {

using namespace loadingoverlay;

namespace {
// Cells change after the current event, never while a view is being built.
void publishLater(QObject *context, fw::ProviderContainer *container, const fw::NotifierProvider<SpinnerFlagNotifier> &provider,
                  bool showing)
{
    // The write is dropped if context dies first. Container and provider are not copied, so both
    // must outlive the queued event.
    QTimer::singleShot(0, context, [container, &provider, showing] { container->read(provider.notifier()).set(showing); });
}
} // namespace

LiveLoadingSpinner::LiveLoadingSpinner(QObject *parent) : QObject(parent) {}

LiveLoadingSpinner::LiveLoadingSpinner(fw::ProviderContainer &container, QObject *parent) : LiveLoadingSpinner(parent)
{
    takeContainer(container);
}

void LiveLoadingSpinner::takeContainer(fw::ProviderContainer &container)
{
    m_container = &container;
}

LiveLoadingSpinner::~LiveLoadingSpinner()
{
    detach();
    // detach() leaves both flags alone, so shown() still has its last value. A queued write would
    // be dropped with this object, hence the direct one.
    if (shown())
        m_container->read(liveLoadingSpinnerProvider.notifier()).set(false);
}

void LiveLoadingSpinner::setEngine(PlaybackEngine *engine)
{
    if (m_engine == engine)
        return;
    m_engine = engine;
    attach();
    Q_EMIT engineChanged();
}

void LiveLoadingSpinner::setUrl(const QString &url)
{
    if (m_url == url)
        return;
    m_url = url;
    // The engine may stay the same while the url changes, so the grace and the position count
    // start over here too.
    attach();
    Q_EMIT engineChanged();
}

void LiveLoadingSpinner::detach()
{
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_grace.stop();
}

void LiveLoadingSpinner::update(bool outputSeen, bool graceElapsed)
{
    const bool before = shown();
    m_outputSeen = outputSeen;
    m_graceElapsed = graceElapsed;
    // A picture within the grace sets m_outputSeen while shown() stays false, so nothing is
    // emitted or written.
    if (shown() != before) {
        Q_EMIT shownChanged();
        publishLater(this, m_container, liveLoadingSpinnerProvider, shown());
    }
}

void LiveLoadingSpinner::attach()
{
    detach();
    m_lastPositionMs = -1;
    m_advanceCount = 0;
    PlaybackEngine *engine = m_engine;
    const bool picture = engine && !engine->isDisposed() && engine->videoParams().width.value_or(0) > 0
                         && engine->videoParams().height.value_or(0) > 0;
    // Without an engine the output counts as seen: the spinner stays hidden, and the return below
    // keeps connect() from a null engine.
    update(picture || !engine, false);
    if (m_outputSeen)
        return;
    m_connections << connect(engine, &PlaybackEngine::videoParamsChanged, this, [this](const PlaybackVideoParams &p) {
        if (p.width.value_or(0) > 0 && p.height.value_or(0) > 0)
            markOutputSeen();
    }) << connect(engine, &PlaybackEngine::positionChanged, this, [this](PlaybackDuration p) { onPosition(wholeMs(p)); });
    m_grace.start(liveGrace, [this] {
        if (!m_outputSeen)
            update(false, true);
    });
}

void LiveLoadingSpinner::onPosition(qint64 ms)
{
    // The first position only sets the base, and a repeat or backward jump clears the count: 0,
    // 40, 80 is output at 80, while 0, 40, 40, 80 has only one advance.
    if (m_lastPositionMs < 0 || ms <= m_lastPositionMs) {
        m_advanceCount = 0;
    } else if (++m_advanceCount >= 2) {
        m_lastPositionMs = ms;
        markOutputSeen();
        return;
    }
    m_lastPositionMs = ms;
}

void LiveLoadingSpinner::markOutputSeen()
{
    if (m_outputSeen)
        return;
    // nothing is watched once the picture is there
    detach();
    update(true, m_graceElapsed);
}

VodBufferingOverlay::VodBufferingOverlay(QObject *parent) : QObject(parent) {}

VodBufferingOverlay::VodBufferingOverlay(fw::ProviderContainer &container, QObject *parent) : VodBufferingOverlay(parent)
{
    takeContainer(container);
}

void VodBufferingOverlay::takeContainer(fw::ProviderContainer &container)
{
    m_container = &container;
}

VodBufferingOverlay::~VodBufferingOverlay()
{
    // m_published is tested because shown() turns false once the engine is gone, even if the cell
    // still holds true.
    if (m_published)
        m_container->read(vodBufferingSpinnerProvider.notifier()).set(false);
}

void VodBufferingOverlay::setEngine(PlaybackEngine *engine)
{
    if (m_engine == engine)
        return;
    m_engine = engine;
    attach();
    Q_EMIT engineChanged();
}

void VodBufferingOverlay::setInterruptionActive(bool active)
{
    if (active == m_interruption)
        return;
    m_interruption = active;
    changed();
}

void VodBufferingOverlay::changed()
{
    // Emitted even when shown() stays the same, because blackout shares this signal: a picture
    // arriving during an interruption ends the blackout but not the overlay.
    Q_EMIT shownChanged();
    if (shown() != m_published) {
        m_published = shown();
        publishLater(this, m_container, vodBufferingSpinnerProvider, m_published);
    }
}

void VodBufferingOverlay::attach()
{
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_bufferingDelay.stop();
    // m_interruption is left as it is: only its setter changes it, so an interruption outlasts a
    // change of engine.
    m_bufferingShown = false;
    m_starting = true;
    m_lastPositionMs = -1;
    m_advancingTicks = 0;
    PlaybackEngine *engine = m_engine;
    m_hasVideo = engine && !engine->isDisposed() && engine->videoParams().width.value_or(0) > 0;
    m_startWindow.stop();
    if (engine) {
        m_connections << connect(engine, &PlaybackEngine::bufferingChanged, this, &VodBufferingOverlay::onBuffering)
                      << connect(engine, &PlaybackEngine::videoParamsChanged, this, [this](const PlaybackVideoParams &p) {
                             if (!m_hasVideo && p.width.value_or(0) > 0) {
                                 m_hasVideo = true;
                                 changed();
                             }
                         })
                      << connect(engine, &PlaybackEngine::positionChanged, this, [this](PlaybackDuration p) { onPosition(wholeMs(p)); });
        // a stream without a picture (audio only) is shown undimmed after the start window
        m_startWindow.start(startWindow, [this] {
            m_starting = false;
            changed();
        });
    }
    changed();
}

void VodBufferingOverlay::onBuffering(bool buffering)
{
    // Buffering that ends after 100 ms stops the delay here and never shows.
    m_bufferingDelay.stop();
    if (buffering) {
        m_advancingTicks = 0;
        m_bufferingDelay.start(bufferingDelay, [this] {
            m_bufferingShown = true;
            changed();
        });
    } else if (m_bufferingShown) {
        m_bufferingShown = false;
        changed();
    }
}

void VodBufferingOverlay::onPosition(qint64 ms)
{
    // Moves made during the delay count too: after two of them, the first forward move once the
    // overlay shows already ends it.
    const qint64 previous = std::exchange(m_lastPositionMs, ms);
    if (previous < 0 || previous >= ms) {
        m_advancingTicks = 0;
        return;
    }
    // two forward moves in a row end a rebuffer whose end the engine did not report
    if (++m_advancingTicks >= 2 && m_bufferingShown) {
        // A repeated buffering report may have started the delay again, which would bring the
        // overlay back.
        m_bufferingDelay.stop();
        m_bufferingShown = false;
        changed();
    }
}

} // namespace tavoro
