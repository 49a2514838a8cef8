#pragma once

// Groups of a catalogue as one list of entries in group order: group d holds items[starts[d]]
// up to items[starts[d + 1]], best first, and its first entry is already the group's
// representative. The entries behind the first are the group's other variants as they were
// read; the first differs from its variant only in what the representative takes from the
// others (artwork, year, TMDB id), never in its id, name, category or container. No list per
// group and no second copy of a group's entry: what a build of a large catalogue needs.

#include <QList>
#include <QTypeInfo>

#include <cstring>

#include <span>
#include <vector>

namespace tavoro {

template<typename T>
struct CatalogGroupRows {
    QList<T> items;
    std::vector<qsizetype> starts{0};

    qsizetype count() const { return qsizetype(starts.size()) - 1; }
    T &representative(qsizetype d) { return items[starts[size_t(d)]]; }
    const T &representative(qsizetype d) const { return items[starts[size_t(d)]]; }
    std::span<const T> members(qsizetype d) const
    {
        return {items.constData() + starts[size_t(d)], size_t(starts[size_t(d) + 1] - starts[size_t(d)])};
    }
};

// list[p] becomes the entry that was at order[p] (order is a permutation), each moved once.
template<typename T>
void permuteCatalogEntries(QList<T> &list, const std::vector<qsizetype> &order)
{
    std::vector<char> done(order.size(), 0);
    T *data = list.data();
    if constexpr (QTypeInfo<T>::isRelocatable) {
        // an entry that may be moved in memory goes by its bytes: a record of many optional
        // texts costs far less to copy than to move field by field
        alignas(T) unsigned char first[sizeof(T)];
        for (size_t p = 0; p < order.size(); ++p) {
            if (done[p])
                continue;
            std::memcpy(first, static_cast<void *>(data + p), sizeof(T));
            for (size_t q = p;;) {
                done[q] = 1;
                const size_t from = size_t(order[q]);
                if (from == p) {
                    std::memcpy(static_cast<void *>(data + q), first, sizeof(T));
                    break;
                }
                std::memcpy(static_cast<void *>(data + q), static_cast<const void *>(data + from), sizeof(T));
                q = from;
            }
        }
        return;
    }
    for (size_t p = 0; p < order.size(); ++p) {
        if (done[p])
            continue;
        T first = std::move(data[p]);
        for (size_t q = p;;) {
            done[q] = 1;
            const size_t from = size_t(order[q]);
            if (from == p) {
                data[q] = std::move(first);
                break;
            }
            data[q] = std::move(data[from]);
            q = from;
        }
    }
}

// Whether order names every entry of a list of count exactly once.
inline bool namesEachEntryOnce(const std::vector<qsizetype> &order, qsizetype count)
{
    if (order.size() != size_t(count))
        return false;
    std::vector<char> seen(size_t(count), 0);
    for (const qsizetype m : order) {
        if (m < 0 || m >= count || seen[size_t(m)])
            return false;
        seen[size_t(m)] = 1;
    }
    return true;
}

// The rows of a list whose group g (in order) holds list[order[starts[g]]] up to
// list[order[starts[g + 1]]]: the entries are moved when each is named once, else copied.
template<typename T>
CatalogGroupRows<T> catalogGroupRows(QList<T> &&list, const std::vector<qsizetype> &order,
                                     const std::vector<qsizetype> &starts)
{
    CatalogGroupRows<T> rows;
    rows.starts = starts;
    if (namesEachEntryOnce(order, list.size())) {
        list.detach();
        permuteCatalogEntries(list, order);
        rows.items = std::move(list);
    } else {
        rows.items.reserve(qsizetype(order.size()));
        for (const qsizetype m : order)
            rows.items.append(std::as_const(list)[m]);
        list = {};
    }
    return rows;
}

}  // namespace tavoro
