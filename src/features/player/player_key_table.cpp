/*
 * Turns a key and the screen's state into one action, and tells which actions end by showing the
 * controls. Both functions only compute from their arguments, so carrying the action out is left
 * to the caller. Two notions of live are kept apart: the route's type decides zapping and trays,
 * while playingLive decides whether seek keys skip or just show the controls.
 */
#include "player_key_table.h"

#include <Qt>

namespace tavoro {

PlayerKeyAction playerKeyAction(const PlayerKeyContext &c, int key)
{
    const bool routeLive = c.routeType == QLatin1String("live");
    const bool routeSeries = c.routeType == QLatin1String("series");
    using A = PlayerKeyAction;
    // Menu is tried for the trays first; on other routes, or on a series without an active queue,
    // it drops into the switch and cycles the picture format.
    if (key == Qt::Key_Menu) {
        if (routeLive)
            return A::toggleChannelTray;
        if (routeSeries && c.seriesQueueActive)
            return A::toggleEpisodeTray;
    }
    switch (key) {
    case Qt::Key_Menu:
    case Qt::Key_Zoom:
    case Qt::Key_ZoomIn:
        return A::cycleAspectForward;
    case Qt::Key_ZoomOut:
        return A::cycleAspectBackward;
    case Qt::Key_AudioForward:
        return c.playingLive ? A::showControls : A::skipForward;
    case Qt::Key_AudioRewind:
        return c.playingLive ? A::showControls : A::skipBackward;
    // desktop keyboards have no channel keys: page up and down stand in for them
    case Qt::Key_ChannelUp:
    case Qt::Key_PageUp:
        return routeLive ? A::zapNext : A::ignored;
    case Qt::Key_ChannelDown:
    case Qt::Key_PageDown:
        return routeLive ? A::zapPrevious : A::ignored;
    case Qt::Key_Space:
    case Qt::Key_MediaTogglePlayPause:
    case Qt::Key_MediaPlay:
    case Qt::Key_MediaPause:
        return A::togglePlayPause;
    case Qt::Key_Escape:
    case Qt::Key_Back:
        return A::back;
    case Qt::Key_Down:
        if (routeLive)
            return A::openChannelTray;
        if (routeSeries && c.seriesQueueActive)
            return A::openEpisodeTray;
        return A::ignored;
    case Qt::Key_Up:
        // An open episode tray is closed whatever the route, and before an open channel tray.
        if (c.episodeTrayOpen)
            return A::closeEpisodeTray;
        if (routeLive && c.channelTrayOpen)
            return A::closeChannelTray;
        return A::ignored;
    case Qt::Key_F:
    case Qt::Key_F11:
        return A::toggleFullScreen;
    case Qt::Key_Left:
        return c.playingLive ? A::showControls : A::skipBackward;
    case Qt::Key_Right:
        return c.playingLive ? A::showControls : A::skipForward;
    case Qt::Key_M:
        return A::toggleMute;
    // desktop shortcuts of the picture format and its zoom
    case Qt::Key_A:
        return A::cycleAspectForward;
    case Qt::Key_Plus:
    // With modifiers ignored, the equal key zooms in with or without Shift.
    case Qt::Key_Equal:
        return A::zoomIn;
    case Qt::Key_Minus:
        return A::zoomOut;
    default:
        return A::ignored;
    }
}

bool playerKeyShowsControls(PlayerKeyAction action)
{
    using A = PlayerKeyAction;
    // Closing a tray is listed, opening or toggling one is not; a new action shows no controls
    // until it is added here.
    switch (action) {
    case A::showControls:
    case A::togglePlayPause:
    case A::skipForward:
    case A::skipBackward:
    case A::closeEpisodeTray:
    case A::closeChannelTray:
    case A::toggleFullScreen:
    case A::toggleMute:
        return true;
    default:
        return false;
    }
}

} // namespace tavoro
