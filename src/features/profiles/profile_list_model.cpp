#include "profile_list_model.h"

namespace tavoro {

QVariant ProfileListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ProfileRow &r = m_rows.at(index.row());
    switch (role) {
    case IdRole:
        return r.id;
    case NameRole:
        return r.name;
    case EmojiRole:
        return r.emoji;
    case AccentRole:
        return r.accent;
    case ActiveRole:
        return r.active;
    case LastActiveRole:
        return r.lastActive;
    case InUseElsewhereRole:
        return r.inUseElsewhere;
    case StatusRole:
        return r.status;
    default:
        return {};
    }
}

QHash<int, QByteArray> ProfileListModel::roleNames() const
{
    return {{IdRole, "profileId"},     {NameRole, "name"},         {EmojiRole, "emoji"},
            {AccentRole, "accent"},    {ActiveRole, "active"},     {LastActiveRole, "lastActive"},
            {InUseElsewhereRole, "inUseElsewhere"}, {StatusRole, "status"}};
}

void ProfileListModel::setRows(QList<ProfileRow> rows)
{
    bool sameIds = rows.size() == m_rows.size();
    for (qsizetype i = 0; sameIds && i < rows.size(); ++i)
        sameIds = rows[i].id == m_rows[i].id;
    if (sameIds) {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows[i] == m_rows[i])
                continue;
            m_rows[i] = rows[i];
            Q_EMIT dataChanged(index(int(i)), index(int(i)));
        }
        return;
    }
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    Q_EMIT countChanged();
}

} // namespace tavoro
