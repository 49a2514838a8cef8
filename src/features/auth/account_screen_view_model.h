// AccountScreenViewModel: the sign-in page's state and actions. E-mail sign-in and sign-up,
// Google and Apple through the system browser (cancellable while the browser is open), the
// profile hydration after success and the way on to the profile picker. The page lays out.
#pragma once

#include "framework/cancel_token.h"
#include "framework/cells.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace tavoro {

class AccountScreenViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool signUp READ signUp NOTIFY stateChanged)
    // where the downloads button leads (reachable without an account session)
    Q_PROPERTY(QString offlineLibraryLocation READ offlineLibraryLocation CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    Q_PROPERTY(bool browserFlowRunning READ browserFlowRunning NOTIFY stateChanged)
    Q_PROPERTY(bool passwordVisible READ passwordVisible NOTIFY stateChanged)
    Q_PROPERTY(bool termsAccepted READ termsAccepted NOTIFY stateChanged)
    // Message keys of the catalogue; empty when there is nothing to say.
    Q_PROPERTY(QString errorKey READ errorKey NOTIFY stateChanged)
    Q_PROPERTY(QString emailErrorKey READ emailErrorKey NOTIFY stateChanged)
    Q_PROPERTY(QString passwordErrorKey READ passwordErrorKey NOTIFY stateChanged)
    // The sign-in page's address while a browser flow waits for it to be opened by hand (no
    // browser could be opened); empty otherwise.
    Q_PROPERTY(QString browserAddress READ browserAddress NOTIFY stateChanged)

public:
    // On the application's cells.
    explicit AccountScreenViewModel(QObject *parent = nullptr);
    explicit AccountScreenViewModel(fw::ProviderContainer &cells, QObject *parent = nullptr);

    void classBegin() override;
    void componentComplete() override {}
    // A browser flow still waiting stops waiting.
    ~AccountScreenViewModel() override;

    bool signUp() const { return m_signUp; }
    QString offlineLibraryLocation() const;
    bool busy() const { return m_busy; }
    bool browserFlowRunning() const { return m_browserCancel.has_value(); }
    bool passwordVisible() const { return m_passwordVisible; }
    bool termsAccepted() const { return m_termsAccepted; }
    QString errorKey() const { return m_errorKey; }
    QString emailErrorKey() const { return m_emailErrorKey; }
    QString passwordErrorKey() const { return m_passwordErrorKey; }
    QString browserAddress() const { return m_browserAddress; }

    // Switching clears the error; fields, terms and visibility stay.
    Q_INVOKABLE void setSignUp(bool signUp);
    Q_INVOKABLE void togglePasswordVisible();
    Q_INVOKABLE void toggleTerms();
    // Validates, then signs in or up. The password is kept only while the request runs.
    Q_INVOKABLE void submit(const QString &email, const QString &password);
    Q_INVOKABLE void signInWithGoogle();
    Q_INVOKABLE void signInWithApple();
    Q_INVOKABLE void cancelBrowserFlow();
    Q_INVOKABLE void copyBrowserAddress() const;
    // The e-mail verification dialog after a sign-up has closed.
    Q_INVOKABLE void verificationDialogClosed();
    // "terms" or "privacy" in the system browser.
    Q_INVOKABLE void openLegalDocument(const QString &document);
    // {split, compact, scale} for a page body of this size.
    Q_INVOKABLE QVariantMap layoutFor(qreal width, qreal height) const;

Q_SIGNALS:
    void stateChanged();
    void navigationRequested(const QString &location);
    void verificationDialogRequested();
    // A request ended without success: the page empties its password field.
    void passwordDropRequested();
    void legalDocumentFailed(const QString &url);

private:
    enum class Provider { google, apple };
    void startBrowserSignIn(Provider provider);
    bool endBrowserFlow(const fw::CancelToken &token);
    void fail(const QString &key);
    void showBrowserAddress(const QString &url);
    void clearBrowserAddress();

    fw::ProviderContainer *m_cells{nullptr};
    bool m_signUp{false};
    bool m_busy{false};
    bool m_passwordVisible{false};
    bool m_termsAccepted{false};
    QString m_errorKey;
    QString m_emailErrorKey;
    QString m_passwordErrorKey;
    QString m_browserAddress;
    std::optional<fw::CancelToken> m_browserCancel;
};

} // namespace tavoro
