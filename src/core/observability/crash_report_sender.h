// Delivers stored crash reports to a Sentry-compatible service named by a DSN
// ("https://<public key>@<host>[:port]/<project id>"). Without a DSN nothing leaves the device.
#pragma once

#include "framework/http_client.h"

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavoro {

class CrashSpool;

struct CrashReportEndpoint {
    QUrl storeUrl;       // <scheme>://<host>[:port]/api/<project>/store/
    QByteArray authHeader; // the X-Sentry-Auth value
};

// None for an empty or malformed DSN, or one that would send over plain http to a non-loopback host.
std::optional<CrashReportEndpoint> parseCrashReportDsn(const QString &dsn, const QString &clientVersion);

// Sends every pending report once; a report the service took (or refused as malformed) is
// removed, one that met a network or server failure stays for the next start. Returns how
// many were delivered.
QCoro::Task<int> sendPendingCrashReports(const CrashSpool &spool, CrashReportEndpoint endpoint, fw::HttpClient &client);

} // namespace tavoro
