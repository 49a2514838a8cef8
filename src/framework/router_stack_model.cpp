#include "router_stack_model.h"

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
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant RouterStackModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const RouterEntry &entry = m_entries[index.row()];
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
        return index.row() == m_entries.size() - 1;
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
    };
}

void RouterStackModel::setEntries(const QList<RouterEntry> &entries)
{
    const qsizetype oldCount = m_entries.size();
    qsizetype keep = 0;
    while (keep < oldCount && keep < entries.size() && m_entries[keep].key == entries[keep].key)
        ++keep;

    if (keep < oldCount) {
        beginRemoveRows({}, int(keep), int(oldCount - 1));
        m_entries.resize(keep);
        endRemoveRows();
    }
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
    if (oldCount != m_entries.size())
        Q_EMIT countChanged();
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

void RouterStackModel::clear()
{
    setEntries({});
}

} // namespace tavoro::fw
