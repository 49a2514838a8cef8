#include "home_rails_model.h"

namespace tavoro {

HomeRailsModel::HomeRailsModel(fw::ProviderContainer &cells, QObject *parent) : QAbstractListModel(parent), m_cells(cells) {}

void HomeRailsModel::setRails(const QList<HomeRail> &rails)
{
    for (const HomeRail &rail : rails) {
        HomeCardModel *&model = m_models[rail.key];
        if (!model)
            model = new HomeCardModel(m_cells, this);
        model->setCards(rail.cards);
    }
    bool sameShape = rails.size() == m_rails.size();
    for (qsizetype i = 0; sameShape && i < rails.size(); ++i)
        sameShape = rails[i].key == m_rails[i].key;
    if (sameShape) {
        for (qsizetype i = 0; i < rails.size(); ++i) {
            const bool changed = rails[i].loading != m_rails[i].loading || rails[i].titleArg != m_rails[i].titleArg
                                 || rails[i].titleKey != m_rails[i].titleKey;
            m_rails[i] = rails[i];
            if (changed)
                Q_EMIT dataChanged(index(int(i)), index(int(i)));
        }
        return;
    }
    beginResetModel();
    m_rails = rails;
    endResetModel();
    Q_EMIT countChanged();
}

int HomeRailsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rails.size());
}

QVariant HomeRailsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rails.size())
        return {};
    const HomeRail &rail = m_rails.at(index.row());
    switch (role) {
    case railKeyRole: return rail.key;
    case titleKeyRole: return rail.titleKey;
    case titleArgRole: return rail.titleArg;
    case loadingRole: return rail.loading;
    case shapeRole: return rail.shape;
    case cardsRole: return QVariant::fromValue(static_cast<QObject *>(cardsOf(rail.key)));
    default: return {};
    }
}

QHash<int, QByteArray> HomeRailsModel::roleNames() const
{
    return {{railKeyRole, "railKey"}, {titleKeyRole, "titleKey"}, {titleArgRole, "titleArg"},
            {loadingRole, "loading"}, {shapeRole, "shape"},       {cardsRole, "cards"}};
}

HomeCardModel *HomeRailsModel::cardsOf(const QString &railKey) const
{
    return m_models.value(railKey);
}

QString homeGenreRailTitleKey(bool movies, int score)
{
    if (score > 0)
        return movies ? QStringLiteral("becauseYouLikeMovieGenre") : QStringLiteral("becauseYouLikeSeriesGenre");
    return movies ? QStringLiteral("youMayLikeMovieGenre") : QStringLiteral("youMayLikeSeriesGenre");
}

} // namespace tavoro
