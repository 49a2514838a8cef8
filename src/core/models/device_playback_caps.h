#pragma once

// What this device can decode and show, as quality ranks (100 SD … 500 8K); none means no limit.

#include <QtGlobal>

#include <optional>

namespace tavoro {

struct DevicePlaybackCaps {
    std::optional<qint64> maxDecodeRank;
    std::optional<qint64> maxDisplayRank;

    bool operator==(const DevicePlaybackCaps &) const = default;
};

}  // namespace tavoro
