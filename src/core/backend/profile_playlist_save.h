// Saving a profile's playlist: the check against the panel, the account first, then (for the
// active profile) the credential in use. A failed save of an edited playlist puts the one the
// profile had on this device back, so a failure never leaves it without a playlist.
#pragma once

#include "core/models/credential.h"
#include "core/models/viewer_profile.h"
#include "framework/cells.h"

#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>

namespace tavoro {

// Why a save was refused before anything changed; the screen words it.
class PlaylistSaveRefused : public std::runtime_error {
public:
    enum class Reason { invalidAddress, noProfile, signedOut };
    explicit PlaylistSaveRefused(Reason reason) : std::runtime_error("playlist save refused"), reason(reason) {}
    Reason reason;
};

struct PlaylistSaveRequest {
    // None: what was typed is no playlist address.
    std::optional<Credential> next;
    // An M3U address to try when `next` is not an Xtream panel.
    std::optional<QString> fallbackLink;
    // The playlist being edited, restored when the save fails.
    std::optional<Credential> edited;
    // The profile the dialog was opened for; none: the active one.
    std::optional<ViewerProfile> profile;
};

struct PlaylistSaveResult {
    ViewerProfile profile;
    Credential stored;
    // The profile was active, so its catalogue needs a refresh.
    bool wasActive{false};
};

// Throws what the check or the account threw, or PlaylistSaveRefused.
QCoro::Task<PlaylistSaveResult> saveProfilePlaylist(fw::ProviderContainer &cells, PlaylistSaveRequest request);

} // namespace tavoro
