/*
 * Defines the virtual destructor out of line, anchoring the interface's vtable here.
 */
#include "tavoro_remote_sync_service.h"

namespace tavoro {

TavoroRemoteSyncService::~TavoroRemoteSyncService() = default;

} // namespace tavoro
