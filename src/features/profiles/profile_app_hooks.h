// What the profile screens and the activation need of the application around them: the
// router's moves (served by the app once its router exists). Messages go to the app's toast
// queue (shared/toast_service.h).
#pragma once

#include "core/models/viewer_profile.h"
#include "framework/cells.h"

#include <QString>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

namespace tavoro {

struct ProfileAppHooks {
    // "go": replaces the current location; "push": adds one on top.
    std::function<void(const QString &location)> go;
    std::function<void(const QString &location)> push;
    // Replaces how an open starts (or joins) the active profile's background refresh; none: the
    // refresh scheduler, not forced.
    std::function<void(fw::ProviderContainer &cells, std::chrono::milliseconds initialDelay)> startPlaylistRefresh;
    // The dialog that adds or edits a profile's playlist (the settings' provider dialog); ends
    // when it is closed. None: the playlist flow ends after its account step.
    std::function<QCoro::Task<>(fw::ProviderContainer &cells, ViewerProfile profile)> editPlaylist;
    // Whether the platform asks for reduced motion.
    std::function<bool()> reducedMotion;
};

inline const auto profileAppHooksProvider = fw::Provider<std::shared_ptr<ProfileAppHooks>>(
    [](fw::Ref &) { return std::make_shared<ProfileAppHooks>(); }, {.name = "profileAppHooksProvider"});

void profileGo(fw::ProviderContainer &cells, const QString &location);
void profilePush(fw::ProviderContainer &cells, const QString &location);

// The message of a key with its arguments, in the interface language.
QString profileText(const QString &key, const QVariantList &args = {});

} // namespace tavoro
