// A show's detail page against overridden cells: the main action resumes the right episode after
// one watched to the end, an episode card starts a finished episode over, the season row lists
// its episodes by number and plays in the order shown, pictures stay within web addresses and the
// app's own folder, and when the provider cannot load the show another source of it that loads
// replaces the page (or the failure shows once none does); a page gone before its search ends
// hears nothing of it.
#include "core/api/xtream_client.h"
#include "core/api/xtream_providers.h"
#include "core/api/xtream_service.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/catalog_state/source_variant_index.h"
#include "core/catalog_state/watch_history_notifier.h"
#include "core/discovery/detail_recommendations.h"
#include "core/library/series_info_cells.h"
#include "core/offline/offline_downloads.h"
#include "core/profiles/active_profile.h"
#include "core/storage/local_storage_provider.h"
#include "core/tmdb/enrichment_cells.h"
#include "core/tmdb/tmdb_cells.h"
#include "features/series/series_detail_view_model.h"
#include "local_storage_fixture.h"
#include "shared/dialog_service.h"
#include "test_support.h"

#include <QSignalSpy>
#include <QUrlQuery>

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

Series detailShow(qint64 id, const QString &name = QStringLiteral("Harbor Station"))
{
    Series s;
    s.seriesId = id;
    s.name = name;
    return s;
}

Episode detailEpisode(qint64 id, qint64 number, qint64 season)
{
    Episode e;
    e.id = QString::number(id);
    e.episodeNum = number;
    e.season = season;
    e.title = QStringLiteral("Harbor Station S%1E%2").arg(season, 2, 10, QLatin1Char('0')).arg(number, 2, 10, QLatin1Char('0'));
    e.containerExtension = QStringLiteral("mkv");
    return e;
}

// Season 1 lists its episodes 3, 1, 2 (ids 13, 11, 12); season 2 has 21 and 22.
SeriesInfo detailInfo(qint64 id)
{
    SeriesInfo info;
    info.series = detailShow(id);
    info.seasons = {Season{1, {detailEpisode(13, 3, 1), detailEpisode(11, 1, 1), detailEpisode(12, 2, 1)}},
                    Season{2, {detailEpisode(21, 1, 2), detailEpisode(22, 2, 2)}}};
    return info;
}

QVariantMap watched(qint64 episodeId, double progress, qint64 position, qint64 seriesId = 7)
{
    return {{"type", "series"}, {"id", episodeId}, {"seriesId", seriesId}, {"progress", progress},
            {"lastPositionMs", position}, {"durationMs", 2400000}};
}

QUrlQuery queryOf(const QString &location)
{
    return QUrlQuery(location.mid(location.indexOf(QLatin1Char('?')) + 1));
}

class SeriesDetailViewModelTest : public LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        storage->setActiveProfileScope(QStringLiteral("p1"));
    }

    // failing: the shows whose seasons the provider cannot give; slow: answered after 100 ms
    void open(QList<QVariantMap> history, QSet<qint64> failing = {}, QSet<qint64> slow = {},
              std::optional<SourceVariantIndex> variants = std::nullopt)
    {
        Credential credential;
        credential.serverUrl = QStringLiteral("http://127.0.0.1:9");
        credential.username = QStringLiteral("u");
        credential.password = QStringLiteral("p");
        auto service = std::make_shared<XtreamService>(std::make_shared<XtreamClient>(credential.baseUrl()), credential);
        QList<Series> raw{detailShow(7), detailShow(8, "FR: Harbor Station"), detailShow(9, "DE: Harbor Station"),
                          detailShow(10, "Redhill Files")};
        for (Series &s : raw)
            if (covers.contains(s.seriesId))
                s.cover = covers.value(s.seriesId);
        const QMap<QString, QString> posters = officialPosters;
        cells = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            localStorageProvider.overrideWithValue(storage),
            tmdbServiceProvider.overrideWithValue(nullptr),
            enrichSeriesProvider.overrideWith([posters](fw::Ref &, const QString &titleArg) -> QCoro::Task<std::optional<EnrichedContent>> {
                const QString title = titleArg;
                if (!posters.contains(title))
                    co_return std::nullopt;
                EnrichedContent official;
                official.title = title;
                official.posterUrl = posters.value(title);
                co_return official;
            }),
            resolvedSeriesTmdbIdProvider.overrideWith([](fw::Ref &, const QString &) -> QCoro::Task<std::optional<qint64>> { co_return std::nullopt; }),
            seriesTmdbTvIdForEpisodesProvider.overrideWith([](fw::Ref &, const QString &) -> QCoro::Task<std::optional<qint64>> { co_return std::nullopt; }),
            youtubeTrailerResolutionProvider.overrideWith([](fw::Ref &, const TrailerResolutionKey &) -> QCoro::Task<std::optional<ResolvedYoutubeTrailer>> { co_return std::nullopt; }),
            xtreamServiceProvider.overrideWithValue(service),
            resumeHistoryProvider.overrideWithValue(history),
            vodSeriesCatalogRawProvider.overrideWithValue(raw),
            vodSeriesCanonicalCatalogProvider.overrideWithValue(raw),
            seriesSourceVariantIndexProvider.overrideWithValue(variants),
            seriesInfoProvider.overrideWith([failing, slow](fw::Ref &, const qint64 &idArg) -> QCoro::Task<SeriesInfo> {
                const qint64 id = idArg;
                if (slow.contains(id))
                    co_await QCoro::sleepFor(100ms);
                if (failing.contains(id))
                    throw SeriesInfoUnavailable(SeriesInfoUnavailable::Kind::unavailable);
                co_return detailInfo(id);
            })});
        cells->read(activeProfileIdProvider.notifier()).activate(QStringLiteral("p1"), *storage);
        vm = std::make_unique<SeriesDetailViewModel>(*cells);
    }

    void show(qint64 id = 7) { vm->setRequest(SeriesDetailViewModel::requestFor(detailShow(id))); }

    bool settle(const std::function<bool()> &done, int ms = 3000)
    {
        tavoro::testing::waitUntil(done, std::chrono::milliseconds(ms));
        return done();
    }

    QStringList rowIds() const
    {
        QStringList ids;
        for (const QVariant &e : vm->episodes())
            ids << e.toMap().value("id").toString();
        return ids;
    }

    QVariantMap action(const QString &id) const
    {
        for (const QVariant &a : vm->actions())
            if (a.toMap().value("id") == id)
                return a.toMap();
        return {};
    }

    // the catalogue's own covers, and the official posters TMDB has, by title
    QMap<qint64, QString> covers;
    QMap<QString, QString> officialPosters;
    std::shared_ptr<LocalStorage> storage{std::make_shared<LocalStorage>()};
    std::unique_ptr<fw::ProviderContainer> cells;
    std::unique_ptr<SeriesDetailViewModel> vm;
};

TEST_F(SeriesDetailViewModelTest, PlayResumesTheNextEpisodeAfterAFinishedOne)
{
    // episode 2 of season 1 watched to the end: Resume E3, from its start
    open({watched(12, 0.97, 2350000)});
    show();
    ASSERT_TRUE(settle([&] { return vm->state() == "ready"; }));
    EXPECT_EQ(action("play").value("labelKey").toString(), "resumeEpisode");
    EXPECT_TRUE(action("restart").isEmpty() == false);
    QSignalSpy played(vm.get(), &SeriesDetailViewModel::playRequested);
    vm->runAction("play");
    ASSERT_EQ(played.size(), 1);
    const QString location = played.first().first().toString();
    EXPECT_TRUE(location.startsWith("/player/series/13?")) << location.toStdString();
    EXPECT_EQ(queryOf(location).queryItemValue("resume"), "0");
    EXPECT_EQ(queryOf(location).queryItemValue("seriesId"), "7");
    EXPECT_EQ(queryOf(location).queryItemValue("ext"), "mkv");
}

TEST_F(SeriesDetailViewModelTest, EpisodeRowsListByNumberAndAFinishedEpisodeStartsOver)
{
    open({watched(11, 0.96, 2300000), watched(12, 0.4, 960000)});
    show();
    ASSERT_TRUE(settle([&] { return vm->state() == "ready"; }));
    // provider order 3, 1, 2: the row (and the queue the player builds) by number
    EXPECT_EQ(rowIds(), QStringList({"11", "12", "13"}));
    EXPECT_EQ(vm->seasonProgressText(), "3 episodes · 1 watched");
    EXPECT_DOUBLE_EQ(vm->episodes().at(1).toMap().value("progress").toDouble(), 0.4);
    EXPECT_EQ(vm->episodes().at(0).toMap().value("titleLine").toString(), "Ep. 1");

    QSignalSpy played(vm.get(), &SeriesDetailViewModel::playRequested);
    vm->playEpisode(0);
    vm->playEpisode(1);
    ASSERT_EQ(played.size(), 2);
    EXPECT_EQ(queryOf(played.at(0).first().toString()).queryItemValue("resume"), "0");
    EXPECT_EQ(queryOf(played.at(1).first().toString()).queryItemValue("resume"), "960000");

    vm->selectSeason(1);
    EXPECT_EQ(vm->selectedSeason(), 1);
    EXPECT_EQ(rowIds(), QStringList({"21", "22"}));
    EXPECT_EQ(vm->seasonProgressText(), "2 episodes");
    vm->selectSeason(5);
    EXPECT_EQ(vm->selectedSeason(), 1);
}

TEST_F(SeriesDetailViewModelTest, AnotherSourceThatLoadsReplacesAShowThatCannot)
{
    SourceVariantIndex index;
    const QList<QJsonObject> group{{{"id", 7}}, {{"id", 8}}, {{"id", 9}}};
    for (qint64 id : {7, 8, 9})
        index.insert(id, catalogVariantsOf(group));
    open({}, {7, 8}, {}, index);
    QSignalSpy replaced(vm.get(), &SeriesDetailViewModel::replaceRequested);
    show();
    ASSERT_TRUE(settle([&] { return replaced.size() == 1; }));
    EXPECT_EQ(replaced.first().first().value<SeriesDetailRequest>().series.seriesId, 9);
    // the page keeps loading until the host shows the other source
    EXPECT_EQ(vm->state(), "loading");
    EXPECT_TRUE(vm->errorText().isEmpty());
}

TEST_F(SeriesDetailViewModelTest, TheFailureShowsWhenNoOtherSourceLoads)
{
    open({}, {10});
    QSignalSpy replaced(vm.get(), &SeriesDetailViewModel::replaceRequested);
    show(10);
    ASSERT_TRUE(settle([&] { return vm->state() == "error"; }));
    EXPECT_EQ(vm->errorText(), "Series unavailable.") << "the localised text of the failure";
    EXPECT_TRUE(replaced.isEmpty());
    EXPECT_TRUE(vm->actions().isEmpty() || action("play").isEmpty());
}

TEST_F(SeriesDetailViewModelTest, APageGoneBeforeItsSearchEndsHearsNothing)
{
    SourceVariantIndex index;
    const QList<QJsonObject> group{{{"id", 7}}, {{"id", 9}}};
    for (qint64 id : {7, 9})
        index.insert(id, catalogVariantsOf(group));
    open({}, {7}, {9}, index);
    bool heard = false;
    show();
    QObject::connect(vm.get(), &SeriesDetailViewModel::replaceRequested, [&heard] { heard = true; });
    // the sibling answers 100 ms later, after the page has gone
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    vm.reset();
    tavoro::testing::waitUntil([] { return false; }, 300ms);
    EXPECT_FALSE(heard);
    // the answer stays in its cell for a page that opens the sibling
    EXPECT_TRUE(cells->read(seriesInfoProvider(9)).hasValue());
}

// A source without a cover of its own shows its official poster; one with a cover keeps it.
TEST_F(SeriesDetailViewModelTest, SourceCardsFallBackToTheOfficialPoster)
{
    covers.insert(9, QStringLiteral("http://panel.example/de.jpg"));
    officialPosters.insert(QStringLiteral("Harbor Station"), QStringLiteral("https://image.tmdb.org/t/p/w500/hs.jpg"));
    open({});
    show();
    ASSERT_TRUE(settle([&] {
        for (const QVariant &s : vm->sources())
            if (s.toMap().value("poster").toString().contains("tmdb"))
                return true;
        return false;
    })) << vm->sources().size();
    QMap<QString, QString> posterOf;
    for (const QVariant &s : vm->sources())
        posterOf.insert(s.toMap().value("name").toString(), s.toMap().value("poster").toString());
    EXPECT_EQ(posterOf.value("FR: Harbor Station"), "https://image.tmdb.org/t/p/w500/hs.jpg");
    EXPECT_EQ(posterOf.value("DE: Harbor Station"), "http://panel.example/de.jpg");
}

// Send to TV hands the television the episode's location: the show's id, the episode's own
// extension, the show's and the episode's names and where this device stopped.
TEST_F(SeriesDetailViewModelTest, AnEpisodeIsSentToTheTelevisionWhereItStopped)
{
    QObject host;
    DialogService *dialogs = DialogService::instance();
    dialogs->attachHost(&host);
    QSignalSpy opened(dialogs, &DialogService::openRequested);
    open({watched(12, 0.4, 960000)});
    show();
    ASSERT_TRUE(settle([&] { return vm->episodes().size() == 3; }));
    EXPECT_TRUE(vm->episodes().at(1).toMap().value("hasStream").toBool());
    vm->episodeAction(1, "send-to-tv");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().at(1).toUrl().toString().endsWith("Cast/SendToTvDialog.qml"));
    const QVariantMap args = opened.first().at(2).toMap();
    const QString location = args.value("location").toString();
    EXPECT_TRUE(location.startsWith("/player/series/12?")) << location.toStdString();
    EXPECT_EQ(queryOf(location).queryItemValue("seriesId"), "7");
    EXPECT_EQ(queryOf(location).queryItemValue("ext"), "mkv");
    EXPECT_EQ(queryOf(location).queryItemValue("resume"), "960000");
    EXPECT_TRUE(args.value("mediaTitle").toString().startsWith("Harbor Station - ")) << args.value("mediaTitle").toString().toStdString();
    // the stream's address with its credentials is not in what the dialog gets
    EXPECT_FALSE(location.contains("127.0.0.1"));
    dialogs->attachHost(nullptr);
}

} // namespace
} // namespace tavoro::testing
