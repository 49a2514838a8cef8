// The football screen of the sports hub: on every change of its data it gathers the matches,
// the competitions, the featured matches, the programme of the selected day and the standings
// table, and tells the page what to draw (see SportsHubViewModel for the taps).
#pragma once

#include "sports_hub_view_model.h"

#include <map>

namespace tavoro {

class FootballHubViewModel : public SportsHubViewModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FootballHubViewModel(QObject *parent = nullptr);
    explicit FootballHubViewModel(fw::ProviderContainer &cells, QObject *parent = nullptr);

    Q_INVOKABLE void retry() override;

protected:
    void followCells() override;
    void rebuild() override;

private:
    std::optional<SportsStandings> standingsOf(const QString &code);

    std::map<QString, fw::Subscription> m_standingsSubscriptions;
};

} // namespace tavoro
