// What the settings take from the families around them: the pages of the profiles list and of
// the start-up choices that the playlist panel embeds (the profiles family serves them; without
// them the panel links to the profiles page instead), the account section (auth), and the update
// line and legal document rows (updates).
#pragma once

#include "framework/cells.h"

#include <QString>

#include <memory>

namespace tavoro {

struct SettingsAppHooks {
    QString profilesPanelPage; // under qrc:/TavoroTV/
    QString startupSectionPage; // under qrc:/TavoroTV/
    QString accountSectionPage;
    QString updateLinePage;
    QString legalRowsPage;
};

inline const auto settingsAppHooksProvider = fw::Provider<std::shared_ptr<SettingsAppHooks>>(
    [](fw::Ref &) { return std::make_shared<SettingsAppHooks>(); }, {.name = "settingsAppHooksProvider"});

} // namespace tavoro
