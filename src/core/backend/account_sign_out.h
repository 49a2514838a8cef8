// Signing out of the account on this device: the profile session ends first, then the account's
// local data goes (session, profiles, stored playlists).
#pragma once

#include "framework/cells.h"

#include <qcoro/qcorotask.h>

namespace tavoro {

QCoro::Task<> signOutOfAccount(fw::ProviderContainer &cells);

} // namespace tavoro
