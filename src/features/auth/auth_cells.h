// What the sign-in screens take from the cells: the browser sign-in settings (overridden in
// tests with the fake identity provider and a test "browser") and the account services.
#pragma once

#include "core/backend/backend_profile_sync_poller.h"
#include "core/backend/backend_sync_service.h"
#include "core/backend/desktop_browser_sign_in.h"
#include "framework/cells.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace tavoro {

DesktopSignInSettings buildDesktopSignInSettings(fw::Ref &ref);
inline const auto desktopSignInSettingsProvider =
    fw::Provider<DesktopSignInSettings>(&buildDesktopSignInSettings, {.name = "desktopSignInSettingsProvider"});


// Signs in (or up, in the interface language) through the session notifier; the copy of the
// password held here is overwritten once the request is over, whatever its outcome.
QCoro::Task<> signInWithPassword(fw::ProviderContainer *cells, bool create, QString email, QString password);

// The interface language's code ("de", "ar").
QString interfaceLanguageCode();

} // namespace tavoro
