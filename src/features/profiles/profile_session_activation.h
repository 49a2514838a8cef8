// Opening a viewer profile: the one operation every opener shares (picker, start-up profile,
// drawer, profiles settings, pairing). It makes the profile active, installs its playlist
// credential (the account's current one, which replaces a changed kept copy; the kept copy only
// when the account cannot be asked), adopts the signed-out account's catalogue archive when the
// credential matches, confirms the profile session and then, without waiting, synchronises the
// profile with the account, warns about an expiring subscription and starts the background
// refresh.
//
// Activations may overlap (a double click, the drawer during a picker open): the one started
// last wins. An earlier one that finds a later one started after any of its waits gives up
// silently and touches nothing more, so the credential and the cells always belong to the
// active profile.
#pragma once

#include "core/models/viewer_profile.h"
#include "framework/cells.h"
#include "shared/router/app_routes.h"

#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace tavoro {

// How long a profile's open (or a copy of its playlist) waits for the account's word on the
// playlist before the kept copy serves; a slow account then corrects it in the background
// instead of holding the profile shut.
inline constexpr std::chrono::seconds kAccountPlaylistWait{4};

namespace profileroutes {
inline const QString signIn = approutes::signIn;
inline const QString home = approutes::home;
inline const QString profilesSettings = approutes::profilesSettings;
inline const QString picker = approutes::profilePicker;
} // namespace profileroutes

struct ProfileActivationRequest {
    bool navigateHome{true};
    // The asking view is still there; tested after the waits that precede a use of it.
    std::function<bool()> mounted;
};

// The listed profile (viewerProfilesProvider) with that id.
std::optional<ViewerProfile> listedViewerProfile(fw::ProviderContainer &cells, const QString &profileId);

QCoro::Task<bool> activateViewerProfileSession(fw::ProviderContainer &cells, ViewerProfile profile,
                                               ProfileActivationRequest request = {});

// The account's saved playlist cannot be read (a format error, "Invalid Xtream URL").
bool isInvalidRemotePlaylistError(std::exception_ptr error);
// What a message shows of a failure: a catalogue text chosen by its kind, never its own text.
QString profileFailureText(std::exception_ptr error);

// Which activation is the latest of the run, and the expiry warnings of the run.
class ProfileActivationState {
public:
    std::uint64_t begin() { return ++m_latest; }
    bool isLatest(std::uint64_t ticket) const { return ticket == m_latest; }
    QSet<QString> warningShown;
    QSet<QString> warningInFlight;

private:
    std::uint64_t m_latest{0};
};
inline const auto profileActivationStateProvider = fw::Provider<std::shared_ptr<ProfileActivationState>>(
    [](fw::Ref &) { return std::make_shared<ProfileActivationState>(); }, {.name = "profileActivationStateProvider"});

// The expiry text for a number of days until the expiry date (none: no warning).
QString subscriptionWarningText(qint64 days, const QDate &expiryLocalDate);

// The background work after an open (never fails); exposed for tests.
QCoro::Task<> syncProfileStateAfterOpen(fw::ProviderContainer &cells, ViewerProfile profile, bool hasPlaylist,
                                        bool confirmKeptCopy);
QCoro::Task<> maybeShowSubscriptionExpirationWarning(fw::ProviderContainer &cells, ViewerProfile profile);

} // namespace tavoro
