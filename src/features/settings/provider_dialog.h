// Opening the provider dialog: which credential it edits for a profile, and showing it through the
// window's dialog host (Settings/ProviderDialogPopup.qml, given the view model as "vm").
#pragma once

#include "core/models/credential.h"
#include "core/models/viewer_profile.h"
#include "framework/cells.h"
#include "provider_dialog_view_model.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavoro {

// The credential the dialog of a profile opens with: without a profile the active one; for a
// profile the account says has a playlist, the device's copy (or, for the active profile, the
// active credential); none when the account says it has none, whatever the device holds.
std::optional<Credential> providerDialogCredential(fw::ProviderContainer &cells, const std::optional<ViewerProfile> &profile);

// Opens the dialog for the profile (the active one when none is given) and completes when it has
// closed; a playlist dialog still open is closed first. Without a dialog host it closes at once.
QCoro::Task<> showEditProviderDialog(fw::ProviderContainer &cells, std::optional<ViewerProfile> profile = std::nullopt);

} // namespace tavoro
