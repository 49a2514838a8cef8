// One film's detail page: what it shows (texts, artwork, cast, actions with their state,
// recommendations, other sources) recomputed from the cells it watches whenever one changes, and
// what the viewer asks of it. The stream address never leaves C++: Play hands the page a player
// location, the external player gets it through the hand-off.
#pragma once

#include "core/discovery/detail_recommendations.h"
#include "core/library/detail_ambient_source.h"
#include "core/library/detail_record.h"
#include "core/library/movie_detail_cells.h"
#include "core/library/movie_detail_copy.h"
#include "core/library/movie_detail_facts.h"
#include "core/library/movie_detail_request.h"
#include "core/tmdb/trailer_resolver.h"
#include "framework/cells.h"
#include "framework/qml_container.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

namespace tavoro {

class MovieDetailViewModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // a MovieDetailRequest
    Q_PROPERTY(QVariant request READ request WRITE setRequest NOTIFY requestChanged)
    Q_PROPERTY(qint64 streamId READ streamId NOTIFY requestChanged)
    Q_PROPERTY(bool hasPrevious READ hasPrevious NOTIFY requestChanged)
    Q_PROPERTY(bool hasNext READ hasNext NOTIFY requestChanged)
    Q_PROPERTY(QString title READ title NOTIFY presentationChanged)
    Q_PROPERTY(QString sourceName READ sourceName NOTIFY presentationChanged)
    Q_PROPERTY(QString genres READ genres NOTIFY presentationChanged)
    Q_PROPERTY(QString overview READ overview NOTIFY presentationChanged)
    Q_PROPERTY(QStringList metadata READ metadata NOTIFY presentationChanged)
    Q_PROPERTY(QString rating READ rating NOTIFY presentationChanged)
    Q_PROPERTY(QString director READ director NOTIFY presentationChanged)
    Q_PROPERTY(QStringList starring READ starring NOTIFY presentationChanged)
    Q_PROPERTY(QString posterUrl READ posterUrl NOTIFY presentationChanged)
    Q_PROPERTY(QString backdropUrl READ backdropUrl NOTIFY presentationChanged)
    Q_PROPERTY(QString backdropFallbackUrl READ backdropFallbackUrl NOTIFY presentationChanged)
    Q_PROPERTY(bool posterFallback READ posterFallback NOTIFY presentationChanged)
    // the picture the page takes its colour from ("" for none)
    Q_PROPERTY(QString ambientUrl READ ambientUrl NOTIFY presentationChanged)
    Q_PROPERTY(QString trailerKey READ trailerKey NOTIFY presentationChanged)
    // [{id, name, character, photo, selectable}]; "loading", "ready" or "none"
    Q_PROPERTY(QVariantList cast READ cast NOTIFY castChanged)
    Q_PROPERTY(QString castState READ castState NOTIFY castChanged)
    // [{id, labelKey, icon, iconAsset, iconAssetScale, iconAssetOffsetY, showsLabel, busy, enabled}]
    Q_PROPERTY(QVariantList actions READ actions NOTIFY actionsChanged)
    Q_PROPERTY(qint64 resumePositionMs READ resumePositionMs NOTIFY actionsChanged)
    Q_PROPERTY(qint64 resumeDurationMs READ resumeDurationMs NOTIFY actionsChanged)
    // "", "queued", "downloading", "completed", "failed", "cancelled"
    Q_PROPERTY(QString downloadState READ downloadState NOTIFY actionsChanged)
    Q_PROPERTY(double downloadProgress READ downloadProgress NOTIFY actionsChanged)
    // the line under the actions while a download is queued, running, failed or done
    Q_PROPERTY(QString downloadStatusText READ downloadStatusText NOTIFY actionsChanged)
    // [{title, poster}]
    Q_PROPERTY(QVariantList recommendations READ recommendations NOTIFY recommendationsChanged)
    // [{name, flag, poster, tags: [{text, kind}]}]
    Q_PROPERTY(QVariantList sources READ sources NOTIFY sourcesChanged)

public:
    explicit MovieDetailViewModel(QObject *parent = nullptr);
    explicit MovieDetailViewModel(fw::ProviderContainer &cells, QObject *parent = nullptr);
    ~MovieDetailViewModel() override;

    QVariant request() const { return m_requestValue; }
    void setRequest(const QVariant &request);
    qint64 streamId() const { return m_request ? m_request->movie.streamId : 0; }
    bool hasPrevious() const;
    bool hasNext() const;
    QString title() const { return m_title; }
    QString sourceName() const { return m_request ? m_request->movie.name : QString(); }
    QString genres() const { return m_copy.genre.value_or(QString()); }
    QString overview() const { return m_copy.plot.value_or(QString()); }
    QStringList metadata() const { return m_metadata; }
    QString rating() const { return detailRatingText(m_copy.rating); }
    QString director() const { return m_copy.director.value_or(QString()); }
    QStringList starring() const;
    QString posterUrl() const { return m_artwork.posterUrl.value_or(QString()); }
    QString backdropUrl() const { return m_artwork.bannerUrl.value_or(QString()); }
    QString backdropFallbackUrl() const { return m_artwork.fallbackBannerUrl.value_or(QString()); }
    bool posterFallback() const { return m_artwork.bannerFromPoster; }
    QString ambientUrl() const { return m_ambientUrl; }
    QString trailerKey() const { return m_trailerKey; }
    QVariantList cast() const { return m_record.cast; }
    QString castState() const { return m_record.castState; }
    QVariantList actions() const { return m_record.actions; }
    qint64 resumePositionMs() const { return m_facts.resumable ? m_facts.lastPositionMs : 0; }
    qint64 resumeDurationMs() const { return m_facts.resumable ? m_facts.durationMs : 0; }
    QString downloadState() const;
    double downloadProgress() const;
    QString downloadStatusText() const;
    QVariantList recommendations() const { return m_record.recommendations; }
    QVariantList sources() const { return m_record.sources; }

    // "play", "play-from-start", "favorite", "download", "delete-download", "external-player", "send-to-tv",
    // "trailer"
    Q_INVOKABLE void runAction(const QString &id);
    // What opening a recommendation, another source or a neighbour hands the page's host; an
    // invalid value when there is none.
    Q_INVOKABLE QVariant recommendationRequest(int index) const;
    Q_INVOKABLE QVariant sourceRequest(int index);
    Q_INVOKABLE QVariant neighbourRequest(int step) const;
    // What the drag towards a neighbour shows of it: {title, poster, backdrop, icon}; empty when none.
    Q_INVOKABLE QVariantMap neighbourPreview(int step) const;

    // What the page shows for a request (tests and the preview of a neighbour).
    static QVariant requestFor(const Movie &movie, std::optional<MovieDetailSequence> sequence = std::nullopt);

Q_SIGNALS:
    void requestChanged();
    void presentationChanged();
    void castChanged();
    void actionsChanged();
    void recommendationsChanged();
    void sourcesChanged();
    // Play: the page closes its dialog, then pushes the location (with extra for a local file).
    void playRequested(const QString &location, const QVariant &extra);
    void trailerRequested(const QString &videoId);

private:
    void takeContainer(fw::ProviderContainer &cells) override;
    void schedule();
    void recompute();
    void resubscribe();
    QString streamUrl() const;
    // Shows what changed of the record; recommended and sources are what its cards stand for.
    void publish(DetailRecord record, const QList<Movie> &recommended, const QList<AlternativeSource> &sources);
    void play(bool fromStart);
    // A film only in languages the profile does not list switches once to one it can follow.
    void watchBetterSource();

    fw::ProviderContainer *m_cells{nullptr};
    QVariant m_requestValue;
    std::optional<MovieDetailRequest> m_request;
    QTimer m_recompute;
    std::vector<fw::Subscription> m_subscriptions;
    // the keys the subscriptions were made for
    std::optional<qint64> m_subscribedTmdbId;
    bool m_subscribedResolvedId{false};
    bool m_subscribedBorrowed{false};
    std::optional<fw::Subscription> m_trailerSubscription;
    std::optional<TrailerResolutionKey> m_subscribedTrailer;

    std::optional<qint64> m_tmdbId;
    MovieDetailCopy m_copy;
    DetailArtwork m_artwork;
    DetailAmbientSource m_ambient;
    QString m_ambientUrl;
    QString m_title;
    QStringList m_metadata;
    QString m_trailerKey;
    bool m_trailerLoading{false};
    MoviePlaybackFacts m_facts;
    bool m_hasService{false};
    DetailRecord m_record{.castState = QStringLiteral("loading")};
    QList<Movie> m_recommendedMovies;
    QList<AlternativeSource> m_sourceList;
    bool m_betterSourceTaken{false};
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

} // namespace tavoro
