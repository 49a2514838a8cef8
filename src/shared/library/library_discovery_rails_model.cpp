#include "library_discovery_rails_model.h"

namespace tavoro {

void LibraryDiscoveryRailsModel::setRails(QList<DiscoveryRail> rails)
{
    bool sameShape = rails.size() == m_rails.size();
    for (qsizetype i = 0; sameShape && i < rails.size(); ++i)
        sameShape = rails[i].key == m_rails[i].key && rails[i].title == m_rails[i].title && rails[i].genre == m_rails[i].genre;
    if (sameShape) {
        m_rails = std::move(rails);
        if (!m_rails.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_rails.size()) - 1));
        return;
    }
    beginResetModel();
    m_rails = std::move(rails);
    endResetModel();
    Q_EMIT countChanged();
}

QVariant LibraryDiscoveryRailsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rails.size())
        return {};
    const DiscoveryRail &rail = m_rails[index.row()];
    switch (role) {
    case railKeyRole:
        return rail.key;
    case titleRole:
        return rail.title;
    case genreRole:
        return rail.genre;
    case loadingRole:
        return rail.loading;
    case tilesRole:
        return QVariant::fromValue(static_cast<QObject *>(rail.tiles.data()));
    case closingRole:
        return rail.closing;
    case genreIdRole:
        return rail.genreId;
    case truncatedRole:
        return rail.truncated;
    case seedTmdbIdRole:
        return rail.seedTmdbId;
    default:
        return {};
    }
}

QHash<int, QByteArray> LibraryDiscoveryRailsModel::roleNames() const
{
    return {{railKeyRole, "railKey"}, {titleRole, "title"}, {genreRole, "genre"}, {loadingRole, "loading"},     {tilesRole, "tiles"},
            {closingRole, "closing"}, {genreIdRole, "genreId"}, {truncatedRole, "truncated"}, {seedTmdbIdRole, "seedTmdbId"}};
}

} // namespace tavoro
