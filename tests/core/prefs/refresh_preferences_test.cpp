/*
 * Checks when a playlist refresh is due, how the startup channel is decoded and encoded, and how
 * refresh and download preferences are stored. The due rules and the JSON form are tested as plain
 * functions on given values, without storage. The fixture adds a LocalStorage and a provider
 * container for the preferences that depend on a profile or a folder. The last test builds real
 * folders and symbolic links to check that the file helpers stay inside the download folder.
 */
#include "core/prefs/download_folder_access.h"
#include "core/prefs/refresh_preferences.h"
#include "local_storage_fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

using namespace tavoro;
using tavoro::testing::LocalStorageFixture;
using tavoro::testing::runTask;
using F = PlaylistRefreshFrequency;

namespace {

// The result depends on the time zone in force, so it has to be called while the ScopedZone of the
// loop is alive.
QDateTime localAt(int y, int m, int d, int h, int min)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

struct DueCase {
    const char *what;
    F frequency;
    // Empty means that no refresh has taken place yet.
    std::optional<QDateTime> last;
    QDateTime now;
    bool due;
};

} // namespace

TEST(PlaylistRefreshDue, FollowsTheFrequencyAndTreatsAFutureLastRefreshAsDue)
{
    // days are the user's calendar days: in a zone whose clocks went forward two days before, a
    // week back is an hour short of 168 (US Pacific, 8 March 2026)
    for (const char *zone : {"UTC0", "PST8PDT,M3.2.0,M11.1.0", "<IST>-5:30"}) {
        const tavoro::testing::ScopedZone local(zone);
        // One minute past midnight separates dates from elapsed time: 23:59 on the day before is
        // two minutes ago and already due for daily.
        const QDateTime now = localAt(2026, 3, 10, 0, 1);
        // Daily compares dates, but weekly also respects the time of day: a refresh on 3 March at
        // 01:01 is not yet due on 10 March at 00:01, while one at 00:01 is. Monthly means 30 days,
        // not a calendar month: from 9 February to 10 March is 29 days and not due.
        const std::vector<DueCase> cases{
            {"manual never", F::manualOnly, std::nullopt, now, false},
            {"every open always", F::everyOpen, now, now, true},
            {"never refreshed", F::weekly, std::nullopt, now, true},
            {"daily, 23:59 yesterday", F::daily, localAt(2026, 3, 9, 23, 59), now, true},
            {"daily, 00:01 today at 23:59", F::daily, localAt(2026, 3, 10, 0, 1), localAt(2026, 3, 10, 23, 59), false},
            {"weekly, 6 days 23 hours", F::weekly, now.addDays(-7).addSecs(3600), now, false},
            {"weekly, 7 days", F::weekly, now.addDays(-7), now, true},
            {"monthly, 29 days", F::monthly, now.addDays(-29), now, false},
            {"monthly, 30 days", F::monthly, now.addDays(-30), now, true},
            // A clock that was once far ahead must not block refreshes until that date.
            {"daily, last in the future", F::daily, now.addDays(40), now, true},
            {"weekly, last in the future", F::weekly, now.addSecs(60), now, true},
            {"monthly, last in the future", F::monthly, now.addDays(400), now, true},
            {"manual, last in the future", F::manualOnly, now.addDays(400), now, false},
        };
        for (const auto &c : cases)
            EXPECT_EQ(shouldRefresh(c.frequency, c.last, c.now), c.due) << c.what << " in " << zone;
    }
}

TEST(StartupLiveChannelJson, DecodesOnlyWellFormedChoices)
{
    // Text that is not valid JSON would arrive as an empty object, so the cases below differ in
    // content and not in syntax.
    auto parse = [](const char *json) { return StartupLiveChannel::fromJson(QJsonDocument::fromJson(json).object()); };
    EXPECT_FALSE(parse(R"({"mode":"channel","streamId":"42","name":"News"})"));
    // An empty scope is read as no scope, so later code has one form of "none" to handle.
    const auto fixed = parse(R"({"mode":"channel","streamId":42,"name":"News","scope":""})");
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->streamId, 42);
    EXPECT_FALSE(fixed->scope);
    EXPECT_EQ(parse(R"({"mode":"last"})"), StartupLiveChannel::lastWatched());
    EXPECT_FALSE(parse(R"({"mode":"other"})"));
    // JSON numbers are doubles. 1e20 is beyond a 64-bit integer and 4.5 is no whole number, so
    // both are refused and not cut to some other stream's id.
    EXPECT_FALSE(parse(R"({"mode":"channel","streamId":1e20,"name":"News"})"));
    EXPECT_FALSE(parse(R"({"mode":"channel","streamId":4.5,"name":"News"})"));
    EXPECT_FALSE(StartupLiveChannel::fromJson(QJsonValue(3)));
    const StartupLiveChannel chosen{7, QStringLiteral("Sport \"1\""), QStringLiteral("folder:f1")};
    // The exact text fixes the key order too. A QJsonObject sorts its keys and would put name
    // before streamId.
    EXPECT_EQ(chosen.toJsonText(), QStringLiteral(R"({"mode":"channel","streamId":7,"name":"Sport \"1\"","scope":"folder:f1"})"));
    EXPECT_EQ(StartupLiveChannel::fromJson(QJsonDocument::fromJson(chosen.toJsonText().toUtf8()).object()), chosen);
}

namespace {

class RefreshPreferences : public LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        // As the fixture owns storage, the shared_ptr is given a deleter that does nothing. No
        // sync service is overridden here.
        cells = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {}))});
    }
    void TearDown() override
    {
        cells.reset();
        LocalStorageFixture::TearDown();
    }
    LocalStorage storage;
    std::unique_ptr<fw::ProviderContainer> cells;
};

} // namespace

TEST_F(RefreshPreferences, StoredFrequencyMustBeAStorageWord)
{
    storage.setActiveProfileScope(QStringLiteral("p1"));
    // An unknown word, the enumerator's name in place of "manual_only", and a wrong capital: none
    // is a storage word, so each reads as weekly.
    for (const char *stored : {"hourly", "manualOnly", "Daily"}) {
        storage.writePreference(QStringLiteral("profile:p1:playlist_refresh_frequency"), BoxValue(stored));
        EXPECT_EQ(getPlaylistRefreshFrequency(storage, std::nullopt), F::weekly) << stored;
    }
    storage.writePreference(QStringLiteral("profile:p1:playlist_refresh_frequency"), BoxValue("monthly"));
    EXPECT_EQ(getPlaylistRefreshFrequency(storage, QStringLiteral("p1")), F::monthly);
    // The value belongs to p1. Asking for p2 gives the default, even though p1 is the active
    // scope.
    EXPECT_EQ(getPlaylistRefreshFrequency(storage, QStringLiteral("p2")), F::weekly);
}

TEST_F(RefreshPreferences, ProfileBoundCellsDoNothingWithoutAProfile)
{
    auto &channel = cells->read(startupLiveChannelProvider.notifier());
    channel.set(StartupLiveChannel::lastWatched());
    EXPECT_FALSE(cells->read(startupLiveChannelProvider));
    EXPECT_FALSE(getSportsEntryVisible(storage, std::nullopt));
    setSportsEntryVisible(storage, std::nullopt, true);
    // This is the key an empty profile id would produce. It must not appear, or a choice made
    // without a profile would be kept for nobody.
    EXPECT_FALSE(storage.readPreference(QStringLiteral("sports_entry_visible:")));

    auto &active = cells->read(activeProfileIdProvider.notifier());
    active.activate(QStringLiteral("p1"), storage);
    cells->read(startupLiveChannelProvider.notifier()).set(StartupLiveChannel::lastWatched());
    EXPECT_EQ(cells->read(startupLiveChannelProvider), StartupLiveChannel::lastWatched());
    cells->read(playlistRefreshFrequencyProvider.notifier()).setFrequency(F::daily);
    active.activate(QStringLiteral("p2"), storage);
    EXPECT_FALSE(cells->read(startupLiveChannelProvider));
    EXPECT_EQ(cells->read(playlistRefreshFrequencyProvider), F::weekly);
    // Coming back to p1 finds daily again, so p2's weekly was a default and replaced nothing.
    active.activate(QStringLiteral("p1"), storage);
    EXPECT_EQ(cells->read(playlistRefreshFrequencyProvider), F::daily);
}

TEST_F(RefreshPreferences, DownloadFolderIsStoredTrimmedAndBlankResets)
{
    auto &folder = cells->read(offlineDownloadDirectoryProvider.notifier());
    folder.setDirectory(QStringLiteral("  ") + dir.path() + QStringLiteral("/films  "));
    EXPECT_EQ(cells->read(offlineDownloadDirectoryProvider), dir.path() + QStringLiteral("/films"));
    // The effective path is resolved asynchronously, hence runTask. The folder did not exist
    // before this test and must be there once the path is known.
    EXPECT_EQ(runTask(cells->readAsync(offlineDownloadEffectivePathProvider)), dir.path() + QStringLiteral("/films"));
    EXPECT_TRUE(QDir(dir.path() + QStringLiteral("/films")).exists());
    folder.setDirectory(dir.path() + QStringLiteral("/films"));
    EXPECT_EQ(DownloadFolderAccess(storage).restore(), dir.path() + QStringLiteral("/films")) << "the chosen folder is kept across launches";
    // Blank text is trimmed to nothing and removes the key instead of storing an empty string. The
    // effective path then falls back to offline_media.
    folder.setDirectory(QStringLiteral("   "));
    EXPECT_FALSE(cells->read(offlineDownloadDirectoryProvider));
    EXPECT_EQ(DownloadFolderAccess(storage).restore(), std::nullopt) << "resetting forgets the kept folder";
    EXPECT_FALSE(storage.readPreference(QStringLiteral("offline_download_dir")));
    EXPECT_EQ(runTask(cells->readAsync(offlineDownloadEffectivePathProvider)), QDir(dir.path()).filePath(QStringLiteral("offline_media")));
}

TEST(DownloadFolderGuard, NeverFollowsAPathThatLeavesTheFolder)
{
    tavoro::testing::TempDir tmp;
    const QString root = tmp.file(QStringLiteral("downloads"));
    // A sibling of the root, so it can be reached both through ".." and through a link.
    const QString outside = tmp.file(QStringLiteral("outside"));
    QDir().mkpath(root + QStringLiteral("/movies"));
    QDir().mkpath(outside);
    // The file cannot be created unless its folder exists, which is why both mkpath calls come
    // first.
    auto touch = [](const QString &path) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("x");
    };
    touch(root + QStringLiteral("/movies/a.mkv"));
    touch(outside + QStringLiteral("/precious.txt"));
    // One link to a folder and one to a file. Both names lie inside the root while their targets
    // do not, so comparing path text is not enough.
    QFile::link(outside, root + QStringLiteral("/escape"));
    QFile::link(outside + QStringLiteral("/precious.txt"), root + QStringLiteral("/movies/link.mkv"));

    struct Case {
        QString path;
        bool inside;
    };
    // Relative paths are taken from the root, and a path that does not exist yet may still count
    // as inside, as a new download needs. The root itself does not count, or it could be deleted
    // as one of its own entries. "downloads-other" begins with the same text as the root, so the
    // comparison must end at a separator.
    const std::vector<Case> cases{
        {root + QStringLiteral("/movies/a.mkv"), true},
        {QStringLiteral("movies/a.mkv"), true},
        {root + QStringLiteral("/movies/new/b.mkv"), true},
        {root + QStringLiteral("/movies/../../outside/precious.txt"), false},
        {QStringLiteral("../outside/precious.txt"), false},
        {root + QStringLiteral("/escape/precious.txt"), false},
        {root + QStringLiteral("/movies/link.mkv"), false},
        {outside + QStringLiteral("/precious.txt"), false},
        {root, false},
        {root + QStringLiteral("-other/x"), false},
        {QString(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isPathInsideFolder(root, c.path), c.inside) << c.path.toStdString();

    // The helpers must refuse such paths themselves, without relying on the caller to ask
    // isPathInsideFolder first.
    EXPECT_FALSE(deleteFileInsideFolder(root, root + QStringLiteral("/escape/precious.txt")));
    EXPECT_FALSE(deleteFileInsideFolder(root, root + QStringLiteral("/movies/link.mkv")));
    EXPECT_TRUE(QFile::exists(outside + QStringLiteral("/precious.txt")));
    // The source is a proper file here, so the refusal comes from the target: both ends of a move
    // are checked.
    EXPECT_FALSE(moveFileInsideFolder(root, root + QStringLiteral("/movies/a.mkv"), root + QStringLiteral("/escape/a.mkv")));
    EXPECT_FALSE(QFile::exists(outside + QStringLiteral("/a.mkv")));
    // The series folder has not been created by this test, so a successful move includes making
    // it.
    EXPECT_TRUE(moveFileInsideFolder(root, root + QStringLiteral("/movies/a.mkv"), root + QStringLiteral("/series/a.mkv")));
    EXPECT_TRUE(deleteFileInsideFolder(root, root + QStringLiteral("/series/a.mkv")));
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/series/a.mkv")));
}
