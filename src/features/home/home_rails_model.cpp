/*
 * Holds the home rails as keyed rows and gives each rail key one HomeCardModel. setRails fills the
 * card models first and then publishes the rows, whose "cards" role looks the model up by key.
 */
#include "home_rails_model.h"

namespace tavoro {

HomeRailsModel::HomeRailsModel(fw::ProviderContainer &cells, QObject *parent) : fw::CellListModel(parent), m_cells(cells)
{
    keyRows<QList<HomeRail>>([](const HomeRail &rail) { return rail.key; },
                             {{"railKey", [](const HomeRail &rail) { return QVariant(rail.key); }},
                              {"titleKey", [](const HomeRail &rail) { return QVariant(rail.titleKey); }},
                              {"titleArg", [](const HomeRail &rail) { return QVariant(rail.titleArg); }},
                              {"loading", [](const HomeRail &rail) { return QVariant(rail.loading); }},
                              {"shape", [](const HomeRail &rail) { return QVariant(rail.shape); }},
                              {"cards", [this](const HomeRail &rail) {
                                   return QVariant::fromValue(static_cast<QObject *>(cardsOf(rail.key)));
                               }}});
}

void HomeRailsModel::setRails(const QList<HomeRail> &rails)
{
    for (const HomeRail &rail : rails) {
        // The entry stays when its rail leaves the page, so a rail that returns under the same key
        // gets the same model back. The reference into the hash is used before the next lookup,
        // which could move it.
        HomeCardModel *&model = m_models[rail.key];
        if (!model)
            model = new HomeCardModel(m_cells, this);
        model->setCards(rail.cards);
    }
    m_rails = rails;
    setRows(m_rails);
}

// Gives null for a key that no rail has had.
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
