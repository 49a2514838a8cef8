// What a key press does on the player screen, decided from the screen's state at that moment:
// play and pause, seeks, channel zapping, the trays, full screen, picture format and the
// step-by-step back. Modifiers are not looked at; held keys repeat nothing.
#pragma once

#include <QString>

namespace tavoro {

enum class PlayerKeyAction {
    ignored,
    showControls,
    togglePlayPause,
    skipForward,
    skipBackward,
    zapNext,
    zapPrevious,
    toggleChannelTray,
    toggleEpisodeTray,
    openChannelTray,
    openEpisodeTray,
    closeEpisodeTray,
    closeChannelTray,
    cycleAspectForward,
    cycleAspectBackward,
    zoomIn,
    zoomOut,
    toggleFullScreen,
    toggleMute,
    // Escape and back: close one thing, else leave full screen, else leave the player.
    back,
};

struct PlayerKeyContext {
    // the route's type: "live", "series", ...
    QString routeType;
    // the published item is a live channel (the seek keys only show the controls then)
    bool playingLive{false};
    bool seriesQueueActive{false};
    bool channelTrayOpen{false};
    bool episodeTrayOpen{false};
};

PlayerKeyAction playerKeyAction(const PlayerKeyContext &context, int key);

// Whether the action ends by showing the controls briefly (trays show them by themselves).
bool playerKeyShowsControls(PlayerKeyAction action);

} // namespace tavoro
