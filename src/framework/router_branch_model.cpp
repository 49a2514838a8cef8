/*
 * Exposes a list of branch states to QML as a flat model. Its owner replaces the whole list
 * through reset() or one row through update(), and views read the values back by role through
 * data(). Both writers emit the model signals themselves, so views follow each change.
 */
#include "router_branch_model.h"

namespace tavoro::fw {

RouterBranchModel::RouterBranchModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int RouterBranchModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent means a view is asking for children of a row; a flat list has none.
    return parent.isValid() ? 0 : int(m_branches.size());
}

QVariant RouterBranchModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_branches.size())
        return {};
    const RouterBranchState &branch = m_branches[index.row()];
    switch (role) {
    case BranchIndexRole:
        return index.row();
    case RootLocationRole:
        return branch.rootLocation;
    case LocationRole:
        return branch.location;
    case BuiltRole:
        return branch.built;
    case CurrentRole:
        return branch.current;
    default:
        return {};
    }
}

QHash<int, QByteArray> RouterBranchModel::roleNames() const
{
    return {
        {BranchIndexRole, "branchIndex"},
        {RootLocationRole, "rootLocation"},
        {LocationRole, "location"},
        {BuiltRole, "built"},
        {CurrentRole, "current"},
    };
}

void RouterBranchModel::reset(const QList<RouterBranchState> &branches)
{
    beginResetModel();
    m_branches = branches;
    endResetModel();
}

void RouterBranchModel::update(int index, const RouterBranchState &state)
{
    // An index outside the list is ignored, so before the first reset() this does nothing.
    if (index < 0 || index >= m_branches.size())
        return;
    RouterBranchState &branch = m_branches[index];
    QList<int> roles;
    if (branch.location != state.location)
        roles.append(LocationRole);
    if (branch.built != state.built)
        roles.append(BuiltRole);
    if (branch.current != state.current)
        roles.append(CurrentRole);
    if (roles.isEmpty())
        return;
    // The row is stored before the signal, since views call data() from inside it and must find
    // the new values.
    branch = state;
    const QModelIndex changed = this->index(index);
    Q_EMIT dataChanged(changed, changed, roles);
}

} // namespace tavoro::fw
