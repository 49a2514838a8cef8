// The sports sections of the live discovery page: the sports row (one card per sport the
// profile's sports layout shows and that has something to show; a card opens its hub) and the
// "For you" rail of recommended matches (a card plays the match or offers its channels, a running
// match with a recording offers a replay from kick-off, and its menu stops a recommendation by
// team, competition or sport, with an undo).
#pragma once

#include "coalesced_rebuild.h"
#include "framework/qml_container.h"

#include "core/sports/sports_recommendations.h"
#include "core/sports/sports_replays.h"
#include "framework/cells.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tavoro {

class AppLocalizations;

class SportsDiscoveryViewModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QVariantList sports READ sports NOTIFY changed)
    Q_PROPERTY(QVariantList recommendations READ recommendations NOTIFY changed)
    Q_PROPERTY(bool undoOffered READ undoOffered NOTIFY changed)

public:
    explicit SportsDiscoveryViewModel(QObject *parent = nullptr);
    explicit SportsDiscoveryViewModel(fw::ProviderContainer &cells, QObject *parent = nullptr);
    ~SportsDiscoveryViewModel() override;

    QVariantList sports() const { return m_sports; }
    QVariantList recommendations() const { return m_recommendations; }
    bool undoOffered() const { return m_undo.has_value(); }

    // The menu of a sports card: {labelKey, icon}; its one entry opens the sports tab of the page
    // sections page.
    Q_INVOKABLE QVariantList sportsCardMenu() const;
    Q_INVOKABLE void chooseSportsCardMenu(int entry);
    // A recommended match: its only channel plays, several are offered, none says so.
    Q_INVOKABLE void open(int index);
    // A running match from kick-off, on a channel whose archive holds it.
    Q_INVOKABLE void openReplay(int index);
    // The stop entries of a card's menu: {label}.
    Q_INVOKABLE QVariantList stopEntries(int index) const;
    Q_INVOKABLE void stop(int index, int entry);
    Q_INVOKABLE void undoStop();
    Q_INVOKABLE void playFeed(int index, int feedIndex);

    struct StopEntry {
        QString label;
        SportsInterestLevel level;
        QString key;
    };
    // The menu of a recommendation: its teams, its competition when offered (never Formula 1),
    // then its sport.
    static QList<StopEntry> stopEntriesOf(const SportsRecommendation &recommendation);

    // What a sports card shows beside its label: league badges (football by the playlist's first
    // market, cricket), three Formula 1 team logos, the ATP mark for tennis; nothing for the
    // sports whose own league's mark says it all.
    struct SportCardEmblem {
        QString kind; // "badge", "team" or "league"
        QString name;
        QString logo; // a team's logo asset
        bool operator==(const SportCardEmblem &) const = default;
    };
    static QList<SportCardEmblem> sportCardEmblems(SportKind sport, const std::optional<QString> &firstMarket);
    // The label beside the mark, unless the own league's emblem already spells it (not the NBA's)
    // and the card is narrower than 320 or the label is just the league's name.
    static bool sportCardShowsLabel(SportKind sport, const QString &label, double width);
    // What a "For you" card says: its heading (a Formula 1 weekend's name, else the competition)
    // and its main lines (the session, when known, or the two teams).
    struct ForYouText {
        QString heading;
        QStringList lines;
    };
    static ForYouText forYouText(const SportsCandidate &candidate, const AppLocalizations &messages);
    Q_INVOKABLE bool showsLabel(int index, double width) const;

Q_SIGNALS:
    void changed();
    void feedsRequested(int index, const QString &title, const QVariantList &feeds);
    void navigate(const QString &location);

private:
    void takeContainer(fw::ProviderContainer &cells) override;
    void rebuild();
    void rebuildLater();
    std::optional<QString> firstMarket() const;
    // The recording of a started match of the sport, when its archive holds one.
    std::optional<SportsReplay> replayOf(SportKind sport, const QString &fixtureId);

    fw::ProviderContainer *m_cells{nullptr};
    std::vector<fw::Subscription> m_subscriptions;
    std::map<SportKind, fw::Subscription> m_replaysFollowed;
    fw::Subscription m_marketsFollowed;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    QList<SportsRecommendation> m_shown;
    QHash<int, QList<BroadcasterFeed>> m_pickerFeeds;
    QVariantList m_sports;
    QVariantList m_recommendations;
    std::optional<SportsInterests> m_undo;
    // a view that outlived its cells (still queued for deletion when its session closed) reads
    // nothing more
    CoalescedRebuild m_rebuild{this, [this] {
        if (std::any_of(m_subscriptions.begin(), m_subscriptions.end(), [](const fw::Subscription &s) { return s.isActive(); }))
            rebuild();
    }};
};

} // namespace tavoro
