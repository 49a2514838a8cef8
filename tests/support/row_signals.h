// What a list model told its views since it was watched: structural changes (reset, insert,
// remove, move) and the rows it reported changed. A change to one row that keeps the others'
// delegates shows as no structural change and that row alone in changedRows.
#pragma once

#include <QAbstractItemModel>
#include <QObject>

#include <vector>

namespace tavoro::testing {

struct RowSignals {
    explicit RowSignals(QAbstractItemModel &model)
    {
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            QObject::connect(&model, signal, [this] { ++structural; });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, [this] { ++structural; });
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] {
            ++structural;
            ++resets;
        });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, [this](const QModelIndex &from, const QModelIndex &to) {
            for (int row = from.row(); row <= to.row(); ++row)
                changedRows.push_back(row);
        });
    }

    int structural = 0;
    int resets = 0;
    std::vector<int> changedRows;
};

} // namespace tavoro::testing
