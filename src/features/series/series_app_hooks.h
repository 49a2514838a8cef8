// What the series pages need of the families around them, set when the series family is
// installed: the episode download picker (served by the downloads family).
#pragma once

#include "core/models/series_info.h"
#include "framework/cells.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tavoro {

struct SeriesAppHooks {
    // The picker over the current page, opened on the initial episode's season; none: no
    // "Download episodes" action.
    std::function<void(SeriesInfo info, QString poster, std::optional<qint64> initialEpisodeId)> showEpisodePicker;
};

inline const auto seriesAppHooksProvider = fw::Provider<std::shared_ptr<SeriesAppHooks>>(
    [](fw::Ref &) { return std::make_shared<SeriesAppHooks>(); }, {.name = "seriesAppHooksProvider"});

} // namespace tavoro
