#include "catalog_sort.h"

#include "framework/background_job.h"
#include "framework/huge_pages.h"
#include "framework/worker_pool.h"
#include "core/models/letter_folding.h"
#include "core/models/text_utils.h"
#include "core/models/title_normalization.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QReadWriteLock>
#include <QThread>

#include <algorithm>
#include <future>
#include <array>
#include <bit>
#include <cmath>
#include <utility>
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

using TitlePrefix = RowKeys::TitlePrefix;

// The first eight UTF-16 units of a key, big-endian and zero-padded: comparing these orders keys
// like QString::compare until they tie, so most comparisons touch no string text.
TitlePrefix titlePrefix(const QString &title)
{
    TitlePrefix prefix;
    const qsizetype n = std::min<qsizetype>(title.size(), 8);
    const QChar *text = title.constData();
    for (qsizetype i = 0; i < 8; ++i) {
        quint64 &half = i < 4 ? prefix.high : prefix.low;
        half = (half << 16) | (i < n ? text[i].unicode() : 0u);
    }
    return prefix;
}

}  // namespace

// A title's key as the memo keeps it: its text and first letters, never changed once kept.
struct RowKeys::KeptKey {
    QString text;
    TitlePrefix prefix;
};

namespace {

using KeptKey = RowKeys::KeptKey;

// What the memo keeps until it is emptied. A sort holds the store it read keys from, so emptying
// the memo never frees a key a sort still compares.
struct KeyStore {
    // title -> its key (nullptr: the title has none). Titles are kept by value: a key built from
    // a buffer that was later changed or freed can never be found again.
    QHash<QString, const KeptKey *> keys;
    // key text -> its one kept copy: equal keys of different titles (one film listed several
    // ways) share it, and a sort compares them by address
    QHash<QString, const KeptKey *> texts;
    // never moved once kept
    std::deque<KeptKey> kept;

    const KeptKey *insert(const QString &title, const QString &key)
    {
        const KeptKey *kept_ = nullptr;
        if (!key.isEmpty()) {
            if (const auto it = texts.constFind(key); it != texts.cend()) {
                kept_ = *it;
            } else {
                kept.push_back({key, titlePrefix(key)});
                kept_ = &kept.back();
                texts.insert(key, kept_);
            }
        }
        keys.insert(title, kept_);
        return kept_;
    }
};

struct TitleKeyMemo {
    // sorts on several threads look keys up at once
    QReadWriteLock lock;
    std::shared_ptr<KeyStore> store{std::make_shared<KeyStore>()};

    // with the write lock
    void clear() { store = std::make_shared<KeyStore>(); }
    qsizetype size() const { return store->keys.size(); }
};

TitleKeyMemo &titleKeyMemo()
{
    static TitleKeyMemo memo;
    return memo;
}

SortKey keyFromMemo(const KeptKey *key)
{
    return key ? SortKey{.present = true, .title = key->text} : SortKey{};
}

// The title's key as kept by the memo, made and kept when it lacks it; *store: the store that
// keeps it.
const KeptKey *keptTitleKey(const QString &title, std::shared_ptr<const KeyStore> *store)
{
    TitleKeyMemo &memo = titleKeyMemo();
    {
        QReadLocker lock(&memo.lock);
        if (const auto it = memo.store->keys.constFind(title); it != memo.store->keys.cend()) {
            *store = memo.store;
            return *it;
        }
    }
    const SortKey key = titleKey(title);
    QWriteLocker lock(&memo.lock);
    if (memo.size() >= kTitleKeysKept)
        memo.clear();
    *store = memo.store;
    return memo.store->insert(title, key.title);
}

}  // namespace

SortKey memoTitleKey(const QString &title)
{
    std::shared_ptr<const KeyStore> store;
    return keyFromMemo(keptTitleKey(title, &store));
}

void _forgetTitleKeys()
{
    TitleKeyMemo &memo = titleKeyMemo();
    QWriteLocker lock(&memo.lock);
    memo.clear();
}

qsizetype warmTitleKeys(const QList<QString> &titles)
{
    // looked up and stored in runs, so sorts on other threads wait for the lock only briefly
    constexpr qsizetype kRun = 512;
    TitleKeyMemo &memo = titleKeyMemo();
    qsizetype lacking = 0;
    for (qsizetype from = 0; from < titles.size(); from += kRun) {
        QReadLocker lock(&memo.lock);
        for (qsizetype i = from; i < std::min(titles.size(), from + kRun); ++i)
            lacking += memo.store->keys.contains(titles[i]) ? 0 : 1;
    }
    if (lacking == 0)
        return 0;
    {
        QWriteLocker lock(&memo.lock);
        if (memo.size() + lacking > kTitleKeysKept)
            memo.clear();
    }
    qsizetype keyed = 0;
    QList<QString> missing;
    QList<QString> made;
    for (qsizetype from = 0; from < titles.size(); from += kRun) {
        const qsizetype to = std::min(titles.size(), from + kRun);
        missing.clear();
        {
            QReadLocker lock(&memo.lock);
            for (qsizetype i = from; i < to; ++i)
                if (!memo.store->keys.contains(titles[i]))
                    missing.append(titles[i]);
        }
        made.clear();
        for (const QString &title : missing)
            made.append(titleKey(title).title);
        QWriteLocker lock(&memo.lock);
        for (qsizetype i = 0; i < missing.size() && memo.size() < kTitleKeysKept; ++i)
            memo.store->insert(missing[i], made[i]);
        keyed += missing.size();
        if (memo.size() >= kTitleKeysKept)
            break;
    }
    return keyed;
}

namespace {

// Title order: by key, then row.
struct TitleBefore {
    bool operator()(const RowKeys::Titled &a, const RowKeys::Titled &b) const
    {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        const QString &ta = *a.title;
        const QString &tb = *b.title;
        // memo keys of one title share their text
        const int c = ta.constData() == tb.constData() && ta.size() == tb.size()
                          ? 0
                          : QString::compare(ta, tb, Qt::CaseSensitive);
        return c != 0 ? c < 0 : a.row < b.row;
    }
};

// Stable: least significant digit first, so equal numbers keep their (row) order.
void radixSortByNumber(std::vector<RowKeys::Numbered> &entries)
{
    constexpr int kBits = 11;
    constexpr int kDigits = (64 + kBits - 1) / kBits;
    constexpr quint64 kMask = (quint64(1) << kBits) - 1;
    std::vector<std::array<quint32, kMask + 1>> counts(kDigits);
    for (auto &count : counts)
        count.fill(0);
    for (const RowKeys::Numbered &e : entries)
        for (int d = 0; d < kDigits; ++d)
            ++counts[size_t(d)][(e.number >> (d * kBits)) & kMask];
    std::vector<RowKeys::Numbered> spare(entries.size());
    for (int d = 0; d < kDigits; ++d) {
        auto &count = counts[size_t(d)];
        // a digit every number shares moves nothing
        if (count[(entries.front().number >> (d * kBits)) & kMask] == entries.size())
            continue;
        quint32 at = 0;
        for (quint32 &c : count)
            at += std::exchange(c, at);
        for (const RowKeys::Numbered &e : entries)
            spare[count[(e.number >> (d * kBits)) & kMask]++] = e;
        entries.swap(spare);
    }
}

// A number whose unsigned order is the epoch's order.
quint64 orderedEpoch(qint64 epoch)
{
    return quint64(epoch) ^ (quint64(1) << 63);
}

// Ratings that have a key are positive (not NaN): their bits rise with their value.
quint64 orderedRating(double rating)
{
    return std::bit_cast<quint64>(rating);
}

bool numberMode(CatalogSortMode mode)
{
    return mode == CatalogSortMode::newest || mode == CatalogSortMode::oldest || mode == CatalogSortMode::rating;
}

// Titles looked up in the memo under one read lock.
constexpr size_t kTitleRun = 256;

}  // namespace

RowKeys::RowKeys(CatalogSortMode mode, qsizetype count, qsizetype firstRow)
    : m_mode(mode), m_first(quint32(firstRow)), m_next(quint32(firstRow))
{
    // fresh memory filled at once: a fault per page would cost more than the filling
    if (numberMode(mode)) {
        m_numbered.reserve(size_t(count));
        fw::adviseHugePagesFor(m_numbered.data(), m_numbered.data() + m_numbered.capacity());
    } else {
        m_titled.reserve(size_t(count));
        fw::adviseHugePagesFor(m_titled.data(), m_titled.data() + m_titled.capacity());
        m_waiting.reserve(kTitleRun);
    }
}

void RowKeys::addNumber(std::optional<quint64> number)
{
    if (number)
        m_numbered.push_back({catalogSortDescending(m_mode) ? ~*number : *number, m_next});
    else
        m_unkeyed.push_back(m_next);
    ++m_next;
}

void RowKeys::addKept(const KeptKey *key)
{
    if (key)
        m_titled.push_back({key->prefix, &key->text, m_next});
    else
        m_unkeyed.push_back(m_next);
    ++m_next;
}

void RowKeys::addAdded(const std::optional<QString> &added)
{
    const std::optional<qint64> epoch = catalogAddedEpoch(added);
    addNumber(epoch ? std::optional<quint64>(orderedEpoch(*epoch)) : std::nullopt);
}

void RowKeys::addRating(std::optional<double> rating)
{
    const SortKey key = ratingKey(rating);
    addNumber(key.present ? std::optional<quint64>(orderedRating(key.rating)) : std::nullopt);
}

void RowKeys::addTitle(QString title)
{
    m_waiting.push_back(std::move(title));
    if (m_waiting.size() >= kTitleRun)
        lookUpTitles();
}

void RowKeys::lookUpTitles()
{
    if (m_waiting.empty())
        return;
    // found: the kept key (nullptr: none); the memo lacks the title: made and kept one by one below
    static const KeptKey lacking{};
    std::array<const KeptKey *, kTitleRun> found;
    TitleKeyMemo &memo = titleKeyMemo();
    {
        QReadLocker lock(&memo.lock);
        const KeyStore &store = *memo.store;
        if (m_stores.empty() || m_stores.back() != memo.store)
            m_stores.push_back(memo.store);
        for (size_t i = 0; i < m_waiting.size(); ++i) {
            const auto it = store.keys.constFind(m_waiting[i]);
            found[i] = it != store.keys.cend() ? *it : &lacking;
        }
    }
    for (size_t i = 0; i < m_waiting.size(); ++i) {
        if (found[i] == &lacking) {
            std::shared_ptr<const KeyStore> store;
            found[i] = keptTitleKey(m_waiting[i], &store);
            if (m_stores.back() != store)
                m_stores.push_back(std::move(store));
        }
        addKept(found[i]);
    }
    m_waiting.clear();
}

void RowKeys::add(const SortKey &key)
{
    switch (m_mode) {
    case CatalogSortMode::newest:
    case CatalogSortMode::oldest:
        addNumber(key.present ? std::optional<quint64>(orderedEpoch(key.epoch)) : std::nullopt);
        break;
    case CatalogSortMode::rating:
        addNumber(key.present ? std::optional<quint64>(orderedRating(key.rating)) : std::nullopt);
        break;
    default:
        // titleKey gives no key for an empty one
        lookUpTitles();
        if (key.present && !key.title.isEmpty()) {
            m_own.push_back(key.title);
            m_titled.push_back({titlePrefix(m_own.back()), &m_own.back(), m_next++});
        } else {
            m_unkeyed.push_back(m_next++);
        }
        break;
    }
}

void RowKeys::sortTitles()
{
    lookUpTitles();
    std::sort(m_titled.begin(), m_titled.end(), TitleBefore{});
}

void RowKeys::appendNumbers(RowKeys &&later)
{
    m_numbered.insert(m_numbered.end(), later.m_numbered.begin(), later.m_numbered.end());
    m_unkeyed.insert(m_unkeyed.end(), later.m_unkeyed.begin(), later.m_unkeyed.end());
    m_next = later.m_next;
}

Rows RowKeys::sorted() &&
{
    Rows out;
    out.reserve(m_next - m_first);
    fw::adviseHugePagesFor(out.data(), out.data() + out.capacity());
    if (numberMode(m_mode)) {
        if (!m_numbered.empty())
            radixSortByNumber(m_numbered);
        for (const Numbered &e : m_numbered)
            out.push_back(e.row);
    } else {
        sortTitles();
        for (const Titled &e : m_titled)
            out.push_back(e.row);
    }
    out.insert(out.end(), m_unkeyed.begin(), m_unkeyed.end());
    return out;
}

Rows _sortedRowsInParts(CatalogSortMode mode, qsizetype count,
                        const std::function<void(RowKeys &keys, qsizetype from, qsizetype to)> &keyRun)
{
    // reading the keys of a large list waits on memory far more than it computes: its runs are
    // keyed (and their titles ordered) on threads of their own, then merged
    const qsizetype parts =
        count < 2 * kKeyRunFrom ? 1 : std::min<qsizetype>({4, count / kKeyRunFrom, std::max(1, QThread::idealThreadCount())});
    if (parts <= 1) {
        RowKeys keys(mode, count);
        keyRun(keys, 0, count);
        return std::move(keys).sorted();
    }
    std::vector<RowKeys> keys;
    keys.reserve(size_t(parts));
    for (qsizetype p = 0; p < parts; ++p) {
        const qsizetype from = count * p / parts;
        keys.emplace_back(mode, count * (p + 1) / parts - from, from);
    }
    const bool titles = !numberMode(mode);
    const auto run = [&](qsizetype p) {
        RowKeys &part = keys[size_t(p)];
        keyRun(part, count * p / parts, count * (p + 1) / parts);
        if (titles)
            part.sortTitles();
    };
    {
        // a future of std::async waits for its thread when destroyed, also when a run here throws
        std::vector<std::future<void>> others;
        for (qsizetype p = 1; p < parts; ++p)
            others.push_back(std::async(std::launch::async, run, p));
        run(0);
        for (std::future<void> &other : others)
            other.get();
    }
    if (!titles) {
        RowKeys &all = keys.front();
        for (size_t p = 1; p < keys.size(); ++p)
            all.appendNumbers(std::move(keys[p]));
        return std::move(all).sorted();
    }
    // the runs' title orders merged: keys and rows break every tie, so this is the one order
    std::vector<RowKeys::Titled> merged = std::move(keys.front().m_titled);
    std::vector<RowKeys::Titled> spare;
    for (size_t p = 1; p < keys.size(); ++p) {
        spare.resize(merged.size() + keys[p].m_titled.size());
        std::merge(merged.begin(), merged.end(), keys[p].m_titled.begin(), keys[p].m_titled.end(), spare.begin(),
                   TitleBefore{});
        merged.swap(spare);
    }
    Rows out;
    out.reserve(size_t(count));
    for (const RowKeys::Titled &e : merged)
        out.push_back(e.row);
    for (const RowKeys &part : keys)
        out.insert(out.end(), part.m_unkeyed.begin(), part.m_unkeyed.end());
    return out;
}

QList<int> _sortedOrder(const QList<SortKey> &keys, CatalogSortMode mode)
{
    RowKeys rows(mode, keys.size());
    for (const SortKey &key : keys)
        rows.add(key);
    QList<int> order;
    order.reserve(keys.size());
    for (const quint32 row : std::move(rows).sorted())
        order.append(int(row));
    return order;
}

QCoro::Task<QList<int>> _sortedOrderInBackground(QList<SortKey> keys, CatalogSortMode mode)
{
    co_return co_await fw::runInBackground(fw::WorkerPool::shared(), std::move(keys),
                                           [mode](const QList<SortKey> &k) { return _sortedOrder(k, mode); });
}

}  // namespace catalogsort

}  // namespace tavoro
