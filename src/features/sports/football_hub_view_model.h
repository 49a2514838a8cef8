// The football screen of the sports hub: on every change of its data it gathers the matches,
// the competitions, the featured matches, the programme of the selected day and the standings
// table, and tells the page what to draw. Taps open a match's feeds (making it the pending
// watch of the viewer's interests), play a chosen feed and set or clear its reminder. A tapped
// reminder opens its match's feeds once the matches are loaded.
#pragma once

#include "core/sports/sports_hub.h"
#include "framework/cells.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tavoro {

class FootballHubViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool pending READ pending NOTIFY changed)
    Q_PROPERTY(QString emptyReason READ emptyReason NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY changed)
    Q_PROPERTY(QVariantList leagues READ leagues NOTIFY changed)
    Q_PROPERTY(QVariantList featured READ featured NOTIFY changed)
    Q_PROPERTY(int carouselIndex READ carouselIndex NOTIFY changed)
    Q_PROPERTY(QVariantList days READ days NOTIFY changed)
    Q_PROPERTY(QVariantList lines READ lines NOTIFY changed)
    Q_PROPERTY(QVariantMap table READ table NOTIFY changed)
    Q_PROPERTY(bool hasTable READ hasTable NOTIFY changed)

public:
    explicit FootballHubViewModel(QObject *parent = nullptr);
    explicit FootballHubViewModel(fw::ProviderContainer &cells, QObject *parent = nullptr);
    ~FootballHubViewModel() override;

    bool pending() const { return m_pending; }
    QString emptyReason() const { return m_emptyReason; }
    QString emptyTitle() const { return m_emptyTitle; }
    QString emptyMessage() const { return m_emptyMessage; }
    QVariantList leagues() const { return m_leagues; }
    QVariantList featured() const { return m_featured; }
    int carouselIndex() const { return m_carouselIndex; }
    QVariantList days() const { return m_days; }
    QVariantList lines() const { return m_lines; }
    QVariantMap table() const { return m_table; }
    bool hasTable() const { return !m_table.isEmpty(); }

    Q_INVOKABLE void selectLeague(const QString &key);
    Q_INVOKABLE void selectDay(int day);
    Q_INVOKABLE void selectCarousel(int index);
    // A tap on a programme line or a featured card: the feed picker, or a note without feeds.
    Q_INVOKABLE void openMatch(const QString &fixtureId);
    // The feed the viewer picked (index into the picker's list).
    Q_INVOKABLE void playFeed(const QString &fixtureId, int feedIndex);
    Q_INVOKABLE void toggleReminder(const QString &fixtureId);
    Q_INVOKABLE void retry();
    // A tapped reminder's id: its match's feeds open once the matches are loaded.
    Q_INVOKABLE void openReminder(const QString &id);

Q_SIGNALS:
    void changed();
    // The page shows the feed picker: feeds are {label, detail, live}; it answers playFeed.
    void feedsRequested(const QString &fixtureId, const QString &title, const QString &message, const QVariantList &feeds);
    void navigate(const QString &location);

private:
    struct Line;
    void follow();
    void rebuild();
    void tryOpenReminder();
    const Line *lineOf(const QString &fixtureId) const;
    QVariantMap lineMap(const Line &line) const;
    std::optional<SportsStandings> standingsOf(const QString &code);

    fw::ProviderContainer *m_cells;
    std::vector<fw::Subscription> m_subscriptions;
    std::map<QString, fw::Subscription> m_standingsSubscriptions;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    // selection
    std::optional<QString> m_selectedLeague;
    std::optional<SportsHubDay> m_selectedDay;
    int m_storedCarousel{0};

    // what is shown
    struct Line {
        SportsMatch match;
        bool replay{false};
        QString competitionCode;
    };
    QHash<QString, Line> m_byId;
    QHash<QString, QList<BroadcasterFeed>> m_pickerFeeds;
    SportsHubProgramme m_programme;
    bool m_pending{true};
    QString m_emptyReason;
    QString m_emptyTitle;
    QString m_emptyMessage;
    QVariantList m_leagues;
    QVariantList m_featured;
    int m_carouselIndex{0};
    QVariantList m_days;
    QVariantList m_lines;
    QVariantMap m_table;
    bool m_rebuildQueued{false};
};

} // namespace tavoro
