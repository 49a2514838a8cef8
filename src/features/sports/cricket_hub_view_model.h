// The cricket screen of the sports hub.
#pragma once

#include "sports_hub_view_model.h"

#include <map>

namespace tavoro {

// Cricket: the day's matches by league like football, the chosen (or a followed team's)
// league's table with net run rate, and each side's rank under a featured match.
class CricketHubViewModel : public SportsHubViewModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit CricketHubViewModel(QObject *parent = nullptr);
    explicit CricketHubViewModel(fw::ProviderContainer &cells, QObject *parent = nullptr);

    Q_INVOKABLE void retry() override;

protected:
    void followCells() override;
    void rebuild() override;

private:
    std::optional<CricketStandings> standingsOf(const QString &code);

    std::map<QString, fw::Subscription> m_standingsSubscriptions;
    bool m_emptyFollowed{false};
};

} // namespace tavoro
