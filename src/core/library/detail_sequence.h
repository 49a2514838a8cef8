// The list a title was picked from and where it stood, so a detail page can step to the title
// before and after it. Films and shows share it; idOf tells two records of one title apart.
#pragma once

#include "core/models/ordered_list.h"

#include <QList>

#include <optional>

namespace tavoro {

template<typename T, auto IdOf>
class DetailSequence {
public:
    DetailSequence() = default;
    DetailSequence(QList<T> items, int index) : m_items(std::move(items)), m_index(index) {}
    // A sorted library list: the order over its records, not a copy of them.
    DetailSequence(OrderedList<T> items, int index) : m_items(std::move(items)), m_index(index) {}

    const OrderedList<T> &items() const { return m_items; }
    int index() const { return m_index; }

    // The remembered position when it still holds the title, else the first that does; -1: absent.
    int indexOf(const T &item) const
    {
        const auto id = IdOf(item);
        if (m_index >= 0 && m_index < m_items.size() && IdOf(m_items.at(m_index)) == id)
            return m_index;
        for (int i = 0; i < m_items.size(); ++i)
            if (IdOf(m_items.at(i)) == id)
                return i;
        return -1;
    }
    // No wrap-around at either end.
    std::optional<T> nextOf(const T &item) const
    {
        const int i = indexOf(item);
        if (i < 0 || i >= m_items.size() - 1)
            return std::nullopt;
        return m_items.at(i + 1);
    }
    std::optional<T> previousOf(const T &item) const
    {
        const int i = indexOf(item);
        if (i < 1)
            return std::nullopt;
        return m_items.at(i - 1);
    }

    // step 1: the next title, -1: the previous one.
    std::optional<T> neighbourOf(const T &item, int step) const { return step > 0 ? nextOf(item) : previousOf(item); }

private:
    OrderedList<T> m_items;
    int m_index{-1};
};

// The neighbour of a title in the list it was picked from; none without a list.
template<typename T, auto IdOf>
std::optional<T> detailNeighbour(const std::optional<DetailSequence<T, IdOf>> &sequence, const T &item, int step)
{
    return sequence ? sequence->neighbourOf(item, step) : std::nullopt;
}

} // namespace tavoro
