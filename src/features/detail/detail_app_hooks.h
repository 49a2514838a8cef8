// The film and show pages the detail opens, under qrc:/TavoroTV/: the families that build them
// serve them (shared/feature_services.h), and the detail's registration puts them here.
#pragma once

#include "framework/cells.h"

#include <QString>

#include <memory>

namespace tavoro {

struct DetailAppHooks {
    QString moviePage;
    QString movieSheetPage;
    QString seriesPage;
    QString seriesSheetPage;
};

inline const auto detailAppHooksProvider = fw::Provider<std::shared_ptr<DetailAppHooks>>(
    [](fw::Ref &) { return std::make_shared<DetailAppHooks>(); }, {.name = "detailAppHooksProvider"});

} // namespace tavoro
