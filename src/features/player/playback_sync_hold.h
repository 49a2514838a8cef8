// The account sync waits while a player screen plays: its ticks and the applying of remote
// changes would otherwise rebuild the catalogue and the views under the picture. Held for as
// long as the screen lives; released once, after which the poller syncs at once.
#pragma once

#include "framework/cells.h"

#include <memory>

namespace tavoro {

class TavoroProfileSyncPoller;

class PlaybackSyncHold {
public:
    explicit PlaybackSyncHold(fw::ProviderContainer &cells);
    ~PlaybackSyncHold();
    PlaybackSyncHold(const PlaybackSyncHold &) = delete;
    PlaybackSyncHold &operator=(const PlaybackSyncHold &) = delete;

private:
    std::shared_ptr<TavoroProfileSyncPoller> m_poller;
};

} // namespace tavoro
