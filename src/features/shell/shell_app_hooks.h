// What the shell needs of the families around it: how a profile chosen in the drawer is
// activated (the profiles family serves it; without it the profile only becomes the active one).
#pragma once

#include "framework/cells.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace tavoro {

struct ShellAppHooks {
    std::function<QCoro::Task<>(QString profileId)> activateProfile;
};

inline const auto shellAppHooksProvider = fw::Provider<std::shared_ptr<ShellAppHooks>>(
    [](fw::Ref &) { return std::make_shared<ShellAppHooks>(); }, {.name = "shellAppHooksProvider"});

} // namespace tavoro
