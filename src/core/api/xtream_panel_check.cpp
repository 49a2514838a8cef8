/*
 * Signs in to a panel with a credential and sorts whatever goes wrong into an XtreamPanelFailure
 * kind that can be put into words for the user. checkPlaylistCredential is the outer path: it runs
 * checkXtreamPanel, which may repeat the sign-in over plain HTTP, and on certain failures asks
 * m3uPlaylistAnswers whether the address serves a playlist instead. That probe feeds the body
 * piece by piece into an M3uProbeScan and stops the transfer once the scan has decided. The
 * returned XtreamPanelCheck carries the credential that worked, which may differ from the one
 * passed in.
 */
#include "xtream_panel_check.h"

#include "l10n/app_localizations_lookup.h"
#include "core/models/json_read.h"
#include "framework/caught.h"
#include "framework/clock.h"
#include "framework/http_network_client.h"
#include "framework/scrubber.h"
#include "error_text.h"
#include "xtream_client.h"
#include "xtream_errors.h"
#include "xtream_service.h"

#include <QDebug>
#include <QStringDecoder>
#include <QStringView>

#include <algorithm>


namespace tavoro {

namespace {

using namespace std::chrono_literals;

constexpr int panelCheckRetries404 = 3;
constexpr std::chrono::milliseconds panelCheckRetryWait = 3s;

// The coroutine frame owns both the credential and the service until the answer is in, so a caller
// need not keep either alive.
QCoro::Task<QJsonObject> authenticateWithPanel(Credential credential)
{
    XtreamService service(std::make_shared<XtreamClient>(credential.baseUrl()), credential);
    auto asking = service.authenticate();
    co_return co_await asking;
}

// The host and port the exchange was talking to; a redirect target is not the typed address.
bool panelCheckFailedOnTypedHost(const fw::HttpError &error, const Credential &credential)
{
    // Without a failed address nothing points to a redirect, so the failure counts as the typed
    // host's own.
    if (!error.failedUrl())
        return true;
    const QUrl typed(credential.baseUrl());
    const QUrl &failed = *error.failedUrl();
    return failed.host().compare(typed.host(), Qt::CaseInsensitive) == 0 &&
           failed.port(failed.scheme() == QLatin1String("https") ? 443 : 80) ==
               typed.port(typed.scheme() == QLatin1String("https") ? 443 : 80);
}

// Each field has its own refusal words: "0" refuses only as auth and "expired" only as status.
// Case and outer spaces do not matter, and any other text, such as "active", gives none, which
// means no refusal.
std::optional<XtreamPanelFailure> panelCheckRefusalText(const QJsonValue &value, bool statusField)
{
    const QString text = jsonTextOr(value).trimmed().toLower();
    if (statusField) {
        if (text == QLatin1String("expired"))
            return XtreamPanelFailure::expired;
        if (text == QLatin1String("banned") || text == QLatin1String("disabled"))
            return XtreamPanelFailure::disabled;
        return std::nullopt;
    }
    if (text == QLatin1String("0") || text == QLatin1String("false"))
        return XtreamPanelFailure::rejected;
    return std::nullopt;
}

} // namespace

// The enum's integer value indexes the table, so the entries must stay in the order
// XtreamPanelFailure declares them, and a new kind needs its entry here. checkXtreamPanel cuts the
// result at the dot to get the bare name.
QString xtreamPanelFailureName(XtreamPanelFailure kind)
{
    static const char *names[] = {"unreachable", "timeout",     "rejected",  "expired",
                                  "disabled",    "unavailable", "notXtream", "unknown"};
    return QStringLiteral("XtreamPanelFailure.") + QLatin1String(names[int(kind)]);
}

XtreamPanelCheckException::XtreamPanelCheckException(XtreamPanelFailure kind, std::optional<int> status, QString cause,
                                                     std::exception_ptr error)
    : m_kind(kind), m_status(status), m_cause(fw::scrubUrlsInText(cause)), m_error(std::move(error))
{
    // Uses the scrubbed m_cause, not the raw parameter. The three values go into one arg call, so
    // a "%1" inside the cause is not taken for a placeholder.
    m_what = QStringLiteral("XtreamPanelCheckException(%1, status: %2): %3")
                 .arg(xtreamPanelFailureName(kind), status ? QString::number(*status) : QStringLiteral("null"), m_cause)
                 .toStdString();
}

std::optional<Credential> plainHttpCredential(const Credential &credential)
{
    QUrl url(credential.serverUrl.trimmed());
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("https"))
        return std::nullopt;
    url.setScheme(QStringLiteral("http"));
    Credential plain = credential;
    plain.serverUrl = url.toString();
    return plain;
}

// Rethrows the stored exception to pick the kind by its type. The original pointer travels along
// in the result, so a caller can still reach the first error.
XtreamPanelCheckException describeXtreamPanelError(std::exception_ptr error)
{
    const QString cause = errorText(error);
    using F = XtreamPanelFailure;
    try {
        std::rethrow_exception(error);
    } catch (const XtreamJsonFormatError &) {
        return {F::notXtream, std::nullopt, cause, error};
    } catch (const XtreamRateLimitedException &) {
        // This exception carries no status, so 429 is filled in for the text shown to the user.
        return {F::unavailable, 429, cause, error};
    } catch (const fw::HttpError &e) {
        switch (e.kind()) {
        case fw::HttpFailureKind::connectionTimeout:
        case fw::HttpFailureKind::sendTimeout:
        case fw::HttpFailureKind::receiveTimeout:
            return {F::timeout, std::nullopt, cause, error};
        case fw::HttpFailureKind::connectionError:
            return {F::unreachable, std::nullopt, cause, error};
        case fw::HttpFailureKind::badResponse: {
            const auto status = e.statusCode();
            if (!status)
                return {F::unknown, std::nullopt, cause, error};
            if (*status == 401 || *status == 403)
                return {F::rejected, status, cause, error};
            // Other codes below 500, such as 404, mean that something answered but not as a panel;
            // from 500 up, such as 503, the server counts as unavailable.
            return {*status < 500 ? F::notXtream : F::unavailable, status, cause, error};
        }
        // Qt numbers its network-layer errors from 1 to 99; proxy, content and protocol errors
        // start above 100 and stay unknown here.
        case fw::HttpFailureKind::unknown:
            // a socket-level failure that the transport could not name
            if (e.networkError() != QNetworkReply::NoError && int(e.networkError()) < 100)
                return {F::unreachable, std::nullopt, cause, error};
            return {F::unknown, std::nullopt, cause, error};
        default:
            return {F::unknown, std::nullopt, cause, error};
        }
    } catch (...) {
        return {F::unknown, std::nullopt, cause, error};
    }
}

// Returns none when nothing in the answer refuses the account. An answer without a user block, or
// with one that is not an object, therefore passes, but an entirely empty object does not.
std::optional<XtreamPanelFailure> xtreamAccountRefusal(const QJsonObject &answer)
{
    if (answer.isEmpty())
        return XtreamPanelFailure::unknown;
    QJsonValue block = answer.value(QLatin1String("user_info"));
    if (block.isUndefined())
        block = answer.value(QLatin1String("userInfo"));
    if (!block.isObject())
        return std::nullopt;
    const QJsonObject user = block.toObject();
    // Status is read before auth because it is more precise: an account with status "Expired" and
    // auth 0 is reported as expired, not as rejected.
    if (auto refusal = panelCheckRefusalText(user.value(QLatin1String("status")), true))
        return refusal;
    return panelCheckRefusalText(user.value(QLatin1String("auth")), false);
}

// A rejection has a status only when it came from HTTP 401 or 403, where the playlist may still be
// served. One read from the answer's auth field has none: the panel did reply, so no playlist is
// tried.
bool allowsM3uFallback(const XtreamPanelCheckException &failure)
{
    switch (failure.kind()) {
    case XtreamPanelFailure::notXtream:
    case XtreamPanelFailure::unknown: return true;
    case XtreamPanelFailure::rejected: return failure.status().has_value();
    default: return false;
    }
}

QCoro::Task<XtreamPanelCheck> checkXtreamPanel(Credential credential, XtreamAuthenticate authenticate)
{
    if (!authenticate)
        authenticate = &authenticateWithPanel;
    XtreamPanelCheck check{credential, false};
    QJsonObject answer;
    // Failures are carried out of the handlers in this variable because co_await is not allowed
    // inside a catch block.
    std::exception_ptr failure;
    try {
        auto signingIn = authenticate(credential);
        answer = co_await signingIn;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        std::optional<Credential> plain;
        // broken certificates are common on panels; only the address the user typed is
        // moved to plain HTTP, never one a redirect led to
        if (const auto e = fw::failureAs<fw::HttpError>(failure);
            e && (e->kind() == fw::HttpFailureKind::badCertificate || e->isTlsFailure()) &&
            panelCheckFailedOnTypedHost(*e, credential))
            plain = plainHttpCredential(credential);
        // No plain address exists when the error was not about TLS, came from another host or
        // port, or the typed address was not https. The first failure is then the one reported.
        if (!plain)
            throw describeXtreamPanelError(failure);
        check = XtreamPanelCheck{*plain, true};
        qInfo().noquote() << fw::scrubUrlsInText(
            QStringLiteral("[Xtream] certificate of %1 refused; the panel is checked over plain HTTP at %2")
                .arg(credential.baseUrl(), plain->baseUrl()));
        // Cleared so that only the second sign-in decides what is thrown below.
        failure = nullptr;
        try {
            auto again = authenticate(*plain);
            answer = co_await again;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            throw describeXtreamPanelError(failure);
    }
    // A panel can refuse an account in an otherwise successful answer, so the body is checked
    // after either sign-in.
    if (const auto refusal = xtreamAccountRefusal(answer)) {
        throw XtreamPanelCheckException(*refusal, std::nullopt,
                                        QStringLiteral("account refused: ") +
                                            xtreamPanelFailureName(*refusal).section(QLatin1Char('.'), 1));
    }
    co_return check;
}

// Returns a playlist credential unchanged and without any request. Otherwise each round signs in,
// then probes the playlist if the failure allows it, and either returns, throws or waits for the
// next round.
QCoro::Task<XtreamPanelCheck> checkPlaylistCredential(Credential credential, std::optional<QString> m3uAddress)
{
    if (credential.isM3u())
        co_return XtreamPanelCheck{credential, false};
    for (int attempt = 0;; ++attempt) {
        std::optional<XtreamPanelCheckException> failure;
        try {
            auto checking = checkXtreamPanel(credential);
            co_return co_await checking;
        } catch (const XtreamPanelCheckException &e) {
            failure = e;
        }
        if (!allowsM3uFallback(*failure))
            throw *failure;
        const QString address = m3uAddress ? *m3uAddress : credential.m3uPlusPlaylistUrl();
        auto probing = m3uPlaylistAnswers(address);
        if (co_await probing)
            co_return XtreamPanelCheck{Credential::m3uList(address), false};
        // Only a 404 is tried again. With 404 every time, attempts 0 to 3 make four sign-ins with
        // three waits of 3 s between them, then the last failure is thrown. A notXtream failure
        // without a status, such as a body that is not JSON, ends in the first round.
        if (failure->kind() != XtreamPanelFailure::notXtream || failure->status() != 404 ||
            attempt >= panelCheckRetries404)
            throw *failure;
        // ends with ClockStopped when the program does, instead of staying parked
        auto waiting = fw::Clock::instance().delay(panelCheckRetryWait, fw::backgroundWaits());
        co_await waiting;
    }
}

QString xtreamPanelFailureText(const AppLocalizations &l10n, const XtreamPanelCheckException &failure)
{
    switch (failure.kind()) {
    case XtreamPanelFailure::unreachable: return l10n.xtreamPanelUnreachable();
    case XtreamPanelFailure::timeout: return l10n.xtreamPanelTimeout();
    case XtreamPanelFailure::rejected: return l10n.xtreamPanelRejected();
    case XtreamPanelFailure::expired: return l10n.xtreamPanelExpired();
    case XtreamPanelFailure::disabled: return l10n.xtreamPanelDisabled();
    case XtreamPanelFailure::unavailable: return l10n.xtreamPanelUnavailable(failure.status().value_or(0));
    case XtreamPanelFailure::notXtream: return l10n.xtreamPanelNotXtream();
    case XtreamPanelFailure::unknown: break;
    }
    return l10n.xtreamPanelUnknown();
}

// Returns none while undecided, true once the mark is seen and false when the limit is reached
// without it. A verdict is final: later chunks are ignored.
std::optional<bool> M3uProbeScan::feed(QByteArrayView chunk)
{
    if (m_verdict || chunk.isEmpty())
        return m_verdict;
    static constexpr QLatin1String mark("#EXTINF");
    // a mark cut between reads starts within the last few characters already read
    const qsizetype from = std::max<qsizetype>(0, m_text.size() - (mark.size() - 1));
    // Each piece is decoded on its own up to a character the read cut, whose bytes wait for the
    // next read: the text is then the body's own decoding. (Qt 6.4's stateful decoder lost the
    // character after a cut invalid sequence, so the answer depended on where reads ended.)
    QByteArray bytes = m_cut + chunk.toByteArray();
    // Looks back for the last lead byte, at most 3 bytes, since a cut UTF-8 character has at most
    // 3 of its 4. For a tail of E2 82 the lead is 2 back but needs 3 bytes, so both are kept; with
    // E2 82 AC complete, nothing is.
    qsizetype keep = 0;
    for (qsizetype back = 1; back <= std::min<qsizetype>(3, bytes.size()); ++back) {
        const auto byte = quint8(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue;
        const qsizetype length = (byte & 0xE0) == 0xC0 ? 2 : (byte & 0xF0) == 0xE0 ? 3 : (byte & 0xF8) == 0xF0 ? 4 : 1;
        if (length > back)
            keep = back;
        break;
    }
    m_cut = bytes.right(keep);
    bytes.chop(keep);
    m_text += QString::fromUtf8(bytes);
    // one read may bring far more than the probe looks at; what lies past the limit never counts
    if (m_text.size() > m_limit)
        m_text.truncate(m_limit);
    // The mark is tested before the limit, so one that ends exactly at the limit still counts.
    // With 100 characters held before this read, the search starts at 94, which finds a mark begun
    // at 96.
    if (QStringView(m_text).sliced(from).contains(mark))
        m_verdict = true;
    else if (m_text.size() >= m_limit)
        m_verdict = false;
    return m_verdict;
}

// Without a client it makes its own, which lives in the coroutine frame until the end; a client
// passed in must outlive the task. Errors are not passed on: they end as false unless the scan had
// already decided.
QCoro::Task<bool> m3uPlaylistAnswers(QString address, fw::HttpClient *client)
{
    std::unique_ptr<fw::HttpNetworkClient> own;
    if (!client) {
        own = std::make_unique<fw::HttpNetworkClient>();
        client = own.get();
    }
    auto scan = std::make_shared<M3uProbeScan>();
    fw::CancelToken stop;
    std::exception_ptr failure;
    try {
        const QUrl url(address.trimmed(), QUrl::StrictMode);
        // The throw is caught by the last handler below, so a bad address gives false without a
        // request.
        if (!url.isValid() || url.host().isEmpty())
            throw std::invalid_argument("invalid playlist address");
        fw::HttpRequest request = fw::HttpRequest::get(url);
        request.totalTimeout = m3u_probe::timeLimit;
        request.cancel = stop;
        request.onData = [scan, stop](const QByteArray &chunk) {
            // Tests whether there is a verdict, not its value: a false one ends the transfer too.
            if (scan->feed(chunk))
                stop.cancel();
        };
        auto sending = client->send(std::move(request));
        co_await sending;
        co_return scan->verdict();
    } catch (const fw::HttpError &e) {
        // Asked before the error is judged, because stopping the transfer early also ends the
        // request, and a verdict already reached must win over that.
        if (const auto decided = scan->answer())
            co_return *decided;
        if (e.kind() == fw::HttpFailureKind::badResponse && e.statusCode()) {
            qInfo().noquote() << QStringLiteral("[M3U] playlist probe got HTTP %1").arg(*e.statusCode());
            co_return false;
        }
        failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    // Logs the error's type name rather than its message.
    qInfo().noquote() << QStringLiteral("[M3U] playlist probe failed: ") + errorTypeName(failure);
    co_return false;
}

// The kind is judged by the first characters after a byte order mark and white space, but both
// counts cover the whole text. A byte order mark, a newline and "<html>" give kind html, 8
// characters and 0 marks.
QMap<QString, QString> describeM3uBody(const QString &text)
{
    QStringView rest(text);
    if (rest.startsWith(QChar(0xFEFF)))
        rest = rest.sliced(1);
    while (!rest.isEmpty() && rest.front().isSpace())
        rest = rest.sliced(1);
    QString kind = QStringLiteral("text");
    if (rest.isEmpty())
        kind = QStringLiteral("empty");
    else if (rest.startsWith(QLatin1String("#EXTM3U")))
        kind = QStringLiteral("m3u");
    else if (rest.startsWith(u'<'))
        kind = QStringLiteral("html");
    else if (rest.startsWith(u'{') || rest.startsWith(u'['))
        kind = QStringLiteral("json");
    return {{QStringLiteral("m3u_body"), kind},
            {QStringLiteral("m3u_body_chars"), QString::number(text.size())},
            {QStringLiteral("m3u_extinf_lines"), QString::number(text.count(QLatin1String("#EXTINF")))}};
}

} // namespace tavoro
