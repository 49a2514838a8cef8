// What signing out leaves behind locally: no session, no last active profile, no viewer
// profiles, no provider credentials, and the catalogue kept aside for a later sign-in.
#pragma once

#include "core/storage/local_storage.h"

#include <qcoro/qcorotask.h>

namespace tavoro {

// In this order, each step awaited: the catalogue cache invalidated and archived, the session
// deleted, the last active profile id cleared, an empty profile list, every credential deleted.
QCoro::Task<> clearAccountDataLocally(LocalStorage &storage);

} // namespace tavoro
