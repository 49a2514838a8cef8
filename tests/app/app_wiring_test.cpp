// The root's lasting connections on a profile with catalogue files and the loopback TMDB: the
// hero backdrops fetched ahead for whichever profile is active and again after the catalogue
// changed, and the launcher's watch-next route held until a profile is open.
#include "home_cells_fixture.h"

#include "app/app_wiring.h"
#include "core/backend/backend_session_notifier.h"
#include "core/home/continue_watching_cells.h"
#include "core/playlist_refresh/playlist_refresh_invalidation.h"
#include "core/prefs/appearance_preferences.h"
#include "core/profiles/profile_session_gate.h"
#include "framework/clock.h"

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

// The wiring gets two callbacks that do nothing but append to wentTo and precached, so a test sees
// what the root would have opened or fetched and in what order. The base fixture brings the cells,
// the fake TMDB and the catalogue store; SetUp fills them first, and each test calls startWiring
// itself, after any clock it needs is in place.
class AppWiringTest : public HomeCellsFixture {
protected:
    void SetUp() override
    {
        HomeCellsFixture::SetUp();
        addFilm(949, "Heat", "1995-12-15", "/heat.jpg");
        addFilm(11, "Alien", "1979-05-25", "/alien.jpg");
        addFilm(12, "Ronin", "1998-09-25", "/ronin.jpg");
        // Trending order differs from catalogue order on purpose of the expectations: 12, 949, 11
        // met with a catalogue of Heat and Alien gives heat, alien, and once Ronin is stored too
        // it comes first, although its line is written last.
        fake.setTrendingMovies({12, 949, 11});
        writeCanonical(catalogkind::movies, {heat(), alien()});
    }
    void TearDown() override
    {
        // The wiring was built on the cells and its callbacks capture this fixture, so it goes
        // before the base takes its own state down.
        wiring.reset();
        HomeCellsFixture::TearDown();
    }

    void addFilm(qint64 id, const char *title, const char *date, const char *backdrop)
    {
        fake.addMovie({.id = id, .title = QString::fromUtf8(title), .date = QString::fromLatin1(date), .genreIds = {18},
                       .voteCount = 500, .backdropPath = QString::fromLatin1(backdrop)});
    }
    // The numbers 1 to 3 are not the ids 949, 11 and 12 given to the fake TMDB; title and year are
    // what both sides share here.
    static QByteArray heat() { return movieLine(1, QStringLiteral("Heat"), QStringLiteral("1"), QStringLiteral(R"(,"year":"1995")")); }
    static QByteArray alien() { return movieLine(2, QStringLiteral("Alien"), QStringLiteral("1"), QStringLiteral(R"(,"year":"1979")")); }
    static QByteArray ronin() { return movieLine(3, QStringLiteral("Ronin"), QStringLiteral("1"), QStringLiteral(R"(,"year":"1998")")); }

    void startWiring()
    {
        wiring = std::make_unique<AppWiring>(*cells, gate, [this](const QString &location) { wentTo.append(location); },
                                             [this](const QStringList &urls) { precached.append(urls); });
    }
    // The backdrop files of the last precache, in order.
    QStringList lastBackdrops() const
    {
        // Reduces each address to the part after its last slash, so ".../w1920/heat.jpg" becomes
        // "heat.jpg". The list is empty before the first pass.
        QStringList files;
        if (!precached.isEmpty())
            for (const QString &url : precached.last())
                files.append(url.section(QLatin1Char('/'), -1));
        return files;
    }
    bool precachedNow(const QStringList &files)
    {
        // Compares the whole list with its order. Passes with another list are waited out, so an
        // earlier, shorter one does not fail the test.
        return waitUntil([&] { return lastBackdrops() == files; });
    }

    // Shared with the wiring: the test confirms the session on this same object later.
    std::shared_ptr<ProfileSessionNotifier> gate = std::make_shared<ProfileSessionNotifier>();
    std::unique_ptr<AppWiring> wiring;
    QList<QStringList> precached;
    QStringList wentTo;
};

TEST_F(AppWiringTest, HeroBackdropsFollowTheActiveProfileFromTheStart)
{
    startWiring();
    // no screen asked: the root alone has the trending films of this profile's catalogue fetched
    ASSERT_TRUE(precachedNow({QStringLiteral("heat.jpg"), QStringLiteral("alien.jpg")})) << lastBackdrops().join(u',').toStdString();
    // lastBackdrops cuts the path away, so the size folder is checked on the full addresses.
    for (const QString &url : precached.last())
        EXPECT_TRUE(url.contains(QStringLiteral("/w1920/"))) << url.toStdString();

    // another profile, whose provider carries only one of them
    writeLines(store().canonicalPath(QStringLiteral("p2"), catalogkind::movies), {ronin()});
    // The second profile's catalogue is on disk before the switch, so the pass that follows can
    // find Ronin.
    activate(QStringLiteral("p2"));
    EXPECT_TRUE(precachedNow({QStringLiteral("ronin.jpg")})) << lastBackdrops().join(u',').toStdString();
}

TEST_F(AppWiringTest, ChangedCatalogueIsPrecachedAgainAndTheFirstFrameAddsALatePass)
{
    // Replaced before the wiring starts, so that the late pass is timed by the clock the test
    // moves.
    fw::ScopedFakeClock clock;
    startWiring();
    ASSERT_TRUE(precachedNow({QStringLiteral("heat.jpg"), QStringLiteral("alien.jpg")}));

    // a refresh stored films the provider did not carry before
    writeCanonical(catalogkind::movies, {heat(), alien(), ronin()});
    // Comes after the write: whoever reads again because of it must find three films, not the old
    // two.
    _invalidateXtreamPlaylistProviders(*cells, {catalogkind::movies});
    ASSERT_TRUE(precachedNow({QStringLiteral("ronin.jpg"), QStringLiteral("heat.jpg"), QStringLiteral("alien.jpg")}))
        << lastBackdrops().join(u',').toStdString();

    // Taken once the refreshed list has arrived; from here one late pass more is passes + 1.
    const qsizetype passes = precached.size();
    wiring->firstFrameShown();
    clock->advance(2900ms);
    // A condition that is never true just lets the event loop run for 50 ms, so a pass that came
    // too early would be counted. 2900 ms and the next 100 ms make exactly 3 s.
    waitUntil([] { return false; }, 50ms);
    EXPECT_EQ(precached.size(), passes) << "not before 3 s";
    clock->advance(100ms);
    EXPECT_TRUE(waitUntil([&] { return precached.size() == passes + 1; }));

    // another appearance makes the root anew: its listener has its late pass again
    cells->read(appAppearanceModeProvider.notifier())
        .setMode(cells->read(appAppearanceModeProvider) == AppAppearanceMode::light ? AppAppearanceMode::dark
                                                                                    : AppAppearanceMode::light);
    clock->advance(3s);
    EXPECT_TRUE(waitUntil([&] { return precached.size() == passes + 2; }));
}

TEST_F(AppWiringTest, LauncherRouteWaitsForAnOpenProfileAndIsDroppedWithoutAccount)
{
    startWiring();
    auto &pending = cells->read(launcherWatchNextRoutePending.notifier());

    pending.set(QStringLiteral("/player/movie/7?ext=mkv"));
    // The cell empties even when the route is dropped, which is the sign that it was handled and
    // that an empty wentTo means something.
    ASSERT_TRUE(waitUntil([&] { return !cells->read(launcherWatchNextRoutePending).has_value(); }));
    EXPECT_TRUE(wentTo.isEmpty()) << "without an account the route is dropped";

    BackendSession session;
    session.accessToken = QStringLiteral("access");
    session.refreshToken = QStringLiteral("refresh");
    runTask(storage.saveBackendSession(session));
    // The session is saved first because the notifier takes it from storage. There is now an
    // account but no confirmed profile, the state in which the route is held.
    cells->read(backendSessionProvider.notifier()).reloadFromStorage();
    pending.set(QStringLiteral("/player/movie/7?ext=mkv"));
    waitUntil([] { return false; }, 50ms);
    EXPECT_TRUE(cells->read(launcherWatchNextRoutePending).has_value()) << "held while the picker shows";
    EXPECT_TRUE(wentTo.isEmpty());

    gate->confirmSession();
    ASSERT_TRUE(waitUntil([&] { return !wentTo.isEmpty(); }));
    // Compares the full list, so the route must arrive unchanged and once.
    EXPECT_EQ(wentTo, QStringList{QStringLiteral("/player/movie/7?ext=mkv")});
    EXPECT_FALSE(cells->read(launcherWatchNextRoutePending).has_value());
}

} // namespace
} // namespace tavoro::testing
