// What the profile screens and the activation need of the application around them: the
// router's moves (served by the app once its router exists). Messages go to the one snack-bar
// host of the window.
#pragma once

#include "core/models/viewer_profile.h"
#include "framework/cells.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

class QQmlEngine;
class QJSEngine;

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

// The window's snack bars of the profile flows. A message with an action stays until the action
// is pressed or it is dismissed; one without hides itself after durationMs.
class ProfileSnackHost : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr int kDefaultDurationMs = 4000;

    static ProfileSnackHost *instance();
    static ProfileSnackHost *create(QQmlEngine *, QJSEngine *);

    void show(const QString &text, const QString &actionText = {}, const QString &actionLocation = {},
              int durationMs = kDefaultDurationMs);
    // The action of a shown message: pushes its location on the application's router.
    Q_INVOKABLE void runAction(const QString &location);

Q_SIGNALS:
    void snackRequested(const QString &text, const QString &actionText, const QString &actionLocation, int durationMs);

private:
    // not default-constructible from outside, so QML takes the one instance from create()
    ProfileSnackHost() = default;
};

// The message of a key with its arguments, in the interface language.
QString profileText(const QString &key, const QVariantList &args = {});

} // namespace tavoro
