#include "profile_app_hooks.h"

#include "l10n/language_controller.h"

#include <QQmlEngine>

namespace tavoro {

void profileGo(fw::ProviderContainer &cells, const QString &location)
{
    if (const auto hooks = cells.read(profileAppHooksProvider); hooks->go)
        hooks->go(location);
}

void profilePush(fw::ProviderContainer &cells, const QString &location)
{
    if (const auto hooks = cells.read(profileAppHooksProvider); hooks->push)
        hooks->push(location);
}

ProfileSnackHost *ProfileSnackHost::instance()
{
    static ProfileSnackHost *host = new ProfileSnackHost();
    return host;
}

ProfileSnackHost *ProfileSnackHost::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

void ProfileSnackHost::show(const QString &text, const QString &actionText, const QString &actionLocation, int durationMs)
{
    Q_EMIT snackRequested(text, actionText, actionLocation, durationMs);
}

void ProfileSnackHost::runAction(const QString &location)
{
    if (!location.isEmpty() && fw::hasAppContainer())
        profilePush(fw::appContainer(), location);
}

QString profileText(const QString &key, const QVariantList &args)
{
    return LanguageController::instance()->message(key, args);
}

} // namespace tavoro
