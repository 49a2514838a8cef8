// Forgetting the home rows derived from a profile's watch history (the cached genre and
// because-you-watched rows, their signatures and the genre result file), and making the home
// page's history-derived cells read again. Called by the settings and profile screens around a
// history clear or a profile data clear.
#pragma once

#include "framework/cells.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace tavoro {

// The profile's two cache entries and their signatures, then its genre result file.
QCoro::Task<> clearHistoryDerivedHomeRows(fw::ProviderContainer &container, QString profileId);
void reloadHistoryDerivedHomeRows(fw::ProviderContainer &container);

} // namespace tavoro
