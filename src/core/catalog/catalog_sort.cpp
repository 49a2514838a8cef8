#include "catalog_sort.h"

#include "framework/background_job.h"
#include "framework/worker_pool.h"
#include "core/models/letter_folding.h"
#include "core/models/text_utils.h"
#include "core/models/title_normalization.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavoro {

namespace {

std::optional<QDateTime> catalogSortParseDateTime(const QString &text)
{
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid() && text.size() > 10 && text[10] == u' ') {
        QString withT = text;
        withT[10] = u'T';
        parsed = QDateTime::fromString(withT, Qt::ISODateWithMs);
    }
    if (!parsed.isValid()) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid())
            parsed = date.startOfDay();
    }
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

bool catalogSortDescending(CatalogSortMode mode)
{
    return mode == CatalogSortMode::newest || mode == CatalogSortMode::rating;
}

// Negative, zero or positive like a three-way comparison; both keys present.
int catalogSortCompareKeys(const catalogsort::SortKey &a, const catalogsort::SortKey &b, CatalogSortMode mode)
{
    switch (mode) {
    case CatalogSortMode::newest:
    case CatalogSortMode::oldest:
        return a.epoch < b.epoch ? -1 : (a.epoch > b.epoch ? 1 : 0);
    case CatalogSortMode::rating:
        return a.rating < b.rating ? -1 : (a.rating > b.rating ? 1 : 0);
    default:
        return QString::compare(a.title, b.title, Qt::CaseSensitive);
    }
}

}  // namespace

std::optional<qint64> catalogAddedEpoch(const std::optional<QString> &added)
{
    if (!added)
        return std::nullopt;
    const QString text = textutil::trimmedString(*added);
    if (text.isEmpty())
        return std::nullopt;
    qint64 seconds = 0;
    if (textutil::parseDecimalInt(text, &seconds))
        return seconds > 0 ? std::optional<qint64>(seconds) : std::nullopt;
    const auto parsed = catalogSortParseDateTime(text);
    if (!parsed)
        return std::nullopt;
    return parsed->toSecsSinceEpoch();
}

namespace catalogsort {

SortKey addedKey(const std::optional<QString> &added)
{
    const auto epoch = catalogAddedEpoch(added);
    return epoch ? SortKey{.present = true, .epoch = *epoch} : SortKey{};
}

SortKey ratingKey(std::optional<double> rating)
{
    if (!rating || std::isnan(*rating) || *rating <= 0)
        return {};
    return SortKey{.present = true, .rating = *rating};
}

SortKey titleKey(const QString &title)
{
    QString clean = textutil::trimmedString(normalizeVodTitle(title).title);
    if (clean.isEmpty())
        clean = textutil::trimmedString(title);
    QString key = foldLatinAccents(clean.toLower());
    if (key.isEmpty())
        return {};
    return SortKey{.present = true, .title = std::move(key)};
}

namespace {

// title -> its key (empty: the title has none). Titles are kept by value: a key built from a
// buffer that was later changed or freed can never be found again.
struct TitleKeyMemo {
    QMutex mutex;
    QHash<QString, QString> keys;
};

TitleKeyMemo &titleKeyMemo()
{
    static TitleKeyMemo memo;
    return memo;
}

SortKey keyFromMemo(const QString &key)
{
    return key.isEmpty() ? SortKey{} : SortKey{.present = true, .title = key};
}

}  // namespace

SortKey memoTitleKey(const QString &title)
{
    TitleKeyMemo &memo = titleKeyMemo();
    {
        QMutexLocker lock(&memo.mutex);
        if (const auto it = memo.keys.constFind(title); it != memo.keys.cend())
            return keyFromMemo(*it);
    }
    SortKey key = titleKey(title);
    QMutexLocker lock(&memo.mutex);
    if (memo.keys.size() >= kTitleKeysKept)
        memo.keys.clear();
    memo.keys.insert(title, key.title);
    return key;
}

void _forgetTitleKeys()
{
    TitleKeyMemo &memo = titleKeyMemo();
    QMutexLocker lock(&memo.mutex);
    memo.keys.clear();
}

qsizetype warmTitleKeys(const QList<QString> &titles)
{
    // looked up and stored in runs, so sorts on other threads wait for the lock only briefly
    constexpr qsizetype kRun = 512;
    TitleKeyMemo &memo = titleKeyMemo();
    qsizetype lacking = 0;
    for (qsizetype from = 0; from < titles.size(); from += kRun) {
        QMutexLocker lock(&memo.mutex);
        for (qsizetype i = from; i < std::min(titles.size(), from + kRun); ++i)
            lacking += memo.keys.contains(titles[i]) ? 0 : 1;
    }
    if (lacking == 0)
        return 0;
    {
        QMutexLocker lock(&memo.mutex);
        if (memo.keys.size() + lacking > kTitleKeysKept)
            memo.keys.clear();
    }
    qsizetype keyed = 0;
    QList<QString> missing;
    QList<QString> made;
    for (qsizetype from = 0; from < titles.size(); from += kRun) {
        const qsizetype to = std::min(titles.size(), from + kRun);
        missing.clear();
        {
            QMutexLocker lock(&memo.mutex);
            for (qsizetype i = from; i < to; ++i)
                if (!memo.keys.contains(titles[i]))
                    missing.append(titles[i]);
        }
        made.clear();
        for (const QString &title : missing)
            made.append(titleKey(title).title);
        QMutexLocker lock(&memo.mutex);
        for (qsizetype i = 0; i < missing.size() && memo.keys.size() < kTitleKeysKept; ++i)
            memo.keys.insert(missing[i], made[i]);
        keyed += missing.size();
        if (memo.keys.size() >= kTitleKeysKept)
            break;
    }
    return keyed;
}

namespace {

// The first eight UTF-16 units of a key, big-endian and zero-padded: comparing these orders keys
// like QString::compare until they tie, so most comparisons touch no string text.
struct TitlePrefix {
    quint64 high{0};
    quint64 low{0};
    auto operator<=>(const TitlePrefix &) const = default;
};

TitlePrefix titlePrefix(const QString &title)
{
    TitlePrefix prefix;
    for (qsizetype i = 0; i < 8; ++i) {
        quint64 &half = i < 4 ? prefix.high : prefix.low;
        half = (half << 16) | (i < title.size() ? title[i].unicode() : 0u);
    }
    return prefix;
}

// Title order: keyed items by key, then position; unkeyed ones after them in input order.
QList<int> sortedTitleOrder(const QList<SortKey> &keys)
{
    struct Entry {
        TitlePrefix prefix;
        int pos;
    };
    std::vector<Entry> keyed;
    keyed.reserve(keys.size());
    QList<int> order;
    order.reserve(keys.size());
    for (int i = 0; i < keys.size(); ++i)
        if (keys[i].present)
            keyed.push_back({titlePrefix(keys[i].title), i});
    std::sort(keyed.begin(), keyed.end(), [&](const Entry &a, const Entry &b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        const QString &ta = keys[a.pos].title;
        const QString &tb = keys[b.pos].title;
        // memo keys of one title share their text
        const int c = ta.constData() == tb.constData() && ta.size() == tb.size()
                          ? 0
                          : QString::compare(ta, tb, Qt::CaseSensitive);
        return c != 0 ? c < 0 : a.pos < b.pos;
    });
    for (const Entry &e : keyed)
        order.append(e.pos);
    for (int i = 0; i < keys.size(); ++i)
        if (!keys[i].present)
            order.append(i);
    return order;
}

}  // namespace

QList<int> _sortedOrder(const QList<SortKey> &keys, CatalogSortMode mode)
{
    if (mode == CatalogSortMode::title || mode == CatalogSortMode::provider)
        return sortedTitleOrder(keys);
    QList<int> order(keys.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    const bool descending = catalogSortDescending(mode);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const SortKey &ka = keys[a];
        const SortKey &kb = keys[b];
        if (!ka.present || !kb.present) {
            if (ka.present != kb.present)
                return ka.present;
            return a < b;
        }
        const int c = catalogSortCompareKeys(ka, kb, mode);
        if (c != 0)
            return descending ? c > 0 : c < 0;
        return a < b;
    });
    return order;
}

QCoro::Task<QList<int>> _sortedOrderInBackground(QList<SortKey> keys, CatalogSortMode mode)
{
    co_return co_await fw::runInBackground(fw::WorkerPool::shared(), std::move(keys),
                                           [mode](const QList<SortKey> &k) { return _sortedOrder(k, mode); });
}

}  // namespace catalogsort

}  // namespace tavoro
