/*
 * Forwards moves to the handlers held in the container and text lookups to the language
 * controller.
 */
#include "profile_app_hooks.h"

#include "l10n/language_controller.h"

namespace tavoro {

void profileGo(fw::ProviderContainer &cells, const QString &location)
{
    // With no handler installed the move is dropped silently.
    if (const auto hooks = cells.read(profileAppHooksProvider); hooks->go)
        hooks->go(location);
}

void profilePush(fw::ProviderContainer &cells, const QString &location)
{
    if (const auto hooks = cells.read(profileAppHooksProvider); hooks->push)
        hooks->push(location);
}

QString profileText(const QString &key, const QVariantList &args)
{
    return LanguageController::instance()->message(key, args);
}

} // namespace tavoro
