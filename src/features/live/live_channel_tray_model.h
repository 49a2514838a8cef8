// The live channel tray of the player: the category chips (all, favourites, folders, visible
// categories) with their channel counts, the category shown (the live page's when it holds the
// playing channel, else the playing channel's own, else all; the viewer's choice once made), the
// channels of that category for the grid or the guide, and the location a chosen channel plays at.
// Counts are worked out once per change of the channel list or the favourites, not per chip.
#pragma once

#include "core/models/category.h"
#include "core/models/stream_item.h"
#include "framework/cell_list_model.h"
#include "framework/qml_cell_bridge.h"
#include "framework/qml_container.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <qqmlregistration.h>

#include <optional>

namespace tavoro {

class LiveFavoriteFolders;

struct LiveTrayChip {
    QString icon;
    // empty for all channels
    QString id;
    QString label;
    // -1 while the channel list is not known
    int count{-1};
    bool selected{false};
    bool operator==(const LiveTrayChip &) const = default;
};

struct LiveTrayCounts {
    int all{0};
    int favorites{0};
    QHash<QString, int> byFolder;
    QHash<QString, int> byCategory;
};
// One pass over the merged channels.
LiveTrayCounts liveTrayCounts(const QList<StreamItem> &channels, const QSet<QString> &favoriteKeys,
                              const LiveFavoriteFolders &folders);

struct LiveTrayChannel {
    StreamItem channel;
    bool current{false};
    bool operator==(const LiveTrayChannel &) const = default;
};

class LiveChannelTrayModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // the playing channel; 0 when the route's id is not a number
    Q_PROPERTY(qint64 currentStreamId READ currentStreamId WRITE setCurrentStreamId NOTIFY changed)
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY changed)
    Q_PROPERTY(QString shownCategoryId READ shownCategoryId NOTIFY changed)
    Q_PROPERTY(tavoro::fw::CellListModel *chips READ chips CONSTANT)
    Q_PROPERTY(tavoro::fw::CellListModel *channels READ channels CONSTANT)
    Q_PROPERTY(int selectedChip READ selectedChip NOTIFY changed)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY changed)
    Q_PROPERTY(bool categoriesLoading READ categoriesLoading NOTIFY changed)
    Q_PROPERTY(bool categoriesFailed READ categoriesFailed NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(QString failure READ failure NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)

public:
    explicit LiveChannelTrayModel(QObject *parent = nullptr);
    explicit LiveChannelTrayModel(fw::ProviderContainer &container, QObject *parent = nullptr);

    qint64 currentStreamId() const { return m_current; }
    void setCurrentStreamId(qint64 id);
    QString mode() const { return m_mode; }
    void setMode(const QString &mode);
    QString shownCategoryId() const { return m_shown.value_or(QString()); }
    fw::CellListModel *chips() { return &m_chipModel; }
    fw::CellListModel *channels() { return &m_channelModel; }
    const QList<LiveTrayChip> &chipRows() const { return m_chips; }
    const QList<LiveTrayChannel> &channelRows() const { return m_channels; }
    int selectedChip() const;
    int currentIndex() const;
    bool categoriesLoading() const { return m_categoriesLoading; }
    bool categoriesFailed() const { return m_categoriesFailed; }
    bool loading() const { return m_loading; }
    bool failed() const { return !m_failure.isEmpty(); }
    QString failure() const { return m_failure; }
    bool empty() const { return !m_loading && m_failure.isEmpty() && m_channels.isEmpty(); }
    bool settled() const { return m_settled; }

    // A chip: an id, or empty for all channels. Settles the category.
    Q_INVOKABLE void chooseCategory(const QString &id);
    // The player location of the channel at row.
    Q_INVOKABLE QString locationFor(int row) const;

Q_SIGNALS:
    void changed();

private:
    void takeContainer(fw::ProviderContainer &cells) override;
    void start();
    void showCategory(std::optional<QString> id);
    void onSelectedCategoryChannels(const QList<StreamItem> &channels);
    void followCurrentStreamCategory();
    void onRawCatalogue(const QList<StreamItem> &raw);
    void rebuildChips();
    void rebuildChannels();

    fw::ProviderContainer *m_container{nullptr};
    fw::QmlCellBridge m_cells;
    fw::QmlCellBridge m_shownCells;
    fw::QmlCellBridge m_ruleCells;
    qint64 m_current{0};
    QString m_mode{QStringLiteral("grid")};
    std::optional<QString> m_shown;
    bool m_settled{false};
    bool m_followStarted{false};
    std::optional<QList<StreamItem>> m_selectedCategoryChannels;
    bool m_categoriesLoading{true};
    bool m_categoriesFailed{false};
    bool m_loading{true};
    QString m_failure;
    std::optional<LiveTrayCounts> m_counts;
    QList<LiveTrayChip> m_chips;
    QList<LiveTrayChannel> m_channels;
    fw::CellListModel m_chipModel;
    fw::CellListModel m_channelModel;
};

} // namespace tavoro
