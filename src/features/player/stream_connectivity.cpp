/*
 * Judges whether a stream's host can be reached by combining an HTTP request with a name lookup.
 * Each probe turns its errors into a status, and unknown means the evidence does not settle the
 * question. A successful request decides alone; otherwise the lookup's result is weighed against
 * it.
 */
#include "stream_connectivity.h"

#include "framework/http_network_client.h"
#include "within_time.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace tavoro {

namespace {

constexpr std::chrono::milliseconds kProbeLimit{1800};

QCoro::Task<StreamConnectivity> hostProbe(QUrl url)
{
    fw::HttpNetworkClient client;
    fw::HttpRequest request = fw::HttpRequest::head(url);
    request.totalTimeout = kProbeLimit;
    request.connectTimeout = kProbeLimit;
    request.headersOnly = true;
    try {
        co_await client.send(std::move(request));
        co_return StreamConnectivity::online;
    } catch (const fw::HttpError &error) {
        if (error.response())
            co_return StreamConnectivity::online; // any status means the host answered
        // Only errors that point to an absent or refusing host count as offline. Others, a timeout
        // among them, stay unknown and leave the verdict to the name lookup.
        switch (error.networkError()) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::RemoteHostClosedError:
            co_return StreamConnectivity::offline;
        default:
            co_return StreamConnectivity::unknown;
        }
    } catch (...) {
        co_return StreamConnectivity::unknown;
    }
}

QCoro::Task<StreamConnectivity> nameProbe(QString host)
{
    // A literal IP address has no name to resolve, so the lookup can say nothing about it.
    if (!QHostAddress(host).isNull())
        co_return StreamConnectivity::unknown;
    // Receiver for both the lookup and the timer: once it is destroyed with this coroutine,
    // neither callback can run and write to the local info.
    QObject context;
    QHostInfo info;
    auto race = std::make_shared<detail::RaceState>();
    const int id = QHostInfo::lookupHost(host, &context, [&info, race](const QHostInfo &answer) {
        info = answer;
        race->settle(false);
    });
    QTimer::singleShot(kProbeLimit, &context, [race] { race->settle(true); });
    co_await detail::RaceAwaiter{race};
    if (race->timedOut) {
        QHostInfo::abortHostLookup(id);
        co_return StreamConnectivity::unknown;
    }
    // A lookup that succeeds without addresses proves nothing, so it is unknown.
    if (info.error() == QHostInfo::NoError)
        co_return info.addresses().isEmpty() ? StreamConnectivity::unknown : StreamConnectivity::online;
    co_return info.error() == QHostInfo::HostNotFound ? StreamConnectivity::offline : StreamConnectivity::unknown;
}

} // namespace

QString streamConnectivityName(StreamConnectivity status)
{
    switch (status) {
    case StreamConnectivity::online:
        return QStringLiteral("online");
    case StreamConnectivity::offline:
        return QStringLiteral("offline");
    case StreamConnectivity::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

QCoro::Task<StreamConnectivity> checkStreamConnectivity(QString url)
{
    const QUrl parsed(url);
    if (!parsed.isValid() || parsed.host().trimmed().isEmpty())
        co_return StreamConnectivity::unknown;
    // The task starts running when it is created, so the lookup proceeds during the request and
    // the two limits overlap instead of adding up.
    auto names = nameProbe(parsed.host());
    const StreamConnectivity host = co_await hostProbe(parsed);
    if (host == StreamConnectivity::online)
        co_return host;
    // A name that does not exist means offline, even after a request that merely timed out. A
    // refused connection is unknown if the name resolves, but offline if the lookup was
    // inconclusive, as with a literal IP address.
    const StreamConnectivity name = co_await std::move(names);
    if (name == StreamConnectivity::offline)
        co_return StreamConnectivity::offline;
    if (name == StreamConnectivity::online)
        co_return StreamConnectivity::unknown;
    co_return host == StreamConnectivity::offline ? StreamConnectivity::offline : StreamConnectivity::unknown;
}

} // namespace tavoro
