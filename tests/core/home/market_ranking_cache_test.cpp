/*
 * Checks that the market ranking of the live channels is computed once, stored in a derived file
 * under a key, and read back while that key holds. The cell tests write a three-channel index, run
 * the provider in a fresh container each time, and plant values in the file to tell a stored
 * answer from a computed one. The last two tests look at the key's format and at what is accepted
 * from a stored value.
 */
#include "core/home/home_search_cells.h"
#include "core/home/market_ranking_cache.h"

#include "catalog_state_fixture.h"

#include "core/catalog_store/keyed_derived_value.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace tavoro;
using namespace tavoro::testing;

namespace {

// This function and the next differ in the build text alone, so swapping them changes that one
// part of the key.
QCoro::Task<QStringList> rankingOfBuildSeven(fw::Ref &ref)
{
    co_return co_await buildCatalogMarketRankingStored(ref, QStringLiteral("1.0+7"));
}

QCoro::Task<QStringList> rankingOfBuildEight(fw::Ref &ref)
{
    co_return co_await buildCatalogMarketRankingStored(ref, QStringLiteral("1.0+8"));
}

class MarketRankingCell : public CatalogStateFixture {
protected:
    void SetUp() override
    {
        // The base goes first: the store, the directory and the storage used below belong to it.
        CatalogStateFixture::SetUp();
        QDir().mkpath(store().catalogDir());
        config.signature = QStringLiteral("p1|market");
        config.liveIndexPath = dir.file(QStringLiteral("live_index.jsonl"));
        // Two FR channels against one DE channel give the order in `kComputed`. All three are in
        // category "3", so hiding it empties the ranking.
        writeLines(*config.liveIndexPath, {channelLine(1, QStringLiteral("FR: TF1 HD"), QStringLiteral("3")),
                                           channelLine(2, QStringLiteral("FR: France 2"), QStringLiteral("3")),
                                           channelLine(3, QStringLiteral("DE: ZDF"), QStringLiteral("3"))});
    }

    QStringList ranking(fw::FutureProvider<QStringList>::Build build)
    {
        // A new container for each call remembers nothing from the last one, so an answer comes
        // from the derived file or from a new computation.
        fw::ProviderContainer container(std::vector<fw::Override>{
            localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {})),
            homeSearchServiceConfigProvider.overrideWithValue(config), catalogMarketRankingProvider.overrideWith(std::move(build))});
        container.read(activeProfileIdProvider.notifier()).activate(kCatalogProfile, storage);
        return runTask(container.readAsync(catalogMarketRankingProvider));
    }

    QString path() const { return store().derivedPath(kCatalogProfile, QStringLiteral("live_market_ranking")); }
    // Uses the index file and hidden categories as they are at the time of the call, so a test
    // must set `config` before asking for the key it wants to write under.
    QString keyOf(const QString &build) const
    {
        return marketRankingCacheKey(build, *config.liveIndexPath, config.hiddenLiveCategoryIds).value_or(QString());
    }

    HomeSearchConfig config;
};

const QStringList kComputed{QStringLiteral("fr"), QStringLiteral("de")};

} // namespace

TEST_F(MarketRankingCell, TheComputedRankingIsStoredAndThenReadInsteadOfAskingTheWorker)
{
    EXPECT_EQ(ranking(&rankingOfBuildSeven), kComputed);
    // The ranking may be returned before it is written, so the file is polled instead of read
    // once.
    ASSERT_TRUE(waitUntil([&] { return readKeyedDerivedValue(path(), keyOf(QStringLiteral("1.0+7"))).has_value(); }));
    EXPECT_EQ(readKeyedDerivedValue(path(), keyOf(QStringLiteral("1.0+7"))), QJsonValue(QJsonArray{"fr", "de"}));

    // a stored list stands for the worker's answer while the key holds
    writeKeyedDerivedValue(path(), keyOf(QStringLiteral("1.0+7")), QJsonArray{"it", 5, "", "it", "es"});
    // The planted list differs from the computed one, which proves the file was used. The number,
    // the empty text and the second "it" are dropped on reading.
    EXPECT_EQ(ranking(&rankingOfBuildSeven), (QStringList{QStringLiteral("it"), QStringLiteral("es")}));

    // another build, hidden categories or a rebuilt index change the key: computed again
    EXPECT_EQ(ranking(&rankingOfBuildEight), kComputed);
    config.hiddenLiveCategoryIds = {QStringLiteral("9")};
    // Stored while just "9" is hidden. Hiding "3" as well changes the key, so this "it" must not
    // come back.
    writeKeyedDerivedValue(path(), keyOf(QStringLiteral("1.0+8")), QJsonArray{"it"});
    config.hiddenLiveCategoryIds = {QStringLiteral("9"), QStringLiteral("3")};
    config.signature = QStringLiteral("p1|market|hidden");
    // With "3" hidden no channel is left, and the ranking is an empty list.
    EXPECT_EQ(ranking(&rankingOfBuildEight), QStringList());
}

TEST_F(MarketRankingCell, AStoredValueThatIsNoListIsComputedAgainAndWithoutABuildNothingIsStored)
{
    // The key matches but the value is an object, so it is not used and the computed list replaces
    // it.
    writeKeyedDerivedValue(path(), keyOf(QStringLiteral("1.0+7")), QJsonObject{{"fr", 1}});
    EXPECT_EQ(ranking(&rankingOfBuildSeven), kComputed);
    ASSERT_TRUE(waitUntil([&] { return readKeyedDerivedValue(path(), keyOf(QStringLiteral("1.0+7"))) == QJsonValue(QJsonArray{"fr", "de"}); }));

    // The file left by the first half has to go, or the last check would find it.
    QFile::remove(path());
    EXPECT_EQ(ranking(&buildCatalogMarketRanking), kComputed);
    QThread::msleep(50);
    EXPECT_FALSE(QFile::exists(path()));
}

TEST(MarketRankingCacheKey, NamesTheBuildTheIndexFileAndTheSortedHiddenCategories)
{
    TempDir dir;
    const QString index = dir.file(QStringLiteral("live.jsonl"));
    // The file does not exist yet, and without its size and time there is no key.
    EXPECT_FALSE(marketRankingCacheKey(QStringLiteral("1+2"), index, {}));
    QFile f(index);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("abcd");
    f.close();
    const QString key = *marketRankingCacheKey(QStringLiteral("1+2"), index, {QStringLiteral("9"), QStringLiteral("10")});
    const qint64 modified = QFileInfo(index).lastModified().toMSecsSinceEpoch();
    // The 4 is the size of "abcd". Hidden ids are sorted as text, so "10" comes before "9", and
    // the order they have in the set does not matter.
    EXPECT_EQ(key, QStringLiteral("1+2|%1:4:%2|10,9").arg(index).arg(modified));
    EXPECT_FALSE(marketRankingCacheKey(QString(), index, {}));
    EXPECT_FALSE(marketRankingCacheKey(QStringLiteral("1+2"), QString(), {}));
}

TEST(MarketRankingFromJson, KeepsTheTextTagsOfAList)
{
    struct Case {
        QJsonValue stored;
        std::optional<QStringList> tags;
    };
    const QString tooLong(65, u'x');
    // An empty list is a valid answer and stays one, while a value that is no list gives nothing
    // and so leads to a new computation. In the mixed list the non-texts, the empty text, the
    // repeated "fr" and the 65-character tag are skipped one by one.
    const std::vector<Case> cases{
        {QJsonArray{"fr", "de"}, QStringList{"fr", "de"}},
        {QJsonArray{}, QStringList{}},
        {QJsonArray{"fr", 1, true, QJsonObject{}, QJsonValue(), "", "fr", tooLong, "de"}, QStringList{"fr", "de"}},
        {QJsonObject{{"fr", 1}}, std::nullopt},
        {QJsonValue("fr"), std::nullopt},
        {QJsonValue(3), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(marketRankingFromJson(c.stored), c.tags) << QJsonDocument(QJsonObject{{"v", c.stored}}).toJson().constData();

    QJsonArray many;
    for (int i = 0; i < kMaxStoredMarketTags + 10; ++i)
        many.append(QString::number(i));
    // Ten tags over the limit are cut off; the list as a whole is still accepted.
    EXPECT_EQ(marketRankingFromJson(many)->size(), kMaxStoredMarketTags);
}
