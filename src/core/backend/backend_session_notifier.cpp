/*
 * Holds the signed-in account as observable state and keeps that state in step with the session
 * kept in local storage. Sign-ins run on the shared backend client and end in adoptSignIn, which
 * publishes the session they return. The refreshes read the session, await the backend, read the
 * session again, then write storage first and state second. Since a cell can be disposed during an
 * await, the coroutines retain themselves, take client and storage beforehand and check mounted()
 * before setting state.
 */
#include "backend_session_notifier.h"

#include "framework/caught.h"

#include "account_data_reset.h"
#include "backend_errors.h"
#include "backend_session_revocation.h"
#include "core/observability/report_error.h"

#include <QDebug>

namespace tavoro {

std::shared_ptr<TavoroBackendClient> buildTavoroBackendClient(fw::Ref &ref)
{
    std::shared_ptr<LocalStorage> storage = ref.watch(localStorageProvider);
    const QString baseUrl = ref.watch(tavoroBackendBaseUrlProvider);
    auto client = std::make_shared<TavoroBackendClient>(baseUrl, storage);
    // a request belongs to the session that sent it: whatever still holds the client (a cell's
    // build waiting on an answer) is answered with a cancellation when the session ends
    ref.onDispose([weak = std::weak_ptr<TavoroBackendClient>(client)] {
        // The callback holds the client weakly, so it does not prolong the client's life; when the
        // last holder is already gone there is nothing left to close.
        if (const auto c = weak.lock())
            c->close();
    });
    return client;
}

std::optional<BackendSession> BackendSessionNotifier::build()
{
    // The revocation signal lives as long as the application, so its listener holds this notifier
    // weakly and also checks mounted() before dropping the session from the state.
    auto weak = weak_from_this();
    const auto id = backendSessionRevoked().addListener([weak] {
        auto self = std::static_pointer_cast<BackendSessionNotifier>(weak.lock());
        if (self && self->mounted())
            self->setState(std::nullopt);
    });
    // Pairs with addListener above: without it, each disposed build would leave a dead entry in
    // the application-wide list.
    ref().onDispose([id] { backendSessionRevoked().removeListener(id); });
    return ref().read(localStorageProvider)->getBackendSession();
}

std::shared_ptr<TavoroBackendClient> BackendSessionNotifier::client() const
{
    return ref().read(tavoroBackendClientProvider);
}

std::shared_ptr<LocalStorage> BackendSessionNotifier::storage() const
{
    return ref().read(localStorageProvider);
}

std::optional<BackendSession> BackendSessionNotifier::currentSession() const
{
    if (auto stored = storage()->getBackendSession())
        return stored;
    // Two levels of absence: the pointer is null when there is no state to read, and the optional
    // it points to is empty when nobody is signed in.
    const auto *state = stateOrNull();
    return state ? *state : std::nullopt;
}

// The client parameter is not used in the body; as a by-value coroutine parameter it lives in the
// coroutine frame, which is what keeps the client alive across the await. Only the state is set
// here, storage is not written.
QCoro::Task<> BackendSessionNotifier::adoptSignIn(std::shared_ptr<TavoroBackendClient> client, QCoro::Task<BackendSession> signIn)
{
    auto self = retainSelf();
    BackendSession session = co_await std::move(signIn);
    if (mounted())
        setState(session);
}

QCoro::Task<> BackendSessionNotifier::login(QString email, QString password)
{
    auto c = client();
    return adoptSignIn(c, c->login(email, password));
}

QCoro::Task<> BackendSessionNotifier::registerAccount(QString email, QString password, QString languageCode)
{
    auto c = client();
    return adoptSignIn(c, c->registerAccount(email, password, languageCode));
}

QCoro::Task<> BackendSessionNotifier::loginWithGoogle(QString idToken)
{
    auto c = client();
    return adoptSignIn(c, c->loginWithGoogle(idToken));
}

QCoro::Task<> BackendSessionNotifier::loginWithApple(QString identityToken)
{
    auto c = client();
    return adoptSignIn(c, c->loginWithApple(identityToken));
}

// Storage is cleared before the state because currentSession() prefers storage: in the other
// order, a reader reacting to the empty state could still find the old session there.
QCoro::Task<> BackendSessionNotifier::logout()
{
    auto self = retainSelf();
    auto s = storage();
    co_await clearAccountDataLocally(*s);
    if (mounted())
        setState(std::nullopt);
}

void BackendSessionNotifier::reloadFromStorage()
{
    setState(storage()->getBackendSession());
}

QCoro::Task<> BackendSessionNotifier::hydrateAccountEmailFromBackend()
{
    auto self = retainSelf();
    const auto session = currentSession();
    // An e-mail of nothing but spaces counts as missing and is fetched again.
    if (!session || (session->accountEmail && !session->accountEmail->trimmed().isEmpty()))
        co_return;
    auto c = client();
    auto s = storage();
    std::exception_ptr failure;
    try {
        const BackendAccountInfo info = co_await c->getCurrentAccountInfo();
        const QString email = info.email.value_or(QString()).trimmed();
        if (email.isEmpty() || !mounted())
            co_return;
        // The request may have taken a while: the stored tokens can have been replaced or the
        // session cleared since. Building on the first copy would write old tokens back or revive
        // a session that has ended.
        const auto again = currentSession();
        if (!again)
            co_return;
        const BackendSession updated = again->copyWith({.accountEmail = email});
        co_await s->saveBackendSession(updated);
        if (mounted())
            setState(updated);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    const auto status = backendFailureStatus(failure);
    if (status == 401 || status == 403)
        co_return;
    reportError(backendFailureText(failure), QString(), QStringLiteral("hydrateAccountEmail"));
}

// Works without a request: it flips the flag in the session's own account data. With no session,
// no flags or the flag already set, nothing is written.
QCoro::Task<> BackendSessionNotifier::markPasswordSet()
{
    const auto session = currentSession();
    if (!session || !session->account || session->account->hasPassword)
        co_return;
    auto self = retainSelf();
    auto s = storage();
    const BackendSession updated = session->copyWith({.account = session->account->withPasswordSet()});
    co_await s->saveBackendSession(updated);
    if (mounted())
        setState(updated);
}

// Client and storage failures reach the caller; refreshAccountFlagsInBackground() is the variant
// that logs them instead.
QCoro::Task<> BackendSessionNotifier::refreshAccountFlags()
{
    auto self = retainSelf();
    if (!currentSession())
        co_return;
    auto c = client();
    auto s = storage();
    const BackendAccountInfo info = co_await c->getCurrentAccountInfo();
    if (!info.account || !mounted())
        co_return;
    const auto session = currentSession();
    if (!session)
        co_return;
    const auto *state = stateOrNull();
    const std::optional<BackendAccountFlags> stateFlags = state && *state ? (*state)->account : std::nullopt;
    // Storage and state are compared separately because they can differ. If storage already says
    // the e-mail is verified but the state does not, returning early would leave watchers on the
    // old flag, so both are written again.
    if (sameAccountFlags(info.account, session->account) && sameAccountFlags(info.account, stateFlags))
        co_return;
    const BackendSession updated = session->copyWith({.account = info.account});
    co_await s->saveBackendSession(updated);
    if (mounted())
        setState(updated);
}

void BackendSessionNotifier::refreshAccountFlagsInBackground()
{
    // The lambda captures nothing and takes the notifier as a parameter: the closure is a
    // temporary that is gone after this statement, while parameters stay in the coroutine frame.
    // Nobody awaits the task, so failures must be caught inside it.
    [](std::shared_ptr<BackendSessionNotifier> self) -> QCoro::Task<> {
        try {
            co_await self->refreshAccountFlags();
        } catch (...) {
            fw::logCaught("tavoro.backend", "refreshing the account flags");
        }
    }(std::static_pointer_cast<BackendSessionNotifier>(retainSelf()));
}

template class fw::detail::ValueNode<std::optional<BackendSession>>;
template class fw::detail::NotifierNode<BackendSessionNotifier, void>;
template class fw::detail::SingleProvider<fw::detail::NotifierNode<BackendSessionNotifier, void>>;

} // namespace tavoro
