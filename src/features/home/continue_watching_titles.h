// The official titles and episode codes of the continue-watching cards: one listener per card's
// cells (they are dropped when no card asks), and the card text made from what has arrived.
// While nothing is known a card keeps the history's name.
#pragma once

#include "home_card_model.h"

#include "framework/cells.h"

#include <QVariantMap>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace tavoro {

// The show's part of an episode's history name ("Show - S01E02 - Pilot" gives "Show").
QString continueWatchingShowName(const QString &name);
// "Show S1 E2": the title, then the code after one space when there is one.
QString continueWatchingCardTitle(const QString &title, const std::optional<QString> &episodeCode);

class ContinueWatchingTitles {
public:
    explicit ContinueWatchingTitles(fw::ProviderContainer &cells) : m_cells(cells) {}

    // Listens to the cells of these entries (and no others); changed runs when one answers.
    void watch(const QList<QVariantMap> &entries, const std::function<void()> &changed);
    // The card with the official title and the episode code known so far.
    HomeCard apply(HomeCard card, const QVariantMap &entry) const;

private:
    fw::ProviderContainer &m_cells;
    std::map<QString, std::vector<fw::Subscription>> m_listening;
};

} // namespace tavoro
