// The rules of the account forms and of the sign-in page's arrangement: what a valid e-mail and
// password are, which message key a failed account request shows, where the legal documents are.
#pragma once

#include <QSizeF>
#include <QString>
#include <QUrl>

#include <exception>

namespace tavoro::auth {

// Trimmed, not empty and with an at sign.
bool isValidEmail(const QString &email);
// At least 8 UTF-16 code units as typed; spaces count.
bool isValidPassword(const QString &password);
// Message keys of the field checks, empty when valid.
QString emailErrorKey(const QString &email);
QString passwordErrorKey(const QString &password);

// Both field checks at once; true when both pass.
bool checkCredentialFields(const QString &email, const QString &password, QString &emailKey, QString &passwordKey);

// The sign-in page's arrangement for its body size.
struct AuthLayout {
    bool split{false};
    bool compact{false};
    // The split layout is laid out at (size / scale) and drawn `scale` times larger.
    qreal scale{1.0};
};
AuthLayout authLayoutFor(QSizeF body);

// What went wrong with an account request, as a message of the catalogue: the backend's own
// words (error codes such as "invalid_credentials") never reach the screen.
enum class AccountRequest { signIn, signUp };
QString accountFailureKey(std::exception_ptr failure, AccountRequest request);

// "/terms" or "/privacy" on the backend, with "lang" for the languages the documents exist in.
QUrl legalDocumentUrl(const QString &backendBaseUrl, const QString &document, const QString &languageCode);

} // namespace tavoro::auth
