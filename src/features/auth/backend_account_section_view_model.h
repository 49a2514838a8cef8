// The settings' account section: connect this device to an account, resync by hand, change or
// set the password, sign out, delete the account. BackendAccountSectionViewModel holds the
// section; AccountAuthDialogViewModel and ChangePasswordDialogViewModel hold its two forms.
#pragma once

#include "core/models/backend_session.h"
#include "framework/cells.h"
#include "framework/qml_cell_bridge.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <memory>

namespace tavoro {

class BackendAccountSectionViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY accountChanged)
    Q_PROPERTY(bool hasPassword READ hasPassword NOTIFY accountChanged)
    // Trimmed; empty when the session has none.
    Q_PROPERTY(QString accountEmail READ accountEmail NOTIFY accountChanged)
    // The e-mail's first user-perceived character in upper case; empty without an e-mail.
    Q_PROPERTY(QString monogram READ monogram NOTIFY accountChanged)
    Q_PROPERTY(QString profileName READ profileName NOTIFY accountChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit BackendAccountSectionViewModel(QObject *parent = nullptr);
    explicit BackendAccountSectionViewModel(fw::ProviderContainer &cells, QObject *parent = nullptr);

    void classBegin() override;
    void componentComplete() override {}

    bool signedIn() const;
    bool hasPassword() const;
    QString accountEmail() const;
    QString monogram() const;
    QString profileName() const;
    bool busy() const { return m_busy; }

    Q_INVOKABLE void syncNow(bool silent = false);
    // The sign-in dialog closed with success: a silent sync, then the connected toast.
    Q_INVOKABLE void connected();
    // The change-password dialog succeeded; `hadPassword` as read when it opened.
    Q_INVOKABLE void passwordSaved(bool hadPassword);
    Q_INVOKABLE void signOut();
    // The deletion dialog was confirmed.
    Q_INVOKABLE void deleteAccount();
    // Typed text trimmed and in lower case equals the account e-mail in lower case.
    Q_INVOKABLE bool deletionConfirmed(const QString &typed) const;

Q_SIGNALS:
    void accountChanged();
    void busyChanged();
    // A message key with an optional argument (already a text) for the toast queue.
    void toastRequested(const QString &key, const QString &argument);
    void navigationRequested(const QString &location);

private:
    void follow();
    std::optional<BackendSession> session() const;
    void setBusy(bool busy);
    QCoro::Task<bool> runSync(bool silent);

    fw::ProviderContainer *m_cells{nullptr};
    std::unique_ptr<fw::QmlCellBridge> m_bridge;
    bool m_busy{false};
};

class AccountAuthDialogViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool createMode READ createMode WRITE setCreateMode NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    Q_PROPERTY(QString errorKey READ errorKey NOTIFY stateChanged)
    Q_PROPERTY(QString emailErrorKey READ emailErrorKey NOTIFY stateChanged)
    Q_PROPERTY(QString passwordErrorKey READ passwordErrorKey NOTIFY stateChanged)

public:
    explicit AccountAuthDialogViewModel(QObject *parent = nullptr);
    explicit AccountAuthDialogViewModel(fw::ProviderContainer &cells, QObject *parent = nullptr);

    void classBegin() override;
    void componentComplete() override {}

    bool createMode() const { return m_createMode; }
    void setCreateMode(bool createMode);
    bool busy() const { return m_busy; }
    QString errorKey() const { return m_errorKey; }
    QString emailErrorKey() const { return m_emailErrorKey; }
    QString passwordErrorKey() const { return m_passwordErrorKey; }

    Q_INVOKABLE void submit(const QString &email, const QString &password);

Q_SIGNALS:
    void stateChanged();
    // Signed in (or up): `verify` when the new account's address still needs confirming.
    void succeeded(bool verify);

private:
    fw::ProviderContainer *m_cells{nullptr};
    bool m_createMode{false};
    bool m_busy{false};
    QString m_errorKey;
    QString m_emailErrorKey;
    QString m_passwordErrorKey;
};

class ChangePasswordDialogViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Set when the dialog opens: with a password the current one is asked for.
    Q_PROPERTY(bool hasPassword MEMBER m_hasPassword NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    Q_PROPERTY(QString errorKey READ errorKey NOTIFY stateChanged)
    Q_PROPERTY(QString currentErrorKey READ currentErrorKey NOTIFY stateChanged)
    Q_PROPERTY(QString newErrorKey READ newErrorKey NOTIFY stateChanged)
    Q_PROPERTY(QString confirmErrorKey READ confirmErrorKey NOTIFY stateChanged)

public:
    explicit ChangePasswordDialogViewModel(QObject *parent = nullptr);
    explicit ChangePasswordDialogViewModel(fw::ProviderContainer &cells, QObject *parent = nullptr);

    void classBegin() override;
    void componentComplete() override {}

    bool busy() const { return m_busy; }
    QString errorKey() const { return m_errorKey; }
    QString currentErrorKey() const { return m_currentErrorKey; }
    QString newErrorKey() const { return m_newErrorKey; }
    QString confirmErrorKey() const { return m_confirmErrorKey; }

    // Texts go as typed, nothing trimmed.
    Q_INVOKABLE void submit(const QString &current, const QString &next, const QString &confirmation);

Q_SIGNALS:
    void stateChanged();
    void succeeded();

private:
    fw::ProviderContainer *m_cells{nullptr};
    bool m_hasPassword{true};
    bool m_busy{false};
    QString m_errorKey;
    QString m_currentErrorKey;
    QString m_newErrorKey;
    QString m_confirmErrorKey;
};

} // namespace tavoro
