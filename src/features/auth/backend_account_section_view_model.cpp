/*
 * Drives the account section of the settings and its two dialogs. The section stores no account
 * data: its getters read the session through m_bridge or the local storage on each call, and
 * accountChanged() tells QML when to ask again. Its actions run as coroutines on the application's
 * container with a QPointer to the section, which is tested after a wait before the section is
 * used. The dialogs check their fields, send one request and emit succeeded(); a failure sets an
 * error key and unlocks the form, while success leaves it busy.
 */
#include "backend_account_section_view_model.h"

#include "framework/caught.h"
#include "framework/qml_container.h"

#include "account_form_rules.h"
#include "auth_cells.h"
#include "core/api/xtream_providers.h"
#include "core/backend/backend_errors.h"
#include "core/backend/backend_session_notifier.h"
#include "core/history/history_sync.h"
#include "core/playlist_refresh/playlist_background_refresh.h"
#include "core/backend/account_sign_out.h"
#include "core/profile_switch/active_profile_session.h"
#include "core/profiles/active_profile.h"
#include "shared/router/app_routes.h"

#include <QPointer>
#include <QTextBoundaryFinder>

namespace tavoro {

namespace {

// Cuts at the first grapheme boundary, so an "e" followed by a combining accent comes back as both
// code units, not as a bare "e". For an empty text the finder gives -1 and the result is empty.
QString firstGrapheme(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    return text.left(end < 0 ? text.size() : end);
}

// The local side of signing out: works on the application's cells, so it completes even when
// the section is gone meanwhile.
QCoro::Task<> clearSession(fw::ProviderContainer *cells)
{
    co_await signOutOfAccount(*cells);
}

} // namespace

BackendAccountSectionViewModel::BackendAccountSectionViewModel(QObject *parent) : QObject(parent) {}

void BackendAccountSectionViewModel::classBegin()
{
    // an engine given no cells (a layout test) leaves it without
    m_cells = fw::containerOf(this);
    follow();
}

BackendAccountSectionViewModel::BackendAccountSectionViewModel(fw::ProviderContainer &cells, QObject *parent)
    : QObject(parent), m_cells(&cells)
{
    follow();
}

// Without cells there is no bridge, and the getters fall back to their signed-out values. A change
// of the session or of the profile list both raise accountChanged(), which covers the properties
// that depend on either.
void BackendAccountSectionViewModel::follow()
{
    if (!m_cells)
        return;
    m_bridge = std::make_unique<fw::QmlCellBridge>(*m_cells);
    m_bridge->bind(backendSessionProvider, this, &BackendAccountSectionViewModel::accountChanged);
    m_bridge->bind(viewerProfilesProvider, this, &BackendAccountSectionViewModel::accountChanged);
}

std::optional<BackendSession> BackendAccountSectionViewModel::session() const
{
    return m_bridge ? m_bridge->readOr(backendSessionProvider, std::optional<BackendSession>()) : std::nullopt;
}

bool BackendAccountSectionViewModel::signedIn() const
{
    return session().has_value();
}

// True is the fallback when the value cannot be read, the same default the change-password dialog
// starts with.
bool BackendAccountSectionViewModel::hasPassword() const
{
    return m_bridge ? m_bridge->readOr(accountHasPasswordProvider, true) : true;
}

QString BackendAccountSectionViewModel::accountEmail() const
{
    const auto current = session();
    return current ? current->accountEmail.value_or(QString()).trimmed() : QString();
}

QString BackendAccountSectionViewModel::monogram() const
{
    return firstGrapheme(accountEmail()).toUpper();
}

// Read from storage on each call; the binding to viewerProfilesProvider in follow() is what makes
// QML read it again.
QString BackendAccountSectionViewModel::profileName() const
{
    if (!m_cells)
        return {};
    const auto profile = m_cells->read(localStorageProvider)->getActiveViewerProfile();
    return profile ? profile->name : QString();
}

bool BackendAccountSectionViewModel::deletionConfirmed(const QString &typed) const
{
    return typed.trimmed().toLower() == accountEmail().toLower();
}

void BackendAccountSectionViewModel::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

// Brings the account and this device into line, and returns true when the steps ran through.
// Callers must have checked m_cells. Once the first co_await has suspended, the section may be
// gone, so the code below uses the local cells pointer and self instead of members.
QCoro::Task<bool> BackendAccountSectionViewModel::runSync(bool silent)
{
    QPointer<BackendAccountSectionViewModel> self(this);
    fw::ProviderContainer *cells = m_cells;
    setBusy(true);
    bool synced = false;
    try {
        const auto service = accountSyncService(*cells);
        co_await service->hydrateRemoteProfiles();
        // Has its own try so that a failure here does not reach the outer handler and end the
        // sync.
        try {
            co_await cells->read(backendSessionProvider.notifier()).refreshAccountFlags();
        } catch (...) {
            // the flags are read again next time; the sync goes on
            fw::logCaught("tavoro.auth", "refreshing the account flags");
        }
        const auto storage = cells->read(localStorageProvider);
        // Read after the hydration above, so it reflects the profiles just fetched.
        const auto active = storage->getActiveViewerProfile();
        const auto credentials = co_await service->reconcileAllProfileCredentials(active ? std::optional(active->id) : std::nullopt);
        const QSet<QString> dirty = HistorySync(*storage).getDirtyRemoteProfileIds();
        // Pushes when there is no linked active profile or when the active one has unsent changes,
        // otherwise pulls. With "p1" active, a dirty set of {"p1"} flushes, while {"p2"} alone
        // pulls the state of "p1".
        if (!active || !BackendSyncService::isLinked(*active) || dirty.contains(active->id))
            co_await service->flushDirtyProfiles();
        else
            co_await service->pullProfileState(*active);
        ActiveProfileSession session(*cells);
        const std::optional<QString> activeId = active ? std::optional(active->id) : std::nullopt;
        // Removal is tested first and clears the credential; a change counts only when a new
        // credential came with it.
        if (credentials.credentialRemoved) {
            session.replaceCredential(activeId, std::nullopt);
        } else if (credentials.credentialChanged && credentials.credential) {
            // the catalogue on this device belongs to the old playlist: refresh it now, unawaited
            if (session.replaceCredential(activeId, credentials.credential))
                cells->read(playlistBackgroundRefreshProvider.notifier()).start(true, fw::Millis(0));
        }
        // After the credential is replaced, so that what is reloaded is read with the new one in
        // place.
        cells->invalidate(viewerProfilesProvider);
        session.reloadProfileData();
        synced = true;
        // Silent hides the success toast only; a failure is still reported below.
        if (self && !silent)
            Q_EMIT self->toastRequested(QStringLiteral("tavoroAccountSyncedToast"), {});
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // The stored session decides, not the kind of error: if it is gone the user must sign in
        // again, if it is still there the failure is shown as a toast and the user stays.
        if (!cells->read(localStorageProvider)->getBackendSession()) {
            // the backend refused the session: back to the sign-in page, no failure toast
            cells->read(backendSessionProvider.notifier()).reloadFromStorage();
            if (self)
                Q_EMIT self->navigationRequested(QString(approutes::signIn));
        } else if (self) {
            Q_EMIT self->toastRequested(QStringLiteral("tavoroAccountSyncFailed"),
                                        auth::accountFailureKey(failure, auth::AccountRequest::signIn));
        }
    }
    // Reached after success and failure alike, since the handler above does not rethrow.
    if (self)
        self->setBusy(false);
    co_return synced;
}

void BackendAccountSectionViewModel::syncNow(bool silent)
{
    // A sync already under way is not doubled; the call is dropped, not queued.
    if (m_busy || !m_cells)
        return;
    [](QPointer<BackendAccountSectionViewModel> self, bool silent) -> QCoro::Task<> {
        if (self)
            co_await self->runSync(silent);
    }(this, silent);
}

void BackendAccountSectionViewModel::connected()
{
    if (!m_cells)
        return;
    [](QPointer<BackendAccountSectionViewModel> self) -> QCoro::Task<> {
        if (!self)
            co_return;
        // Silent, so the connected toast is not preceded by the synced one. The result is not
        // used: the account is connected whether or not this first sync worked.
        co_await self->runSync(true);
        if (self)
            Q_EMIT self->toastRequested(QStringLiteral("tavoroAccountConnectedToast"), {});
    }(this);
}

// The caller passes the earlier state because markPasswordSet() is there to change it. A first
// password is recorded in the session and announced as set, a replaced one as changed.
void BackendAccountSectionViewModel::passwordSaved(bool hadPassword)
{
    if (!m_cells)
        return;
    [](QPointer<BackendAccountSectionViewModel> self, fw::ProviderContainer *cells, bool hadPassword) -> QCoro::Task<> {
        if (!hadPassword)
            co_await cells->read(backendSessionProvider.notifier()).markPasswordSet();
        if (self)
            Q_EMIT self->toastRequested(hadPassword ? QStringLiteral("passwordChanged") : QStringLiteral("passwordSet"), {});
    }(this, m_cells, hadPassword);
}

void BackendAccountSectionViewModel::signOut()
{
    if (m_busy || !m_cells)
        return;
    [](QPointer<BackendAccountSectionViewModel> self, fw::ProviderContainer *cells) -> QCoro::Task<> {
        // Awaited before the toast and the navigation, so the sign-in page opens on a cleared
        // session.
        co_await clearSession(cells);
        if (!self)
            co_return;
        Q_EMIT self->toastRequested(QStringLiteral("signedOutOfTavoroAccount"), {});
        Q_EMIT self->navigationRequested(QString(approutes::signIn));
    }(this, m_cells);
}

void BackendAccountSectionViewModel::deleteAccount()
{
    if (m_busy || !m_cells)
        return;
    setBusy(true);
    [](QPointer<BackendAccountSectionViewModel> self, fw::ProviderContainer *cells) -> QCoro::Task<> {
        try {
            const auto client = cells->read(tavoroBackendClientProvider);
            // The backend goes first: if it refuses, the exception skips clearSession() and the
            // device stays signed in.
            co_await client->deleteAccount();
            if (!self)
                co_return;
            co_await clearSession(cells);
            if (!self)
                co_return;
            Q_EMIT self->toastRequested(QStringLiteral("accountDeleted"), {});
            Q_EMIT self->navigationRequested(QString(approutes::signIn));
        } catch (...) {
            // Here the failure's message key is the toast itself; runSync() passes it as the
            // argument of a general message instead.
            if (self)
                Q_EMIT self->toastRequested(auth::accountFailureKey(std::current_exception(), auth::AccountRequest::signIn), {});
        }
        if (self)
            self->setBusy(false);
    }(this, m_cells);
}

// ---- the sign-in dialog

AccountAuthDialogViewModel::AccountAuthDialogViewModel(QObject *parent) : QObject(parent) {}

void AccountAuthDialogViewModel::classBegin()
{
    // an engine given no cells (a layout test) leaves it without
    m_cells = fw::containerOf(this);
}

AccountAuthDialogViewModel::AccountAuthDialogViewModel(fw::ProviderContainer &cells, QObject *parent)
    : QObject(parent), m_cells(&cells)
{
}

void AccountAuthDialogViewModel::setCreateMode(bool createMode)
{
    // Locked during a request, so the visible mode matches the one that was sent.
    if (createMode == m_createMode || m_busy)
        return;
    m_createMode = createMode;
    Q_EMIT stateChanged();
}

void AccountAuthDialogViewModel::submit(const QString &email, const QString &password)
{
    if (m_busy)
        return;
    // The check runs before m_cells is looked at, so both field errors are filled in even without
    // cells.
    if (!auth::checkCredentialFields(email, password, m_emailErrorKey, m_passwordErrorKey) || !m_cells) {
        Q_EMIT stateChanged();
        return;
    }
    m_busy = true;
    m_errorKey.clear();
    Q_EMIT stateChanged();
    [](QPointer<AccountAuthDialogViewModel> self, fw::ProviderContainer *cells, bool create, QString email,
       QString password) -> QCoro::Task<> {
        try {
            co_await signInWithPassword(cells, create, email, std::move(password));
            // After a plain sign-in the flag is false without reading the provider; only a new
            // account can ask for verification.
            if (self)
                Q_EMIT self->succeeded(create && cells->read(emailUnverifiedProvider));
        } catch (...) {
            if (!self)
                co_return;
            // Unlocked on failure only. After success the dialog stays busy, so a second click
            // cannot send the form again.
            self->m_busy = false;
            self->m_errorKey = auth::accountFailureKey(std::current_exception(),
                                                       create ? auth::AccountRequest::signUp : auth::AccountRequest::signIn);
            Q_EMIT self->stateChanged();
        }
    }(this, m_cells, m_createMode, email.trimmed(), password);
}

// ---- the change-password dialog

ChangePasswordDialogViewModel::ChangePasswordDialogViewModel(QObject *parent) : QObject(parent) {}

void ChangePasswordDialogViewModel::classBegin()
{
    // an engine given no cells (a layout test) leaves it without
    m_cells = fw::containerOf(this);
}

ChangePasswordDialogViewModel::ChangePasswordDialogViewModel(fw::ProviderContainer &cells, QObject *parent)
    : QObject(parent), m_cells(&cells)
{
}

void ChangePasswordDialogViewModel::submit(const QString &current, const QString &next, const QString &confirmation)
{
    if (m_busy)
        return;
    // The three checks all run before the return, so their errors show together. With a password
    // set, an empty current one, "short" as the new one and "shirt" as its repeat give three
    // errors: required, too short and not matching.
    m_currentErrorKey = m_hasPassword && current.isEmpty() ? QStringLiteral("requiredField") : QString();
    m_newErrorKey = auth::passwordErrorKey(next);
    m_confirmErrorKey = confirmation == next ? QString() : QStringLiteral("passwordsDoNotMatch");
    if (!m_currentErrorKey.isEmpty() || !m_newErrorKey.isEmpty() || !m_confirmErrorKey.isEmpty() || !m_cells) {
        Q_EMIT stateChanged();
        return;
    }
    m_busy = true;
    m_errorKey.clear();
    Q_EMIT stateChanged();
    // An account without a password sends nullopt, which keeps "there is none" apart from an empty
    // text.
    [](QPointer<ChangePasswordDialogViewModel> self, fw::ProviderContainer *cells, std::optional<QString> current,
       QString next) -> QCoro::Task<> {
        try {
            const auto client = cells->read(tavoroBackendClientProvider);
            co_await client->changePassword(current, next);
            if (self)
                Q_EMIT self->succeeded();
        } catch (...) {
            if (!self)
                co_return;
            self->m_busy = false;
            // The status is tested before the general mapping, so 403 gets the wrong-credentials
            // message in this form.
            const std::exception_ptr failure = std::current_exception();
            // the backend refuses a wrong current password with 403
            self->m_errorKey = backendFailureStatus(failure) == 403 ? QStringLiteral("authErrorWrongCredentials")
                                                                    : auth::accountFailureKey(failure, auth::AccountRequest::signUp);
            Q_EMIT self->stateChanged();
        }
    }(this, m_cells, m_hasPassword ? std::optional<QString>(current) : std::nullopt, next);
}

} // namespace tavoro
