/*
 * Mirrors the session's unverified-email flag into a QML property and runs two backend calls: a
 * timed refresh of the account flags and a resend of the e-mail. Both ways of construction lead to
 * follow(), directly or through classBegin(). A refresh writes nothing into this object; a change
 * of the flag reaches m_needed only through the bound cell.
 */
#include "email_verification_view_model.h"

#include "framework/caught.h"
#include "framework/qml_container.h"

#include "auth_cells.h"
#include "core/backend/backend_errors.h"
#include "core/backend/backend_session_notifier.h"

#include <QPointer>

namespace tavoro {

EmailVerificationViewModel::EmailVerificationViewModel(QObject *parent) : QObject(parent) {}

void EmailVerificationViewModel::classBegin()
{
    // an engine given no cells (a layout test) leaves it without
    m_cells = fw::containerOf(this);
    follow();
}

EmailVerificationViewModel::EmailVerificationViewModel(fw::ProviderContainer &cells, QObject *parent)
    : QObject(parent), m_cells(&cells)
{
    follow();
}

void EmailVerificationViewModel::follow()
{
    if (!m_cells)
        return;
    m_bridge = std::make_unique<fw::QmlCellBridge>(*m_cells);
    // Read before binding, so m_needed starts with the current value and no signal, and the
    // callback has something to compare with.
    m_needed = m_bridge->readOr(emailUnverifiedProvider, false);
    m_bridge->bind(emailUnverifiedProvider, [this](const bool &needed) {
        if (needed == m_needed)
            return;
        m_needed = needed;
        Q_EMIT neededChanged();
        // m_open stays true, and the timer runs on, until the page answers by calling
        // dialogClosed().
        if (!needed && m_open)
            Q_EMIT closeRequested();
    });
}

void EmailVerificationViewModel::dialogOpened()
{
    m_open = true;
    m_refresh.startPeriodic(refreshPeriod, [this] { refresh(); });
}

void EmailVerificationViewModel::dialogClosed()
{
    m_open = false;
    m_refresh.stop();
}

void EmailVerificationViewModel::refresh()
{
    if (!m_cells)
        return;
    // The container is a parameter, not a capture: the closure dies with this statement, while
    // parameters are copied into the coroutine frame. No pointer to the view model goes in, so a
    // refresh under way does not depend on it.
    [](fw::ProviderContainer *cells) -> QCoro::Task<> {
        try {
            co_await cells->read(backendSessionProvider.notifier()).refreshAccountFlags();
        } catch (...) {
            // the next tick tries again
            fw::logCaught("tavoro.auth", "refreshing the account flags");
        }
    }(m_cells);
}

void EmailVerificationViewModel::resend()
{
    // One request at a time: a call made while another is in flight is dropped without a signal.
    if (m_sending || !m_cells)
        return;
    m_sending = true;
    Q_EMIT stateChanged();
    [](QPointer<EmailVerificationViewModel> self, fw::ProviderContainer *cells) -> QCoro::Task<> {
        QString status = QStringLiteral("emailVerifySent");
        bool sent = true;
        try {
            const auto client = cells->read(tavoroBackendClientProvider);
            co_await client->resendVerification();
        } catch (...) {
            sent = false;
            status = backendFailureStatus(std::current_exception()) == 429 ? QStringLiteral("emailVerifyRateLimited")
                                                                         : QStringLiteral("emailVerifyFailed");
        }
        // self is null if the view model was destroyed during the await, so no member may be
        // touched before this check.
        if (!self)
            co_return;
        self->m_sending = false;
        self->m_sent = sent;
        self->m_statusKey = status;
        Q_EMIT self->stateChanged();
    }(this, m_cells);
}

} // namespace tavoro
