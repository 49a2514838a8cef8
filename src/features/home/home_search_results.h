// The home page's catalogue-wide search: for a query of two characters or more, films, shows and
// channels from the search worker (or from the lists in memory when the profile has no search
// index or shows raw provider entries), at most ten of each. A newer query supersedes an older
// one, whose answers are dropped. An index that could not be read is an error with a retry, not
// an empty result.
#pragma once

#include "home_card_model.h"

#include "framework/cells.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tavoro {

namespace homesearchresults {
constexpr int kShown = 10;
constexpr int kTitleHits = 80;
constexpr int kLiveHits = 10;
constexpr qsizetype kMinQuery = 2;
} // namespace homesearchresults

class HomeSearchResults : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the home view model")
    // "idle", "keepTyping", "loading", "results", "empty", "unavailable"
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString query READ query NOTIFY changed)
    Q_PROPERTY(tavoro::HomeCardModel *movies READ movies CONSTANT)
    Q_PROPERTY(tavoro::HomeCardModel *series READ series CONSTANT)
    Q_PROPERTY(tavoro::HomeCardModel *live READ live CONSTANT)
    // the library page each row's "See all" opens: {movies, series, live}
    Q_PROPERTY(QVariantMap routes READ routes CONSTANT)

public:
    explicit HomeSearchResults(fw::ProviderContainer &cells, QObject *parent = nullptr);
    ~HomeSearchResults() override;

    QString state() const;
    QString query() const { return m_query; }
    HomeCardModel *movies() const { return m_movies; }
    HomeCardModel *series() const { return m_series; }
    HomeCardModel *live() const { return m_live; }
    QVariantMap routes() const;

    // The untrimmed debounced text; searches again only when the trimmed text changes.
    void setQuery(const QString &text);
    Q_INVOKABLE void retry();

Q_SIGNALS:
    void changed();

private:
    struct Kind {
        bool loading{false};
        bool failed{false};
    };
    enum class Shown { cleared, kept };
    void start(Shown shown = Shown::cleared);
    QCoro::Task<> searchMovies(QString query, int generation);
    QCoro::Task<> searchSeries(QString query, int generation);
    QCoro::Task<> searchLive(QString query, int generation);
    void finish(Kind &kind, HomeCardModel *model, QList<HomeCard> cards, bool failed, int generation);

    fw::ProviderContainer &m_cells;
    QString m_query;
    bool m_hasQuery{false};
    int m_generation{0};
    Kind m_movieState;
    Kind m_seriesState;
    Kind m_liveState;
    HomeCardModel *m_movies;
    HomeCardModel *m_series;
    HomeCardModel *m_live;
    // the search indexes the answers came from
    QString m_indexSignature;
    fw::Subscription m_indexes;
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

} // namespace tavoro
