// Where a navigation really lands: without an account session everything but the offline
// library leads to sign-in; with one, sign-in leads to the profile picker; until a profile is
// confirmed, everything but sign-in, the picker and the settings pages leads to the picker.
#pragma once

#include "app_routes.h"
#include "framework/router_location.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace tavoro {

// The extra value of a player location that plays a downloaded file: a map with
// "offlinePlayback" = true and the file's "title", "poster", "resumeMs" and "filePath".
bool isOfflinePlaybackExtra(const QVariant &extra);

bool isOfflineLibraryAccess(const fw::Location &location, const QVariant &extra);
bool isAllowedWithoutProfileSession(const fw::Location &location);

struct RedirectState {
    bool hasSession{false};
    bool profileConfirmed{false};
};

std::optional<fw::Location> appRedirect(const fw::Location &target, const QVariant &extra, const RedirectState &state);

// A play request sent from another device may only open the player: a known type with a
// numeric id and nothing but the player's own query keys.
bool isAcceptedRemotePlayLocation(const QString &location);

} // namespace tavoro
