// ForgotPasswordViewModel: the forgot-password sheet's request for a reset e-mail. The reply
// never tells whether an account exists; failures show a rate-limit or a network message.
#pragma once

#include "framework/cells.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace tavoro {

class ForgotPasswordViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // "idle", "loading" or "success" (final).
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString errorKey READ errorKey NOTIFY stateChanged)
    Q_PROPERTY(QString emailErrorKey READ emailErrorKey NOTIFY stateChanged)

public:
    explicit ForgotPasswordViewModel(QObject *parent = nullptr);
    explicit ForgotPasswordViewModel(fw::ProviderContainer &cells, QObject *parent = nullptr);

    void classBegin() override;
    void componentComplete() override {}

    QString state() const;
    QString errorKey() const { return m_errorKey; }
    QString emailErrorKey() const { return m_emailErrorKey; }

    Q_INVOKABLE void send(const QString &email);

Q_SIGNALS:
    void stateChanged();

private:
    enum class State { idle, loading, success };
    fw::ProviderContainer *m_cells{nullptr};
    State m_state{State::idle};
    QString m_errorKey;
    QString m_emailErrorKey;
};

} // namespace tavoro
