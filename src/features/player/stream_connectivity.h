// Whether a stream's host answers at all: a HEAD request and a name lookup in parallel, each
// limited to 1.8 s. Recovery waits for the network instead of burning source attempts.
#pragma once

#include "framework/cells.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace tavoro {

enum class StreamConnectivity { online, offline, unknown };
QString streamConnectivityName(StreamConnectivity status);

QCoro::Task<StreamConnectivity> checkStreamConnectivity(QString url);

using StreamConnectivityCheck = std::function<QCoro::Task<StreamConnectivity>(QString url)>;
inline const auto streamConnectivityCheckProvider = fw::Provider<StreamConnectivityCheck>(
    [](fw::Ref &) -> StreamConnectivityCheck { return &checkStreamConnectivity; }, {.name = "streamConnectivityCheckProvider"});

} // namespace tavoro
