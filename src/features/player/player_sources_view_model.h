// The source menu of the player screen: the playing item's sources as rows, the one the automatic
// row stands for, and the switch to another source (followed by the television while casting).
#pragma once

#include "framework/cell_list_model.h"
#include "framework/qml_cell_bridge.h"
#include "player_cells.h"
#include "track_preferences.h"

#include <QObject>
#include <QString>
#include <qqmlregistration.h>

namespace tavoro {

struct PlayerSourceMenuRow {
    PlaybackSourceRow row;
    qint64 streamId{0};
    bool operator==(const PlayerSourceMenuRow &) const = default;
};

class PlayerSourcesViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed out by PlayerViewModel")
    Q_PROPERTY(tavoro::fw::CellListModel *rows READ rows CONSTANT)
    // The source the automatic row stands for: the first one.
    Q_PROPERTY(QString firstLabel READ firstLabel NOTIFY changed)
    Q_PROPERTY(qint64 firstStreamId READ firstStreamId NOTIFY changed)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY changed)
    // The word an unlabelled source row is called by, followed by its position.
    Q_PROPERTY(QString fallbackTitle READ fallbackTitle WRITE setFallbackTitle NOTIFY changed)

public:
    explicit PlayerSourcesViewModel(fw::ProviderContainer &container, QObject *parent = nullptr);

    // The menu's rows, keyed by stream id.
    fw::CellListModel *rows() { return &m_rows; }
    QString firstLabel() const { return m_sources.isEmpty() ? QString() : m_sources.first().row.label; }
    qint64 firstStreamId() const { return m_sources.isEmpty() ? 0 : m_sources.first().streamId; }
    int selectedIndex() const;
    QString fallbackTitle() const { return m_fallbackTitle; }
    void setFallbackTitle(const QString &title);

    Q_INVOKABLE void switchSource(qint64 streamId);

Q_SIGNALS:
    void changed();

private:
    void show();

    fw::ProviderContainer *m_container;
    fw::QmlCellBridge m_cells;
    QString m_fallbackTitle{QStringLiteral("Source")};
    QList<PlayerSourceMenuRow> m_sources;
    fw::CellListModel m_rows;
};

} // namespace tavoro
