// A film's trailer in the real window (Xvfb's software renderer) against the demo stack and the
// fake video site, in a program of its own: the process starts as the app does (its own start-up
// settings, nothing of the web engine's set by the test), so as root (CI) the web engine starts
// the way Chromium allows there instead of ending the process, and its player frame plays the
// local WebM clip: a picture, not a black box, and every request on 127.0.0.1.
#include "app_window_test.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/profiles/active_profile.h"
#include "fake_film_library.h"
#include "fake_tmdb.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>

#include <unistd.h>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

// Before the application object, as the app's main does; whatever the test's environment said
// about the sandbox is dropped, so only the app's own start-up can turn it off.
const bool processPrepared = [] {
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    prepareProcess();
    return true;
}();

// Share of the pixels that are lit and coloured (the clip's bars), not black or grey.
double colouredShare(const QImage &image)
{
    if (image.isNull())
        return 0;
    qint64 coloured = 0;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            const int high = std::max({c.red(), c.green(), c.blue()});
            const int low = std::min({c.red(), c.green(), c.blue()});
            if (high > 120 && high - low > 80)
                ++coloured;
        }
    }
    return double(coloured) / double(((image.width() + 1) / 2) * ((image.height() + 1) / 2));
}

class TrailerWindow : public AppWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(processPrepared);
        const QString clip = fakes::FakeVideoSite::makeTrailerClip(media.path(), 8);
        ASSERT_FALSE(clip.isEmpty()) << "ffmpeg could not make the clip";
        QFile file(clip);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        site.setTrailerClip(file.readAll());
        panel.useFilmLibrary(300);
        const auto films = fakes::fakeFilmLibrary(300);
        for (const fakes::FakeTmdbTitle &film : fakes::fakeFilmTmdbTitles(films))
            tmdb.addMovie(film);
        fakes::addFakeFilmDetails(tmdb, films);
        useFakeTmdb(tmdb);
        qputenv("TAVORO_VIDEO_SITE_URL", site.baseUrl().toUtf8());
        seedDemoAccount();
        openWindow(QStringLiteral("trailer"));
    }
    void TearDown() override
    {
        AppWindowTest::TearDown();
        qputenv("TAVORO_VIDEO_SITE_URL", kClosedBackendUrl);
    }
    bool catalogueOnDisk()
    {
        const auto store = cells().read(catalogDiskStoreProvider);
        const auto profile = cells().read(activeProfileIdProvider);
        return store && profile && QFileInfo::exists(store->canonicalPath(*profile, QStringLiteral("movies")));
    }
    QObject *detailVm()
    {
        QQuickItem *page = item(QStringLiteral("vodMovieDetail"));
        return page ? page->property("vm").value<QObject *>() : nullptr;
    }
    // The first film of a category's detail page, its trailer known.
    void openFilmWithTrailer()
    {
        window->resize(1280, 800);
        ASSERT_NO_FATAL_FAILURE(signInAndOpenProfile(QStringLiteral("Anna")));
        ASSERT_TRUE(waitUntil([&] { return catalogueOnDisk(); }, 60s));
        ASSERT_NO_FATAL_FAILURE(openFirstFilmOf(QStringLiteral("100")));
        ASSERT_TRUE(waitUntil([&] { return detailVm() && !detailVm()->property("trailerKey").toString().isEmpty(); }, 30s));
    }

    QTemporaryDir media;
    fakes::FakeVideoSite site;
    fakes::FakeTmdb tmdb;
};

TEST_F(TrailerWindow, PlaysTheLocalClipWithAPicture)
{
    ASSERT_NO_FATAL_FAILURE(openFilmWithTrailer());
    const QString key = detailVm()->property("trailerKey").toString();
    QMetaObject::invokeMethod(detailVm(), "runAction", Q_ARG(QString, QStringLiteral("trailer")));
    // The view is made once per dialog; it goes when the dialog closes, as it does (sending the
    // trailer to the browser) when the page process ends early, e.g. killed short of memory.
    const QPointer<QQuickItem> view = waitForItem(QStringLiteral("trailerWebView"), 20s);
    ASSERT_TRUE(view);
    const std::string closedEarly = "the trailer closed: its page or its page process failed";
    // the app's start-up turned the sandbox off for root, and only then
    EXPECT_EQ(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"), ::geteuid() == 0 || ::getuid() == 0);
    ASSERT_TRUE(waitUntil([&] { return !view || view->property("title").toString() == QStringLiteral("playing ") + key; }, 60s))
        << (view ? view->property("title").toString().toStdString() : closedEarly);
    ASSERT_TRUE(view) << closedEarly;
    EXPECT_TRUE(view->property("url").toString().startsWith(site.baseUrl())) << view->property("url").toString().toStdString();

    // the player frame asks the fake site for the clip...
    const auto clipAsked = [&] {
        const auto requests = site.requests();
        return std::any_of(requests.begin(), requests.end(), [](const auto &r) { return r.path == QStringLiteral("/trailer.webm"); });
    };
    EXPECT_TRUE(waitUntil(clipAsked, 30s));
    // ...and its coloured bars fill the frame once it plays (a grab renders a whole frame: with
    // room between them, the page goes on meanwhile)
    ASSERT_TRUE(view) << closedEarly;
    const QRect frame = view->mapRectToScene(QRectF(0, 0, view->width(), view->height())).toRect();
    double share = 0;
    for (int i = 0; i < 40 && share <= 0.4 && view; ++i) {
        QTest::qWait(500);
        share = colouredShare(window->grabWindow().copy(frame));
    }
    ASSERT_TRUE(view) << closedEarly;
    saveShot(window->grabWindow(), shots + QStringLiteral("/trailer-playing.png"));
    EXPECT_GT(share, 0.4) << "the trailer's frame stays dark";
    EXPECT_FALSE(item(QStringLiteral("trailerLoading")));

    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return item(QStringLiteral("trailerWebView")) == nullptr; }, 10s));
}

} // namespace
} // namespace tavoro::testing
