// Logging of failures caught where nothing better can be done: one line under the area's
// category, naming the failure's kind (its type) and its scrubbed message.
#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace tavoro::fw {

// Logs the failure (by default the one being handled) once as a warning; `category` is the
// area's logging category name ("tavoro.catalog"), `where` says what was being done.
void logCaught(const char *category, const char *where, std::exception_ptr error = std::current_exception());
// A copy of the failure when it is a T (or derived from it), for deciding by kind without a
// try block at the call site.
template<typename T>
std::optional<T> failureAs(const std::exception_ptr &error)
{
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const T &e) {
        return e;
    } catch (...) {
        return std::nullopt;
    }
}
// The failure's type name without namespaces ("HttpError"), or "unknown" for a non-standard one.
QString caughtKind(std::exception_ptr error);

} // namespace tavoro::fw
