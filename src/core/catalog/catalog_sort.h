#pragma once

// Sorts any catalogue list by a sort mode (date added, rating, title), stably, with items that
// have no key last in their input order. Keys are taken on the calling thread with pauses for the
// event loop; large lists are compared on a background worker, which sees only the keys.

#include "core/catalog_store/catalog_yield.h"
#include "core/models/catalog_sort_mode.h"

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
// titleKey through a process-wide memo keyed by the title's text buffer, which records copied
// from one catalogue share: sorting it by title again (another category, another visit) skips
// the normalisation. Safe from any thread. Costs about 130 bytes per keyed title and keeps the
// titles' text alive; emptied once it holds kTitleKeysKept titles.
SortKey memoTitleKey(const QString &title);
constexpr qsizetype kTitleKeysKept = 300000;

QList<int> _sortedOrder(const QList<SortKey> &keys, CatalogSortMode mode);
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
    QList<int> order;
    if (items.size() >= catalogsort::kBackgroundSortFrom)
        order = co_await catalogsort::_sortedOrderInBackground(std::move(keys), mode);
    else
        order = catalogsort::_sortedOrder(keys, mode);
    QList<T> sorted;
    sorted.reserve(items.size());
    for (int pos : order)
        sorted.append(items[pos]);
    co_return sorted;
}

}  // namespace tavoro
