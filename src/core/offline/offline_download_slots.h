// How many downloads run beside playback. Playback asks the slots to be settled again when it
// takes one of the provider's connections; slot control is not supported on this build, so
// settling completes at once.
#pragma once

#include "framework/cells.h"

#include <qcoro/qcorotask.h>

namespace tavoro {

class OfflineDownloadSlotsController : public fw::Notifier<int> {
public:
    // The number of concurrent download slots; 0 while slots are not controlled.
    int build() override { return 0; }
    virtual QCoro::Task<> settle() { co_return; }
};

inline const auto offlineDownloadSlotsProvider =
    fw::NotifierProvider<OfflineDownloadSlotsController>({.name = "offlineDownloadSlotsProvider"});

} // namespace tavoro
