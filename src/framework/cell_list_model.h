// A QAbstractListModel whose rows come from a cell holding a list (std::vector, QList, or an
// AsyncValue of one: empty until data arrives). Each role maps a row to a QVariant.
//
//   m_channels.bind(liveChannelsProvider, {{"title", [](const StreamItem &s) { return s.name; }},
//                                          {"streamId", [](const StreamItem &s) { return s.streamId; }}});
#pragma once

#include "cells.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QVariant>

#include <memory>
#include <type_traits>

namespace tavoro::fw {

namespace detail {
template<typename L>
const L *cellListOf(const L &list)
{
    return &list;
}
template<typename L>
const L *cellListOf(const AsyncValue<L> &value)
{
    return value.valueOrNull();
}
template<typename V>
using CellListOf = std::remove_cvref_t<decltype(*cellListOf(std::declval<const V &>()))>;
} // namespace detail

class CellListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    template<typename Row>
    struct Role {
        QByteArray name;
        std::function<QVariant(const Row &)> value;
    };

    explicit CellListModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    // Follows the cell until rebound or destroyed; the model is reset when the row count changes,
    // otherwise its rows report dataChanged.
    template<typename P, typename Row = typename detail::CellListOf<typename P::Value>::value_type>
    void bind(const P &provider, std::vector<Role<Row>> roles, ProviderContainer &container = appContainer())
    {
        using V = typename P::Value;
        using List = detail::CellListOf<V>;
        m_subscription.close();
        QHash<int, QByteArray> names;
        auto fns = std::make_shared<std::vector<std::function<QVariant(const Row &)>>>();
        for (auto &r : roles) {
            names.insert(Qt::UserRole + static_cast<int>(fns->size()), r.name);
            fns->push_back(std::move(r.value));
        }
        m_roleNames = std::move(names);
        auto apply = [this, fns](const V &value) {
            const List *list = detail::cellListOf(value);
            auto rows = std::make_shared<const List>(list ? *list : List{});
            setRows(static_cast<int>(rows->size()), [rows, fns](int row, int role) -> QVariant {
                const auto index = static_cast<std::size_t>(role - Qt::UserRole);
                if (row < 0 || row >= static_cast<int>(rows->size()) || index >= fns->size())
                    return {};
                return (*fns)[index]((*rows)[row]);
            });
        };
        m_subscription = container.listen(provider, apply);
        try {
            apply(container.read(provider));
        } catch (...) {
            setRows(0, [](int, int) { return QVariant(); }); // a failed build shows no rows
        }
    }

    int count() const { return m_count; }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_count; }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override { return m_roleNames; }

signals:
    void countChanged();

private:
    void setRows(int count, std::function<QVariant(int row, int role)> rows);

    Subscription m_subscription;
    QHash<int, QByteArray> m_roleNames;
    std::function<QVariant(int, int)> m_rows;
    int m_count{0};
};

} // namespace tavoro::fw
