/*
 * Sends one request for a reset e-mail and moves through idle, loading and success. send() checks
 * the address first, then starts a coroutine that writes the outcome back if the object still
 * exists. Every outcome reaches QML through the single stateChanged signal.
 */
#include "forgot_password_view_model.h"

#include "account_form_rules.h"
#include "auth_cells.h"
#include "core/backend/backend_errors.h"
#include "core/backend/backend_session_notifier.h"
#include "framework/qml_container.h"

#include <QPointer>

namespace tavoro {

ForgotPasswordViewModel::ForgotPasswordViewModel(QObject *parent) : QObject(parent) {}

void ForgotPasswordViewModel::classBegin()
{
    // an engine given no cells (a layout test) leaves it without
    m_cells = fw::containerOf(this);
}

ForgotPasswordViewModel::ForgotPasswordViewModel(fw::ProviderContainer &cells, QObject *parent)
    : QObject(parent), m_cells(&cells)
{
}

QString ForgotPasswordViewModel::state() const
{
    switch (m_state) {
    case State::idle: return QStringLiteral("idle");
    case State::loading: return QStringLiteral("loading");
    case State::success: return QStringLiteral("success");
    }
    return {};
}

void ForgotPasswordViewModel::send(const QString &email)
{
    // Loading and success both stop here, so requests never overlap and nothing more is sent after
    // a success.
    if (m_state != State::idle)
        return;
    m_emailErrorKey = auth::emailErrorKey(email);
    // A non-empty key means the address was refused; the state stays idle, so the user can correct
    // it and call send() again.
    if (!m_emailErrorKey.isEmpty()) {
        Q_EMIT stateChanged();
        return;
    }
    m_state = State::loading;
    m_errorKey.clear();
    Q_EMIT stateChanged();
    [](QPointer<ForgotPasswordViewModel> self, fw::ProviderContainer *cells, QString email) -> QCoro::Task<> {
        QString failureKey;
        try {
            // Thrown inside the try block, so a missing container ends in the handlers below like
            // a failed request and the state cannot stick at loading.
            if (!cells)
                throw BackendApiException(QStringLiteral("no backend"));
            const auto client = cells->read(tavoroBackendClientProvider);
            co_await client->forgotPassword(email);
        } catch (const BackendApiException &e) {
            failureKey = e.statusCode() == 429 ? QStringLiteral("forgotPasswordRateLimited") : QStringLiteral("forgotPasswordNetworkError");
        } catch (...) {
            failureKey = backendFailureStatus(std::current_exception()) == 429 ? QStringLiteral("forgotPasswordRateLimited")
                                                                              : QStringLiteral("forgotPasswordNetworkError");
        }
        if (!self)
            co_return;
        // An empty failureKey means forgotPassword() returned without throwing. A failure goes
        // back to idle, the one state from which send() works.
        self->m_state = failureKey.isEmpty() ? State::success : State::idle;
        self->m_errorKey = failureKey;
        Q_EMIT self->stateChanged();
    }(this, m_cells, email.trimmed());
}

} // namespace tavoro
