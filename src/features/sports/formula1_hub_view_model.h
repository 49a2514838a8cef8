// The Formula 1 screen of the sports hub: the sessions of the grand prix weekend as one
// programme (then the previous weekend's that have a replay), the live or next session as the
// featured card, the weekend's heading and dates, the drivers' and constructors' table, and
// why the screen is empty (not covered, no grand prix left, no channel, unavailable).
#pragma once

#include "sports_hub_view_model.h"

namespace tavoro {

class Formula1HubViewModel : public SportsHubViewModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit Formula1HubViewModel(QObject *parent = nullptr);
    explicit Formula1HubViewModel(fw::ProviderContainer &cells, QObject *parent = nullptr);

    Q_INVOKABLE void retry() override;

protected:
    void followCells() override;
    void rebuild() override;

private:
    bool m_emptyFollowed{false};
};

} // namespace tavoro
