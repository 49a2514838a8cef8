/*
 * Tests the catalogue search worker at two levels. CatalogSearchWorker is driven through its
 * coroutine filter, with loadsStarted, isLoaded and recent showing when a catalogue is sent, kept
 * or evicted. CatalogSearchWorkerState is fed load and query messages by hand, which sets up
 * orders of messages that the filter tests do not, such as an end without a begin.
 */
#include "core/search/catalog_search_worker.h"

#include "test_support.h"

#include <gtest/gtest.h>

using namespace tavoro;
using tavoro::testing::runTask;

namespace {

// Gives count + 1 texts with The Matrix as the last, so a hit at the last index shows that the end
// of the list arrived too. With count 7000 that index is 7000.
QStringList catalogTexts(int id, int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << QStringLiteral("Title %1 of catalogue %2").arg(i).arg(id);
    texts << QStringLiteral("The Matrix");
    return texts;
}

std::vector<FuzzyScanHit> search(CatalogSearchWorker &worker, int id, const QStringList &texts, const QString &q)
{
    return runTask(worker.filter<QString>(id, texts, [](const QString &s) { return s; }, 10, q));
}

} // namespace

TEST(CatalogSearchWorker, FindsTitleAcrossChunks)
{
    CatalogSearchWorker worker;
    const QStringList texts = catalogTexts(1, 7000);
    const auto hits = search(worker, 1, texts, QStringLiteral("  matrix "));
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().index, texts.size() - 1);
    EXPECT_EQ(worker.loadsStarted(), 1);
    search(worker, 1, texts, QStringLiteral("matrix"));
    EXPECT_EQ(worker.loadsStarted(), 1) << "a loaded catalogue is not sent again";
}

TEST(CatalogSearchWorker, SeventhCatalogueEvictsTheOldestAndItReloadsInFull)
{
    CatalogSearchWorker worker;
    // Six catalogues are kept. Ids 1 to 7 make seven loads and push out 1; searching 1 again makes
    // the eighth load and pushes out 2.
    for (int id = 1; id <= 7; ++id)
        EXPECT_FALSE(search(worker, id, catalogTexts(id, 2000), QStringLiteral("matrix")).empty());
    EXPECT_FALSE(worker.isLoaded(1));
    EXPECT_TRUE(worker.isLoaded(2));
    EXPECT_EQ(worker.recent().size(), 6u);
    EXPECT_EQ(worker.loadsStarted(), 7);

    const auto hits = search(worker, 1, catalogTexts(1, 2000), QStringLiteral("matrix"));
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(worker.loadsStarted(), 8);
    EXPECT_FALSE(worker.isLoaded(2)) << "reloading the first evicts the next oldest";
}

TEST(CatalogSearchWorker, TwoSimultaneousSearchesSendTheCatalogueOnce)
{
    CatalogSearchWorker worker;
    const QStringList texts = catalogTexts(3, 9000);
    std::function<QString(const QString &)> identity = [](const QString &s) { return s; };
    std::vector<FuzzyScanHit> a, b;
    bool aDone = false, bDone = false;
    // The captures of a lambda coroutine live in the closure object, not in the coroutine frame,
    // so run has to exist until both tasks have finished. The same goes for the targets of out and
    // done, which are references.
    auto run = [&](std::vector<FuzzyScanHit> &out, bool &done) -> QCoro::Task<> {
        QString query = QStringLiteral("matrix");
        auto task = worker.filter<QString>(3, texts, identity, 5, query);
        out = co_await std::move(task);
        done = true;
    };
    auto ta = run(a, aDone);
    auto tb = run(b, bDone);
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return aDone && bDone; }));
    EXPECT_EQ(worker.loadsStarted(), 1);
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST(CatalogSearchWorkerState, EndWithoutBeginStoresAnEmptyCatalogue)
{
    CatalogSearchWorkerState state;
    SearchWorkerMessage end = SearchLoadEnd{9};
    state.handle(end);
    SearchWorkerMessage query = SearchQuery{9, QStringLiteral("anything"), 0.4, 10, 120};
    const SearchWorkerReply reply = state.handle(query);
    // The bare end counts as a finished load of no texts, so the answer is an empty list and not
    // the request to reload that an unknown id gets.
    EXPECT_FALSE(reply.reloadNeeded);
    EXPECT_TRUE(reply.hits.empty());
}

TEST(CatalogSearchWorkerState, QueryForUnknownCatalogueAsksForReload)
{
    CatalogSearchWorkerState state;
    SearchWorkerMessage query = SearchQuery{4, QStringLiteral("x"), 0.4, 10, 120};
    EXPECT_TRUE(state.handle(query).reloadNeeded);
}

TEST(CatalogSearchWorkerState, NewBeginDropsAnEarlierPartialLoad)
{
    CatalogSearchWorkerState state;
    // Alien belongs to the load that the second begin drops; if the chunks were joined, the alien
    // query below would find it.
    std::vector<SearchWorkerMessage> messages{
        SearchLoadBegin{1}, SearchLoadChunk{1, {QStringLiteral("Alien")}},
        SearchLoadBegin{1}, SearchLoadChunk{1, {QStringLiteral("Heat")}}, SearchLoadEnd{1}};
    for (auto &m : messages)
        state.handle(m);
    SearchWorkerMessage alien = SearchQuery{1, QStringLiteral("alien"), 0.4, 10, 120};
    EXPECT_TRUE(state.handle(alien).hits.empty());
    SearchWorkerMessage heat = SearchQuery{1, QStringLiteral("heat"), 0.4, 10, 120};
    EXPECT_EQ(state.handle(heat).hits.size(), 1u);
}
