// Publishes a player state as the player would, for tests of what reads it.
#pragma once

#include "features/player/player_notifier.h"

namespace tavoro {
class PlayerNotifierTestAccess {
public:
    static void publish(PlayerNotifier &player, PlayerState state) { player.publish(std::move(state)); }
};
} // namespace tavoro
