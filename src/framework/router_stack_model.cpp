/*
 * Keeps a navigation stack as model rows and turns each new stack into the smallest tail change,
 * judged by entry keys. append(), removeLast() and clear() go through setEntries(), so holding,
 * signals and row updates behave alike however the stack changes. Pages fill the first rows; a
 * held page that left the top may follow them as one extra row, which rowCount() includes and
 * count() does not. That row goes when departed() names its key or when setEntries() drops it for
 * a newer page or departure.
 */
#include "router_stack_model.h"

#include <algorithm>

namespace tavoro::fw {

namespace {

QString routerKindName(RouterEntry::Kind kind)
{
    switch (kind) {
    case RouterEntry::Kind::Page:
        return QStringLiteral("page");
    case RouterEntry::Kind::Shell:
        return QStringLiteral("shell");
    case RouterEntry::Kind::Error:
        return QStringLiteral("error");
    }
    return {};
}

} // namespace

RouterStackModel::RouterStackModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int RouterStackModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size()) + (m_departing ? 1 : 0);
}

QVariant RouterStackModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // The bounds check above lets this row through only when m_departing is set, so the
    // dereference below has a value.
    const bool departing = index.row() == m_entries.size();
    const RouterEntry &entry = departing ? *m_departing : m_entries[index.row()];
    switch (role) {
    case EntryKeyRole:
        return entry.key;
    case KindRole:
        return routerKindName(entry.kind);
    case SourceRole:
        return entry.source;
    case PagePropertiesRole:
        return entry.properties;
    case LocationRole:
        return entry.location.toString();
    case TopRole:
        // The departing row sits at index size, one past the last page, so it is not topmost.
        return index.row() == m_entries.size() - 1;
    case DepartingRole:
        return departing;
    default:
        return {};
    }
}

QHash<int, QByteArray> RouterStackModel::roleNames() const
{
    return {
        {EntryKeyRole, "entryKey"},
        {KindRole, "kind"},
        {SourceRole, "source"},
        {PagePropertiesRole, "pageProperties"},
        {LocationRole, "location"},
        {TopRole, "topmost"},
        {DepartingRole, "departing"},
    };
}

// Finds the common start by key, then replaces the tail behind it. From keys 1, 2, 3 to 1, 4 keep
// is 1: rows 1 and 2 go and key 4 enters at row 1. If 3 is held, only key 2's row is removed, 3
// becomes the departing row, and 4 is inserted before it.
void RouterStackModel::setEntries(const QList<RouterEntry> &entries)
{
    const qsizetype oldCount = m_entries.size();
    qsizetype keep = 0;
    while (keep < oldCount && keep < entries.size() && m_entries[keep].key == entries[keep].key)
        ++keep;

    // The old top leaves only if its key is nowhere in the new stack; one that merely moved is not
    // a departure. The keep test comes first and guarantees that last() has an element.
    const bool topLeaves = keep < oldCount && m_held.contains(m_entries.last().key)
                           && std::none_of(entries.begin(), entries.end(), [&](const RouterEntry &e) { return e.key == m_entries.last().key; });
    // a page put on top covers a departure still running; a new departure replaces it
    if (m_departing && (topLeaves || entries.size() > keep))
        dropDeparting();

    if (topLeaves) {
        // Rows between the kept start and the old top go first, so the leaving row directly
        // follows the remaining pages.
        if (keep < oldCount - 1) {
            beginRemoveRows({}, int(keep), int(oldCount - 2));
            for (qsizetype i = keep; i < oldCount - 1; ++i)
                m_held.remove(m_entries[i].key);
            m_entries.remove(keep, oldCount - 1 - keep);
            endRemoveRows();
        }
        // the leaving page's row stays where it is, now after the pages
        m_departing = m_entries.takeLast();
        // One page fewer and one departing row more leave rowCount() unchanged, so this is a data
        // change and not a removal.
        const QModelIndex row = index(int(m_entries.size()));
        Q_EMIT dataChanged(row, row, {TopRole, DepartingRole});
    } else if (keep < oldCount) {
        beginRemoveRows({}, int(keep), int(oldCount - 1));
        for (qsizetype i = keep; i < oldCount; ++i)
            m_held.remove(m_entries[i].key);
        m_entries.resize(keep);
        endRemoveRows();
    }
    // Kept rows take over new values without leaving the model, which is how a changed query
    // reaches a page that stays.
    for (qsizetype i = 0; i < keep; ++i) {
        if (m_entries[i].properties != entries[i].properties || m_entries[i].location != entries[i].location) {
            m_entries[i] = entries[i];
            const QModelIndex changed = index(int(i));
            Q_EMIT dataChanged(changed, changed, {PagePropertiesRole, LocationRole});
        }
    }
    if (keep < entries.size()) {
        beginInsertRows({}, int(keep), int(entries.size() - 1));
        for (qsizetype i = keep; i < entries.size(); ++i)
            m_entries.append(entries[i]);
        endInsertRows();
    }
    // The old top is no longer on top when rows were added above it.
    if (keep > 0 && keep == oldCount && entries.size() > keep) {
        const QModelIndex oldTop = index(int(keep - 1));
        Q_EMIT dataChanged(oldTop, oldTop, {TopRole});
    } else if (keep > 0 && keep == entries.size() && oldCount > keep) {
        const QModelIndex newTop = index(int(keep - 1));
        Q_EMIT dataChanged(newTop, newTop, {TopRole});
    }
    // Compares pages only, so the end of a departure does not signal a new count.
    if (oldCount != m_entries.size())
        Q_EMIT countChanged();
}

// Keys outside the stack are ignored, so a late call cannot leave a key in m_held that no row
// would clear.
void RouterStackModel::holdOnLeave(int key)
{
    if (std::any_of(m_entries.begin(), m_entries.end(), [key](const RouterEntry &e) { return e.key == key; }))
        m_held.insert(key);
}

// The key is compared because another departure may have replaced the one this call speaks of.
void RouterStackModel::departed(int key)
{
    if (m_departing && m_departing->key == key)
        dropDeparting();
}

// Needs m_departing to be set. The entry is reset between the begin and end calls, so rowCount()
// drops by one exactly where the view expects it.
void RouterStackModel::dropDeparting()
{
    const int row = int(m_entries.size());
    beginRemoveRows({}, row, row);
    m_held.remove(m_departing->key);
    m_departing.reset();
    endRemoveRows();
}

void RouterStackModel::append(const RouterEntry &entry)
{
    QList<RouterEntry> next = m_entries;
    next.append(entry);
    setEntries(next);
}

void RouterStackModel::removeLast()
{
    if (m_entries.isEmpty())
        return;
    QList<RouterEntry> next = m_entries;
    next.removeLast();
    setEntries(next);
}

// A held top page still departs here: the count falls to 0 while its row stays until departed().
void RouterStackModel::clear()
{
    setEntries({});
}

} // namespace tavoro::fw
