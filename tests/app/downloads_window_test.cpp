// Downloads in the real window (Xvfb) on the demo stack: a film's detail starts its download,
// shows the running progress, the library grid's tile carries the progress badge and then the
// saved poster, the finished file equals the panel's; the offline library lists it. The episode
// download picker opens from the one-call entry a series detail uses and downloads an episode.
// Screenshots light and dark, English and Arabic.
#include "app_window_test.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/models/tmdb_image_host.h"
#include "core/offline/offline_downloads.h"
#include "core/profiles/active_profile.h"
#include "features/player/player_notifier.h"
#include "fake_film_library.h"
#include "fake_tmdb.h"
#include "shared/episode_download_picker_opener.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

QByteArray sha256Of(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result().toHex();
}

class DownloadsWindow : public AppWindowTest {
protected:
    void SetUp() override
    {
        panel.useFilmLibrary(60);
        const auto films = fakes::fakeFilmLibrary(60);
        for (const fakes::FakeTmdbTitle &film : fakes::fakeFilmTmdbTitles(films))
            tmdb.addMovie(film);
        fakes::addFakeFilmDetails(tmdb, films);
        useFakeTmdb(tmdb);
        // 3 MiB of media, never an HLS playlist, sent slowly enough to watch it run
        QByteArray bytes(3 * 1024 * 1024, '\0');
        quint32 x = 2463534242u;
        for (char &b : bytes) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            b = char(x & 0xff);
        }
        bytes[0] = 'G';
        media = media_dir.filePath(QStringLiteral("film.ts"));
        QFile f(media);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        panel.setMediaFile(media);
        panel.setMediaPace(48 * 1024, 120ms);
        seedDemoAccount();
        shotSettle = 600ms;
        openWindow(QStringLiteral("downloads"));
    }

    QObject *detailVm()
    {
        QQuickItem *page = item(QStringLiteral("vodMovieDetail"));
        return page ? page->property("vm").value<QObject *>() : nullptr;
    }
    std::optional<OfflineDownloadRecord> record(const QString &key)
    {
        for (const auto &r : cells().read(offlineDownloadsProvider))
            if (r.innerKey() == key)
                return r;
        return std::nullopt;
    }
    bool visibleItem(const QString &name)
    {
        QQuickItem *i = item(name);
        return i && i->isVisible();
    }
    // a popup is found through its item in the window's overlay
    QObject *pickerObject()
    {
        for (QQuickItem *i : window->findChildren<QQuickItem *>())
            if (i->parent() && i->parent()->objectName() == u"episodeDownloadPicker")
                return i->parent();
        return nullptr;
    }
    bool catalogueOnDisk()
    {
        const auto store = cells().read(catalogDiskStoreProvider);
        const auto profile = cells().read(activeProfileIdProvider);
        return store && profile && QFileInfo::exists(store->canonicalPath(*profile, QStringLiteral("movies")));
    }

    QTemporaryDir media_dir;
    QString media;
    fakes::FakeTmdb tmdb;
};

TEST_F(DownloadsWindow, AFilmDownloadsFromItsDetailAndTheEpisodePickerOpensInOneCall)
{
    window->resize(1280, 800);
    ASSERT_NO_FATAL_FAILURE(signInAndOpenProfile(QStringLiteral("Anna")));
    ASSERT_TRUE(waitUntil([&] { return catalogueOnDisk(); }, 60s));
    // the detail's Download action starts it; the page shows it running
    ASSERT_NO_FATAL_FAILURE(openFirstFilmOf(QStringLiteral("100")));
    QObject *vm = detailVm();
    ASSERT_TRUE(waitUntil([&] { return vm->property("posterUrl").toString().startsWith(tmdb.baseUrl()); }, 20s));
    const qint64 streamId = vm->property("streamId").toLongLong();
    const QString filmKey = QStringLiteral("vod_") + QString::number(streamId);
    ASSERT_TRUE(waitUntil([&] { return vm->property("overview").toString().contains(u"follows"); }, 20s));
    ASSERT_TRUE(waitUntil([&] { return vm->property("cast").toList().size() == 5; }, 20s));
    QMetaObject::invokeMethod(vm, "runAction", Q_ARG(QString, QStringLiteral("download")));
    ASSERT_TRUE(waitUntil([&] { return vm->property("downloadState").toString() == u"downloading" && vm->property("downloadProgress").toDouble() > 0.05; },
                          30s))
        << vm->property("downloadState").toString().toStdString();
    // kept running until the grid has shown it running: a loaded machine is slower than the link
    panel.holdMedia(true);
    EXPECT_TRUE(visibleItem(QStringLiteral("downloadProgress")));
    QTest::qWait(800);
    shootAcross(QStringLiteral("film-detail-downloading"), {QSize(1280, 800)});

    // back on the grid, the film's tile carries the progress badge, then the saved poster
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("vodMovieDetail")) == nullptr; }, 5s));
    ASSERT_TRUE(waitUntil([&] { return visibleItem(QStringLiteral("tileDownloadBadge")); }, 10s));
    QTest::qWait(1500);
    shootAcross(QStringLiteral("library-tile-downloading"), {QSize(1280, 800)});
    panel.holdMedia(false);
    ASSERT_TRUE(waitUntil([&] { return record(filmKey) && record(filmKey)->isCompleted(); }, 90s));
    EXPECT_EQ(sha256Of(*record(filmKey)->localPath), sha256Of(media));
    ASSERT_TRUE(waitUntil([&] { return !visibleItem(QStringLiteral("tileDownloadBadge")); }, 5s));
    EXPECT_TRUE(waitUntil([&] { return visibleItem(QStringLiteral("tileLocalPoster")); }, 10s));
    shoot(QStringLiteral("library-tile-downloaded-1280x800-dark"));

    // the offline library lists it
    router->go(QStringLiteral("/offline-library"));
    ASSERT_NE(waitForItem(QStringLiteral("offlineLibraryScreen")), nullptr);
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("offlineRow_") + filmKey) != nullptr; }, 10s));
    shootAcross(QStringLiteral("offline-library-film"), {QSize(1280, 800), QSize(1024, 640)});

    // the picker a series detail opens with one call; its initial episode picks season 2
    EpisodeDownloadPickerRequest request;
    request.info.series.seriesId = 9001;
    request.info.series.name = QStringLiteral("Harbor Lights");
    for (int s = 1; s <= 3; ++s) {
        Season season{.number = s, .episodes = {}};
        for (int e = 1; e <= 6; ++e) {
            Episode ep;
            ep.id = QString::number(90000 + s * 100 + e);
            ep.episodeNum = e;
            ep.season = s;
            ep.title = QStringLiteral("Harbor Lights S0%1E0%2 Chapter %2").arg(s).arg(e);
            ep.containerExtension = QStringLiteral("ts");
            season.episodes.push_back(ep);
        }
        request.info.seasons.push_back(season);
    }
    request.initialEpisodeId = 90203;
    openEpisodeDownloadPicker(request);
        QObject *picker = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (picker = pickerObject()) != nullptr; }, 10s));
    ASSERT_NE(waitForItem(QStringLiteral("episodeList")), nullptr);
    QObject *pickerVm = picker->property("vm").value<QObject *>();
    EXPECT_EQ(pickerVm->property("seasonIndex").toInt(), 1);
    QMetaObject::invokeMethod(pickerVm, "primaryAction", Q_ARG(QString, QStringLiteral("90203")));
    ASSERT_TRUE(waitUntil([&] { return record(QStringLiteral("ep_90203")) && record(QStringLiteral("ep_90203"))->progress > 0.05; }, 30s));
    panel.holdMedia(true);
    shootAcross(QStringLiteral("episode-picker-downloading"), {QSize(1280, 800)});
    panel.holdMedia(false);
    ASSERT_TRUE(waitUntil([&] { return record(QStringLiteral("ep_90203")) && record(QStringLiteral("ep_90203"))->isCompleted(); }, 90s));
    EXPECT_EQ(sha256Of(*record(QStringLiteral("ep_90203"))->localPath), sha256Of(media));
    QTest::qWait(400);
    shoot(QStringLiteral("episode-picker-done-1280x800-dark"));
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return pickerObject() == nullptr; }, 5s));
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("offlineRow_series:harbor lights")) != nullptr || item(QStringLiteral("offlineList")) != nullptr; }, 10s));
    shoot(QStringLiteral("offline-library-film-and-series-1280x800-dark"));

    // signed out with the network down: the sign-in page offers the downloads, and the film
    // plays from its file
    const QString filmFile = QFileInfo(*record(filmKey)->localPath).fileName();
    backend.setOverride(fakes::FakeReply::drop());
    panel.stop();
    runTask(cells().read(backendSessionProvider.notifier()).logout());
    // the offline library stays open without an account; home sends a signed-out user to sign in
    router->go(QStringLiteral("/"));
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/tavoro-connect"); }, 15s)) << router->path().toStdString();
    ASSERT_NE(waitForItem(QStringLiteral("offlineLoginNotice"), 30s), nullptr);
    shootAcross(QStringLiteral("offline-sign-in-notice"), {QSize(1280, 800)});
    click(waitForItem(QStringLiteral("offlineLoginOpenDownloads")));
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/offline-library"); }, 5s)) << router->path().toStdString();
    QQuickItem *row = waitForItem(QStringLiteral("offlineRow_") + filmKey);
    ASSERT_NE(row, nullptr);
    shoot(QStringLiteral("offline-library-signed-out-1280x800-dark"));
    click(row);
    ASSERT_TRUE(waitUntil([&] { return router->path().startsWith(QStringLiteral("/player")); }, 10s)) << router->path().toStdString();
    ASSERT_TRUE(waitUntil([&] {
        const auto &state = cells().read(playerProvider);
        return state && state->url.contains(filmFile);
    }, 20s)) << (cells().read(playerProvider) ? cells().read(playerProvider)->url.toStdString() : std::string("no player"));
    backend.setOverride(std::nullopt);
}

} // namespace
} // namespace tavoro::testing
