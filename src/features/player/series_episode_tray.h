// The series episode tray: the queue's episodes grouped by the season they are listed under, the
// season shown (chosen, else the playing one's, else the first), the cards of that season
// numbered in row order, and the location an episode of the queue plays at.
#pragma once

#include "framework/cell_list_model.h"
#include "framework/qml_cell_bridge.h"
#include "framework/qml_container.h"
#include "series_playback_queue.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <qqmlregistration.h>

#include <optional>

namespace tavoro {

struct SeriesEpisodeTraySeasonGroup {
    int season{0};
    // queue indexes, in queue order
    QList<int> indexes;
    bool operator==(const SeriesEpisodeTraySeasonGroup &) const = default;
};

// Groups in ascending season order, each keeping queue order.
QList<SeriesEpisodeTraySeasonGroup> seriesEpisodeTraySeasonGroups(const QList<SeriesEpisodeQueueEntry> &entries);
std::optional<int> seriesEpisodeTrayCurrentSeason(const QList<SeriesEpisodeQueueEntry> &entries, const QString &streamId);
// None when the selector is not shown (one season: every card is listed).
std::optional<int> selectedSeasonForTray(std::optional<int> currentSeason, const QList<SeriesEpisodeTraySeasonGroup> &groups,
                                         std::optional<int> chosenSeason, bool selectorShown);

// The first "series" history entry of that episode id, its stored position; 0 without one.
qint64 resumeMsSeriesFromHistory(const QList<QVariantMap> &history, qint64 episodeId);
// The location of the queue's entry at index for the route's series; none when the index is
// outside the queue or the queue is of another series.
std::optional<QString> seriesEpisodeLocationFromQueue(const std::optional<SeriesPlaybackQueueState> &queue, int index,
                                                      std::optional<qint64> routeSeriesId, const std::optional<QString> &routePoster,
                                                      const QList<QVariantMap> &history);

struct SeriesEpisodeTrayCard {
    int queueIndex{0};
    // 1, 2, 3 … along the row, whatever the episode numbers
    int number{0};
    QString episodeId;
    QString title;
    QString synopsis;
    QString stillUrl;
    bool playing{false};
    bool operator==(const SeriesEpisodeTrayCard &) const = default;
};

class SeriesEpisodeTrayModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString streamId READ streamId WRITE setStreamId NOTIFY changed)
    Q_PROPERTY(qint64 seriesId READ seriesId WRITE setSeriesId NOTIFY changed)
    // the text of a card whose episode has no summary
    Q_PROPERTY(QString synopsisFallback READ synopsisFallback WRITE setSynopsisFallback NOTIFY changed)
    Q_PROPERTY(bool active READ active NOTIFY changed)
    Q_PROPERTY(QString seriesName READ seriesName NOTIFY changed)
    Q_PROPERTY(bool selectorShown READ selectorShown NOTIFY changed)
    Q_PROPERTY(QVariantList seasons READ seasons NOTIFY changed)
    Q_PROPERTY(int shownSeason READ shownSeason NOTIFY changed)
    // the card of the playing episode, -1 when it is in another season
    Q_PROPERTY(int playingCard READ playingCard NOTIFY changed)
    Q_PROPERTY(tavoro::fw::CellListModel *cards READ cards CONSTANT)
    // the bar's episode buttons: neighbours in the queue, and the tray for more than one entry
    Q_PROPERTY(bool hasPrevious READ hasPrevious NOTIFY changed)
    Q_PROPERTY(bool hasNext READ hasNext NOTIFY changed)
    Q_PROPERTY(bool trayButtonShown READ trayButtonShown NOTIFY changed)

public:
    explicit SeriesEpisodeTrayModel(QObject *parent = nullptr);
    explicit SeriesEpisodeTrayModel(fw::ProviderContainer &container, QObject *parent = nullptr);

    QString streamId() const { return m_streamId; }
    void setStreamId(const QString &id);
    qint64 seriesId() const { return m_seriesId; }
    void setSeriesId(qint64 id);
    QString synopsisFallback() const { return m_fallback; }
    void setSynopsisFallback(const QString &text);
    // A queue of the route's series with entries.
    bool active() const;
    QString seriesName() const;
    bool selectorShown() const { return m_groups.size() >= 2; }
    QVariantList seasons() const;
    int shownSeason() const { return m_shownSeason.value_or(0); }
    int playingCard() const;
    fw::CellListModel *cards() { return &m_cardModel; }
    const QList<SeriesEpisodeTrayCard> &cardRows() const { return m_cards; }

    bool hasPrevious() const;
    bool hasNext() const;
    bool trayButtonShown() const;

    Q_INVOKABLE void selectSeason(int season);
    // The neighbouring episode's location (moving the queue there); empty at either end.
    Q_INVOKABLE QString adjacentLocation(bool previous, const QString &routePoster);
    // Forgets the chosen season (the tray closed).
    Q_INVOKABLE void reset();
    // Moves the queue to the entry and gives the location it plays at; empty when it cannot.
    Q_INVOKABLE QString locationForEpisode(int queueIndex, const QString &routePoster);

Q_SIGNALS:
    void changed();

private:
    void takeContainer(fw::ProviderContainer &cells) override;
    void rebuild();

    fw::ProviderContainer *m_container{nullptr};
    fw::QmlCellBridge m_cells;
    QString m_streamId;
    qint64 m_seriesId{0};
    QString m_fallback;
    std::optional<int> m_chosenSeason;
    std::optional<int> m_shownSeason;
    QList<SeriesEpisodeTraySeasonGroup> m_groups;
    QList<SeriesEpisodeTrayCard> m_cards;
    fw::CellListModel m_cardModel;
};

} // namespace tavoro
