// The fake backend program as a demo stack starts it: the machine-readable lines, then a
// sign-in with the printed account finds the two demo profiles and the panel playlist; with a
// state file, the next run knows the session and what the user made. The demo account's first
// pull brings its live favourites and their folder.
#include "backend_test_support.h"
#include "core/arrangement/live_favorite_folders.h"
#include "core/backend/backend_sync_service.h"
#include "core/history/favorites_store.h"
#include "core/profiles/active_profile.h"

#include <QProcess>

namespace tavoro::testing {
namespace {

// Starts the program with args and returns its address once it printed it (empty on failure).
QString startDemoProgram(QProcess &program, const QStringList &args)
{
    // The path of the executable is a compile-time macro, so the build has to define it for this
    // test target.
    program.start(QStringLiteral(TAVORO_FAKE_BACKEND_EXE), args);
    if (!program.waitForStarted())
        return {};
    // Output arrives in pieces, so it is gathered over the reads. The account line comes after the
    // address line, so once its marker is there the address line is whole.
    QString out;
    waitUntil([&] {
        out += QString::fromUtf8(program.readAllStandardOutput());
        return out.contains(QStringLiteral("TAVORO_DEMO_ACCOUNT"));
    });
    // The result of the wait is not looked at: if the address never came, nothing matches,
    // captured(1) is empty, and the caller sees the same empty string as for a failed start.
    return QRegularExpression(QStringLiteral("url=(\\S+)")).match(out).captured(1);
}

// Runs the program twice on one state file, with both clients on the fixture's storage, so the app
// side and the account side each carry over to the second run.
TEST_F(BackendTest, DemoProgramWithAStateFileKeepsTheSessionAndProfilesForTheNextRun)
{
    TempDir folder;
    const QString state = folder.file(QStringLiteral("backend-state.json"));
    QString profileId;
    {
        // The first process and its client live only in this block; the id of the new profile is
        // what the second half compares with.
        QProcess program;
        const QString url = startDemoProgram(program, {QStringLiteral("--demo"), QStringLiteral("--state-file"), state,
                                                       QStringLiteral("--panel-url"), QStringLiteral("http://127.0.0.1:18555")});
        ASSERT_FALSE(url.isEmpty());
        auto client = std::make_shared<TavoroBackendClient>(url, storage);
        run(client->login(QStringLiteral("demo@tavoro.test"), QStringLiteral("demo-password")));
        profileId = run(client->createProfile(0xFF4CAF50, QStringLiteral("a03"), QStringLiteral("Noor"))).id;
        // The second run starts from the same state file, so the first has to be gone before it
        // does.
        program.terminate();
        ASSERT_TRUE(program.waitForFinished(5000));
    }

    // the panel came back on another port: the demo playlist follows it
    QProcess program;
    // A new process prints its own address, so the address is read again instead of reusing the
    // first one.
    const QString url = startDemoProgram(program, {QStringLiteral("--demo"), QStringLiteral("--state-file"), state,
                                                   QStringLiteral("--panel-url"), QStringLiteral("http://127.0.0.1:18556")});
    ASSERT_FALSE(url.isEmpty());
    // the session the app kept from the first run still works
    auto client = std::make_shared<TavoroBackendClient>(url, storage);
    // No login comes before this call: the new client has only the session that the first client
    // left in storage.
    const auto profiles = run(client->listProfiles());
    // Two demo profiles and Noor make 3; a second seeding on top of the kept state would give 5.
    // The assertion stops the test here because the lines below index up to 2.
    ASSERT_EQ(profiles.size(), 3) << "the demo profiles once, and the one the user made";
    EXPECT_EQ(profiles[2].id, profileId);
    EXPECT_EQ(profiles[2].name, QStringLiteral("Noor"));
    // The state was made with port 18555, so 18556 here shows that the kept playlist took the
    // address of the second start.
    EXPECT_EQ(run(client->getProfileCredentials(profiles[0].id)).toCredential().baseUrl(), QStringLiteral("http://127.0.0.1:18556"));
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(5000));
}

TEST_F(BackendTest, DemoProgramPrintsItsAddressAndASignInFindsTheDemoAccount)
{
    QProcess program;
    program.start(QStringLiteral(TAVORO_FAKE_BACKEND_EXE),
                  {QStringLiteral("--demo"), QStringLiteral("--panel-url"), QStringLiteral("http://127.0.0.1:18555")});
    ASSERT_TRUE(program.waitForStarted());
    QStringList lines;
    ASSERT_TRUE(waitUntil([&] {
        lines += QString::fromUtf8(program.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return lines.size() >= 2;
    }));
    const QRegularExpression first(QStringLiteral("^TAVORO_FAKE_BACKEND url=(http://127\\.0\\.0\\.1:(\\d+)) port=\\2$"));
    const QRegularExpression second(QStringLiteral("^TAVORO_DEMO_ACCOUNT email=(\\S+) password=(\\S+)$"));
    const auto url = first.match(lines[0]);
    const auto account = second.match(lines[1]);
    ASSERT_TRUE(url.hasMatch()) << lines[0].toStdString();
    ASSERT_TRUE(account.hasMatch()) << lines[1].toStdString();
    // The password is known only from the printed line, so it is added here, before the login uses
    // it.
    extraSecrets << account.captured(2);

    auto demoClient = std::make_shared<TavoroBackendClient>(url.captured(1), storage);
    run(demoClient->login(account.captured(1), account.captured(2)));
    const auto profiles = run(demoClient->listProfiles());
    ASSERT_EQ(profiles.size(), 2);
    // The first demo profile carries the playlist and the second has none, so only the first is
    // asked for credentials below.
    EXPECT_TRUE(profiles[0].hasCredentials);
    EXPECT_FALSE(profiles[1].hasCredentials);
    const Credential playlist = run(demoClient->getProfileCredentials(profiles[0].id)).toCredential();
    EXPECT_EQ(playlist.baseUrl(), QStringLiteral("http://127.0.0.1:18555"));

    program.terminate();
    EXPECT_TRUE(program.waitForFinished(5000));
    // Being gone is not enough: the program has to answer the terminate request by ending with
    // code 0.
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
} // namespace tavoro::testing

namespace tavoro::testing {
namespace {

TEST_F(BackendTest, TheDemoAccountsFirstPullBringsLiveFavouritesAndTheirNewsFolder)
{
    // Seeds the fixture's own backend with the demo data, so no separate process runs in this
    // test.
    const auto demo = backend.seedDemo(QStringLiteral("http://127.0.0.1:18555"), QStringLiteral("u"), QStringLiteral("p"), true);
    auto cells = makeCells({backendSyncServiceOverride()});
    auto service = std::dynamic_pointer_cast<BackendSyncService>(cells->read(tavoroRemoteSyncServiceProvider));
    run(client->login(demo.email, demo.password));
    run(service->hydrateRemoteProfiles());
    // Stays without an id when no stored profile is called Anna, which the assertion after the
    // loop catches.
    ViewerProfile anna;
    for (const ViewerProfile &p : storage->getViewerProfiles())
        if (p.name == QStringLiteral("Anna"))
            anna = p;
    ASSERT_FALSE(anna.id.isEmpty());
    cells->read(activeProfileIdProvider.notifier()).activate(anna.id, *storage);
    run(service->pullProfileState(anna));

    const QStringList favourites = FavoritesStore(*storage).allFavorites();
    // Favourite keys are the type and the item number joined by an underscore, so channel 101 is
    // live_101.
    for (const char *key : {"live_101", "live_102", "live_1101", "live_1201", "live_1300"})
        EXPECT_TRUE(favourites.contains(QLatin1String(key))) << key;
    const LiveFavoriteFolders folders = LiveFavoriteFolders::decode(getLiveFavoriteFoldersRaw(*storage));
    ASSERT_EQ(folders.folders.size(), 1);
    EXPECT_EQ(folders.folders[0].name, QStringLiteral("News"));
    EXPECT_EQ(folders.folderIdOfStream(102), folders.folders[0].id);
    EXPECT_EQ(folders.folderIdOfStream(1101), folders.folders[0].id);
    // 101 is among the favourites above but in no folder, so being a favourite does not file a
    // channel by itself.
    EXPECT_EQ(folders.folderIdOfStream(101), std::nullopt);
    // The local reference goes before the container it was read from, so it cannot keep the
    // service alive past the cells.
    service.reset();
    cells.reset();
}

} // namespace
} // namespace tavoro::testing
