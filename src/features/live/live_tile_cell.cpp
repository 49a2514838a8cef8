#include "live_tile_cell.h"

#include <QMetaMethod>
#include <QMetaProperty>

namespace tavoro {

LiveTileCell::LiveTileCell(QQuickItem *parent) : TileCell(parent)
{
    // the tile over it is what is drawn: the view culling and parking its cells as a scroll goes
    // then changes nothing the renderer draws, which would have it build its whole list again
    setVisible(false);
    connect(this, &TileCell::tileChanged, this, &LiveTileCell::watchTile);
}

LiveTileCell::~LiveTileCell()
{
    // the tile goes back to its pool as the cell goes, and answers to no name there
    if (m_named && m_named == tile())
        m_named->setObjectName(QString());
}

template <typename Field, typename Value, typename Signal>
static bool assignField(LiveTileCell *cell, Field &field, const Value &value, Signal changed)
{
    if (field == value)
        return false;
    field = value;
    Q_EMIT(cell->*changed)();
    return true;
}

void LiveTileCell::setIndex(int index)
{
    if (assignField(this, m_index, index, &LiveTileCell::indexChanged))
        // a cell whose row left the list can outlive it in the view (culled, its index -1) and
        // come back for a row inserted later
        setPooled(index < 0);
}

void LiveTileCell::setStreamId(const QVariant &id)
{
    if (assignField(this, m_streamId, id, &LiveTileCell::streamIdChanged))
        rename();
}

void LiveTileCell::setName(const QString &name)
{
    assignField(this, m_name, name, &LiveTileCell::nameChanged);
}

void LiveTileCell::setLogo(const QString &logo)
{
    assignField(this, m_logo, logo, &LiveTileCell::logoChanged);
}

void LiveTileCell::setCurrentProgram(const QString &programme)
{
    assignField(this, m_currentProgram, programme, &LiveTileCell::currentProgramChanged);
}

void LiveTileCell::setHasCatchup(bool hasCatchup)
{
    assignField(this, m_hasCatchup, hasCatchup, &LiveTileCell::hasCatchupChanged);
}

void LiveTileCell::setPinned(bool pinned)
{
    assignField(this, m_pinned, pinned, &LiveTileCell::pinnedChanged);
}

void LiveTileCell::setPooled(bool pooled)
{
    if (assignField(this, m_pooled, pooled, &LiveTileCell::pooledChanged))
        hold();
}

void LiveTileCell::rename()
{
    QQuickItem *held = tile();
    if (!held)
        return;
    const QString name = m_pooled || !m_streamId.isValid() ? QString() : QStringLiteral("liveTile-") + m_streamId.toString();
    if (held->objectName() != name)
        held->setObjectName(name);
    m_named = held;
}

bool LiveTileCell::nearScreen() const
{
    if (!m_view)
        return true;
    // within a row of the view's edges: a grid makes the cells of a row coming in a few columns
    // a step ahead of it, and each then takes its tile as it is made, rather than the whole
    // row's tiles being handed out in the one step that brings the row in
    const qreal ahead = height();
    const qreal top = m_view->property("contentY").toReal() - ahead;
    return y() + height() > top && y() < top + m_view->height() + 2 * ahead;
}

void LiveTileCell::hold()
{
    // the view keeps cells further past its edges (its current cell wherever a scroll takes
    // it): their tiles go back meanwhile, as those of the cells it lets go do, rather than being
    // drawn off the view
    setHolding(!m_pooled && nearScreen());
}

void LiveTileCell::componentComplete()
{
    watchView();
    TileCell::componentComplete();
}

void LiveTileCell::watchView()
{
    // the view sets itself as the parent of its content item, which holds the cells
    QQuickItem *content = parentItem();
    QQuickItem *view = content ? content->parentItem() : nullptr;
    if (m_view || !view)
        return;
    QQmlAttachedPropertiesFunc attaching = nullptr;
    for (const QMetaObject *type = view->metaObject(); type && !attaching; type = type->superClass())
        attaching = qmlAttachedPropertiesFunction(this, type);
    QObject *attached = attaching ? qmlAttachedPropertiesObject(this, attaching, true) : nullptr;
    if (!attached)
        return;
    const QMetaObject *type = attached->metaObject();
    const int pooledSignal = type->indexOfSignal("pooled()");
    const int reusedSignal = type->indexOfSignal("reused()");
    if (pooledSignal < 0 || reusedSignal < 0)
        return;
    static const int parkedSlot = staticMetaObject.indexOfSlot("parkedByView()");
    static const int reusedSlot = staticMetaObject.indexOfSlot("reusedByView()");
    static const int holdSlot = staticMetaObject.indexOfSlot("hold()");
    QMetaObject::connect(attached, pooledSignal, this, parkedSlot);
    QMetaObject::connect(attached, reusedSignal, this, reusedSlot);
    const QMetaObject *viewType = view->metaObject();
    QMetaObject::connect(view, viewType->indexOfSignal("contentYChanged()"), this, holdSlot);
    QMetaObject::connect(view, viewType->indexOfSignal("heightChanged()"), this, holdSlot);
    connect(this, &QQuickItem::yChanged, this, &LiveTileCell::hold);
    m_view = view;
}

void LiveTileCell::parkedByView()
{
    setPooled(true);
}

void LiveTileCell::reusedByView()
{
    setPooled(false);
}

void LiveTileCell::watchTile()
{
    // one given back answers to no name, unless a cell took it meanwhile and named it
    if (m_named && m_named != tile()) {
        const QQuickItem *holder = m_named->property("cell").value<QQuickItem *>();
        if (!holder || holder == this)
            m_named->setObjectName(QString());
        m_named = nullptr;
    }
    rename();
}

} // namespace tavoro
