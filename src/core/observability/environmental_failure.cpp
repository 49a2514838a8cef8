/*
 * Sorts an exception into environmental or our own by rethrowing it and matching its type. Wrapped
 * errors are followed down to their cause, and HTTP errors are judged by failure kind, status and
 * the host that answered. That host is compared with the backend host, a shared value guarded by a
 * mutex.
 */
#include "environmental_failure.h"

#include "framework/http_error.h"

#include <QMutex>

#include <system_error>

namespace tavoro {

namespace {
QMutex g_hostMutex;
QString g_backendHost;

bool httpFailureIsEnvironmental(const fw::HttpError &error)
{
    using K = fw::HttpFailureKind;
    switch (error.kind()) {
    case K::connectionTimeout:
    case K::sendTimeout:
    case K::receiveTimeout:
    case K::connectionError:
        return true;
    case K::badCertificate:
    case K::cancel:
        return false;
    case K::badResponse: {
        // A missing status or one below 400 is not environmental. A 503 is, from any host, while a
        // 500 is only when another host than our backend sent it.
        const auto status = error.statusCode();
        if (!status || *status < 400)
            return false;
        if (*status == 502 || *status == 503 || *status == 504)
            return true;
        return error.request().url.host().compare(effectiveBackendHost(), Qt::CaseInsensitive) != 0;
    }
    case K::unknown:
        // no inner error travels with our HTTP failures; a TLS handshake counts as the network's
        return error.isTlsFailure();
    }
    return false;
}
} // namespace

void setEffectiveBackendHost(const QString &host)
{
    QMutexLocker lock(&g_hostMutex);
    g_backendHost = host;
}

QString effectiveBackendHost()
{
    QMutexLocker lock(&g_hostMutex);
    return g_backendHost;
}

bool isEnvironmentalFailure(const std::exception_ptr &error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const EnvironmentalFailure &) {
        return true;
    } catch (const CausedFailure &wrapped) {
        // Recurses so that nested wrappers are judged by the innermost cause; a wrapper with a
        // null cause gives false.
        return isEnvironmentalFailure(wrapped.causeError());
    } catch (const fw::HttpError &http) {
        return httpFailureIsEnvironmental(http);
    } catch (const std::system_error &system) {
        // socket failures of the operating system
        return system.code().category() == std::system_category() || system.code().category() == std::generic_category();
    } catch (...) {
        return false;
    }
}

} // namespace tavoro
