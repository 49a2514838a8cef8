// A sync service stand-in that counts preference pushes.
#pragma once

#include "core/sync_port/tavoro_remote_sync_service.h"

namespace tavoro::testing {

class CountingPushes : public TavoroRemoteSyncService {
public:
    QCoro::Task<> pushPreferencesForActiveProfile() override
    {
        ++pushes;
        co_return;
    }
    int pushes{0};
};

} // namespace tavoro::testing
