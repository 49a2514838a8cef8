// Before a provider account is saved: does the Xtream panel sign in, must it be stored with its
// plain-HTTP address (a broken certificate), or is it not a panel at all and its M3U playlist
// address answers instead. Failures are classified so the dialog can say precisely what is wrong.
// Also the short description of a downloaded playlist body used in diagnostics.
#pragma once

#include "core/models/credential.h"
#include "framework/http_client.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringDecoder>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace tavoro {

class AppLocalizations;

enum class XtreamPanelFailure { unreachable, timeout, rejected, expired, disabled, unavailable, notXtream, unknown };

// "XtreamPanelFailure.unreachable", ...
QString xtreamPanelFailureName(XtreamPanelFailure kind);

class XtreamPanelCheckException : public std::exception {
public:
    // The cause's text is scrubbed here: it may hold addresses with the account in them.
    XtreamPanelCheckException(XtreamPanelFailure kind, std::optional<int> status, QString cause,
                              std::exception_ptr error = nullptr);
    XtreamPanelFailure kind() const { return m_kind; }
    std::optional<int> status() const { return m_status; }
    const QString &cause() const { return m_cause; }
    // The failure that caused it, when there was one.
    std::exception_ptr error() const { return m_error; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    XtreamPanelFailure m_kind;
    std::optional<int> m_status;
    QString m_cause;
    std::exception_ptr m_error;
    std::string m_what;
};

// What to store, and whether the check had to leave HTTPS for plain HTTP (the dialog says so).
struct XtreamPanelCheck {
    Credential credential;
    bool switchedToPlainHttp{false};
};

using XtreamAuthenticate = std::function<QCoro::Task<QJsonObject>(Credential)>;

// Signs in; on a TLS failure of the typed address retries once over plain HTTP. Throws
// XtreamPanelCheckException.
QCoro::Task<XtreamPanelCheck> checkXtreamPanel(Credential credential, XtreamAuthenticate authenticate = {});
// The panel check, then (for a server that does not behave like a panel) the M3U address:
// the given one, else the panel's M3U-plus address. An M3U credential comes back unchanged.
// Throws fw::ClockStopped when the background waits end during a pause between tries.
QCoro::Task<XtreamPanelCheck> checkPlaylistCredential(Credential credential, std::optional<QString> m3uAddress);

// A copy whose address uses "http"; none unless the address is "https".
std::optional<Credential> plainHttpCredential(const Credential &credential);
XtreamPanelCheckException describeXtreamPanelError(std::exception_ptr error);
// None when the sign-in answer accepts the account.
std::optional<XtreamPanelFailure> xtreamAccountRefusal(const QJsonObject &answer);
bool allowsM3uFallback(const XtreamPanelCheckException &failure);
QString xtreamPanelFailureText(const AppLocalizations &l10n, const XtreamPanelCheckException &failure);

namespace m3u_probe {
using namespace std::chrono_literals;
inline constexpr std::chrono::milliseconds timeLimit = 20s;
inline constexpr qsizetype charsLooked = 65536;
} // namespace m3u_probe

// Reads a playlist body as it arrives and says, as soon as it can, whether "#EXTINF" lies within
// its first `charsLooked` characters. How the body is cut into reads never changes the answer.
class M3uProbeScan {
public:
    explicit M3uProbeScan(qsizetype charsLooked = m3u_probe::charsLooked) : m_limit(charsLooked) {}
    // The answer once it is known; none while it depends on bytes still to come.
    std::optional<bool> feed(QByteArrayView chunk);
    std::optional<bool> answer() const { return m_verdict; }
    // The answer when the body ends here.
    bool verdict() const { return m_verdict.value_or(false); }

private:
    qsizetype m_limit;
    // bytes of a character still cut by the read, decoded once the next read completes it
    QByteArray m_cut;
    QString m_text;
    std::optional<bool> m_verdict;
};

// Whether the address serves a playlist ("#EXTINF" within its first 65,536 characters). Never
// fails: every problem gives false and a "[M3U] " line.
QCoro::Task<bool> m3uPlaylistAnswers(QString address, fw::HttpClient *client = nullptr);

// "m3u_body" (empty, m3u, html, json, text), "m3u_body_chars", "m3u_extinf_lines".
QMap<QString, QString> describeM3uBody(const QString &text);

} // namespace tavoro
