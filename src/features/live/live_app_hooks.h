// What the live screens need of the app around them: the router's push, served once the app's
// router exists (a dialog has no router of its own to open the player with), and the sports
// hub's sections the discovery page shows (the sports family serves them).
#pragma once

#include "framework/cells.h"

#include <QString>

#include <functional>
#include <memory>

namespace tavoro {

struct LiveAppHooks {
    std::function<void(const QString &location)> push;
    QString sportsSectionsPage; // under qrc:/TavoroTV/
};

inline const auto liveAppHooksProvider = fw::Provider<std::shared_ptr<LiveAppHooks>>(
    [](fw::Ref &) { return std::make_shared<LiveAppHooks>(); }, {.name = "liveAppHooksProvider"});

} // namespace tavoro
