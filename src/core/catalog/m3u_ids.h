#pragma once

// Record ids of a playlist: a stable hash of the address, moved on deterministically when taken.

#include "m3u_parser.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tavoro {

// The ids handed out, in one open-addressed table: a playlist claims one id per entry, and a
// node per id would cost an allocation each.
class M3uUsedIds {
public:
    void reserve(qsizetype count)
    {
        if (count * 2 > qsizetype(m_slots.size()))
            rehash(count);
    }

    // False when the id was taken already.
    bool insert(qint64 id)
    {
        if (id == kFree) {
            const bool fresh = !m_hasFreeMarker;
            m_hasFreeMarker = true;
            return fresh;
        }
        if ((m_count + 1) * 2 > qsizetype(m_slots.size()))
            rehash(m_count + 1);
        if (!place(id))
            return false;
        ++m_count;
        return true;
    }

private:
    static constexpr qint64 kFree = -1;

    bool place(qint64 id)
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t at = std::size_t((quint64(id) * 0x9E3779B97F4A7C15ull) >> 20) & mask;
        while (m_slots[at] != kFree) {
            if (m_slots[at] == id)
                return false;
            at = (at + 1) & mask;
        }
        m_slots[at] = id;
        return true;
    }

    void rehash(qsizetype count)
    {
        std::size_t size = 16;
        while (size < std::size_t(count) * 2)
            size *= 2;
        size = std::max(size, m_slots.size() * 2);
        std::vector<qint64> old(size, kFree);
        old.swap(m_slots);
        for (const qint64 id : old) {
            if (id != kFree)
                place(id);
        }
    }

    std::vector<qint64> m_slots;
    qsizetype m_count{0};
    bool m_hasFreeMarker{false};
};

// One id space per record kind; an id already handed out moves on to the hash of the text with
// "#1", "#2", ... so entries never shadow each other and a re-parse gives the same ids.
class M3uIdSpace {
public:
    explicit M3uIdSpace(int *collisions) : m_collisions(collisions) {}

    qint64 claim(const QString &text)
    {
        const qint64 id = m3u::stableId(text);
        if (take(id))
            return id;
        ++*m_collisions;
        // Ids are never given back, so a text met again goes on after the suffixes it tried
        // last time: a playlist repeating one address costs constant time per entry.
        int &next = m_nextSuffix[text];
        for (next = std::max(next, 1);; ++next) {
            const qint64 moved = m3u::stableId(text + u'#' + QString::number(next));
            if (take(moved)) {
                ++next;
                return moved;
            }
        }
    }

    void reserve(qsizetype size) { m_used.reserve(size); }

    bool take(qint64 id) { return m_used.insert(id); }

private:
    M3uUsedIds m_used;
    // Only texts whose own hash was taken are remembered.
    QHash<QString, int> m_nextSuffix;
    int *m_collisions;
};

}  // namespace tavoro
