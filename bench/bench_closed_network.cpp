// Linked into every benchmark: a program that starts no fake for the account backend or TMDB
// talks to a closed local port instead of the real services, so a run never leaves the machine
// (its sports hub and account reads then fail at once) and measures no network wait.
#include <QByteArray>
#include <QtGlobal>

namespace {

constexpr char kClosedUrl[] = "http://127.0.0.1:9";

const bool g_closed = [] {
    for (const char *key : {"TAVORO_BACKEND_URL", "TAVORO_TMDB_URL"})
        if (qEnvironmentVariableIsEmpty(key))
            qputenv(key, kClosedUrl);
    return true;
}();

} // namespace
