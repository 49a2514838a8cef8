// The live discovery view shown while no category is selected: the sections of the profile's
// page layout in its order (recently watched, favourites with the manage card, on now, popular,
// themes ordered by what the profile watched), each a rail of channel cards, with a place for the
// sports row and the "For you" rail that the sports hub fills, and the hint shown when none of
// the channel rails has anything. Rows are keyed by section so a rebuild keeps the rails.
#pragma once

#include "core/models/stream_item.h"
#include "framework/cell_list_model.h"
#include "framework/qml_cell_bridge.h"
#include "framework/qml_container.h"

#include <QHash>
#include <QObject>
#include <QUrl>
#include <QQmlEngine>
#include <QVariantList>

#include <optional>

namespace tavoro {

class LiveCatchupIndex;
struct LiveBrandRails;

struct LiveDiscoveryRail {
    QString key;   // "recent", "favorites", "onNow", "popular", "theme:<name>", "sports", "forYou"
    QString kind;  // "channels", "onNow", "loading", or "sports" and "forYou" (the sports hub's sections)
    QString title;
    QVariantList cards;
    bool manageCard{false};
    bool moreToShow{false};
    bool removable{false};

    bool operator==(const LiveDiscoveryRail &) const = default;
};

// Themes ordered by how many of their channels are among the recent ids, highest first; ties
// keep theme order.
QList<int> liveThemeOrder(const QList<QList<qint64>> &themeChannelIds, const QList<qint64> &recentIds);

class LiveDiscoveryViewModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(tavoro::fw::CellListModel *rails READ rails CONSTANT)
    Q_PROPERTY(bool emptyHint READ emptyHint NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
    Q_PROPERTY(QDateTime now READ now NOTIFY stateChanged)
    // the sports hub's sections for the sports row and the "For you" rail; empty when the sports
    // family serves none
    Q_PROPERTY(QUrl sportsSectionsPage READ sportsSectionsPage CONSTANT)

public:
    explicit LiveDiscoveryViewModel(QObject *parent = nullptr);
    explicit LiveDiscoveryViewModel(fw::ProviderContainer &container, QObject *parent = nullptr);
    ~LiveDiscoveryViewModel() override;

    fw::CellListModel *rails() { return &m_rails; }
    bool emptyHint() const { return m_emptyHint; }
    int count() const { return int(m_shown.size()); }
    QDateTime now() const { return m_now; }
    QUrl sportsSectionsPage() const;
    const QList<LiveDiscoveryRail> &shownRails() const { return m_shown; }

    // The player location of a channel shown on the page; "" for one that is not there.
    Q_INVOKABLE QString openLocation(qint64 streamId) const;
    Q_INVOKABLE void removeRecent(qint64 streamId);
    Q_INVOKABLE void openFavorites();

Q_SIGNALS:
    void stateChanged();

private:
    void takeContainer(fw::ProviderContainer &container) override;
    void start();
    void rebuild();
    QVariantMap card(const StreamItem &channel, const LiveCatchupIndex *index) const;
    fw::ProviderContainer &container() const { return m_cells.container(); }

    fw::QmlCellBridge m_cells;
    fw::CellListModel m_rails;
    QList<LiveDiscoveryRail> m_shown;
    QHash<qint64, StreamItem> m_channels;
    bool m_emptyHint{false};
    bool m_rebuildQueued{false};
    QDateTime m_now;
};

} // namespace tavoro
