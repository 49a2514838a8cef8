/*
 * Keeps dialogs in the order they were appended and derives from that list and the top key which
 * are shown and which one is active. append(), remove() and sync() change the rows first and then
 * call refreshShown(), which rewrites both flags. sync() supplies the top key, and the other two
 * reuse the last one it stored.
 */
#include "router_dialog_model.h"

namespace tavoro::fw {

RouterDialogModel::RouterDialogModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int RouterDialogModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_dialogs.size());
}

QVariant RouterDialogModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_dialogs.size())
        return {};
    const RouterDialog &dialog = m_dialogs[index.row()];
    switch (role) {
    case DialogIdRole:
        return dialog.id;
    case SourceRole:
        return dialog.source;
    case PagePropertiesRole:
        return dialog.properties;
    case ShownRole:
        return dialog.shown;
    case ActiveRole:
        return dialog.active;
    default:
        return {};
    }
}

QHash<int, QByteArray> RouterDialogModel::roleNames() const
{
    return {
        {DialogIdRole, "dialogId"},
        {SourceRole, "source"},
        {PagePropertiesRole, "pageProperties"},
        {ShownRole, "shown"},
        {ActiveRole, "active"},
    };
}

void RouterDialogModel::append(const RouterDialog &dialog)
{
    const int row = int(m_dialogs.size());
    beginInsertRows({}, row, row);
    m_dialogs.append(dialog);
    endInsertRows();
    Q_EMIT countChanged();
    // Recomputes the flags against the stored key, so the shown and active values passed in by the
    // caller do not last.
    refreshShown(m_topKey);
}

bool RouterDialogModel::remove(int id)
{
    for (qsizetype i = 0; i < m_dialogs.size(); ++i) {
        if (m_dialogs[i].id == id) {
            beginRemoveRows({}, int(i), int(i));
            m_dialogs.removeAt(i);
            endRemoveRows();
            Q_EMIT countChanged();
            refreshShown(m_topKey);
            // Returning at once matters: the removal has shifted the later rows, and only the
            // first match is meant to go.
            return true;
        }
    }
    return false;
}

void RouterDialogModel::sync(const QList<int> &ownerKeys, int topKey)
{
    bool removed = false;
    // Walks backwards so that removing row i leaves the rows still to be checked at their old
    // positions.
    for (qsizetype i = m_dialogs.size() - 1; i >= 0; --i) {
        if (!ownerKeys.contains(m_dialogs[i].ownerKey)) {
            beginRemoveRows({}, int(i), int(i));
            m_dialogs.removeAt(i);
            endRemoveRows();
            removed = true;
        }
    }
    if (removed)
        Q_EMIT countChanged();
    refreshShown(topKey);
}

void RouterDialogModel::refreshShown(int topKey)
{
    m_topKey = topKey;
    // Stays -1 when no dialog belongs to topKey, and then none becomes active.
    qsizetype activeRow = -1;
    for (qsizetype i = m_dialogs.size() - 1; i >= 0; --i) {
        if (m_dialogs[i].ownerKey == topKey) {
            activeRow = i;
            break;
        }
    }
    // With owner keys 3, 5, 3 and topKey 3, rows 0 and 2 are shown and only row 2 is active. Rows
    // whose flags already fit emit nothing.
    for (qsizetype i = 0; i < m_dialogs.size(); ++i) {
        RouterDialog &dialog = m_dialogs[i];
        const bool shown = dialog.ownerKey == topKey;
        const bool active = i == activeRow;
        if (dialog.shown != shown || dialog.active != active) {
            dialog.shown = shown;
            dialog.active = active;
            const QModelIndex changed = index(int(i));
            Q_EMIT dataChanged(changed, changed, {ShownRole, ActiveRole});
        }
    }
}

} // namespace tavoro::fw
