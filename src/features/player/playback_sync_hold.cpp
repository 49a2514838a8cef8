/*
 * Holds the sync poller from construction to destruction; if taking the poller fails, the error is
 * logged and playback simply goes on without a hold.
 */
#include "playback_sync_hold.h"

#include "core/backend/backend_profile_sync_poller.h"
#include "framework/caught.h"

namespace tavoro {

PlaybackSyncHold::PlaybackSyncHold(fw::ProviderContainer &cells)
{
    try {
        m_poller = cells.read(tavoroProfileSyncPollerProvider);
    } catch (...) {
        fw::logCaught("tavoro.player", "taking the account sync poller");
    }
    if (m_poller)
        m_poller->holdForPlayback();
}

PlaybackSyncHold::~PlaybackSyncHold()
{
    if (m_poller)
        m_poller->releasePlaybackHold();
}

} // namespace tavoro
