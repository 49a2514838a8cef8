// The last route as the fatal-signal handler reads it: a fixed buffer it can copy without
// allocating or locking. Internal to the crash reporting.
#pragma once

#include <QByteArray>

#include <cstddef>

namespace tavoro::detail {

void publishRouteForSignals(const QByteArray &route);
// Copies the route (NUL-terminated, possibly cut) into out; async-signal-safe.
std::size_t copyRouteForSignals(char *out, std::size_t capacity);

} // namespace tavoro::detail
