// What the settings take from the families around them: the page of the profiles list that the
// playlist panel embeds (the profiles family serves it; without it the panel links to the
// profiles page instead).
#pragma once

#include "framework/cells.h"

#include <QString>

#include <memory>

namespace tavoro {

struct SettingsAppHooks {
    QString profilesPanelPage; // under qrc:/TavoroTV/
};

inline const auto settingsAppHooksProvider = fw::Provider<std::shared_ptr<SettingsAppHooks>>(
    [](fw::Ref &) { return std::make_shared<SettingsAppHooks>(); }, {.name = "settingsAppHooksProvider"});

} // namespace tavoro
