// The home search worker as the cells see it: the search configuration in the worker's form, the
// language the provider labels its films in (among the profile's preferred ones), and the
// country and language markets its channels serve, most represented first.
#pragma once

#include "core/discovery/genre_browse_index.h"
#include "core/search/resident_search_catalog.h"
#include "framework/cells.h"

#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavoro {

SearchIndexConfig toSearchIndexConfig(const HomeSearchConfig &config);

// None without preferred languages or search indexes (the worker is not asked then).
QCoro::Task<std::optional<QString>> buildCatalogLabelLanguage(fw::Ref &ref);
// Empty without search indexes. With a build key ("version+build") the ranking is kept in the
// profile's "live_market_ranking" file under the build, the live index's size and time and the
// hidden live categories, and read from there while they stay the same; without one it is
// always asked of the worker.
QCoro::Task<QStringList> buildCatalogMarketRanking(fw::Ref &ref);
QCoro::Task<QStringList> buildCatalogMarketRankingStored(fw::Ref &ref, std::optional<QString> buildKey);

inline const auto catalogMarketRankingProvider =
    fw::FutureProvider<QStringList>(&buildCatalogMarketRanking, {.name = "catalogMarketRankingProvider"});

} // namespace tavoro
