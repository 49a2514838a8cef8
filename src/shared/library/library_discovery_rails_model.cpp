#include "library_discovery_rails_model.h"

namespace tavoro {

LibraryDiscoveryRailsModel::LibraryDiscoveryRailsModel(QObject *parent) : fw::CellListModel(parent)
{
    keyRows<QList<DiscoveryRail>>(
        [](const DiscoveryRail &rail) { return rail.key + QChar(0x1f) + rail.title + QChar(0x1f) + rail.genre; },
        {{"railKey", [](const DiscoveryRail &rail) { return QVariant(rail.key); }},
         {"title", [](const DiscoveryRail &rail) { return QVariant(rail.title); }},
         {"genre", [](const DiscoveryRail &rail) { return QVariant(rail.genre); }},
         {"loading", [](const DiscoveryRail &rail) { return QVariant(rail.loading); }},
         {"tiles", [](const DiscoveryRail &rail) { return QVariant::fromValue(static_cast<QObject *>(rail.tiles.data())); }},
         {"closing", [](const DiscoveryRail &rail) { return QVariant(rail.closing); }},
         {"genreId", [](const DiscoveryRail &rail) { return QVariant(rail.genreId); }},
         {"truncated", [](const DiscoveryRail &rail) { return QVariant(rail.truncated); }},
         {"seedTmdbId", [](const DiscoveryRail &rail) { return QVariant(rail.seedTmdbId); }}});
}

void LibraryDiscoveryRailsModel::setRails(QList<DiscoveryRail> rails)
{
    m_rails = std::move(rails);
    setRows(m_rails);
}

} // namespace tavoro
