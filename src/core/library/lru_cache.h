// A keyed cache that holds at most a fixed number of entries and drops the least recently used
// one when full. Not thread-safe: each owner keeps its own (one per thread where needed).
#pragma once

#include <QHash>

#include <list>
#include <optional>
#include <utility>

namespace tavoro {

template<typename K, typename V>
class LruCache {
public:
    explicit LruCache(qsizetype capacity) : m_capacity(capacity < 1 ? 1 : capacity) {}

    // The value, which becomes the most recently used; nothing when absent.
    const V *find(const K &key)
    {
        const auto it = m_index.constFind(key);
        if (it == m_index.cend())
            return nullptr;
        m_order.splice(m_order.begin(), m_order, *it);
        return &m_order.front().second;
    }

    void insert(const K &key, V value)
    {
        if (const auto it = m_index.constFind(key); it != m_index.cend()) {
            (*it)->second = std::move(value);
            m_order.splice(m_order.begin(), m_order, *it);
            return;
        }
        m_order.emplace_front(key, std::move(value));
        m_index.insert(key, m_order.begin());
        if (m_order.size() > std::size_t(m_capacity)) {
            m_index.remove(m_order.back().first);
            m_order.pop_back();
        }
    }

    void remove(const K &key)
    {
        if (const auto it = m_index.constFind(key); it != m_index.cend()) {
            m_order.erase(*it);
            m_index.erase(it);
        }
    }

    void clear()
    {
        m_order.clear();
        m_index.clear();
    }

    qsizetype size() const { return m_index.size(); }
    qsizetype capacity() const { return m_capacity; }

private:
    using Entry = std::pair<K, V>;
    qsizetype m_capacity;
    std::list<Entry> m_order;
    QHash<K, typename std::list<Entry>::iterator> m_index;
};

} // namespace tavoro
