#include "core/catalog/catalog_sort.h"

#include "catalog_test_printers.h"
#include "test_support.h"

#include "framework/background_job.h"
#include "framework/worker_pool.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <random>

using namespace tavoro;

namespace {

struct SortRow {
    int id{0};
    std::optional<QString> added;
    QString title;
    std::optional<double> rating;
};

QList<int> idsOf(const QList<SortRow> &rows)
{
    QList<int> ids;
    for (const SortRow &r : rows)
        ids.append(r.id);
    return ids;
}

QList<SortRow> sortRows(const QList<SortRow> &rows, CatalogSortMode mode)
{
    return tavoro::testing::runTask(sortCatalog(
        rows, mode, [](const SortRow &r) { return r.added; }, [](const SortRow &r) { return r.title; },
        [](const SortRow &r) { return r.rating; }));
}

}  // namespace

TEST(CatalogAddedEpoch, IntegersAndIsoDates)
{
    EXPECT_EQ(catalogAddedEpoch(QStringLiteral("0")), std::nullopt);
    EXPECT_EQ(catalogAddedEpoch(QStringLiteral("-5")), std::nullopt);
    EXPECT_EQ(catalogAddedEpoch(QStringLiteral(" 1700000000 ")), 1700000000);
    EXPECT_EQ(catalogAddedEpoch(QStringLiteral("")), std::nullopt);
    EXPECT_EQ(catalogAddedEpoch(std::nullopt), std::nullopt);
    EXPECT_EQ(catalogAddedEpoch(QStringLiteral("soon")), std::nullopt);
    EXPECT_EQ(catalogAddedEpoch(QStringLiteral("2024-03-01")), QDate(2024, 3, 1).startOfDay().toSecsSinceEpoch());
    EXPECT_EQ(catalogAddedEpoch(QStringLiteral("2024-03-01 12:00:00")),
              QDateTime(QDate(2024, 3, 1), QTime(12, 0)).toSecsSinceEpoch());
    EXPECT_EQ(catalogAddedEpoch(QStringLiteral("2024-03-01T12:00:00Z")), 1709294400);
}

TEST(CatalogSort, ProviderModeAndSingleItemGiveBackTheSameList)
{
    const QList<SortRow> rows{{1, QStringLiteral("5"), QStringLiteral("b"), {}}, {2, QStringLiteral("9"), QStringLiteral("a"), {}}};
    EXPECT_TRUE(sortRows(rows, CatalogSortMode::provider).isSharedWith(rows));
    const QList<SortRow> one{{1, QStringLiteral("5"), QStringLiteral("b"), {}}};
    EXPECT_TRUE(sortRows(one, CatalogSortMode::title).isSharedWith(one));
}

struct SortModeCase {
    const char *name;
    CatalogSortMode mode;
    QList<int> expected;
};

class CatalogSortModes : public ::testing::TestWithParam<SortModeCase> {};

TEST_P(CatalogSortModes, ItemsWithoutKeyGoLastInInputOrder)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QList<SortRow> rows{
        {1, std::nullopt, QStringLiteral("Zorro"), 0.0},
        {2, QStringLiteral("1700000000"), QStringLiteral("Élan"), 7.5},
        {3, QStringLiteral("0"), QStringLiteral("elan"), std::nullopt},
        {4, QStringLiteral("2024-03-01"), QStringLiteral("Zèbre"), 9.0},
        {5, QStringLiteral("1600000000"), QStringLiteral("  "), nan},
        {6, QStringLiteral("1700000000"), QStringLiteral("Alpha"), 7.5},
        // only tags: the clean title is empty, so the whole title is the key
        {7, std::nullopt, QStringLiteral("4K HDR"), std::nullopt},
    };
    EXPECT_EQ(idsOf(sortRows(rows, GetParam().mode)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CatalogSortModes,
    ::testing::Values(SortModeCase{"newest", CatalogSortMode::newest, {4, 2, 6, 5, 1, 3, 7}},
                      SortModeCase{"oldest", CatalogSortMode::oldest, {5, 2, 6, 4, 1, 3, 7}},
                      SortModeCase{"rating", CatalogSortMode::rating, {4, 2, 6, 1, 3, 5, 7}},
                      SortModeCase{"title", CatalogSortMode::title, {7, 6, 2, 3, 4, 1, 5}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CatalogSort, WorkerAndCallingThreadGiveTheSameOrderAroundTheThreshold)
{
    for (const int n : {2999, 3000}) {
        QList<SortRow> rows;
        for (int i = 0; i < n; ++i) {
            std::optional<QString> added;
            if (i % 7 != 0)
                added = QString::number(1600000000 + (i * 7919) % 500);
            rows.append({i, added, QStringLiteral("Title %1").arg((i * 31) % 97), (i % 5) ? std::optional<double>((i * 13) % 10) : std::nullopt});
        }
        for (const CatalogSortMode mode : {CatalogSortMode::newest, CatalogSortMode::oldest, CatalogSortMode::rating, CatalogSortMode::title}) {
            QList<catalogsort::SortKey> keys;
            for (const SortRow &r : rows)
                keys.append(mode == CatalogSortMode::rating ? catalogsort::ratingKey(r.rating)
                            : mode == CatalogSortMode::title ? catalogsort::titleKey(r.title)
                                                             : catalogsort::addedKey(r.added));
            const QList<int> inPlace = catalogsort::_sortedOrder(keys, mode);
            const QList<int> inWorker = tavoro::testing::runTask(catalogsort::_sortedOrderInBackground(keys, mode));
            EXPECT_EQ(inPlace, inWorker) << n;
            EXPECT_EQ(idsOf(sortRows(rows, mode)), inPlace) << n;
            if (mode == CatalogSortMode::newest || mode == CatalogSortMode::oldest) {
                // undated rows (every 7th) close the list in input order
                QList<int> undated;
                for (int i = 0; i < n; i += 7)
                    undated.append(i);
                EXPECT_EQ(inPlace.mid(inPlace.size() - undated.size()), undated) << n;
            }
        }
    }
}

namespace {

// The title order as a plain stable sort of freshly made keys: keyed titles by key, unkeyed
// ones after them, both in input order on ties.
QList<int> referenceTitleOrder(const QList<SortRow> &rows)
{
    QList<int> order;
    for (qsizetype i = 0; i < rows.size(); ++i)
        order.append(int(i));
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const catalogsort::SortKey ka = catalogsort::titleKey(rows[a].title);
        const catalogsort::SortKey kb = catalogsort::titleKey(rows[b].title);
        if (!ka.present || !kb.present)
            return ka.present && !kb.present;
        return QString::compare(ka.title, kb.title, Qt::CaseSensitive) < 0;
    });
    QList<int> ids;
    for (int pos : order)
        ids.append(rows[pos].id);
    return ids;
}

QList<SortRow> trickyTitleRows()
{
    // built at run time so each title owns its text, as titles read from a catalogue do
    const char *titles[] = {
        "Élan", "elan", "ÉCOLE", "école", "Ecole", "The Matrix", "the matrix", "Matrix", "4K HDR", "", "   ",
        "10 Things", "2 Fast", "007", "1917", "Zürich", "zurich", "Ærø", "Straße", "STRASSE", "Ça", "ca",
        "Øresund", "الرسالة", "عمر", "FR - Amélie (2001)", "Amelie", "[EN] Alien 1979", "alien", "ALIEN",
        "Ωmega", "Москва", "😀 Smile", "Ｚ wide", "\xef\xbf\xbd", "Abcdefgh", "Abcdefghi", "Abcdefg",
        "abcdefgh", "Abcdefgh|2019", "Lucy (2014) 4K", "Lucy", "lucy ", "À bout de souffle", "a bout de souffle",
    };
    QList<SortRow> rows;
    int id = 0;
    for (const char *t : titles)
        rows.append({++id, std::nullopt, QString::fromUtf8(t), std::nullopt});
    return rows;
}

}  // namespace

TEST(CatalogSortTitles, KeyedOnceTheOrderIsTheSameAsKeyingEveryTitleAfresh)
{
    QList<SortRow> rows = trickyTitleRows();
    const QList<int> expected = referenceTitleOrder(rows);
    // first sort keys the titles, the second reads the memo
    EXPECT_EQ(idsOf(sortRows(rows, CatalogSortMode::title)), expected);
    EXPECT_EQ(idsOf(sortRows(rows, CatalogSortMode::title)), expected);
    for (const SortRow &r : rows) {
        const catalogsort::SortKey fresh = catalogsort::titleKey(r.title);
        const catalogsort::SortKey memo = catalogsort::memoTitleKey(r.title);
        EXPECT_EQ(memo.present, fresh.present) << r.title.toStdString();
        EXPECT_EQ(memo.title, fresh.title) << r.title.toStdString();
    }

    // the same titles many times over, in a mixed order and past the worker threshold
    QList<SortRow> many;
    for (int i = 0; i < 4000; ++i) {
        SortRow row = rows[(i * 7) % rows.size()];
        row.id = i;
        if (i % 3 == 0)
            row.title = QString(row.title);  // the same text in a buffer of its own
        else if (i % 3 == 1)
            row.title = row.title + QString();
        many.append(row);
    }
    EXPECT_EQ(idsOf(sortRows(many, CatalogSortMode::title)), referenceTitleOrder(many));
}

TEST(CatalogSortTitles, ATitleChangedAfterKeyingGetsItsNewKey)
{
    QString title = QString::fromUtf8("Alpha");
    EXPECT_EQ(catalogsort::memoTitleKey(title).title, QStringLiteral("alpha"));
    title[0] = u'Z';
    EXPECT_EQ(catalogsort::memoTitleKey(title).title, QStringLiteral("zlpha"));
    title.clear();
    EXPECT_FALSE(catalogsort::memoTitleKey(title).present);
    EXPECT_EQ(catalogsort::memoTitleKey(QStringLiteral("Élan")).title, catalogsort::titleKey(QStringLiteral("Élan")).title);
}

namespace {

// Provider-like titles: language prefixes, quality and bracket tags, years, pipes, accents and
// other scripts, blanks; the same film often listed several ways.
QList<SortRow> randomTitleRows(int count, quint32 seed)
{
    std::mt19937 rng(seed);
    const char *words[] = {"Night", "city", "Élan", "amour", "GUERRE", "Straße", "Zürich", "the", "Matrix", "ça",
                           "عمر", "Москва", "Ωmega", "4K", "HDR", "MULTI", "VOSTFR", "x265", "1080p", "Ærø",
                           "l'été", "Dune", "2", "III", "Part", "😀", "Ｚ", "de", "La", "Nuit"};
    const char *prefixes[] = {"", "", "", "FR - ", "|EN| ", "VF: ", "4K-FR | ", "[DE] ", "  ", "MULTI - "};
    const char *suffixes[] = {"", "", "", " 4K", " [FHD]", " (Backup)", " HDR", " (2019)", " 1999", " | 2021", " (VOST)"};
    QList<SortRow> rows;
    QList<QString> films;
    for (int i = 0; i < count; ++i) {
        if (films.isEmpty() || rng() % 3 != 0) {
            QString title;
            const int n = 1 + int(rng() % 4);
            for (int w = 0; w < n; ++w)
                title += (w ? QStringLiteral(" ") : QString()) + QString::fromUtf8(words[rng() % 30]);
            films.append(title);
        }
        QString name = QString::fromUtf8(prefixes[rng() % 10]) + films[rng() % films.size()]
                       + QString::fromUtf8(suffixes[rng() % 11]);
        if (rng() % 40 == 0)
            name = QStringLiteral("   ");
        rows.append({i, std::nullopt, name, std::nullopt});
    }
    return rows;
}

}  // namespace

// The keys made ahead on a worker are the keys a sort would make itself: the order of lists
// keyed ahead, partly ahead, or read again from another copy of the same text is the order of
// freshly made keys, element for element.
TEST(CatalogSortTitles, KeysMadeAheadGiveTheSameOrderAsKeysMadeWhileSorting)
{
    for (const quint32 seed : {1u, 2u, 3u}) {
        const QList<SortRow> rows = randomTitleRows(5000, seed);
        QList<QString> titles;
        for (const SortRow &r : rows)
            titles.append(r.title);
        const QList<int> expected = referenceTitleOrder(rows);
        if (seed == 2)
            titles = titles.mid(0, 2500);  // half the list keyed ahead, the rest while sorting
        tavoro::testing::runTask([](QList<QString> titles) -> QCoro::Task<> {
            co_await fw::runInBackground(fw::WorkerPool::shared(), std::move(titles),
                                         [](const QList<QString> &t) { return catalogsort::warmTitleKeys(t); });
        }(titles));
        EXPECT_EQ(catalogsort::warmTitleKeys(titles), 0) << "keyed once";
        EXPECT_EQ(idsOf(sortRows(rows, CatalogSortMode::title)), expected) << seed;

        // the same titles read again from a file: other buffers, the same text
        QList<SortRow> copies = rows;
        for (SortRow &r : copies)
            r.title = QString(r.title.constData(), r.title.size());
        EXPECT_EQ(idsOf(sortRows(copies, CatalogSortMode::title)), expected) << seed;
        for (const SortRow &r : copies) {
            const catalogsort::SortKey fresh = catalogsort::titleKey(r.title);
            const catalogsort::SortKey memo = catalogsort::memoTitleKey(r.title);
            ASSERT_EQ(memo.present, fresh.present) << r.title.toStdString();
            ASSERT_EQ(memo.title, fresh.title) << r.title.toStdString();
        }
    }
}

namespace {

// The order the library showed while it copied its sorted lists: a stable sort of a copy by
// freshly made keys, keyed items first (descending for newest and rating), unkeyed ones after
// them in input order.
QList<SortRow> copiedReferenceSort(const QList<SortRow> &rows, CatalogSortMode mode)
{
    if (mode == CatalogSortMode::provider)
        return rows;
    const auto keyOf = [mode](const SortRow &r) {
        return mode == CatalogSortMode::rating                                       ? catalogsort::ratingKey(r.rating)
               : mode == CatalogSortMode::newest || mode == CatalogSortMode::oldest ? catalogsort::addedKey(r.added)
                                                                                    : catalogsort::titleKey(r.title);
    };
    QList<std::pair<catalogsort::SortKey, SortRow>> keyed;
    for (const SortRow &r : rows)
        keyed.append({keyOf(r), r});
    const bool descending = mode == CatalogSortMode::newest || mode == CatalogSortMode::rating;
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto &a, const auto &b) {
        const catalogsort::SortKey &ka = a.first;
        const catalogsort::SortKey &kb = b.first;
        if (!ka.present || !kb.present)
            return ka.present && !kb.present;
        int c = 0;
        if (mode == CatalogSortMode::title)
            c = QString::compare(ka.title, kb.title, Qt::CaseSensitive);
        else if (mode == CatalogSortMode::rating)
            c = ka.rating < kb.rating ? -1 : (ka.rating > kb.rating ? 1 : 0);
        else
            c = ka.epoch < kb.epoch ? -1 : (ka.epoch > kb.epoch ? 1 : 0);
        return descending ? c > 0 : c < 0;
    });
    QList<SortRow> out;
    for (const auto &k : keyed)
        out.append(k.second);
    return out;
}

// Provider-style rows: dates as integers, ISO dates with and without time or zone, blanks,
// zero, negative and unreadable ones, many shared (ties); ratings with ties, zero, negative,
// NaN, none; titles as randomTitleRows makes them (German, Arabic, blanks, tags only).
QList<SortRow> randomProviderRows(int count, quint32 seed)
{
    std::mt19937 rng(seed);
    QList<SortRow> rows = randomTitleRows(count, seed);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (SortRow &r : rows) {
        switch (rng() % 12) {
        case 0: r.added = std::nullopt; break;
        case 1: r.added = QString(); break;
        case 2: r.added = QStringLiteral("0"); break;
        case 3: r.added = QStringLiteral("-1700000000"); break;
        case 4: r.added = QStringLiteral("yesterday"); break;
        case 5: r.added = QStringLiteral("2023-0%1-1%2").arg(1 + rng() % 9).arg(rng() % 10); break;
        case 6: r.added = QStringLiteral("2023-05-0%1 1%2:00:00").arg(1 + rng() % 9).arg(rng() % 10); break;
        case 7: r.added = QStringLiteral("1969-07-20T20:17:00Z"); break;
        // a few values shared by many rows: long runs of ties
        case 8: r.added = QString::number(1600000000 + rng() % 4); break;
        default: r.added = QStringLiteral(" %1 ").arg(1500000000 + rng() % 200000000); break;
        }
        switch (rng() % 8) {
        case 0: r.rating = std::nullopt; break;
        case 1: r.rating = 0.0; break;
        case 2: r.rating = -3.0; break;
        case 3: r.rating = nan; break;
        case 4: r.rating = double(rng() % 3) + 7; break;
        default: r.rating = double(rng() % 100) / 10 + 0.1; break;
        }
    }
    return rows;
}

}  // namespace

// The library's sorted lists are orders over the list, no longer copies: element for element
// they are what the copied sort gave, for every mode, on both sides of the worker threshold,
// keyed in one run or in several merged, and the records are the very list handed in (shared with a cell, it was read without a write
// access that would have copied every record on the interface thread).
TEST(CatalogSortOrder, AnOrderOverTheListGivesTheCopiedSortElementForElement)
{
    const CatalogSortMode modes[] = {CatalogSortMode::provider, CatalogSortMode::newest, CatalogSortMode::oldest,
                                     CatalogSortMode::rating, CatalogSortMode::title};
    quint32 seed = 40;
    for (const qsizetype count : {qsizetype(0), qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(57), qsizetype(2999),
                                  qsizetype(3000), qsizetype(6000), 2 * catalogsort::kKeyRunFrom + 1,
                                  4 * catalogsort::kKeyRunFrom + 7}) {
        const QList<SortRow> rows = randomProviderRows(int(count), ++seed);
        for (const CatalogSortMode mode : modes) {
            const QList<int> expected = idsOf(copiedReferenceSort(rows, mode));
            const OrderedList<SortRow> ordered = tavoro::testing::runTask(sortCatalogOrder(
                rows, mode, [](const SortRow &r) { return r.added; }, [](const SortRow &r) { return r.title; },
                [](const SortRow &r) { return r.rating; }));
            ASSERT_EQ(ordered.size(), rows.size()) << count << " " << int(mode);
            QList<int> seen;
            for (const SortRow &r : ordered)
                seen.append(r.id);
            EXPECT_EQ(seen, expected) << count << " mode " << int(mode);
            EXPECT_EQ(idsOf(ordered.toList()), expected) << count << " mode " << int(mode);
            for (qsizetype i = 0; i < ordered.size(); ++i)
                ASSERT_EQ(ordered.at(i).id, rows.at(ordered.sourceRow(i)).id);
            EXPECT_EQ(ordered.source().constData(), rows.constData()) << "the records are not copied";
            EXPECT_EQ(idsOf(sortRows(rows, mode)), expected) << count << " copied, mode " << int(mode);
        }
    }
}

// The memo emptied while a sort still holds keys it read from it (the catalogue's warm-up
// empties a full memo at any time): the sort keeps comparing the keys it read, in one run and
// in several.
TEST(CatalogSortOrder, TheMemoEmptiedDuringASortLeavesItsKeysReadable)
{
    for (const qsizetype count : {qsizetype(5000), 2 * catalogsort::kKeyRunFrom + 3}) {
        const QList<SortRow> rows = randomProviderRows(int(count), 99);
        const QList<int> expected = idsOf(copiedReferenceSort(rows, CatalogSortMode::title));
        std::atomic<int> emptied{0};
        const catalogsort::Rows order = catalogsort::_sortedRowsInParts(
            CatalogSortMode::title, rows.size(), [&](catalogsort::RowKeys &keys, qsizetype from, qsizetype to) {
                for (qsizetype i = from; i < to; ++i) {
                    if ((i - from) % 700 == 699) {
                        catalogsort::_forgetTitleKeys();
                        ++emptied;
                    }
                    // each title in a buffer of its own, as read from another file
                    keys.addTitle(QString(rows[i].title.constData(), rows[i].title.size()));
                }
            });
        EXPECT_GT(emptied.load(), 5);
        QList<int> ids;
        for (const quint32 row : order)
            ids.append(rows[qsizetype(row)].id);
        EXPECT_EQ(ids, expected) << count;
    }
}
