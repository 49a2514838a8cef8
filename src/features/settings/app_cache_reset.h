// The settings' "Clear cache": everything the app can build again (metadata, home rows and their
// input signatures, posters) goes; history, favourites, downloads, credentials and catalogues stay.
#pragma once

#include "framework/cells.h"

#include <qcoro/qcorotask.h>

#include <functional>

namespace tavoro {

using AppCacheReset = std::function<QCoro::Task<>()>;

AppCacheReset buildAppCacheReset(fw::Ref &ref);
inline const auto appCacheResetProvider = fw::Provider<AppCacheReset>(&buildAppCacheReset, {.name = "appCacheResetProvider"});

} // namespace tavoro
