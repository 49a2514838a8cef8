// The one owner of the active profile session: which profile is active, its playlist credential
// and the reload of the profile-scoped cells. Everyone else asks it; nothing else writes
// activeProfileIdProvider, credentialProvider or profileDataReloadProvider (`make test` checks it:
// scripts/check-session-writers). Cells made from a profile's stored data follow it by watching the
// profile scope (core/profiles/active_profile.h).
#pragma once

#include "core/models/credential.h"
#include "framework/cancel_token.h"
#include "framework/cells.h"

#include <QString>

#include <optional>

namespace tavoro {

class ActiveProfileSession {
public:
    explicit ActiveProfileSession(fw::ProviderContainer &cells) : m_cells(cells) {}

    std::optional<QString> activeProfileId() const;
    bool isActive(const QString &profileId) const { return activeProfileId() == profileId; }

    // Makes the profile active: the storage scope and the cell at once, then the last active id
    // and the usage order. The profile-scoped cells read the profile's data when next asked.
    void activate(const QString &profileId);
    // No profile active, no playlist credential, the profile session gate closed.
    void end();
    // Cancelled when the session of the profile active now ends (a switch, end()): what waits
    // in that session's work waits with it (fw::Clock::delay) and stops there.
    fw::CancelToken sessionEnds() const;
    // Installs the playlist of `profileId` only while that profile is active (none: while no
    // profile is), so a check or load that outlived a switch never gives its playlist to the
    // next profile. Whether it was installed.
    bool replaceCredential(const std::optional<QString> &profileId, std::optional<Credential> credential);
    // The playlist of `profileId` was deleted from this device: its credential goes if that
    // profile is active now, and the profile list, the refresh state and the catalogue lists
    // built on a playlist read again.
    void playlistRemoved(const QString &profileId);
    // The active profile's stored data was replaced underneath (an account pull, a reset): every
    // profile-scoped cell reads it again.
    void reloadProfileData();

private:
    fw::ProviderContainer &m_cells;
};

} // namespace tavoro
