// A list seen in another order: the records stay where they are and a shared permutation of
// their row numbers says which one stands at each place. Putting 200,000 records in a new order
// then costs 800 KB of numbers instead of a copy of every record (and of every text each record
// holds a reference to, made and later let go on the interface thread).
#pragma once

#include <QList>
#include <QtGlobal>

#include <iterator>
#include <memory>
#include <vector>

namespace tavoro {

template<typename T>
class OrderedList {
public:
    using Order = std::vector<quint32>;
    using value_type = T;

    OrderedList() = default;
    // The list in its own order.
    OrderedList(QList<T> items) : m_items(std::move(items)) {}
    // order: a permutation of the items' row numbers (or of some of them).
    OrderedList(QList<T> items, std::shared_ptr<const Order> order) : m_items(std::move(items)), m_order(std::move(order))
    {
    }

    qsizetype size() const { return m_order ? qsizetype(m_order->size()) : m_items.size(); }
    qsizetype count() const { return size(); }
    bool isEmpty() const { return size() == 0; }
    const T &at(qsizetype i) const { return m_order ? m_items.at(qsizetype((*m_order)[size_t(i)])) : m_items.at(i); }
    const T &operator[](qsizetype i) const { return at(i); }
    const T &first() const { return at(0); }
    const T &last() const { return at(size() - 1); }

    // Where the record at i stands in the underlying list.
    qsizetype sourceRow(qsizetype i) const { return m_order ? qsizetype((*m_order)[size_t(i)]) : i; }
    // The records in their own order, and the order laid over them (none: their own).
    const QList<T> &source() const { return m_items; }
    const std::shared_ptr<const Order> &order() const { return m_order; }

    // The records in this order as a list of their own (the list itself when in its own order).
    QList<T> toList() const
    {
        if (!m_order)
            return m_items;
        QList<T> out;
        out.reserve(size());
        for (const quint32 row : *m_order)
            out.append(m_items.at(qsizetype(row)));
        return out;
    }

    // The same records in the same order and place; no element is compared.
    bool isSharedWith(const OrderedList &other) const
    {
        return m_order == other.m_order && m_items.constData() == other.m_items.constData()
               && m_items.size() == other.m_items.size();
    }

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = qsizetype;
        using pointer = const T *;
        using reference = const T &;

        const_iterator() = default;
        const_iterator(const OrderedList *list, qsizetype i) : m_list(list), m_i(i) {}
        reference operator*() const { return m_list->at(m_i); }
        pointer operator->() const { return &m_list->at(m_i); }
        reference operator[](difference_type n) const { return m_list->at(m_i + n); }
        const_iterator &operator++() { ++m_i; return *this; }
        const_iterator operator++(int) { const_iterator was = *this; ++m_i; return was; }
        const_iterator &operator--() { --m_i; return *this; }
        const_iterator operator--(int) { const_iterator was = *this; --m_i; return was; }
        const_iterator &operator+=(difference_type n) { m_i += n; return *this; }
        const_iterator &operator-=(difference_type n) { m_i -= n; return *this; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator &a, const const_iterator &b) { return a.m_i - b.m_i; }
        friend bool operator==(const const_iterator &a, const const_iterator &b) { return a.m_i == b.m_i; }
        friend auto operator<=>(const const_iterator &a, const const_iterator &b) { return a.m_i <=> b.m_i; }

    private:
        const OrderedList *m_list{nullptr};
        qsizetype m_i{0};
    };

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Element for element.
    friend bool operator==(const OrderedList &a, const OrderedList &b)
    {
        if (a.isSharedWith(b))
            return true;
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (!(a.at(i) == b.at(i)))
                return false;
        return true;
    }

private:
    QList<T> m_items;
    std::shared_ptr<const Order> m_order;
};

} // namespace tavoro
