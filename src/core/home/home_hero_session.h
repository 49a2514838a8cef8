// Whether the home hero backdrop was already prepared in this run; a profile switch resets it.
// Its notifier comes with the home screen.
#pragma once

#include "core/profiles/active_profile.h"
#include "framework/cells.h"

namespace tavoro {

inline const auto homeHeroSessionBackdropPrecachedProvider = fw::Provider<bool>(
    [](fw::Ref &ref) {
        watchProfileScope(ref);
        return false;
    },
    {.name = "homeHeroSessionBackdropPrecachedProvider"});

} // namespace tavoro
