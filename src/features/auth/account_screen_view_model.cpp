/*
 * Runs the sign-in page: checks the typed fields, starts one account request at a time and tells
 * the page by signals where to go next. submit() and startBrowserSignIn() set m_busy, then hand
 * the work to a coroutine that holds the view model through a QPointer, since the page may be
 * destroyed while a request waits. A failed request ends in fail(), which makes the page idle
 * again; after success m_busy stays set, so no second request starts on the way to the profile
 * picker. A browser sign-in also keeps a cancel token, used by cancelBrowserFlow() and the
 * destructor.
 */
#include "account_screen_view_model.h"

#include "account_form_rules.h"
#include "auth_cells.h"
#include "core/backend/backend_configuration.h"
#include "core/backend/backend_errors.h"
#include "core/backend/backend_session_notifier.h"
#include "core/platform/url_launcher.h"
#include "core/profiles/active_profile.h"
#include "framework/qml_container.h"
#include "framework/scrubber.h"
#include "shared/router/app_routes.h"

#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>
#include <QPointer>

namespace tavoro {

namespace {

// Fetches the profiles first and invalidates the cached list after, so that the next read sees
// them. It takes the container and not the view model, so it can finish when the page is gone.
QCoro::Task<> adoptAccountProfiles(fw::ProviderContainer *cells)
{
    const auto service = accountSyncService(*cells);
    co_await service->hydrateRemoteProfiles();
    cells->invalidate(viewerProfilesProvider);
}

// Needs a non-null failure, because rethrowing is how its type is found. The backend's text wins;
// when that is empty, what() goes through the scrubber.
QString failureForLog(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        return backendFailureText(e).isEmpty() ? fw::scrubSensitiveText(QString::fromUtf8(e.what())) : backendFailureText(e);
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

} // namespace

AccountScreenViewModel::AccountScreenViewModel(QObject *parent) : QObject(parent) {}

void AccountScreenViewModel::classBegin()
{
    // an engine given no cells (a layout test) leaves it without
    m_cells = fw::containerOf(this);
}

AccountScreenViewModel::AccountScreenViewModel(fw::ProviderContainer &cells, QObject *parent)
    : QObject(parent), m_cells(&cells)
{
}

AccountScreenViewModel::~AccountScreenViewModel()
{
    if (m_browserCancel)
        m_browserCancel->cancel();
}

void AccountScreenViewModel::setSignUp(bool signUp)
{
    // The mode is fixed while a request runs, so the form on screen stays the one that was sent.
    if (signUp == m_signUp || m_busy)
        return;
    m_signUp = signUp;
    m_errorKey.clear();
    Q_EMIT stateChanged();
}

void AccountScreenViewModel::togglePasswordVisible()
{
    m_passwordVisible = !m_passwordVisible;
    Q_EMIT stateChanged();
}

void AccountScreenViewModel::toggleTerms()
{
    if (m_busy)
        return;
    m_termsAccepted = !m_termsAccepted;
    Q_EMIT stateChanged();
}

// Drops busy, token and address before the single signal, so the page sees them change together.
void AccountScreenViewModel::fail(const QString &key)
{
    m_busy = false;
    m_browserCancel.reset();
    m_browserAddress.clear();
    m_errorKey = key;
    Q_EMIT stateChanged();
}

// m_busy and the token stay as they are: the flow goes on waiting and can still be cancelled while
// the address is shown.
void AccountScreenViewModel::showBrowserAddress(const QString &url)
{
    m_browserAddress = url;
    m_errorKey = QStringLiteral("oauthBrowserNotOpened");
    Q_EMIT stateChanged();
}

// Clears the error only along with an address, since showBrowserAddress() sets the two together.
// It sends no signal itself; both callers emit stateChanged() right after.
void AccountScreenViewModel::clearBrowserAddress()
{
    if (m_browserAddress.isEmpty())
        return;
    m_browserAddress.clear();
    m_errorKey.clear();
}

void AccountScreenViewModel::copyBrowserAddress() const
{
    if (!m_browserAddress.isEmpty())
        QGuiApplication::clipboard()->setText(m_browserAddress);
}

void AccountScreenViewModel::submit(const QString &email, const QString &password)
{
    if (m_busy)
        return;
    if (!auth::checkCredentialFields(email, password, m_emailErrorKey, m_passwordErrorKey)) {
        Q_EMIT stateChanged();
        return;
    }
    // Checked after the fields, so a bad e-mail is reported before the missing consent. Signing in
    // does not ask for the terms.
    if (m_signUp && !m_termsAccepted) {
        m_errorKey = QStringLiteral("signupTermsRequired");
        Q_EMIT stateChanged();
        return;
    }
    if (!m_cells) {
        fail(QStringLiteral("authErrorGeneric"));
        return;
    }
    m_busy = true;
    m_errorKey.clear();
    Q_EMIT stateChanged();

    // The lambda captures nothing and takes everything as parameters: those are copied into the
    // coroutine frame, while captures would die with the temporary lambda at the first suspension.
    [](QPointer<AccountScreenViewModel> self, fw::ProviderContainer *cells, bool signUp, QString email,
       QString password) -> QCoro::Task<> {
        const auto request = signUp ? auth::AccountRequest::signUp : auth::AccountRequest::signIn;
        try {
            co_await signInWithPassword(cells, signUp, email, std::move(password));
            co_await adoptAccountProfiles(cells);
            if (!self)
                co_return;
            // m_busy stays true behind the dialog; verificationDialogClosed() relies on that to
            // move on to the picker.
            if (signUp && cells->read(emailUnverifiedProvider)) {
                Q_EMIT self->verificationDialogRequested();
                co_return;
            }
            Q_EMIT self->navigationRequested(QString(approutes::profilePicker));
        } catch (...) {
            if (!self)
                co_return;
            self->fail(auth::accountFailureKey(std::current_exception(), request));
            Q_EMIT self->passwordDropRequested();
        }
    }(this, m_cells, m_signUp, email.trimmed(), password);
}

void AccountScreenViewModel::verificationDialogClosed()
{
    if (m_busy)
        Q_EMIT navigationRequested(QString(approutes::profilePicker));
}

void AccountScreenViewModel::signInWithGoogle()
{
    startBrowserSignIn(Provider::google);
}

void AccountScreenViewModel::signInWithApple()
{
    startBrowserSignIn(Provider::apple);
}

void AccountScreenViewModel::startBrowserSignIn(Provider provider)
{
    if (m_busy)
        return;
    if (!m_cells) {
        fail(QStringLiteral("oauthSignInError"));
        return;
    }
    m_busy = true;
    m_errorKey.clear();
    // Each run gets its own token. The member copy serves cancelling, the coroutine's copy tells
    // this run whether it was cancelled, even after a newer run has replaced the member.
    fw::CancelToken cancel;
    m_browserCancel = cancel;
    Q_EMIT stateChanged();

    [](QPointer<AccountScreenViewModel> self, fw::ProviderContainer *cells, Provider provider,
       fw::CancelToken cancel) -> QCoro::Task<> {
        const bool google = provider == Provider::google;
        try {
            // A local value, so the callback set below belongs to this run alone.
            DesktopSignInSettings settings = cells->read(desktopSignInSettingsProvider);
            // no browser: the page says so at once and shows the address to open by hand
            settings.browserNotOpened = [self](QString url) {
                if (self)
                    self->showBrowserAddress(url);
            };
            const std::optional<QString> token =
                google ? co_await googleSignInDesktop(settings, cancel) : co_await appleSignInDesktop(settings, cancel);
            // A cancelled run stops here, before the token reaches the backend, and leaves the
            // page state to whoever cancelled it.
            if (!self || !self->endBrowserFlow(cancel))
                co_return;
            // No token and no exception: the page goes idle without an error message.
            if (!token) {
                self->m_busy = false;
                Q_EMIT self->stateChanged();
                co_return;
            }
            auto &session = cells->read(backendSessionProvider.notifier());
            if (google)
                co_await session.loginWithGoogle(*token);
            else
                co_await session.loginWithApple(*token);
            co_await adoptAccountProfiles(cells);
            if (!self)
                co_return;
            Q_EMIT self->navigationRequested(QString(approutes::profilePicker));
        } catch (...) {
            qWarning().noquote() << (google ? QStringLiteral("[GoogleSignIn] error: ") : QStringLiteral("[AppleSignIn] error: ")) +
                                        failureForLog(std::current_exception());
            // a cancelled flow already put the page back to idle
            if (!self || cancel.isCancelled())
                co_return;
            self->fail(QStringLiteral("oauthSignInError"));
        }
    }(this, m_cells, provider, cancel);
}

// Closes the browser part of a run. m_busy is left set because the backend login follows, but
// without m_browserCancel that login can no longer be cancelled from the page.
bool AccountScreenViewModel::endBrowserFlow(const fw::CancelToken &token)
{
    if (token.isCancelled())
        return false;
    m_browserCancel.reset();
    clearBrowserAddress();
    Q_EMIT stateChanged();
    return true;
}

void AccountScreenViewModel::cancelBrowserFlow()
{
    if (!m_browserCancel)
        return;
    // Copied out first, because the reset below empties the member.
    const fw::CancelToken cancel = *m_browserCancel;
    m_browserCancel.reset();
    m_busy = false;
    clearBrowserAddress();
    Q_EMIT stateChanged();
    // Comes last, so whatever the cancellation wakes finds the page already idle.
    cancel.cancel();
}

void AccountScreenViewModel::openLegalDocument(const QString &document)
{
    // Any other name is ignored, so QML cannot open arbitrary backend paths through this method.
    if (document != QLatin1String("terms") && document != QLatin1String("privacy"))
        return;
    const QString base = m_cells ? m_cells->read(tavoroBackendBaseUrlProvider) : builtInBackendBaseUrl();
    const QString url = auth::legalDocumentUrl(base, document, interfaceLanguageCode()).toString();
    [](QPointer<AccountScreenViewModel> self, QString url) -> QCoro::Task<> {
        const bool opened = co_await launchUrlRobust(url);
        if (!opened && self)
            Q_EMIT self->legalDocumentFailed(url);
    }(this, url);
}

QVariantMap AccountScreenViewModel::layoutFor(qreal width, qreal height) const
{
    const auth::AuthLayout layout = auth::authLayoutFor(QSizeF(width, height));
    return {{QStringLiteral("split"), layout.split},
            {QStringLiteral("compact"), layout.compact},
            {QStringLiteral("scale"), layout.scale}};
}

QString AccountScreenViewModel::offlineLibraryLocation() const
{
    return approutes::offlineLibrary;
}

} // namespace tavoro
