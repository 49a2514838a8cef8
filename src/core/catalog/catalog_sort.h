#pragma once

// Sorts any catalogue list by a sort mode (date added, rating, title), stably, with items that
// have no key last in their input order. Keys are taken on the calling thread with pauses for the
// event loop; large lists are ordered and copied into their new order on a background worker.

#include "core/catalog_store/catalog_yield.h"
#include "core/models/catalog_sort_mode.h"
#include "framework/background_job.h"
#include "framework/huge_pages.h"
#include "framework/worker_pool.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavoro {

// Seconds since the epoch: a positive integer as is, else an ISO 8601 date-time (local time
// when no zone is given); none for anything else.
std::optional<qint64> catalogAddedEpoch(const std::optional<QString> &added);

namespace catalogsort {

constexpr qsizetype kKeyYieldEvery = 750;
constexpr qsizetype kBackgroundSortFrom = 3000;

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

}  // namespace catalogsort

// Gives back the same list for `provider` or fewer than 2 items, else a new sorted list.
template<typename T, typename AddedOf, typename TitleOf, typename RatingOf>
QCoro::Task<QList<T>> sortCatalog(QList<T> items, CatalogSortMode mode, AddedOf addedOf, TitleOf titleOf,
                                  RatingOf ratingOf)
{
    if (mode == CatalogSortMode::provider || items.size() < 2)
        co_return items;
    QList<catalogsort::SortKey> keys;
    keys.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0 && i % catalogsort::kKeyYieldEvery == 0)
            co_await yieldToEventLoop();
        const T &item = items[i];
        switch (mode) {
        case CatalogSortMode::newest:
        case CatalogSortMode::oldest:
            keys.append(catalogsort::addedKey(addedOf(item)));
            break;
        case CatalogSortMode::rating:
            keys.append(catalogsort::ratingKey(ratingOf(item)));
            break;
        default:
            keys.append(catalogsort::memoTitleKey(titleOf(item)));
            break;
        }
    }
    if (items.size() < catalogsort::kBackgroundSortFrom)
        co_return catalogsort::_inOrder(items, catalogsort::_sortedOrder(keys, mode));
    // a large list is ordered and copied on a worker: copying its records costs more than
    // ordering them, and the event loop keeps running meanwhile
    struct Job {
        QList<T> items;
        QList<catalogsort::SortKey> keys;
        CatalogSortMode mode;
    };
    // the viewer waits for it: ahead of queued background work
    co_return co_await fw::runInBackground(
        fw::WorkerPool::shared(), Job{std::move(items), std::move(keys), mode},
        [](const Job &job) { return catalogsort::_inOrder(job.items, catalogsort::_sortedOrder(job.keys, job.mode)); },
        fw::JobOptions{.priority = 1});
}

}  // namespace tavoro
