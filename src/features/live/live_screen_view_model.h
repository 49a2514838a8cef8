// The live TV screen: the visible categories for its pills and picker, the selected category
// (kept valid when categories are hidden), the view mode, and the channels of the selection
// narrowed by the app's search text, as rows for the logo grid and the guide.
#pragma once

#include "core/models/fuzzy_search.h"
#include "core/models/stream_item.h"
#include "features/live/live_clock.h"
#include "framework/cell_list_model.h"
#include "framework/clock.h"
#include "framework/qml_cell_bridge.h"
#include "framework/qml_container.h"

#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <QVariantList>

#include <memory>
#include <optional>

namespace tavoro {

// A row points into the list of channels it was taken from, which it shares, rather than
// copying the channel: a category's rows are made anew on every switch.
struct LiveChannelRow {
    std::shared_ptr<const QList<StreamItem>> list;
    qsizetype index{0};
    bool pinned{false};

    const StreamItem &channel() const { return list->at(index); }
    bool operator==(const LiveChannelRow &other) const
    {
        return pinned == other.pinned
            && ((list == other.list && index == other.index) || channel() == other.channel());
    }
};

namespace livescreen {
inline constexpr int kSearchLimit = 600;
// a new search's matches rebind the tiles on screen this many at a time, a few times a frame (a
// tile's rebind takes about a tenth of a millisecond; a screen of them at once would hold up a frame)
inline constexpr int kSearchRebindsAPass = 8;
// lists this long get their search index built on a worker
inline constexpr qsizetype kBackgroundIndexFrom = 2000;
inline constexpr std::chrono::seconds kClockTick{30};
} // namespace livescreen

class LiveScreenViewModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QVariantList categories READ categories NOTIFY categoriesChanged)
    Q_PROPERTY(bool categoriesFailed READ categoriesFailed NOTIFY categoriesChanged)
    Q_PROPERTY(bool categoriesLoading READ categoriesLoading NOTIFY categoriesChanged)
    Q_PROPERTY(QStringList recentIds READ recentIds NOTIFY categoriesChanged)
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY selectionChanged)
    Q_PROPERTY(bool discovery READ discovery NOTIFY selectionChanged)
    Q_PROPERTY(bool favoritesSelected READ favoritesSelected NOTIFY selectionChanged)
    Q_PROPERTY(bool folderSelected READ folderSelected NOTIFY selectionChanged)
    // An empty list is an empty folder only when no search narrowed it.
    Q_PROPERTY(bool folderEmptyShown READ folderEmptyShown NOTIFY selectionChanged)
    Q_PROPERTY(bool sortable READ sortable NOTIFY selectionChanged)
    Q_PROPERTY(QString sortMode READ sortMode NOTIFY sortModeChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY selectionChanged)
    Q_PROPERTY(QString viewMode READ viewMode WRITE setViewMode NOTIFY viewModeChanged)
    Q_PROPERTY(tavoro::fw::CellListModel *channels READ channels CONSTANT)
    // no rows to show (said once the rows are in place, so a new selection never passes through empty)
    Q_PROPERTY(bool empty READ empty NOTIFY channelsStateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY channelsStateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY channelsStateChanged)
    Q_PROPERTY(QDateTime now READ now NOTIFY nowChanged)
    // the same time for tiles and rows, which follow it in C++
    Q_PROPERTY(tavoro::LiveClock *clock READ clock CONSTANT)

public:
    explicit LiveScreenViewModel(QObject *parent = nullptr);
    explicit LiveScreenViewModel(fw::ProviderContainer &container, QObject *parent = nullptr);
    ~LiveScreenViewModel() override;

    QVariantList categories() const { return m_categories; }
    bool categoriesFailed() const { return m_categoriesFailed; }
    bool categoriesLoading() const { return m_categoriesLoading; }
    QStringList recentIds() const;
    QString selectedId() const { return m_selected.value_or(QString()); }
    bool discovery() const;
    bool favoritesSelected() const;
    bool folderSelected() const;
    bool folderEmptyShown() const;
    bool sortable() const;
    QString sortMode() const;
    QString searchText() const { return m_query; }
    QString viewMode() const { return m_viewMode; }
    void setViewMode(const QString &mode);
    fw::CellListModel *channels() { return &m_rows; }
    bool empty() const { return m_empty; }
    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }
    QDateTime now() const { return m_now; }
    LiveClock *clock() { return &m_tick; }

    Q_INVOKABLE void selectDiscovery();
    Q_INVOKABLE void selectFavorites();
    Q_INVOKABLE void selectCategory(const QString &categoryId);
    Q_INVOKABLE void recordRecent(const QString &categoryId);
    Q_INVOKABLE void chooseSortMode(const QString &mode);
    Q_INVOKABLE void retry();
    // {id: count} of the categories' channels, empty while unknown
    Q_INVOKABLE QVariantMap categoryCounts() const;
    // the channels of one category as categoryCounts() gives them, -1 while unknown
    Q_INVOKABLE int categoryCount(const QString &categoryId) const;
    // Remembers the row's channel as the last opened and gives its player location; "" for a
    // row that is not there.
    Q_INVOKABLE QString openLocation(int row);
    // The last channel opened from this screen.
    qint64 lastOpenedStreamId() const { return m_lastOpened; }

    // The rows shown now (for tests and the benches).
    const QList<LiveChannelRow> &rows() const { return m_shown; }

Q_SIGNALS:
    void categoriesChanged();
    void selectionChanged();
    void sortModeChanged();
    void viewModeChanged();
    void channelsStateChanged();
    void nowChanged();
    // Another selection's rows are about to replace the rows shown: the view goes back to the
    // top first.
    void rowsStartingOver();
    // A new search's matches are about to replace the rows shown: the view goes back to the top.
    void searchStartingOver();

private:
    void takeContainer(fw::ProviderContainer &container) override;
    void start();
    void resetRows();
    void readCategories();
    void readSelection();
    void bindChannels();
    void readChannels();
    void showRows(bool startOver = false);
    void indexItems();
    void onHiddenChanged(const QSet<QString> &hidden);
    fw::ProviderContainer &container() const { return m_cells.container(); }

    fw::QmlCellBridge m_cells;
    fw::QmlCellBridge m_channelCells;
    fw::CellListModel m_rows;
    QVariantList m_categories;
    bool m_categoriesFailed{false};
    bool m_categoriesLoading{true};
    std::optional<QString> m_selected;
    QString m_query;
    QString m_viewMode{QStringLiteral("logos")};
    std::shared_ptr<const QList<StreamItem>> m_items;
    QSet<qint64> m_pinned;
    // the search form of m_items' names; none while a worker builds it
    std::shared_ptr<const FuzzySearchIndex> m_index;
    quint64 m_indexGeneration{0};
    QList<LiveChannelRow> m_shown;
    // the next rows shown belong to another selection
    bool m_startOver{false};
    bool m_empty{true};
    bool m_loading{true};
    bool m_failed{false};
    qint64 m_lastOpened{0};
    QDateTime m_now;
    LiveClock m_tick;
    fw::Timer m_clock;
};

} // namespace tavoro
