#include "cell_list_model.h"

namespace tavoro::fw {

QVariant CellListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_rows)
        return {};
    return m_rows(index.row(), role);
}

void CellListModel::setRows(int count, std::function<QVariant(int, int)> rows)
{
    if (count == m_count && m_rows) {
        m_rows = std::move(rows);
        if (count > 0)
            emit dataChanged(index(0), index(count - 1));
        return;
    }
    beginResetModel();
    m_rows = std::move(rows);
    m_count = count;
    endResetModel();
    emit countChanged();
}

} // namespace tavoro::fw
