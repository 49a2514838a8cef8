/*
 * Checks how a show's details are put together from three sources: the panel's answer, a stored
 * series_info file and the episodes already downloaded. The first test calls the builder for
 * downloads directly with lists of records. The others read seriesInfoProvider through a container
 * whose storage, catalogue store and download records are overridden, and whose credential decides
 * which source comes before the downloads. When no source has the show the read throws, and
 * failureOf turns that exception into text a test can compare.
 */
#include "core/api/xtream_providers.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/library/series_info_cells.h"
#include "core/offline/offline_download_record.h"
#include "core/profiles/active_profile.h"
#include "core/storage/local_storage_provider.h"
#include "fake_panel_credential.h"
#include "fake_xtream_panel.h"
#include "local_storage_fixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

// Gives a completed record with a local path. Without a season the record carries none, and the
// builder is expected to put it in season 1. The default series id 7 is the one the builder test
// asks for, so a record with another id counts as foreign there.
OfflineDownloadRecord episode(qint64 streamId, const QString &title, std::optional<qint64> season = std::nullopt,
                              qint64 seriesId = 7)
{
    OfflineDownloadRecord r;
    r.contentKind = downloadkind::seriesEpisode;
    r.seriesId = seriesId;
    r.streamId = streamId;
    r.title = title;
    r.seasonNumber = season;
    r.status = downloadstatus::completed;
    r.localPath = QStringLiteral("/d/%1.mkv").arg(streamId);
    r.ext = QStringLiteral("mkv");
    return r;
}

// One row per episode with its season number beside it, so a whole SeriesInfo can be checked with
// a single list comparison over all four fields.
struct Flat {
    qint64 season;
    qint64 number;
    QString id;
    QString title;
    bool operator==(const Flat &) const = default;
};

// Walks seasons and episodes as they are stored and sorts nothing, so comparing the result also
// checks the order the builder chose.
QList<Flat> flat(const SeriesInfo &info)
{
    QList<Flat> out;
    for (const Season &s : info.seasons)
        for (const Episode &e : s.episodes)
            out.append({s.number, e.episodeNum, e.id, e.title});
    return out;
}

TEST(SeriesInfoFromDownloads, BuildsTheShowFromCompletedEpisodes)
{
    struct Case {
        const char *name;
        QList<OfflineDownloadRecord> records;
        QString showName;
        QList<Flat> episodes;
    };
    // This record has neither the completed status nor a path. It must add no episode to the first
    // case, and on its own it must give no show at all, which the last check of the test covers.
    OfflineDownloadRecord queued = episode(5, QStringLiteral("Harbor - Queued"));
    queued.status = downloadstatus::queued;
    queued.localPath.reset();
    // The text before " - " names the show and the rest is the episode title. Ids 30, 10, 20 come
    // back as 10, 20, 30 and take the numbers 1, 2, 3 from that place, not from the title. "Pilot"
    // has no separator, so the show's name comes from the next record. In the last case numbering
    // starts again per season: 10 and 20 are 1 and 2 of season 1, 40 and 50 are 1 and 2 of season
    // 2.
    const QList<Case> cases{
        {"ordered by stream id and numbered by place",
         {episode(30, "Harbor - Three"), episode(10, "Harbor - One"), episode(20, "Harbor - Two"), queued,
          episode(15, "Other - X", std::nullopt, 8)},
         "Harbor",
         {{1, 1, "10", "One"}, {1, 2, "20", "Two"}, {1, 3, "30", "Three"}}},
        {"a title without separator names no show",
         {episode(10, "  Pilot  "), episode(20, "Harbor - Two")},
         "Harbor",
         {{1, 1, "10", "Pilot"}, {1, 2, "20", "Two"}}},
        {"a leading separator gives no show name",
         {episode(10, " - Cold Open")},
         "",
         {{1, 1, "10", "Cold Open"}}},
        {"the seasons the episodes carry are kept",
         {episode(40, "Harbor - S2 A", 2), episode(10, "Harbor - S1 A", 1), episode(50, "Harbor - S2 B", 2),
          episode(20, "Harbor - S1 B", 1)},
         "Harbor",
         {{1, 1, "10", "S1 A"}, {1, 2, "20", "S1 B"}, {2, 1, "40", "S2 A"}, {2, 2, "50", "S2 B"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<SeriesInfo> info = seriesInfoFromDownloads(c.records, 7);
        // The optional is dereferenced right below, so an empty result has to end the test here.
        ASSERT_TRUE(info);
        EXPECT_EQ(info->series.seriesId, 7);
        EXPECT_EQ(info->series.name, c.showName);
        EXPECT_EQ(flat(*info), c.episodes);
    }
    EXPECT_FALSE(seriesInfoFromDownloads({queued}, 7));
}

class SeriesInfoCell : public LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        panel.setSeriesEpisodes(2001, {{1, 3}, {2, 2}});
    }

    // Each call makes a new container over the same storage and store, so nothing an earlier
    // container has read can answer for a later one. The activated profile p1 is also the one the
    // stored answer is written under. With noService the Xtream service is null.
    std::unique_ptr<fw::ProviderContainer> container(std::optional<Credential> credential,
                                                     QList<OfflineDownloadRecord> downloads, bool noService = false)
    {
        std::vector<fw::Override> overrides{localStorageProvider.overrideWithValue(storage),
                                            catalogDiskStoreProvider.overrideWithValue(store),
                                            libraryDownloadRecordsProvider.overrideWithValue(downloads)};
        if (noService)
            overrides.push_back(xtreamServiceProvider.overrideWithValue(nullptr));
        auto c = std::make_unique<fw::ProviderContainer>(std::move(overrides));
        c->read(activeProfileIdProvider.notifier()).activate(QStringLiteral("p1"), *storage);
        c->read(credentialProvider.notifier()).set(credential);
        return c;
    }

    // Gives the exception's text, or "no failure" when the read succeeds. Handlers are tried in
    // order, so the specific type stands before std::exception. The key is looked up inside the
    // handlers because std::current_exception() is null once handling has ended.
    QString failureOf(fw::ProviderContainer &c, qint64 id)
    {
        try {
            runTask(c.readAsync(seriesInfoProvider(id)));
        } catch (const SeriesInfoUnavailable &e) {
            // the message the views show is the key's text in the viewer's language
            EXPECT_EQ(seriesInfoFailureKey(std::current_exception()), e.messageKey());
            return QString::fromUtf8(e.what());
        } catch (const std::exception &e) {
            // A failure of another type has no message key, so the lookup must give nullopt and
            // not some default text.
            EXPECT_EQ(seriesInfoFailureKey(std::current_exception()), std::nullopt);
            return QString::fromUtf8(e.what());
        }
        return QStringLiteral("no failure");
    }

    std::shared_ptr<LocalStorage> storage{std::make_shared<LocalStorage>()};
    // Members are initialised in the order they are declared, so the directory has to stand before
    // the store that takes its path.
    TempDir catalogRoot;
    CatalogDiskStore store{catalogRoot.path()};
    fakes::FakeXtreamPanel panel;
};

TEST_F(SeriesInfoCell, AsksThePanelAndFallsBackToDownloadsWhenItFails)
{
    const qint64 id = fakes::FakeXtreamPanel::sampleSeries().first().toObject().value("series_id").toVariant().toLongLong();
    // Each pair is a season and its number of episodes: {1, 3} and {2, 2} give the two seasons,
    // the first with three episodes, that are checked below.
    panel.setSeriesEpisodes(id, {{1, 3}, {2, 2}});
    auto c = container(credentialOf(panel), {episode(10, "Harbor - One", std::nullopt, id)});
    const SeriesInfo answered = runTask(c->readAsync(seriesInfoProvider(id)));
    ASSERT_EQ(answered.seasons.size(), 2);
    EXPECT_EQ(answered.seasons[0].episodes.size(), 3);

    panel.scriptAction(QStringLiteral("get_series_info"), std::nullopt, fakes::FakeReply::error(500), 10);
    // A new container starts without the answer the first one read, so this read meets the
    // scripted error and has to turn to the download.
    auto failing = container(credentialOf(panel), {episode(10, "Harbor - One", std::nullopt, id)});
    const SeriesInfo fallback = runTask(failing->readAsync(seriesInfoProvider(id)));
    EXPECT_EQ(fallback.series.name, QStringLiteral("Harbor"));
    // The panel still fails and there is no download either, so the read must throw. Only the fact
    // of a failure is checked, not its text.
    auto bare = container(credentialOf(panel), {});
    EXPECT_NE(failureOf(*bare, id), QStringLiteral("no failure"));
}

TEST_F(SeriesInfoCell, M3uShowsComeFromTheStoredAnswerElseDownloads)
{
    const Credential m3u = Credential::m3uList(QStringLiteral("http://127.0.0.1:9/list.m3u"));
    // The path depends on profile, kind and id. It has to match the profile container() activates
    // and the id read below, or the file would not be found.
    const QString path = store.categoryShardPath(QStringLiteral("p1"), QStringLiteral("series_info"), QStringLiteral("55"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"info":{"name":"Stored Show"},"episodes":{"1":[{"id":"900","episode_num":1,"title":"E1"}]}})" "\n");
    // QFile buffers its writes, so the file is closed before the provider reads it.
    file.close();
    // The download has the same id 55 and would give the name Harbor, so getting "Stored Show"
    // proves that the file was preferred.
    auto c = container(m3u, {episode(10, "Harbor - One", std::nullopt, 55)});
    EXPECT_EQ(runTask(c->readAsync(seriesInfoProvider(55))).series.name, QStringLiteral("Stored Show"));
    // the file wins over downloads; without a file the downloads serve
    auto noFile = container(m3u, {episode(10, "Harbor - One", std::nullopt, 56)});
    EXPECT_EQ(runTask(noFile->readAsync(seriesInfoProvider(56))).series.name, QStringLiteral("Harbor"));
}

TEST_F(SeriesInfoCell, SaysWhyAShowCannotBeHad)
{
    auto m3u = container(Credential::m3uList(QStringLiteral("http://127.0.0.1:9/list.m3u")), {});
    EXPECT_EQ(failureOf(*m3u, 56), QStringLiteral("Series unavailable."));
    // With no credential and no service the failure is of another kind than for a playlist without
    // the show, and it has its own text and key.
    auto offline = container(std::nullopt, {}, true);
    EXPECT_EQ(failureOf(*offline, 56), QStringLiteral("Not connected."));
    EXPECT_EQ(SeriesInfoUnavailable(SeriesInfoUnavailable::Kind::unavailable).messageKey(), QStringLiteral("seriesUnavailable"));
    EXPECT_EQ(SeriesInfoUnavailable(SeriesInfoUnavailable::Kind::notConnected).messageKey(), QStringLiteral("notConnected"));
    // Still disconnected, but one completed episode is enough for a show with one season. Being
    // offline is only reported when the downloads give nothing.
    auto offlineWithDownload = container(std::nullopt, {episode(10, "Harbor - One", std::nullopt, 56)}, true);
    EXPECT_EQ(runTask(offlineWithDownload->readAsync(seriesInfoProvider(56))).seasons.size(), 1);
}

} // namespace
} // namespace tavoro::testing
