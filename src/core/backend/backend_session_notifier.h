// The signed-in account as screens see it: BackendSessionNotifier (sign-in, sign-out, e-mail
// and flag refreshes) and the cells of the backend layer built on the storage and base URL.
#pragma once

#include "backend_configuration.h"
#include "core/models/backend_session.h"
#include "core/storage/local_storage_provider.h"
#include "framework/cells.h"
#include "tavoro_backend_client.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavoro {

std::shared_ptr<TavoroBackendClient> buildTavoroBackendClient(fw::Ref &ref);
inline const auto tavoroBackendClientProvider =
    fw::Provider<std::shared_ptr<TavoroBackendClient>>(&buildTavoroBackendClient, {.name = "tavoroBackendClientProvider"});

class BackendSessionNotifier : public fw::Notifier<std::optional<BackendSession>> {
public:
    std::optional<BackendSession> build() override;

    // The stored session when there is one (always the newest), else the state.
    std::optional<BackendSession> currentSession() const;

    // Client failures propagate and leave the state unchanged.
    QCoro::Task<> login(QString email, QString password);
    QCoro::Task<> registerAccount(QString email, QString password, QString languageCode);
    QCoro::Task<> loginWithGoogle(QString idToken);
    QCoro::Task<> loginWithApple(QString identityToken);
    // Local only: the account data of this device is cleared; nothing is sent to the backend.
    QCoro::Task<> logout();
    void reloadFromStorage();
    // Never fails; a 401/403 is ignored, other failures are reported ("hydrateAccountEmail").
    QCoro::Task<> hydrateAccountEmailFromBackend();
    QCoro::Task<> markPasswordSet();
    QCoro::Task<> refreshAccountFlags();
    void refreshAccountFlagsInBackground();

private:
    // The client is kept alive until its sign-in has finished.
    QCoro::Task<> adoptSignIn(std::shared_ptr<TavoroBackendClient> client, QCoro::Task<BackendSession> signIn);
    std::shared_ptr<TavoroBackendClient> client() const;
    std::shared_ptr<LocalStorage> storage() const;
};

// Compiled once, in backend_session_notifier.cpp, instead of in every file that reads the session.
extern template class fw::detail::ValueNode<std::optional<BackendSession>>;
extern template class fw::detail::NotifierNode<BackendSessionNotifier, void>;
extern template class fw::detail::SingleProvider<fw::detail::NotifierNode<BackendSessionNotifier, void>>;
inline const auto backendSessionProvider = fw::NotifierProvider<BackendSessionNotifier>({.name = "backendSessionProvider"});

// True only with a session whose flags say the e-mail is not verified.
inline const auto emailUnverifiedProvider = fw::Provider<bool>(
    [](fw::Ref &ref) {
        return ref.select(backendSessionProvider, [](const std::optional<BackendSession> &s) {
            return s && s->account && !s->account->emailVerified;
        });
    },
    {.name = "emailUnverifiedProvider"});

// The session's hasPassword; true without a session or without flags.
inline const auto accountHasPasswordProvider = fw::Provider<bool>(
    [](fw::Ref &ref) {
        return ref.select(backendSessionProvider, [](const std::optional<BackendSession> &s) {
            return !s || !s->account || s->account->hasPassword;
        });
    },
    {.name = "accountHasPasswordProvider"});

} // namespace tavoro
