// The episode download picker: season by season, each episode's download state with its action
// (download, cancel, retry, remove), the season summary and "Download season". It keeps no
// download state of its own: rows follow the active profile's records, actions go to the
// downloads notifier.
#pragma once

#include "core/models/series_info.h"
#include "framework/cell_list_model.h"
#include "framework/cells.h"
#include "framework/qml_container.h"
#include "shared/episode_download_picker_opener.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavoro {

struct EpisodeDownloadRow {
    QString episodeId;
    QString numberText; // empty: the film icon
    QString title;
    QString state;      // "none", "queued", "downloading", "failed", "completed"
    QString statusText;
    bool statusWarns{false};
    double progress{0.0};
    bool operator==(const EpisodeDownloadRow &) const = default;
};

class EpisodeDownloadRowModel : public fw::CellListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("rows come from a view model")

public:
    explicit EpisodeDownloadRowModel(QObject *parent = nullptr);
    const QList<EpisodeDownloadRow> &rows() const { return m_rows; }
    void setRows(QList<EpisodeDownloadRow> rows);

private:
    QList<EpisodeDownloadRow> m_rows;
};

class EpisodeDownloadPickerViewModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QVariant request READ request WRITE setRequest NOTIFY changed)
    Q_PROPERTY(QString seriesName READ seriesName NOTIFY changed)
    Q_PROPERTY(QStringList seasonLabels READ seasonLabels NOTIFY changed)
    Q_PROPERTY(int seasonIndex READ seasonIndex NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(bool canDownloadSeason READ canDownloadSeason NOTIFY changed)
    Q_PROPERTY(int largestSeason READ largestSeason NOTIFY changed)
    // the row the list first scrolls to (the episode before the initial one); -1: the top
    Q_PROPERTY(int initialRow READ initialRow NOTIFY changed)
    Q_PROPERTY(tavoro::EpisodeDownloadRowModel *rows READ rows CONSTANT)

public:
    explicit EpisodeDownloadPickerViewModel(QObject *parent = nullptr);
    explicit EpisodeDownloadPickerViewModel(fw::ProviderContainer &cells, QObject *parent = nullptr);
    ~EpisodeDownloadPickerViewModel() override;

    QVariant request() const { return QVariant::fromValue(m_request); }
    void setRequest(const QVariant &request);
    void setRequest(EpisodeDownloadPickerRequest request);

    QString seriesName() const { return m_request.info.series.name; }
    QStringList seasonLabels() const;
    int seasonIndex() const { return m_seasonIndex; }
    QString summary() const { return m_summary; }
    bool canDownloadSeason() const { return m_canDownloadSeason; }
    int largestSeason() const;
    int initialRow() const { return m_initialRow; }
    EpisodeDownloadRowModel *rows() const { return m_rows; }

    Q_INVOKABLE void selectSeason(int index);
    // A tap on a row that is not downloaded: cancel a transfer, else start (or retry).
    Q_INVOKABLE void primaryAction(const QString &episodeId);
    Q_INVOKABLE void deleteEpisode(const QString &episodeId);
    // Starts every startable episode of the season, one after the other.
    Q_INVOKABLE void downloadSeason();

    // The season run; completes when every episode has settled (queued, or its start returned).
    QCoro::Task<> downloadSeasonTask();

Q_SIGNALS:
    void changed();

private:
    void takeContainer(fw::ProviderContainer &cells) override;
    void rebuild();
    const Season *selectedSeason() const;
    QList<Episode> listedEpisodes() const;
    QCoro::Task<> startEpisode(Episode episode, qint64 seasonNumber);

    fw::ProviderContainer *m_cells{nullptr};
    EpisodeDownloadRowModel *m_rows;
    EpisodeDownloadPickerRequest m_request;
    QList<Season> m_seasons;
    int m_seasonIndex{0};
    int m_initialRow{-1};
    QString m_summary;
    bool m_canDownloadSeason{false};
    std::vector<fw::Subscription> m_subscriptions;
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

} // namespace tavoro
