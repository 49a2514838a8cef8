/*
 * Connects the sign-in screens to the session notifier, the backend configuration and the
 * interface language.
 */
#include "auth_cells.h"

#include "core/backend/backend_configuration.h"
#include "core/backend/backend_session_notifier.h"
#include "l10n/language_controller.h"

namespace tavoro {

DesktopSignInSettings buildDesktopSignInSettings(fw::Ref &ref)
{
    // Watched, not just read, so the settings are rebuilt when the configuration changes.
    return DesktopSignInSettings::fromConfiguration(ref.watch(backendConfigurationProvider));
}

QCoro::Task<> signInWithPassword(fw::ProviderContainer *cells, bool create, QString email, QString password)
{
    // Held back so that the clean-up below runs after success and failure alike, then rethrown to
    // the caller.
    std::exception_ptr failure;
    try {
        auto &session = cells->read(backendSessionProvider.notifier());
        if (create)
            co_await session.registerAccount(email, password, interfaceLanguageCode());
        else
            co_await session.login(email, password);
    } catch (...) {
        failure = std::current_exception();
    }
    password.fill(QChar(u'\0'));
    password.clear();
    password.squeeze();
    if (failure)
        std::rethrow_exception(failure);
}

QString interfaceLanguageCode()
{
    const QString name = LanguageController::instance()->localeName();
    // Keeps the part before the first underscore or hyphen: "de_DE" and "de-DE" both give "de".
    return name.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0);
}

} // namespace tavoro
