// The other catalogue entries of a show: its variant group (a group of one stays alone), the
// title match when no variant index exists (clean title and year, without TMDB), and the joined
// list, each show once and the shown show never, ranked best first by the names' signals.
#include "core/catalog_state/catalog_list_cells.h"
#include "core/catalog_state/source_variant_index.h"
#include "core/library/series_detail_sources.h"
#include "discovery_cells_fixture.h"

using namespace tavoro;
using namespace tavoro::testing;

namespace {

Series sourceShow(qint64 id, const char *name, const char *year = nullptr)
{
    Series s;
    s.seriesId = id;
    s.name = QString::fromUtf8(name);
    if (year)
        s.year = QString::fromLatin1(year);
    return s;
}

QList<qint64> showIds(const QList<AlternativeSeriesSource> &sources)
{
    QList<qint64> ids;
    for (const AlternativeSeriesSource &s : sources)
        ids << s.series.seriesId;
    return ids;
}

class SeriesDetailSourcesTest : public DiscoveryCellsFixture {
protected:
    std::unique_ptr<fw::ProviderContainer> withShows(const QList<Series> &raw, std::optional<SourceVariantIndex> variants)
    {
        auto c = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            localStorageProvider.overrideWithValue(storage), catalogDiskStoreProvider.overrideWithValue(store),
            tmdbEndpointsProvider.overrideWithValue(TmdbEndpoints{fake.apiBase(), fake.url(QStringLiteral(""))}),
            vodSeriesCatalogRawProvider.overrideWithValue(raw), vodSeriesCanonicalCatalogProvider.overrideWithValue(raw),
            seriesSourceVariantIndexProvider.overrideWithValue(variants)});
        c->read(activeProfileIdProvider.notifier()).activate(kProfile, *storage);
        return c;
    }
};

TEST_F(SeriesDetailSourcesTest, VariantGroupGivesTheOtherMembersOnly)
{
    const QList<Series> raw{sourceShow(1, "EN: Harbor Station"), sourceShow(2, "FR: Harbor Station"),
                            sourceShow(3, "Harbor Station 4K"), sourceShow(4, "Redhill Files")};
    SourceVariantIndex index;
    const QList<QJsonObject> group{{{"id", 1}}, {{"id", 2}}, {{"id", 3}}, {{"id", 99}}};
    for (qint64 id : {1, 2, 3, 99})
        index.insert(id, catalogVariantsOf(group));
    index.insert(4, catalogVariantsOf({{{"id", 4}}}));
    auto c = withShows(raw, index);
    EXPECT_EQ(showIds(runTask(c->readAsync(alternativeSeriesSourcesProvider(1)))), (QList<qint64>{2, 3}));
    EXPECT_EQ(runTask(c->readAsync(alternativeSeriesSourcesProvider(2))).first().title.title, "Harbor Station");
    // a group of one does not fall through to the title match
    EXPECT_TRUE(runTask(c->readAsync(alternativeSeriesSourcesProvider(4))).isEmpty());

    // joined with nothing from TMDB, the 4K entry ranks first
    fw::Subscription keep = c->listen(seriesDetailSourcesProvider(SeriesSourceKey{1, std::nullopt}), [](const auto &) {});
    ASSERT_TRUE(waitUntil([&] { return c->read(seriesDetailSourcesProvider(SeriesSourceKey{1, std::nullopt})).size() == 2; }));
    EXPECT_EQ(showIds(c->read(seriesDetailSourcesProvider(SeriesSourceKey{1, std::nullopt}))), (QList<qint64>{3, 2}));
}

TEST_F(SeriesDetailSourcesTest, WithoutVariantIndexTheTitleAndYearMatch)
{
    QList<Series> raw;
    // more than one yield's worth of other shows
    for (int i = 0; i < 1600; ++i)
        raw << sourceShow(100 + i, qPrintable(QStringLiteral("Show Number %1").arg(i)), "2001");
    raw << sourceShow(1, "Northwind Academy (2010)") << sourceShow(2, "EN: Northwind Academy", "2010")
        << sourceShow(3, "Northwind Academy (1990)") << sourceShow(4, "[4K] [HEVC]");
    auto c = withShows(raw, std::nullopt);
    EXPECT_EQ(showIds(runTask(c->readAsync(alternativeSeriesSourcesProvider(1)))), (QList<qint64>{2}));
    // a name made only of tags has no title to match
    EXPECT_TRUE(runTask(titleMatchedSeriesSources(raw, 4)).isEmpty());
    EXPECT_TRUE(runTask(titleMatchedSeriesSources(raw, 12345)).isEmpty());
    EXPECT_TRUE(runTask(c->readAsync(sameShowSeriesSourcesProvider(SeriesSourceKey{1, std::nullopt}))).isEmpty());
}

TEST(SeriesSourceRanking, EachShowOnceNeverItselfBestFirst)
{
    const auto source = [](qint64 id, const char *name) {
        return AlternativeSeriesSource{sourceShow(id, name), normalizeVodTitle(QString::fromUtf8(name))};
    };
    const QList<AlternativeSeriesSource> alternatives{source(2, "Show 720p"), source(3, "Show")};
    const QList<AlternativeSeriesSource> sameShow{source(3, "Show"), source(1, "Show"), source(4, "Show 4K UHD")};
    const auto ranked = rankedSeriesSources(alternatives, sameShow, 1, CatalogProfilePreferences{});
    ASSERT_EQ(ranked.size(), 3);
    EXPECT_EQ(ranked.first().series.seriesId, 4);
    EXPECT_FALSE(showIds(ranked).contains(1));
}

} // namespace
