// The screen of one league with an endpoint of its own (NBA, NFL, NHL, tennis, UFC): its games
// by day with a replays tab for earlier recordings, the featured games with each side's record
// or ranking, the league's table (conferences, the ATP ranking, the fight cards) and the empty
// state of the league. The page sets the sport once ("nba", "nfl", "nhl", "tennis", "ufc").
#pragma once

#include "sports_hub_view_model.h"

namespace tavoro {

class LeagueHubViewModel : public SportsHubViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString sport READ sport WRITE setSport NOTIFY sportChanged)

public:
    explicit LeagueHubViewModel(QObject *parent = nullptr);
    LeagueHubViewModel(fw::ProviderContainer &cells, SportKind sport, QObject *parent = nullptr);

    QString sport() const;
    void setSport(const QString &sport);
    Q_INVOKABLE void retry() override;

Q_SIGNALS:
    void sportChanged();

protected:
    void followCells() override;
    void rebuild() override;

private:
    void start();
    bool m_started{false};
    bool m_emptyFollowed{false};
};

} // namespace tavoro
