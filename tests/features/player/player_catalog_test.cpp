// What the player takes from the catalogue: film sources from the variant index, series
// variants, the catch-up companion of a channel without an archive, M3U episode addresses from
// the stored series details, and the settle of the download slots before an open.
#include "features/player/player_view_model.h"
#include "row_signals.h"
#include "core/offline/offline_download_slots.h"
#include "features/player/playback_source_options.h"
#include "player_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavoro;
using namespace std::chrono_literals;
using tavoro::testing::PlayerFixture;
using tavoro::testing::runTask;
using tavoro::testing::waitUntil;

namespace {

// The archive fields are set only for a count above zero, so the default gives a channel without
// an archive. The count is in days: the 7 passed here for a channel comes back as catchupDays 7 in
// the companion test.
StreamItem archiveChannel(qint64 id, QString name, std::optional<QString> guide = std::nullopt, qint64 archive = 0)
{
    StreamItem c;
    c.streamId = id;
    c.name = std::move(name);
    c.categoryId = QStringLiteral("1");
    c.epgChannelId = std::move(guide);
    if (archive > 0) {
        c.tvArchive = 1;
        c.tvArchiveDuration = archive;
    }
    return c;
}

// The parameters are raw JSON values so that a test can pass a wrong type on purpose: the id "12"
// as text, the id 11.7, or the name 42. Without an extension the "x" key is left out of the entry
// altogether.
QJsonObject indexEntry(QJsonValue id, QJsonValue name, QJsonValue ext = QJsonValue::Undefined)
{
    QJsonObject o{{"id", id}, {"n", name}};
    if (!ext.isUndefined())
        o.insert("x", ext);
    return o;
}

// Each group goes through catalogVariantsOf and is stored under one id only. A test that wants the
// group found from two films has to list it twice, once under each id.
SourceVariantIndex variantIndexOf(std::initializer_list<std::pair<qint64, QList<QJsonObject>>> groups)
{
    SourceVariantIndex index;
    for (const auto &[id, group] : groups)
        index.insert(id, catalogVariantsOf(group));
    return index;
}

// The ids keep the order of the options, so comparing the result with a list checks the order as
// well as the members.
QList<qint64> streamIdsOf(const QList<PlaybackSourceOption> &options)
{
    QList<qint64> ids;
    for (const auto &o : options)
        ids << o.streamId;
    return ids;
}

QList<qint64> streamIdsOf(const QList<StreamItem> &channels)
{
    QList<qint64> ids;
    for (const auto &c : channels)
        ids << c.streamId;
    return ids;
}

const Credential kPanelAccount = Credential::fromXtreamInput(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("anna"), QStringLiteral("pw"));

// Adds fake-time polling to the shared fixture, whose clock, catalog, storage and container the
// tests below use directly. Fill the catalog before the open, because the player looks up its
// variants from there.
class PlayerCatalogTest : public PlayerFixture {
protected:
    // Lets the fake clock run until the condition holds (the sources fill in after waits).
    bool advanceUntil(const std::function<bool()> &done, int steps = 40)
    {
        // Each step first gives pending work about 20 ms of real time, then moves the fake clock
        // by 500 ms. The default 40 steps cover 20 s of fake time, and a condition that already
        // holds returns without moving the clock.
        for (int i = 0; i < steps; ++i) {
            if (waitUntil(done, 20ms))
                return true;
            clock->advance(fw::Millis(500));
        }
        // One more check is needed here because the last step moved the clock after its own check.
        return done();
    }
};

} // namespace

TEST(LiveCatchupIndex, SourcesComeFromTheChannelItsGuideIdAndItsBrand)
{
    const QList<StreamItem> channels{
        archiveChannel(1, "FR: Arte HD", "arte.fr", 7), archiveChannel(2, "FR: Arte", "arte.fr"), archiveChannel(3, "FR: Arte SD", "arte.fr", 3),
        archiveChannel(4, "FR: Cuisine TV", "arte.fr", 2), // same guide id, another title
        archiveChannel(5, "FR: Arte Backup", std::nullopt, 5), // no guide id: found through the brand
    };
    const LiveCatchupIndex index = LiveCatchupIndex::buildNow(channels);
    // Channel 2 has no archive and is not its own source. Channel 4 shares the guide id but has
    // another title, so it stays out, while 5 comes in by brand. Channels 1 and 3 match by both
    // guide id and brand, yet are listed once.
    EXPECT_EQ(streamIdsOf(index.sourcesFor(channels[1])), (QList<qint64>{1, 3, 5}));
    // Channel 3 has an archive of its own, so it leads its own list although channel 1 stands
    // earlier and keeps more days. value(0) yields 0 on an empty list, so a miss fails the check
    // instead of crashing.
    EXPECT_EQ(streamIdsOf(index.sourcesFor(channels[2])).value(0), 3) << "a recorded channel comes first, once";
    EXPECT_TRUE(index.hasReplay(channels[1]));
    EXPECT_FALSE(index.hasReplay(archiveChannel(9, "DE: ZDF", "zdf.de")));
    EXPECT_TRUE(LiveCatchupIndex().isEmpty());

    // The coroutine form has to give the same sources in the same order as buildNow.
    const LiveCatchupIndex built = runTask(LiveCatchupIndex::build(channels));
    EXPECT_EQ(streamIdsOf(built.sourcesFor(channels[1])), streamIdsOf(index.sourcesFor(channels[1])));
}

TEST(LiveCatchupIndex, VariantsKeepTheChannelsOwnArchivesFirst)
{
    const QList<StreamItem> channels{archiveChannel(1, "FR: Arte HD", "arte.fr", 7), archiveChannel(2, "FR: Arte", "arte.fr"),
                                     archiveChannel(6, "FR: Arte Replay", std::nullopt, 3)};
    // Channel 2 itself has no archive. Channel 1 is a recorded variant of it, while channel 6 has
    // no guide id and can only be reached through the index.
    const auto variants = liveCatchupVariants(channels, 2, {}, {}, LiveCatchupIndex::buildNow(channels));
    ASSERT_FALSE(variants.isEmpty());
    EXPECT_EQ(variants.front().streamId, 1);
    // With an empty index channel 6 drops out and channel 1 alone remains.
    EXPECT_EQ(liveCatchupVariants(channels, 2, {}, {}, LiveCatchupIndex()).size(), 1) << "without an index only recorded variants";
    // Id 77 is not among the channels, so the result is empty even though the index is filled.
    EXPECT_TRUE(liveCatchupVariants(channels, 77, {}, {}, LiveCatchupIndex::buildNow(channels)).isEmpty());
}

TEST(VariantIndexOptions, FilmEntriesAreLabelledScoredAndKeptInOrderOnTies)
{
    // The three entries cover the text "NULL" as an extension, an extension padded with blanks,
    // and a title of higher quality. Entries 11 and 12 have the same title, so their scores tie.
    const auto options = movieOptionsFromVariantEntries(
        catalogVariantsOf({indexEntry(11, "Dune (2021)", "NULL"), indexEntry(12, "Dune (2021)", " mkv "), indexEntry(13, "Dune (2021) 4K", "mp4")}), "ts", {}, {},
        kPanelAccount);
    // This has to stop the test on a wrong size, because the iterator found next is dereferenced
    // without a check.
    ASSERT_EQ(options.size(), 3);
    // Entries are looked up by id, not by position, since scoring may move the 4K entry ahead of
    // the other two.
    const auto eleven = std::find_if(options.begin(), options.end(), [](const auto &o) { return o.streamId == 11; });
    EXPECT_EQ(eleven->containerExtension, "ts") << "a null extension in any case takes the request's";
    EXPECT_EQ(eleven->url, "http://127.0.0.1:9/movie/anna/pw/11.ts");
    EXPECT_LT(eleven - options.begin(), std::find_if(options.begin(), options.end(), [](const auto &o) { return o.streamId == 12; }) - options.begin())
        << "equal scores keep the index's order";

    EXPECT_TRUE(movieOptionsFromVariantEntries(catalogVariantsOf({indexEntry(11, "Dune")}), "ts", {}, {}, kPanelAccount).isEmpty()) << "one variant gives no list";
    EXPECT_TRUE(movieOptionsFromVariantEntries(catalogVariantsOf({indexEntry(11, "Dune"), QJsonObject{{"n", "no id"}}}), "ts", {}, {}, kPanelAccount).isEmpty())
        << "an entry without an id is skipped, leaving one";
    // The text "12" is not converted to a number. If it were, two usable entries would remain and
    // the result would be a list of two.
    EXPECT_TRUE(movieOptionsFromVariantEntries(catalogVariantsOf({indexEntry(11, "Dune"), indexEntry("12", "Dune")}), "ts", {}, {}, kPanelAccount).isEmpty())
        << "an id that is not a number spoils the list";
    // Only membership is checked, because the two titles may score differently and so change
    // places.
    EXPECT_TRUE(streamIdsOf(movieOptionsFromVariantEntries(catalogVariantsOf({indexEntry(11.7, "Dune"), indexEntry(12, "Dune HDCAM 1080p")}), "ts", {}, {}, kPanelAccount))
                    .contains(11))
        << "a fractional id is cut to a whole one";
}

TEST(VariantIndexOptions, SeriesEntriesHaveNoAddressAndSpoilOnBadText)
{
    // The result is an optional: no value means the entries were unusable, which is not the same
    // as an empty list.
    const auto options = seriesOptionsFromVariantEntries(catalogVariantsOf({indexEntry(5, "Dark [MULTI]"), indexEntry(6, "Dark VOSTFR 1080p")}));
    ASSERT_TRUE(options);
    // Entry 5 stays ahead although 6 carries the 1080p label.
    EXPECT_EQ(streamIdsOf(*options), (QList<qint64>{5, 6}));
    EXPECT_TRUE((*options)[0].url.isEmpty() && (*options)[0].containerExtension.isEmpty());
    EXPECT_EQ((*options)[1].qualityLabel, "1080p");
    // The name 42 is a number, not text. That one entry voids the whole result; the good entry 5
    // is not returned alone.
    EXPECT_FALSE(seriesOptionsFromVariantEntries(catalogVariantsOf({indexEntry(5, "Dark"), indexEntry(6, 42)})));
}

TEST(M3uEpisodeAddress, ReadFromTheStoredSeriesDetails)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("9.jsonl");
    // Episode ids are stored as text, while the lookup below asks with the number 502, so the
    // search has to match across the two types.
    const QJsonObject details{
        {"info", QJsonObject{{"name", "Dark"}}},
        {"episodes", QJsonObject{{"1", QJsonArray{QJsonObject{{"id", "501"}, {"episode_num", 1}, {"direct_url", "http://cdn.example/e501.mkv"}},
                                                  QJsonObject{{"id", "502"}, {"episode_num", 2}, {"direct_url", "http://cdn.example/e502.mkv"}}}}}},
    };
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file holds one JSON document per line, so the details must be written in compact form;
    // indented output would spread them over several lines. The second line is broken on purpose.
    f.write(QJsonDocument(details).toJson(QJsonDocument::Compact) + "\n{broken\n");
    // Closing writes out the buffered text before the function under test opens the same path.
    f.close();
    EXPECT_EQ(episodeDirectUrlFromShard(path, 9, 502).value_or(QString()), "http://cdn.example/e502.mkv")
        << "the bad line after the match is never read";
    EXPECT_FALSE(episodeDirectUrlFromShard(path, 9, 503)) << "a bad line ends the search without an answer";
    EXPECT_FALSE(episodeDirectUrlFromShard(dir.filePath("missing.jsonl"), 9, 502));
}

TEST_F(PlayerCatalogTest, M3uEpisodePlaysFromItsStoredAddress)
{
    setCredential(Credential::m3uList(QStringLiteral("http://127.0.0.1:9/list.m3u")));
    SeriesInfo info;
    Episode episode;
    episode.id = QStringLiteral("501");
    episode.directUrl = QStringLiteral("http://cdn.example/e501.mkv");
    // Only episode 501 is stored, so asking for 502 in the same series finds no address and the
    // open throws.
    info.seasons = {Season{1, {episode}}};
    catalog->setSeriesInfo(9, info);
    runTask(player().openStream("series", "501", "Dark 1x01", "mkv", std::nullopt, 0, {.seriesId = 9}));
    ASSERT_TRUE(state());
    // The stored address is used as it stands; nothing is built from the list's own address.
    EXPECT_EQ(state()->url, "http://cdn.example/e501.mkv");
    EXPECT_TRUE(state()->sourceOptions.isEmpty());
    EXPECT_THROW(runTask(player().openStream("series", "502", "Dark 1x02", "mkv", std::nullopt, 0, {.seriesId = 9})), PlayerOpenError);
    EXPECT_THROW(runTask(player().openStream("series", "501", "Dark 1x01", "mkv", std::nullopt, 0)), PlayerOpenError)
        << "without the series its details cannot be found";
}

TEST_F(PlayerCatalogTest, FilmSourcesComeFromTheVariantIndexOnceItPlays)
{
    // The same pair is stored under both ids, so the lookup works from whichever of the two films
    // is open.
    catalog->setMovieVariantIndex(variantIndexOf({
        {101, {indexEntry(101, "Dune (2021)", "mkv"), indexEntry(102, "Dune (2021) MULTI 1080p", "mp4")}},
        {102, {indexEntry(101, "Dune (2021)", "mkv"), indexEntry(102, "Dune (2021) MULTI 1080p", "mp4")}}}));
    runTask(player().openStream("movie", "101", "Dune", "mkv", std::nullopt, 0));
    // This must be checked before the clock moves, because the variants are added after the open
    // has returned.
    ASSERT_EQ(state()->sourceOptions.size(), 1) << "the first open uses the request alone";
    ASSERT_TRUE(advanceUntil([&] { return state() && state()->sourceOptions.size() == 2; }));
    // The 1080p variant may be placed before the running film, so the selected index has to be set
    // again to still point at 101.
    EXPECT_EQ(state()->sourceOptions[state()->selectedSourceIndex].streamId, 101);
    EXPECT_TRUE(streamIdsOf(state()->sourceOptions).contains(102));
}

TEST_F(PlayerCatalogTest, SourceMenuGainsTheFoundVariantWithoutRebuildingTheFirstRow)
{
    catalog->setMovieVariantIndex(variantIndexOf({
        {101, {indexEntry(101, "Dune (2021)", "mkv"), indexEntry(102, "Dune (2021) MULTI 1080p", "mp4")}},
        {102, {indexEntry(101, "Dune (2021)", "mkv"), indexEntry(102, "Dune (2021) MULTI 1080p", "mp4")}}}));
    // The view model and the signal counter exist before the open, so they see the first row
    // arrive as well as the second.
    PlayerViewModel vm(*container);
    tavoro::testing::RowSignals seen(*vm.sources()->rows());
    runTask(player().openStream("movie", "101", "Dune", "mkv", std::nullopt, 0));
    ASSERT_EQ(vm.sources()->rows()->count(), 1);
    // Only the structural count restarts here. The reset count runs on from before the open, so
    // the check for zero resets below covers the first row too.
    seen.structural = 0;
    ASSERT_TRUE(advanceUntil([&] { return vm.sources()->rows()->count() == 2; }));
    EXPECT_EQ(seen.resets, 0);
    // key() turns the role name into its number, so the first row is read the way a view would
    // read it and compared with firstStreamId.
    EXPECT_EQ(vm.sources()->firstStreamId(), vm.sources()->rows()->data(vm.sources()->rows()->index(0), vm.sources()->rows()->roleNames().key("streamId")).toLongLong());
    const int structural = seen.structural;
    // The signal is sent by hand with the state unchanged, so a model that rebuilt its rows on
    // every signal would show up in the count.
    Q_EMIT vm.stateChanged();
    EXPECT_EQ(seen.structural, structural) << "a state change that leaves the sources alone leaves the rows";
}

TEST_F(PlayerCatalogTest, EpisodeGetsItsSeriesVariantsOnceItPlays)
{
    catalog->setSeriesVariantIndex(variantIndexOf({{9, {indexEntry(8, "Dark [DE]"), indexEntry(9, "Dark [FR]")}}}));
    runTask(player().openStream("series", "501", "Dark 1x01", "mkv", std::nullopt, 0, {.seriesId = 9}));
    ASSERT_TRUE(advanceUntil([&] { return state() && state()->sourceOptions.size() == 2; }));
    // Series 9 is the second entry of its group, hence index 1.
    EXPECT_EQ(state()->selectedSourceIndex, 1);
    // The options carry series ids, 8 and 9, while the state's own id stays that of the episode.
    EXPECT_EQ(state()->streamId, 501) << "the episode keeps playing";

    runTask(player().openStream("series", "601", "Other 1x01", "mkv", std::nullopt, 0, {.seriesId = 4}));
    // The condition never holds, so all four steps run. That gives a wrong list 2 s of fake time
    // to appear before the check.
    advanceUntil([] { return false; }, 4);
    EXPECT_TRUE(state()->sourceOptions.isEmpty()) << "a series without variants keeps an empty list";
}

TEST_F(PlayerCatalogTest, ChannelWithoutAnArchiveGainsOneCatchupCompanion)
{
    // the recorded copies carry other guide ids: not variants of the channel, found by its brand
    catalog->setChannels({archiveChannel(1, "FR: Arte HD", "arte.fr"), archiveChannel(2, "FR: Arte SD", "arte.fr"),
                          archiveChannel(3, "FR: Arte", "arte.fr.replay", 7), archiveChannel(4, "FR: Arte", "arte.be", 3)});
    // Channels 1 and 2 share a guide id and have no archive. Channels 3 and 4 have one, under
    // guide ids of their own.
    runTask(player().openStream("live", "1", "Arte", "ts", std::nullopt, 0, {.pinLiveSource = true}));
    ASSERT_TRUE(state());
    const auto ids = streamIdsOf(state()->sourceOptions);
    const auto withArchive = std::count_if(state()->sourceOptions.begin(), state()->sourceOptions.end(),
                                           [](const auto &o) { return o.catchupDays.has_value(); });
    EXPECT_TRUE(ids.contains(1) && ids.contains(2));
    EXPECT_EQ(withArchive, 1) << "at most one companion";
    // The 7 identifies channel 3; channel 4 keeps 3 days. An option without catchupDays compares
    // unequal to 7, so it fails the check without being read.
    EXPECT_EQ(state()->sourceOptions.back().catchupDays, 7) << "the first archive channel, at the end of the list";
}

TEST_F(PlayerCatalogTest, SlowDownloadSlotsHoldAnOpenForThreeSecondsAtMost)
{
    // Stands in for download slots that take a minute to settle, far longer than an open may wait.
    class SlowSlots : public OfflineDownloadSlotsController {
    public:
        QCoro::Task<> settle() override
        {
            // Counted before the wait, so the call shows even though the task has not finished
            // when the test reads it.
            ++calls;
            co_await fw::Clock::instance().delay(fw::Millis(60000));
        }
        int calls{0};
    };
    auto slots = std::make_shared<SlowSlots>();
    // This replaces the fixture's container, so storage, catalog and engine factory have to be
    // given again beside the slow slots. The credential is set after it for the same reason.
    container = std::make_unique<fw::ProviderContainer>(std::initializer_list<fw::Override>{
        localStorageProvider.overrideWithValue(storage),
        playerCatalogProvider.overrideWithValue(std::static_pointer_cast<PlayerCatalog>(catalog)),
        offlineDownloadSlotsProvider.overrideWithNotifier(slots),
        playbackEngineFactoryProvider.overrideWithValue([](AudioPreset, SubtitleSize, const PlaybackEngineOptions &) {
            return std::unique_ptr<PlaybackEngine>(std::make_unique<FakePlaybackEngine>());
        }),
    });
    setCredential(kPanelAccount);
    const fw::Millis started = clock->monotonic();
    drive(player().openStream("movie", "7", "Film", "mp4", std::nullopt, 0), fw::Millis(500));
    EXPECT_TRUE(state());
    EXPECT_EQ(slots->calls, 1);
    EXPECT_LE(clock->monotonic() - started, fw::Millis(4000));
    // The lower bound shows that the open really waited for the slots. Without it, an open that
    // never called on the wait would also pass the upper bound of 4 s.
    EXPECT_GE(clock->monotonic() - started, fw::Millis(3000));
    // the slow settle still waits: it ends here, while what it belongs to still exists
    clock->releaseWaiters();
}
