/*
 * Decides when the controls over the picture are shown, and turns keys, wheel steps and back
 * presses into state changes, calls or signals. A key goes through handleKey and the key table to
 * perform, which sends transport actions to the cast model while it casts and otherwise to the
 * player model; window, route and zap work leaves as signals. One hide timer serves the whole
 * class, and the auto-hide lock overrides it. The setters emit only on a real change, so a binding
 * that writes the same value back causes no further signals.
 */
#include "player_chrome.h"

#include "player_view_model.h"

#include <QKeyEvent>

namespace tavoro {

PlayerChrome::PlayerChrome(QObject *parent) : QObject(parent) {}

void PlayerChrome::setViewModel(PlayerViewModel *model)
{
    if (m_viewModel == model)
        return;
    m_viewModel = model;
    Q_EMIT viewModelChanged();
}

void PlayerChrome::setControlsVisible(bool visible)
{
    if (visible == m_controlsVisible)
        return;
    m_controlsVisible = visible;
    Q_EMIT controlsVisibleChanged();
}

void PlayerChrome::showControlsBriefly()
{
    setControlsVisible(true);
    startHideTimer();
}

void PlayerChrome::showUntilStarted()
{
    // Ends a countdown left from earlier, which could otherwise hide the controls while the stream
    // is still opening.
    m_hideTimer.stop();
    setControlsVisible(true);
}

void PlayerChrome::hideControlsNow()
{
    if (m_autoHideLocked)
        return;
    m_hideTimer.stop();
    setControlsVisible(false);
}

void PlayerChrome::lockAutoHide()
{
    m_hideTimer.stop();
    // The lock is a flag, not a count: one unlockAutoHide undoes several calls. Its property
    // notifies through controlsVisibleChanged, so the signal is sent here even when the controls
    // were already shown.
    if (!m_autoHideLocked) {
        m_autoHideLocked = true;
        Q_EMIT controlsVisibleChanged();
    }
    setControlsVisible(true);
}

void PlayerChrome::unlockAutoHide()
{
    if (!m_autoHideLocked)
        return;
    m_autoHideLocked = false;
    Q_EMIT controlsVisibleChanged();
    // Locking stopped the countdown, so without this restart the controls would stay up after the
    // unlock.
    startHideTimer();
}

void PlayerChrome::startHideTimer()
{
    // Stopping comes before the lock check, so a call under the lock leaves no countdown running.
    m_hideTimer.stop();
    if (m_autoHideLocked)
        return;
    m_hideTimer.start(playerchrome::hideDelay, [this] { onHideTimer(); });
}

void PlayerChrome::onHideTimer()
{
    if (m_autoHideLocked)
        return;
    // a menu or dialog over the player: the chrome underneath stays until it closes
    if (!m_routeIsCurrent) {
        // Looks again after each full delay instead of reacting to the route change: a menu closed
        // 1 s into a 3 s round leaves the controls up for 2 s more.
        startHideTimer();
        return;
    }
    setControlsVisible(false);
}

void PlayerChrome::pointerMoved() { showControlsBriefly(); }

void PlayerChrome::setChannelTrayVisible(bool visible)
{
    if (visible == m_channelTray)
        return;
    m_channelTray = visible;
    Q_EMIT traysChanged();
    // Only opening shows the controls; closing leaves the countdown as it was, so callers that
    // want them shown after a close ask for it themselves.
    if (visible)
        showControlsBriefly();
}

void PlayerChrome::setEpisodeTrayVisible(bool visible)
{
    if (visible == m_episodeTray)
        return;
    m_episodeTray = visible;
    Q_EMIT traysChanged();
    if (visible)
        showControlsBriefly();
}

void PlayerChrome::setStandingsVisible(bool visible)
{
    if (visible == m_standings)
        return;
    m_standings = visible;
    Q_EMIT traysChanged();
    if (visible)
        lockAutoHide();
    else
        unlockAutoHide();
}

void PlayerChrome::setFullScreen(bool on)
{
    if (on == m_fullScreen)
        return;
    m_fullScreen = on;
    Q_EMIT windowModeChanged();
}

void PlayerChrome::setMiniPlayer(bool on)
{
    if (on == m_miniPlayer)
        return;
    m_miniPlayer = on;
    if (on) {
        // Both flags are written before the single signal, so a listener never sees one tray
        // closed and the other still open.
        m_channelTray = false;
        m_episodeTray = false;
        Q_EMIT traysChanged();
        setControlsVisible(true);
    }
    Q_EMIT windowModeChanged();
}

void PlayerChrome::setRouteIsCurrent(bool current)
{
    if (current == m_routeIsCurrent)
        return;
    m_routeIsCurrent = current;
    Q_EMIT routeIsCurrentChanged();
}

void PlayerChrome::setRouteType(const QString &type)
{
    if (type == m_routeType)
        return;
    m_routeType = type;
    Q_EMIT routeTypeChanged();
}

bool PlayerChrome::scrollOpensEpisodeTray(bool mouseWheel, double downwardDelta)
{
    if (m_routeType != u"series" || m_episodeTray || !m_seriesQueueActive || !mouseWheel || downwardDelta <= 0)
        return false;
    const QDateTime now = fw::Clock::instance().now();
    // The guard counts from the last opening by wheel, not from the last wheel step, because a
    // refused step stores no time. After an opening at 10.0 s, a step at 10.3 s is refused and one
    // at 10.4 s opens the tray again.
    if (m_lastScrollTrayOpenAt && m_lastScrollTrayOpenAt->msecsTo(now) < playerchrome::scrollTrayReopenGuard.count())
        return false;
    m_lastScrollTrayOpenAt = now;
    setEpisodeTrayVisible(true);
    return true;
}

void PlayerChrome::setSeriesQueueActive(bool active)
{
    if (active == m_seriesQueueActive)
        return;
    m_seriesQueueActive = active;
    // The property shares routeTypeChanged as its notify signal.
    Q_EMIT routeTypeChanged();
}

void PlayerChrome::back()
{
    // The order sets what one press closes: an open tray goes before the standings, and those
    // before full screen. With the episode tray open in full screen, the first press closes the
    // tray and the second asks to leave full screen.
    if (m_episodeTray) {
        setEpisodeTrayVisible(false);
    } else if (m_channelTray) {
        setChannelTrayVisible(false);
    } else if (m_standings) {
        setStandingsVisible(false);
    } else if (m_fullScreen) {
        // The flag stays as it is here; it changes when setFullScreen is called.
        Q_EMIT fullScreenToggleRequested();
    } else {
        Q_EMIT goBackRequested();
        // Leaving the page skips the showing of the controls below.
        return;
    }
    showControlsBriefly();
}

bool PlayerChrome::handleKeyEvent(QKeyEvent *event)
{
    return handleKey(event->key(), event->isAutoRepeat());
}

bool PlayerChrome::handleKey(int key, bool autoRepeat)
{
    // A held key acts once; its repeats are reported as not handled.
    if (autoRepeat)
        return false;
    PlayerKeyContext context;
    context.routeType = m_routeType;
    // Asks the model what is playing rather than the route type; without a model or playback it is
    // false.
    context.playingLive = m_viewModel && m_viewModel->hasPlayback() && m_viewModel->live();
    context.seriesQueueActive = m_seriesQueueActive;
    context.channelTrayOpen = m_channelTray;
    context.episodeTrayOpen = m_episodeTray;
    const PlayerKeyAction action = playerKeyAction(context, key);
    if (action == PlayerKeyAction::ignored)
        return false;
    perform(action);
    // Runs after the action, so the countdown starts from the state the action left, including a
    // lock it set or released.
    if (playerKeyShowsControls(action))
        showControlsBriefly();
    return true;
}

void PlayerChrome::perform(PlayerKeyAction action)
{
    using A = PlayerKeyAction;
    // Null when no model is set or it has been destroyed, hence the check in each case that uses
    // it.
    PlayerViewModel *vm = m_viewModel;
    switch (action) {
    case A::ignored:
    case A::showControls:
        break;
    case A::togglePlayPause:
        if (m_cast && m_cast->casting())
            m_cast->togglePlayPause();
        else if (vm)
            vm->togglePlayPause();
        break;
    case A::skipForward:
        if (m_cast && m_cast->casting())
            m_cast->skipForward();
        else if (vm)
            vm->skipForward();
        break;
    case A::skipBackward:
        if (m_cast && m_cast->casting())
            m_cast->skipBackward();
        else if (vm)
            vm->skipBackward();
        break;
    case A::zapNext:
        Q_EMIT zapRequested(1);
        break;
    case A::zapPrevious:
        Q_EMIT zapRequested(-1);
        break;
    case A::toggleChannelTray:
        setChannelTrayVisible(!m_channelTray);
        break;
    case A::toggleEpisodeTray:
        if (m_episodeTray) {
            setEpisodeTrayVisible(false);
            // Closing through the setter does not show the controls, so this branch does.
            showControlsBriefly();
        } else {
            setEpisodeTrayVisible(true);
        }
        break;
    case A::openChannelTray:
        setChannelTrayVisible(true);
        break;
    case A::openEpisodeTray:
        setEpisodeTrayVisible(true);
        break;
    case A::closeEpisodeTray:
        setEpisodeTrayVisible(false);
        break;
    case A::closeChannelTray:
        setChannelTrayVisible(false);
        break;
    case A::cycleAspectForward:
    case A::cycleAspectBackward:
        if (vm)
            vm->framing()->cycleAspect(action == A::cycleAspectForward);
        break;
    case A::zoomIn:
    case A::zoomOut:
        if (vm)
            vm->framing()->stepZoom(action == A::zoomIn ? 1 : -1);
        break;
    case A::toggleFullScreen:
        Q_EMIT fullScreenToggleRequested();
        break;
    case A::toggleMute:
        if (vm)
            vm->sound()->toggleMute();
        break;
    case A::back:
        back();
        break;
    }
}

bool PlayerChrome::compactChrome(double width, double height) { return width < 720 || height < 430; }

// Either small side is enough for the compact layout: 1280 by 720 gives 150, while 800 by 400
// gives 96 because of its height.
int PlayerChrome::bottomChromeHeight(double width, double height) { return compactChrome(width, height) ? 96 : 150; }

int PlayerChrome::horizontalInset(double width, double height)
{
    if (!compactChrome(width, height))
        return 32;
    // Only compact windows get here: 800 by 400 gets 14, a window 360 wide gets 10.
    return width >= 380 ? 14 : 10;
}

} // namespace tavoro
