// What a profile sets on the live and settings screens is still there after the app closes and
// starts again on the same data folder: favourite channels, favourite folders in their hand-made
// order with the channels filed in them, pinned and hidden channels, and hidden categories.
#include "app_test_session.h"
#include "core/arrangement/category_visibility.h"
#include "core/arrangement/live_channel_arrangement.h"
#include "core/arrangement/live_favorite_folders.h"
#include "core/backend/backend_profile_sync_poller.h"
#include "core/backend/backend_session_notifier.h"
#include "core/backend/backend_sync_service.h"
#include "core/history/favorites_notifier.h"
#include "core/profile_switch/active_profile_session.h"
#include "core/profiles/active_profile.h"
#include "fake_tavoro_backend.h"

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

// Writes a profile's state through the notifiers of one app session, closes it, and reads the same
// cells in a second session. No window is involved. The first run signs in and fetches the
// profiles from the fake backend; the second gets only dropped replies and opens the profile from
// local storage. Folder ids from the first run are kept to check that the filings still point at
// the same folders.
class ProfileStateRestart : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No fake panel stands behind this playlist: the test works with bare stream and category
        // ids, without a catalogue.
        const auto demo = backend.seedDemo(QStringLiteral("http://127.0.0.1:1"), QStringLiteral("u"), QStringLiteral("p"));
        email = demo.email;
        password = demo.password;
        qputenv("TAVORO_BACKEND_URL", backend.baseUrl().toUtf8());
    }
    void TearDown() override { useClosedBackend(); }

    // Goes through the current session on each call, so after a reopen it gives the new container.
    // Notifier references taken before the close belong to the old one.
    fw::ProviderContainer &cells() { return app.session->container(); }
    // Opens the profile by name, as the picker does.
    void openProfile(const QString &name)
    {
        for (const ViewerProfile &p : app.session->storage().getViewerProfiles()) {
            if (p.name == name) {
                ActiveProfileSession(cells()).activate(p.id);
                return;
            }
        }
        // FAIL returns from this helper only, which is why the test asks HasFatalFailure after
        // each call.
        FAIL() << "no profile " << name.toStdString();
    }

    // Members are destroyed in reverse order, so the session declared below goes first, while its
    // server still exists.
    fakes::FakeTavoroBackend backend;
    AppTestSession app;
    QString email;
    QString password;
};

TEST_F(ProfileStateRestart, FavouritesFoldersFilingsAndHiddenContentSurviveARestart)
{
    app.open();
    runTask(cells().read(backendSessionProvider.notifier()).login(email, password));
    // Brings the account's profiles into the storage that openProfile searches by name.
    runTask(accountSyncService(cells())->hydrateRemoteProfiles());
    openProfile(QStringLiteral("Anna"));
    if (HasFatalFailure())
        return;

    auto &favorites = cells().read(favoritesProvider.notifier());
    // Of these three, 101 is left out of the folders, so that a favourite without a folder is
    // covered too.
    for (qint64 id : {101, 1001, 1002})
        runTask(favorites.setFavorite(QStringLiteral("live"), id, true));
    auto &folders = cells().read(liveFavoriteFoldersProvider.notifier());
    const QString news = *folders.createFolder(QStringLiteral("News"));
    const QString sport = *folders.createFolder(QStringLiteral("Sport"));
    folders.assign(1001, sport);
    folders.assign(1002, news);
    // News was created first, so finding Sport ahead of it after the restart cannot come from the
    // order of creation.
    ASSERT_TRUE(folders.moveFolder(sport, 0));
    auto &arrangement = cells().read(liveChannelArrangementProvider.notifier());
    arrangement.pin(QStringLiteral("1"), 1003);
    arrangement.hide({QStringLiteral("2"), QStringLiteral("UK | News"), 1101, QStringLiteral("UK: Sky News")}, {1101});
    // A toggle hides an id only if it was not hidden before. The three kinds get different ids (7,
    // 31, 52), so a set read back into the wrong cell fails the exact comparisons below.
    cells().read(hiddenLiveCategoryIdsProvider.notifier()).toggle(QStringLiteral("7"));
    cells().read(hiddenVodCategoryIdsProvider.notifier()).toggle(QStringLiteral("31"));
    cells().read(hiddenSeriesCategoryIdsProvider.notifier()).toggle(QStringLiteral("52"));

    // the app closes and starts again with the account out of reach: only the device's own
    // files can answer
    app.close();
    // Set between close and open: the first run needed the backend for signing in, the second must
    // do without it.
    backend.setOverride(fakes::FakeReply::drop());
    app.open();
    openProfile(QStringLiteral("Anna"));
    if (HasFatalFailure())
        return;

    const QSet<QString> favourites = cells().read(favoritesProvider);
    // Keys join the kind and the id, as in live_101. Only their presence is checked, so other
    // favourites of the profile do no harm.
    for (const char *key : {"live_101", "live_1001", "live_1002"})
        EXPECT_TRUE(favourites.contains(QLatin1String(key))) << key;
    const LiveFavoriteFolders back = cells().read(liveFavoriteFoldersProvider);
    ASSERT_EQ(back.folders.size(), 2);
    EXPECT_EQ(back.folders[0].name, QStringLiteral("Sport")) << "the order made by hand";
    EXPECT_EQ(back.folders[1].name, QStringLiteral("News"));
    // Compared with the id from before the restart, so a folder recreated under a new id would
    // fail even with the right name.
    EXPECT_EQ(back.folderIdOfStream(1001), sport);
    EXPECT_EQ(back.folderIdOfStream(1002), news);
    EXPECT_EQ(back.folderIdOfStream(101), std::nullopt);
    const LiveChannelArrangement arranged = cells().read(liveChannelArrangementProvider);
    EXPECT_EQ(arranged.pinnedIn(QStringLiteral("1")), QList<qint64>{1003});
    EXPECT_EQ(arranged.hiddenIn(QStringLiteral("2")), QSet<qint64>{1101});
    EXPECT_EQ(cells().read(hiddenLiveCategoryIdsProvider), QSet<QString>{QStringLiteral("7")});
    EXPECT_EQ(cells().read(hiddenVodCategoryIdsProvider), QSet<QString>{QStringLiteral("31")});
    EXPECT_EQ(cells().read(hiddenSeriesCategoryIdsProvider), QSet<QString>{QStringLiteral("52")});
    backend.setOverride(std::nullopt);
}

} // namespace
} // namespace tavoro::testing
