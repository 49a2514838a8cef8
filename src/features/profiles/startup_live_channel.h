// The start-up live channel: after the first profile opened from the picker in a run, the
// profile's chosen channel (or the one watched last) plays over the live-TV screen. A latch
// that lives as long as the cells makes it apply once per run, whichever profile opens first.
#pragma once

#include "core/models/stream_item.h"
#include "core/prefs/refresh_preferences.h"
#include "framework/cells.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace tavoro {

class StartupLiveChannelLatch {
public:
    bool spent() const { return m_spent; }
    bool spend()
    {
        m_spent = true;
        return true;
    }

private:
    bool m_spent{false};
};
inline const auto startupLiveChannelLatchProvider = fw::Provider<std::shared_ptr<StartupLiveChannelLatch>>(
    [](fw::Ref &) { return std::make_shared<StartupLiveChannelLatch>(); }, {.name = "startupLiveChannelLatchProvider"});

// The profile's stored channel while the latch is unspent; none otherwise.
std::optional<StartupLiveChannel> pendingStartupLiveChannel(fw::ProviderContainer &cells, const QString &profileId);

struct ResolvedStartupChannel {
    std::optional<QString> scope;
    StreamItem stream;
};
inline constexpr std::chrono::milliseconds kStartupChannelResolveLimit{8000};
// The channel as the catalogue has it now (same id and name, category not hidden), or the
// channel watched last, with the scope to show it in; none when not found within the limit.
// Throws fw::ClockStopped when the profile session under way ends first.
QCoro::Task<std::optional<ResolvedStartupChannel>> resolveStartupLiveChannel(fw::ProviderContainer &cells,
                                                                           StartupLiveChannel channel);
// Waits for the resolution and the end of the intro, then the live-TV screen on the scope with
// the player on top; home when the channel is not found. Nothing, once the session that asked
// for it has ended.
QCoro::Task<> openStartupLiveChannel(fw::ProviderContainer &cells, StartupLiveChannel channel);

} // namespace tavoro
