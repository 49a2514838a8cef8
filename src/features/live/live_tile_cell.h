// The logo grid's cell: the holder its view makes for one channel's row, never drawn, over which
// one of the grid's kept tiles lies (TileCell, its pool kept in the view's content). The row's
// roles, the name its tile answers to, its parking in the view's reuse pool and when it holds a
// tile live here in C++: a cell is made for every tile a scroll brings, and the same in QML was a
// screen of strings, property storage and contexts for the script collector. It takes its pool
// and size from its view (TilePool.pool, TilePool.cellSize), so it has no binding either.
#pragma once

#include "shared/tile_cell.h"

#include <QMetaObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QVariant>

namespace tavoro {

class LiveTileCell : public TileCell {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged REQUIRED)
    Q_PROPERTY(QVariant streamId READ streamId WRITE setStreamId NOTIFY streamIdChanged REQUIRED)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged REQUIRED)
    Q_PROPERTY(QString logo READ logo WRITE setLogo NOTIFY logoChanged REQUIRED)
    Q_PROPERTY(QString currentProgram READ currentProgram WRITE setCurrentProgram NOTIFY currentProgramChanged REQUIRED)
    Q_PROPERTY(bool hasCatchup READ hasCatchup WRITE setHasCatchup NOTIFY hasCatchupChanged REQUIRED)
    Q_PROPERTY(bool pinned READ pinned WRITE setPinned NOTIFY pinnedChanged REQUIRED)
    // parked in its view's reuse pool, or outliving its row (index -1): it holds no tile
    Q_PROPERTY(bool pooled READ pooled NOTIFY pooledChanged)

public:
    explicit LiveTileCell(QQuickItem *parent = nullptr);
    ~LiveTileCell() override;

    int index() const { return m_index; }
    void setIndex(int index);
    QVariant streamId() const { return m_streamId; }
    void setStreamId(const QVariant &id);
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString logo() const { return m_logo; }
    void setLogo(const QString &logo);
    QString currentProgram() const { return m_currentProgram; }
    void setCurrentProgram(const QString &programme);
    bool hasCatchup() const { return m_hasCatchup; }
    void setHasCatchup(bool hasCatchup);
    bool pinned() const { return m_pinned; }
    void setPinned(bool pinned);
    bool pooled() const { return m_pooled; }

Q_SIGNALS:
    void indexChanged();
    void streamIdChanged();
    void nameChanged();
    void logoChanged();
    void currentProgramChanged();
    void hasCatchupChanged();
    void pinnedChanged();
    void pooledChanged();

protected:
    void componentComplete() override;

private Q_SLOTS:
    void parkedByView();
    void reusedByView();
    // whether the cell holds a tile: not parked, and within a row of the view
    void hold();

private:
    void setPooled(bool pooled);
    // the tile held answers to the channel's name, one given back to none
    void rename();
    // the view's attached object says when it parks the cell and takes it out again, and the
    // view's scroll where it lies
    void watchView();
    void watchTile();
    bool nearScreen() const;

    int m_index{-1};
    QVariant m_streamId;
    QString m_name;
    QString m_logo;
    QString m_currentProgram;
    bool m_hasCatchup{false};
    bool m_pinned{false};
    bool m_pooled{false};
    // the view watched (its attached object, its scroll)
    QPointer<QQuickItem> m_view;
    QPointer<QQuickItem> m_named;
};

} // namespace tavoro
