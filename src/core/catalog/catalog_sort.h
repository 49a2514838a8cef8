#pragma once

// Sorts any catalogue list by a sort mode (date added, rating, title), stably, with items that
// have no key last in their input order. The library's lists get an order over the list (row
// numbers) instead of a copy; a large list is keyed and ordered on a background worker, a small
// one on the calling thread with pauses for the event loop.

#include "core/catalog_store/catalog_yield.h"
#include "core/models/catalog_sort_mode.h"
#include "core/models/ordered_list.h"
#include "framework/background_job.h"
#include "framework/huge_pages.h"
#include "framework/worker_pool.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tavoro {

// Seconds since the epoch: a positive integer as is, else an ISO 8601 date-time (local time
// when no zone is given); none for anything else.
std::optional<qint64> catalogAddedEpoch(const std::optional<QString> &added);

namespace catalogsort {

constexpr qsizetype kKeyYieldEvery = 750;
constexpr qsizetype kBackgroundSortFrom = 3000;
// A list this long is keyed in runs of at least this many rows, on threads of their own.
constexpr qsizetype kKeyRunFrom = 20000;

// One item's key; which field counts depends on the mode.
struct SortKey {
    bool present{false};
    qint64 epoch{0};
    double rating{0};
    QString title;
};

SortKey addedKey(const std::optional<QString> &added);
SortKey ratingKey(std::optional<double> rating);
// Clean title (else the whole title), trimmed, lower-cased, accents folded.
SortKey titleKey(const QString &title);
// titleKey through a process-wide memo keyed by the title's text, so any copy of a title (the
// same film read again from another of the catalogue's files, another category, another visit)
// skips the normalisation. Safe from any thread. Costs about 130 bytes per keyed title; emptied
// once it holds kTitleKeysKept titles.
SortKey memoTitleKey(const QString &title);
constexpr qsizetype kTitleKeysKept = 300000;
// Keys the titles the memo lacks, ahead of the sorts that will need them (a whole catalogue, on a
// worker: normalising 200,000 titles takes most of a second). A memo too full for them is
// emptied first, then filled with as many as it keeps. Returns how many titles were keyed here.
qsizetype warmTitleKeys(const QList<QString> &titles);
// Empties the memo (benchmarks of a first sort).
void _forgetTitleKeys();

using Rows = std::vector<quint32>;

// The keys of a list (or of a run of its rows from firstRow on) in one mode, added row by row,
// then put in order. Numbers (dates, ratings) are ordered by a radix sort, titles by their first
// letters and then their whole key.
class RowKeys {
public:
    RowKeys(CatalogSortMode mode, qsizetype count, qsizetype firstRow = 0);
    CatalogSortMode mode() const { return m_mode; }
    void addAdded(const std::optional<QString> &added);
    void addRating(std::optional<double> rating);
    // through the memo, looked up in runs; the keys are read where the memo keeps them
    void addTitle(QString title);
    void add(const SortKey &key);
    // Keyed rows by key, ties in input order; then the unkeyed rows in input order.
    Rows sorted() &&;

    struct Numbered {
        quint64 number;
        quint32 row;
    };
    struct TitlePrefix {
        quint64 high{0};
        quint64 low{0};
        auto operator<=>(const TitlePrefix &) const = default;
    };
    struct Titled {
        TitlePrefix prefix;
        // the row's key: kept by the memo (whose keys this holds) or in m_own
        const QString *title;
        quint32 row;
    };
    struct KeptKey;

private:
    friend Rows _sortedRowsInParts(CatalogSortMode, qsizetype, const std::function<void(RowKeys &, qsizetype, qsizetype)> &);
    void addNumber(std::optional<quint64> number);
    void addKept(const KeptKey *key);
    void lookUpTitles();
    // The keyed titles by key (the sort of one run, or all), then the rest.
    void sortTitles();
    void appendNumbers(RowKeys &&later);

    CatalogSortMode m_mode;
    quint32 m_first;
    quint32 m_next;
    std::vector<Numbered> m_numbered;
    // the memo's keys read here, kept alive while this compares them
    std::vector<std::shared_ptr<const void>> m_stores;
    std::deque<QString> m_own;
    std::vector<Titled> m_titled;
    std::vector<QString> m_waiting;
    Rows m_unkeyed;
};

// Keys the rows [from, to) of a list of count items into keys (made for that run), on threads of
// their own in parts for a large list, and gives the rows in sort order.
Rows _sortedRowsInParts(CatalogSortMode mode, qsizetype count,
                        const std::function<void(RowKeys &keys, qsizetype from, qsizetype to)> &keyRun);

template<typename T, typename AddedOf, typename TitleOf, typename RatingOf>
void _addKey(RowKeys &keys, const T &item, const AddedOf &addedOf, const TitleOf &titleOf, const RatingOf &ratingOf)
{
    switch (keys.mode()) {
    case CatalogSortMode::newest:
    case CatalogSortMode::oldest:
        keys.addAdded(addedOf(item));
        break;
    case CatalogSortMode::rating:
        keys.addRating(ratingOf(item));
        break;
    default:
        keys.addTitle(titleOf(item));
        break;
    }
}

// The rows of items in sort order, keyed and ordered here (any thread).
template<typename T, typename AddedOf, typename TitleOf, typename RatingOf>
Rows sortedRows(const QList<T> &items, CatalogSortMode mode, const AddedOf &addedOf, const TitleOf &titleOf,
                const RatingOf &ratingOf)
{
    return _sortedRowsInParts(mode, items.size(), [&](RowKeys &keys, qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i)
            _addKey(keys, items.at(i), addedOf, titleOf, ratingOf);
    });
}

QList<int> _sortedOrder(const QList<SortKey> &keys, CatalogSortMode mode);

// The items in the given order.
template<typename T>
QList<T> _inOrder(const QList<T> &items, const QList<int> &order)
{
    QList<T> out;
    out.reserve(order.size());
    // a large list fills fresh memory: a fault per page costs more than the copying itself
    fw::adviseHugePagesForReserve(out);
    for (int pos : order)
        out.append(items[pos]);
    return out;
}
QCoro::Task<QList<int>> _sortedOrderInBackground(QList<SortKey> keys, CatalogSortMode mode);

// What a worker is handed to key and order a large list.
template<typename T, typename AddedOf, typename TitleOf, typename RatingOf>
struct SortJob {
    QList<T> items;
    CatalogSortMode mode;
    AddedOf addedOf;
    TitleOf titleOf;
    RatingOf ratingOf;
};

}  // namespace catalogsort

// The items in sort order: the list in its own order for `provider` or fewer than 2 items, else
// an order over the very same list.
template<typename T, typename AddedOf, typename TitleOf, typename RatingOf>
QCoro::Task<OrderedList<T>> sortCatalogOrder(QList<T> items, CatalogSortMode mode, AddedOf addedOf, TitleOf titleOf,
                                             RatingOf ratingOf)
{
    using Rows = catalogsort::Rows;
    if (mode == CatalogSortMode::provider || items.size() < 2)
        co_return OrderedList<T>(std::move(items));
    if (items.size() < catalogsort::kBackgroundSortFrom) {
        // titles never keyed are normalised one by one: with pauses for the event loop
        catalogsort::RowKeys keys(mode, items.size());
        // read only: the list is shared with the cell it came from, and a write access would copy it
        const QList<T> &shared = items;
        for (qsizetype i = 0; i < shared.size(); ++i) {
            if (i > 0 && i % catalogsort::kKeyYieldEvery == 0)
                co_await yieldToEventLoop();
            catalogsort::_addKey(keys, shared[i], addedOf, titleOf, ratingOf);
        }
        auto rows = std::make_shared<const Rows>(std::move(keys).sorted());
        co_return OrderedList<T>(std::move(items), std::move(rows));
    }
    // a large list is keyed and ordered on a worker while the event loop keeps running
    using Job = catalogsort::SortJob<T, AddedOf, TitleOf, RatingOf>;
    // the viewer waits for it: ahead of queued background work
    std::shared_ptr<const Rows> rows = co_await fw::runInBackground(
        fw::WorkerPool::shared(), Job{items, mode, addedOf, titleOf, ratingOf},
        [](const Job &job) {
            return std::make_shared<const Rows>(
                catalogsort::sortedRows(job.items, job.mode, job.addedOf, job.titleOf, job.ratingOf));
        },
        fw::JobOptions{.priority = 1});
    co_return OrderedList<T>(std::move(items), std::move(rows));
}

// Gives back the same list for `provider` or fewer than 2 items, else a new sorted list (a large
// one keyed, ordered and copied on a worker).
template<typename T, typename AddedOf, typename TitleOf, typename RatingOf>
QCoro::Task<QList<T>> sortCatalog(QList<T> items, CatalogSortMode mode, AddedOf addedOf, TitleOf titleOf,
                                  RatingOf ratingOf)
{
    if (mode == CatalogSortMode::provider || items.size() < 2)
        co_return items;
    if (items.size() < catalogsort::kBackgroundSortFrom) {
        const OrderedList<T> ordered = co_await sortCatalogOrder(std::move(items), mode, addedOf, titleOf, ratingOf);
        co_return ordered.toList();
    }
    using Job = catalogsort::SortJob<T, AddedOf, TitleOf, RatingOf>;
    co_return co_await fw::runInBackground(
        fw::WorkerPool::shared(), Job{std::move(items), mode, addedOf, titleOf, ratingOf},
        [](const Job &job) {
            const catalogsort::Rows rows = catalogsort::sortedRows(job.items, job.mode, job.addedOf, job.titleOf, job.ratingOf);
            QList<T> out;
            out.reserve(qsizetype(rows.size()));
            // a large list fills fresh memory: a fault per page costs more than the copying itself
            fw::adviseHugePagesForReserve(out);
            for (const quint32 row : rows)
                out.append(job.items.at(qsizetype(row)));
            return out;
        },
        fw::JobOptions{.priority = 1});
}

}  // namespace tavoro
