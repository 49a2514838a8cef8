// What the settings dialogs need of the window around them: its snack-bar area, which outlives
// the dialog that shows a message. The app serves it; without it messages go nowhere.
#pragma once

#include "framework/cells.h"

#include <QString>

#include <functional>
#include <memory>

namespace tavoro {

struct SettingsAppHooks {
    std::function<void(const QString &text, int durationMs)> snack;
};

inline const auto settingsAppHooksProvider = fw::Provider<std::shared_ptr<SettingsAppHooks>>(
    [](fw::Ref &) { return std::make_shared<SettingsAppHooks>(); }, {.name = "settingsAppHooksProvider"});

namespace settings_snack {
inline constexpr int defaultDurationMs = 4000;
} // namespace settings_snack

inline void settingsSnack(fw::ProviderContainer &cells, const QString &text,
                          int durationMs = settings_snack::defaultDurationMs)
{
    if (const auto hooks = cells.read(settingsAppHooksProvider); hooks->snack)
        hooks->snack(text, durationMs);
}

} // namespace tavoro
