/*
 * Turns a DSN into a store address with an authentication header, then posts the spooled reports
 * to it one at a time. A report's file is its place in the queue: removing it ends the attempts,
 * and leaving it makes it pending for a later call.
 */
#include "crash_report_sender.h"

#include "crash_spool.h"
#include "framework/http_error.h"
#include "framework/scrubber.h"

#include <QFile>
#include <QHostAddress>
#include <QLoggingCategory>

namespace tavoro {

namespace {
Q_LOGGING_CATEGORY(lcCrash, "tavoro.crash")

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // Only a literal address parses here; a host name gives a null address and counts as not
    // loopback, with no name lookup.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}
} // namespace

std::optional<CrashReportEndpoint> parseCrashReportDsn(const QString &dsn, const QString &clientVersion)
{
    const QUrl url(dsn.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || url.userName().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    // Plain http is accepted for a loopback host only.
    if (scheme != QLatin1String("https") && !(scheme == QLatin1String("http") && isLoopbackHost(url.host())))
        return std::nullopt;
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // The last path segment is the project, and anything before it is kept as a prefix: "/5" gives
    // "/api/5/store/", and "/a/5/" gives "/a/api/5/store/".
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString project = path.mid(slash + 1);
    if (project.isEmpty())
        return std::nullopt;
    QUrl store;
    store.setScheme(scheme);
    store.setHost(url.host());
    store.setPort(url.port());
    store.setPath(path.left(slash) + QStringLiteral("/api/") + project + QStringLiteral("/store/"));
    const QByteArray auth = "Sentry sentry_version=7, sentry_client=tavoro/" + clientVersion.toUtf8()
                            + ", sentry_key=" + url.userName().toUtf8();
    return CrashReportEndpoint{store, auth};
}

// The endpoint is held by value across suspensions, but the spool and client are references and
// must outlive the task.
QCoro::Task<int> sendPendingCrashReports(const CrashSpool &spool, CrashReportEndpoint endpoint, fw::HttpClient &client)
{
    int delivered = 0;
    for (const QString &path : spool.pendingReports()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray body = file.readAll();
        file.close();
        auto request = fw::HttpRequest::post(endpoint.storeUrl, body, "application/json");
        request.headers.append({"X-Sentry-Auth", endpoint.authHeader});
        try {
            const fw::HttpResponse response = co_await client.send(std::move(request));
            // A 4xx answer other than 429 also removes the file, since resending the same body
            // would not help, but it is not counted as delivered. Reports answered with 429 or 5xx
            // stay. The catch branch applies the same rule to statuses that arrive as exceptions.
            if (response.isSuccess() || (response.statusCode >= 400 && response.statusCode < 500 && response.statusCode != 429)) {
                QFile::remove(path);
                if (response.isSuccess())
                    ++delivered;
            }
        } catch (const fw::HttpError &error) {
            const auto status = error.statusCode();
            if (status && *status >= 400 && *status < 500 && *status != 429)
                QFile::remove(path);
            qCWarning(lcCrash).noquote() << "[CRASH] report not delivered:" << fw::scrubSensitiveText(error.message());
            if (!status)
                break; // the service is unreachable: try again at the next start
        }
    }
    co_return delivered;
}

} // namespace tavoro
