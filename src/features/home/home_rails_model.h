// The home page's rails below the hero, one row each, in the profile's section order: a key, a
// title (a message key and its argument), the cards, whether the rail is still loading, and its
// card size. A rail keeps its card model while it stays on the page, and its row: rails are keyed,
// so a rail that comes or goes moves the others, and the view keeps the rails it has made.
#pragma once

#include "framework/cell_list_model.h"
#include "home_card_model.h"

#include <QtQml/qqmlregistration.h>

#include <vector>

namespace tavoro {

struct HomeRail {
    QString key;
    QString titleKey;
    QString titleArg;
    bool loading{false};
    // "poster" (170 x 240 continue watching) or "catalog" (220 x 320)
    QString shape{QStringLiteral("catalog")};
    QList<HomeCard> cards;
};

// The title of a genre rail: "Because you like ..." only for a genre the profile has watched
// (a score above 0), "You may like ..." for the picks a profile without that history gets.
QString homeGenreRailTitleKey(bool movies, int score);

class HomeRailsModel : public fw::CellListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the home view model")

public:
    explicit HomeRailsModel(fw::ProviderContainer &cells, QObject *parent = nullptr);

    void setRails(const QList<HomeRail> &rails);
    HomeCardModel *cardsOf(const QString &railKey) const;
    const QList<HomeRail> &rails() const { return m_rails; }

private:
    fw::ProviderContainer &m_cells;
    QList<HomeRail> m_rails;
    QHash<QString, HomeCardModel *> m_models;
};

} // namespace tavoro
