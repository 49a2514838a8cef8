// The continue-watching cards as the home page and the libraries draw them: a card's text from
// its history entry (official title and episode code once known, the time left), and the rail
// model a library's discovery page shows for its own kind (films or shows, never channels).
#pragma once

#include "core/home/continue_watching.h"
#include "core/models/movie.h"
#include "framework/cells.h"

#include <QAbstractListModel>
#include <QHash>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tavoro {

// The show's part of an episode's history name ("Show - S01E02 - Pilot" gives "Show").
QString continueWatchingShowName(const QString &name);
// "Show S1 E2": the title, then the code after one space when there is one.
QString continueWatchingCardTitle(const QString &title, const std::optional<QString> &episodeCode);
// The second line of a film's or episode's card: the time left ("12 min left", "1 h 5 min
// left"), else the progress as a whole percentage.
QString continueWatchingSubtitle(const QVariantMap &entry);
// Entries synced from another device carry no name or poster: the catalogue's film fills them in.
QVariantMap continueWatchingEntryWithCatalogTitle(QVariantMap entry, const QHash<qint64, Movie> &movies);

// The official titles and episode codes of the cards: one listener per card's cells (dropped
// when no card asks any more). While nothing is known a card keeps the history's name.
class ContinueWatchingTitles {
public:
    explicit ContinueWatchingTitles(fw::ProviderContainer &cells) : m_cells(cells) {}

    // Listens to the cells of these entries (and no others); changed runs when one answers.
    void watch(const QList<QVariantMap> &entries, const std::function<void()> &changed);
    // The card's title with the official title and the episode code known so far; shown is what
    // the card shows without them.
    QString titleOf(const QString &shown, const QVariantMap &entry) const;

private:
    fw::ProviderContainer &m_cells;
    std::map<QString, std::vector<fw::Subscription>> m_listening;
};

// The continue-watching rail of a library: at most 15 films (or shows, one card per show), newest
// first. A card plays from where it stopped (locationOf); its menu removes the whole title from
// the history or opens its detail page once the catalogue title is found (detailReady).
class ContinueWatchingRailModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the library screen view model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // no card yet while the history loads: the rail shows its loading bar
    Q_PROPERTY(bool loading READ loading NOTIFY countChanged)

public:
    enum Role {
        cardKeyRole = Qt::UserRole + 1,
        typeRole,
        cardIdRole,
        seriesIdRole,
        titleRole,
        posterUrlRole,
        subtitleRole,
        progressRole,
        extRole,
        lastPositionMsRole
    };

    ContinueWatchingRailModel(fw::ProviderContainer &cells, ContinueWatchingScope scope, QObject *parent = nullptr);
    ~ContinueWatchingRailModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_entries.size()); }
    bool loading() const { return m_loading; }
    // whether the rail takes a place on the page (cards, or the loading bar)
    bool shown() const { return m_loading || !m_entries.isEmpty(); }

    // The player location that resumes the row's title.
    Q_INVOKABLE QString locationOf(int row) const;
    // Removes the row's title from the history (every source of the film, every episode of the
    // show), then says so.
    Q_INVOKABLE void remove(int row);
    // Looks up the catalogue title of the row; detailReady follows with {request}, or a note
    // says the title left the catalogue.
    Q_INVOKABLE void requestDetail(int row);
    // The row's poster failed to load: the history may replace it (once per entry).
    Q_INVOKABLE void repairPoster(int row, const QString &failedPoster);

Q_SIGNALS:
    void countChanged();
    // the rail appeared, went, or started or stopped loading
    void shownChanged();
    void detailReady(const QVariantMap &detail);

private:
    struct Card {
        QString key;
        QString type;
        qint64 id{0};
        qint64 seriesId{0};
        QString title;
        QString posterUrl;
        QString subtitle;
        double progress{0};
        // the container extension ("mp4" when the entry has none) and where playback stopped
        QString ext;
        qint64 lastPositionMs{0};
        bool operator==(const Card &) const = default;
    };
    void rebuild();
    Card cardOf(const QVariantMap &entry) const;

    fw::ProviderContainer &m_cells;
    ContinueWatchingScope m_scope;
    WatchHistoryEntries m_entries;
    QList<Card> m_cards;
    bool m_loading{false};
    ContinueWatchingTitles m_titles{m_cells};
    std::vector<fw::Subscription> m_subscriptions;
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

} // namespace tavoro
