// The live family's favourite flows for every screen's channel cards and buttons: toggling a
// live favourite (asking for a folder when there are some, leaving the folder on removal) and
// moving one to a folder. None served: the card menu handler's plain toggle.
#pragma once

#include "framework/cells.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace tavoro {

class LiveFavoriteFlows {
public:
    virtual ~LiveFavoriteFlows() = default;
    virtual QCoro::Task<> toggle(fw::ProviderContainer &cells, QString name, qint64 streamId) = 0;
    virtual QCoro::Task<> moveToFolder(fw::ProviderContainer &cells, QString name, qint64 streamId) = 0;
};

inline const auto liveFavoriteFlowsProvider = fw::Provider<std::shared_ptr<LiveFavoriteFlows>>(
    [](fw::Ref &) { return std::shared_ptr<LiveFavoriteFlows>(); }, {.name = "liveFavoriteFlowsProvider"});

} // namespace tavoro
