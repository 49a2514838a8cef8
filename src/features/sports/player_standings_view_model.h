// The table the player lays over a sports match: the competition the hub handed to the player
// ("nba", "tennis", "formula1", "cricket:<league>", or a football competition code) turned back
// into that competition's table, loaded through the sports cells.
#pragma once

#include "core/sports/sports_hub.h"
#include "framework/cells.h"
#include "framework/qml_container.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

namespace tavoro {

enum class StandingsSource { nba, nfl, nhl, tennis, formula1, cricket, football };
struct StandingsChoice {
    StandingsSource source{StandingsSource::football};
    // The cricket league or the football competition code; empty otherwise.
    QString code;
    bool operator==(const StandingsChoice &) const = default;
};
// None for an empty competition (no table, no toggle).
std::optional<StandingsChoice> standingsChoiceOf(const QString &competition);

class PlayerStandingsViewModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString competition READ competition WRITE setCompetition NOTIFY changed)
    Q_PROPERTY(QVariantMap table READ table NOTIFY changed)
    Q_PROPERTY(bool hasTable READ hasTable NOTIFY changed)
    // The Formula 1 championships line by line (formula1StandingsMap); empty for other tables.
    Q_PROPERTY(QVariantMap formula1 READ formula1 NOTIFY changed)
    // A football competition's column: {subtitle, groups: [{title, rows: [{key, position, crest,
    // label, played, won, drawn, lost, goalDifference (signed), points, onAir}]}]}; empty while
    // the standings load, when they failed or have no rows, and for other sports.
    Q_PROPERTY(QVariantMap football READ football NOTIFY changed)

public:
    explicit PlayerStandingsViewModel(QObject *parent = nullptr);
    PlayerStandingsViewModel(fw::ProviderContainer &cells, QObject *parent = nullptr);
    ~PlayerStandingsViewModel() override;

    QString competition() const { return m_competition; }
    void setCompetition(const QString &competition);
    QVariantMap table() const { return m_table; }
    bool hasTable() const { return !m_table.isEmpty(); }
    QVariantMap formula1() const { return m_formula1; }
    QVariantMap football() const { return m_football; }

Q_SIGNALS:
    void changed();

private:
    void takeContainer(fw::ProviderContainer &cells) override;
    void rebuild();
    std::optional<SportsHubTable> build(const StandingsChoice &choice);
    QVariantMap footballColumn(const QString &code) const;
    template<typename P>
    void follow(const P &provider);

    fw::ProviderContainer *m_cells{nullptr};
    QString m_competition;
    QVariantMap m_table;
    QVariantMap m_formula1;
    QVariantMap m_football;
    std::vector<fw::Subscription> m_subscriptions;
};

} // namespace tavoro
