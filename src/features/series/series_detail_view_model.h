// One show's detail page: what it shows (texts, artwork, cast, the main action with its resume
// line, seasons and the selected season's episodes with their progress and downloads,
// recommendations, other sources) recomputed from the cells it watches whenever one changes, and
// what the viewer asks of it. When the provider cannot load the show, up to four other sources
// of it are asked in turn (10 s in all) and the page is replaced by the first that answers.
// Nothing that arrives after the page has gone touches it.
#pragma once

#include "core/library/detail_record.h"
#include "core/library/series_detail_request.h"
#include "core/library/series_detail_rules.h"
#include "core/library/series_detail_sources.h"
#include "core/models/series_info.h"
#include "core/tmdb/trailer_resolver.h"
#include "framework/cells.h"
#include "framework/qml_container.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace tavoro {

namespace seriesdetail {
// How long the search for another source that loads may take in all.
inline constexpr std::chrono::seconds recoveryLimit{10};
// How many other sources it asks.
inline constexpr int recoverySiblings = 4;
} // namespace seriesdetail

class SeriesDetailViewModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // a SeriesDetailRequest
    Q_PROPERTY(QVariant request READ request WRITE setRequest NOTIFY requestChanged)
    Q_PROPERTY(qint64 seriesId READ seriesId NOTIFY requestChanged)
    Q_PROPERTY(bool hasPrevious READ hasPrevious NOTIFY requestChanged)
    Q_PROPERTY(bool hasNext READ hasNext NOTIFY requestChanged)
    // "loading" (also while another source is tried), "ready", "error"
    Q_PROPERTY(QString state READ state NOTIFY presentationChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY presentationChanged)
    Q_PROPERTY(QString title READ title NOTIFY presentationChanged)
    Q_PROPERTY(QString sourceName READ sourceName NOTIFY presentationChanged)
    Q_PROPERTY(QString genres READ genres NOTIFY presentationChanged)
    Q_PROPERTY(QString overview READ overview NOTIFY presentationChanged)
    Q_PROPERTY(QStringList metadata READ metadata NOTIFY presentationChanged)
    Q_PROPERTY(QString rating READ rating NOTIFY presentationChanged)
    Q_PROPERTY(QString posterUrl READ posterUrl NOTIFY presentationChanged)
    Q_PROPERTY(QString backdropUrl READ backdropUrl NOTIFY presentationChanged)
    Q_PROPERTY(QString backdropFallbackUrl READ backdropFallbackUrl NOTIFY presentationChanged)
    Q_PROPERTY(bool posterFallback READ posterFallback NOTIFY presentationChanged)
    // [{id, name, character, photo, selectable}]; "loading", "ready" or "none"
    Q_PROPERTY(QVariantList cast READ cast NOTIFY castChanged)
    Q_PROPERTY(QString castState READ castState NOTIFY castChanged)
    Q_PROPERTY(QStringList starring READ starring NOTIFY castChanged)
    // [{label, number}]
    Q_PROPERTY(QVariantList seasons READ seasons NOTIFY seasonsChanged)
    Q_PROPERTY(int selectedSeason READ selectedSeason NOTIFY seasonsChanged)
    Q_PROPERTY(QString seasonProgressText READ seasonProgressText NOTIFY seasonsChanged)
    // [{id, titleLine, duration, synopsis, still, overStill (fades in over still once loaded),
    //   progress, hasStream, downloadState, downloadProgress}]
    Q_PROPERTY(QVariantList episodes READ episodes NOTIFY episodesChanged)
    // [{id, labelKey, label, icon, iconAsset, iconAssetScale, iconAssetOffsetY, showsLabel, busy, enabled}]
    Q_PROPERTY(QVariantList actions READ actions NOTIFY actionsChanged)
    Q_PROPERTY(QString resumeLabel READ resumeLabel NOTIFY actionsChanged)
    Q_PROPERTY(qint64 resumePositionMs READ resumePositionMs NOTIFY actionsChanged)
    Q_PROPERTY(qint64 resumeDurationMs READ resumeDurationMs NOTIFY actionsChanged)
    Q_PROPERTY(QString downloadStatusText READ downloadStatusText NOTIFY actionsChanged)
    // [{title, poster}]
    Q_PROPERTY(QVariantList recommendations READ recommendations NOTIFY recommendationsChanged)
    // [{name, poster, tags: [{text, kind}]}]
    Q_PROPERTY(QVariantList sources READ sources NOTIFY sourcesChanged)

public:
    explicit SeriesDetailViewModel(QObject *parent = nullptr);
    explicit SeriesDetailViewModel(fw::ProviderContainer &cells, QObject *parent = nullptr);
    ~SeriesDetailViewModel() override;

    QVariant request() const { return m_requestValue; }
    void setRequest(const QVariant &request);
    qint64 seriesId() const { return m_request ? m_request->series.seriesId : 0; }
    bool hasPrevious() const;
    bool hasNext() const;
    QString state() const { return m_state; }
    QString errorText() const { return m_errorText; }
    QString title() const { return m_title; }
    QString sourceName() const { return m_request ? m_request->series.name : QString(); }
    QString genres() const { return m_genres; }
    QString overview() const { return m_overview; }
    QStringList metadata() const { return m_metadata; }
    QString rating() const { return m_rating; }
    QString posterUrl() const { return m_posterUrl; }
    QString backdropUrl() const { return m_backdropUrl; }
    QString backdropFallbackUrl() const { return m_backdropFallbackUrl; }
    bool posterFallback() const { return m_posterFallback; }
    QVariantList cast() const { return m_record.cast; }
    QString castState() const { return m_record.castState; }
    QStringList starring() const;
    QVariantList seasons() const { return m_seasons; }
    int selectedSeason() const;
    QString seasonProgressText() const { return m_seasonProgressText; }
    QVariantList episodes() const { return m_episodes; }
    QVariantList actions() const { return m_record.actions; }
    QString resumeLabel() const { return m_record.resumeLabel; }
    qint64 resumePositionMs() const { return m_facts && m_facts->hasResumeTarget ? m_facts->lastPositionMs : 0; }
    qint64 resumeDurationMs() const { return m_facts && m_facts->hasResumeTarget ? m_facts->durationMs : 0; }
    QString downloadStatusText() const { return m_record.downloadStatusText; }
    QVariantList recommendations() const { return m_record.recommendations; }
    QVariantList sources() const { return m_record.sources; }

    Q_INVOKABLE void selectSeason(int index);
    // Plays the episode of the selected season's row (a downloaded file from disk).
    Q_INVOKABLE void playEpisode(int index);
    // "external-player", "copy-link", "send-to-tv", "download" (start, cancel or retry), "delete-download"
    Q_INVOKABLE void episodeAction(int index, const QString &id);
    // "play", "trailer", "favorite", "download" (the episode picker), "external-player", "restart"
    Q_INVOKABLE void runAction(const QString &id);
    Q_INVOKABLE QVariant recommendationRequest(int index) const;
    Q_INVOKABLE QVariant sourceRequest(int index) const;
    Q_INVOKABLE QVariant neighbourRequest(int step) const;
    // What the drag towards a neighbour shows of it: {title, poster, backdrop, icon}; empty when none.
    Q_INVOKABLE QVariantMap neighbourPreview(int step) const;

    static QVariant requestFor(const Series &series, std::optional<SeriesDetailSequence> sequence = std::nullopt);
    // The loaded show (tests).
    const SeriesInfo *info() const { return m_info ? &*m_info : nullptr; }

Q_SIGNALS:
    void requestChanged();
    void presentationChanged();
    void castChanged();
    void seasonsChanged();
    void episodesChanged();
    void actionsChanged();
    void recommendationsChanged();
    void sourcesChanged();
    // Play: the page closes its dialog, then pushes the location (with extra for a local file).
    void playRequested(const QString &location, const QVariant &extra);
    void trailerRequested(const QString &videoId);
    // Another source of the show loaded where this one failed: the host shows its page instead.
    void replaceRequested(const QVariant &request);
    // A short note for the toast queue ("Series progress cleared").
    void noticeRequested(const QString &text);

private:
    void takeContainer(fw::ProviderContainer &cells) override;
    void schedule();
    void recompute();
    void resubscribe();
    // Shows what changed of the record; recommended and sources are what its cards stand for.
    void publish(DetailRecord record, const QList<Series> &recommended, const QList<AlternativeSeriesSource> &sources,
                 const QList<QVariantMap> &history, const QList<OfflineDownloadRecord> &records);
    void recomputeEpisodes(const QList<QVariantMap> &history, const QList<OfflineDownloadRecord> &records);
    void startRecovery();
    QCoro::Task<> recover(int run);
    void giveUpRecovery(int run);
    QString streamUrlOf(qint64 streamId, const QString &extension) const;
    void playFacts();
    QStringList imageFolders() const;
    std::optional<QString> sourcePoster(const Series &source);

    fw::ProviderContainer *m_cells{nullptr};
    QVariant m_requestValue;
    std::optional<SeriesDetailRequest> m_request;
    QTimer m_recompute;
    std::vector<fw::Subscription> m_subscriptions;
    std::vector<fw::Subscription> m_episodeSubscriptions;
    std::vector<fw::Subscription> m_sourceSubscriptions;
    QSet<QString> m_sourceArtworkTitles;
    std::optional<qint64> m_subscribedTmdbId;
    std::optional<qint64> m_subscribedEpisodeTvId;
    int m_subscribedEpisodeSeason{-1};
    std::optional<fw::Subscription> m_trailerSubscription;
    std::optional<TrailerResolutionKey> m_subscribedTrailer;

    int m_selectedSeason{0};
    bool m_recoveryTried{false};
    bool m_recovering{false};
    int m_recoveryRun{0};
    std::optional<SeriesInfo> m_info;
    std::optional<qint64> m_tmdbId;
    QString m_state{QStringLiteral("loading")};
    QString m_errorText;
    QString m_title;
    QString m_genres;
    QString m_overview;
    QStringList m_metadata;
    QString m_rating;
    QString m_posterUrl;
    QString m_backdropUrl;
    QString m_backdropFallbackUrl;
    bool m_posterFallback{false};
    QString m_trailerKey;
    bool m_trailerLoading{false};
    QVariantList m_seasons;
    QString m_seasonProgressText;
    QList<Episode> m_rowEpisodes;
    QVariantList m_episodes;
    std::optional<SeriesPlaybackFacts> m_facts;
    bool m_hasService{false};
    DetailRecord m_record{.castState = QStringLiteral("loading")};
    QList<Series> m_recommendedShows;
    QList<AlternativeSeriesSource> m_sourceList;
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

} // namespace tavoro
