// How long the player waits for each step, and how often its duties look at the engine.
#pragma once

#include "framework/clock.h"

namespace tavoro::playertiming {
inline constexpr fw::Millis kOpenLimit{10000};
inline constexpr fw::Millis kStartStepLimit{10000};
inline constexpr fw::Millis kDisposeLimit{4000};
inline constexpr fw::Millis kProgressInterval{5000};
inline constexpr fw::Millis kRecentLiveAfter{60000};
inline constexpr fw::Millis kVolumeDebounce{300};
inline constexpr fw::Millis kSeekBurstWindow{1500};
// how long closing the player waits for the last seek to land before it saves the position
inline constexpr fw::Millis kSeekLandLimit{2000};
inline constexpr fw::Millis kVodStallCheck{5000};
inline constexpr fw::Millis kRecoveryCooldown{6000};
inline constexpr fw::Millis kSeekSettle{25000};
inline constexpr fw::Millis kPlaybackStartWait{8000};
inline constexpr fw::Millis kSlotSettleLimit{3000};
inline constexpr fw::Millis kMovieOptionsDelay{1500};
// How long a live channel that opened before the channel list had loaded waits for the list.
inline constexpr fw::Millis kLiveListWait{60000};
} // namespace tavoro::playertiming
