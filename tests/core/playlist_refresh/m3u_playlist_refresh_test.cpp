/*
 * Runs refreshM3uPlaylistCache from download to stored catalogue against a local fake server, with
 * the fixture's store, cache and refresh state. Tests usually refresh once to get a good
 * catalogue, then change the server's playlist or the inputs and refresh again, comparing files,
 * content signature and leftover downloads. A refresh answers true when it built the catalogue,
 * false when nothing had changed, and throws when it failed or was cancelled.
 */
#include "core/playlist_refresh/m3u_playlist_refresh.h"

#include "fake_m3u_playlist.h"
#include "framework/http_error.h"
#include "refresh_fixture.h"

#include <QDir>

using namespace std::chrono_literals;

namespace tavoro {
namespace {

using fakes::FakeM3uPlaylistServer;
using fakes::FakeM3uShape;
using fakes::fakeM3uPlaylist;
using testing::runTask;

// The inputs are built afresh for every refresh from the fixture's members, so a test changes the
// next run by setting a member such as hidden, or by an adjust callback for that run alone.
class M3uRefreshTest : public testing::RefreshFixture {
protected:
    M3uRefreshInputs inputs(const QString &path)
    {
        M3uRefreshInputs in;
        in.preferences = CatalogProfilePreferences{};
        in.credentialFingerprint = QStringLiteral("fingerprint");
        in.store = store();
        in.hidden = hidden;
        // Full addresses and blank ones pass through untouched; anything else is taken as a path
        // on the fake server. Without the blank case, "   " would become a server address and the
        // empty URL check would not be reached.
        in.playlistUrl = path.startsWith(QLatin1String("http")) || path.trimmed().isEmpty()
                             ? path
                             : server.url(path).toString();
        in.onProgress = [this](double p, const QString &label) { labels.push_back({p, label}); };
        in.profileId = profile;
        in.cache = &cache;
        in.refreshState = &state;
        in.downloadDir = downloads.path();
        return in;
    }
    // The callback sees the finished inputs last, so it can override any of them before they are
    // moved into the refresh.
    bool m3uRefresh(const QString &path, std::function<void(M3uRefreshInputs &)> adjust = {})
    {
        M3uRefreshInputs in = inputs(path);
        if (adjust)
            adjust(in);
        return testing::driveWithNetwork(refreshM3uPlaylistCache(std::move(in)), *clock);
    }
    // The failure text of a refresh that must fail.
    QString failureOf(const QString &path, std::function<void(M3uRefreshInputs &)> adjust = {})
    {
        // The specific types are caught ahead of std::exception, which would otherwise take
        // whatever derives from it and lose the prefix or the tags. A refresh that does not throw
        // gives "no failure", which fails the callers' text checks.
        try {
            m3uRefresh(path, std::move(adjust));
        } catch (const M3uRefreshFailure &failure) {
            lastTags = failure.reportTags();
            return failure.text();
        } catch (const fw::HttpError &error) {
            return QStringLiteral("HttpError: ") + error.message();
        } catch (const std::exception &error) {
            return QString::fromUtf8(error.what());
        }
        return QStringLiteral("no failure");
    }
    QByteArray rawFile(const QString &kind) const
    {
        QFile f(store()._path(profile, kind));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList leftoverDownloads() const { return QDir(downloads.path()).entryList(QDir::Files); }

    // Downloads have a directory of their own, so any file left in it after a run is a leftover.
    QTemporaryDir downloads;
    FakeM3uPlaylistServer server;
    QMap<QString, QString> lastTags;
};

TEST_F(M3uRefreshTest, EveryHealthyWayOfServingThePlaylistGivesTheSameCatalogue)
{
    server.setSlowPace(2048, 15ms);
    for (const QString &path : QStringList{"/plain.m3u", "/playlist.m3u.gz", "/encoded.m3u", "/redirect.m3u", "/slow.m3u"}) {
        SCOPED_TRACE(path.toStdString());
        // The paths serve the same playlist, so from the second one on the stored signature would
        // match and the refresh would return false without building. A stale signature forces a
        // full build for each.
        state.setPlaylistContentSignature(QStringLiteral("stale"), profile);
        // the slow one stays under the inactivity limit but takes far longer than it in total
        EXPECT_TRUE(m3uRefresh(path, [](M3uRefreshInputs &in) { in.inactivityTimeout = 1500ms; }));
        EXPECT_EQ(rawLines(catalogkind::live), 30);
        EXPECT_EQ(rawLines(catalogkind::movies), 30);
        EXPECT_EQ(rawLines(catalogkind::series), 3);
        for (const QString &kind : playlistRefreshKinds)
            EXPECT_TRUE(store().hasDerivedCatalogArtifactsForKind(profile, kind)) << kind.toStdString();
        EXPECT_TRUE(state.getPlaylistContentSignature(profile)->startsWith(QLatin1String("v24:")));
        EXPECT_EQ(runTask(cache.getCachedVodCategories(profile)).size(), 5);
        EXPECT_TRUE(leftoverDownloads().isEmpty()) << leftoverDownloads().join(u' ').toStdString();
    }
}

TEST_F(M3uRefreshTest, ShardsAndSeriesDetailsFollowThePlaylist)
{
    // The details folder holds one file per show, three here, and the first one read must carry an
    // info object and its episodes keyed by season, "1" and "2".
    ASSERT_TRUE(m3uRefresh(QStringLiteral("/plain.m3u")));
    const QList<Category> films = runTask(cache.getCachedVodCategories(profile));
    ASSERT_FALSE(films.isEmpty());
    EXPECT_GT(store().categoryShardSize(profile, catalogkind::movies, films.first().categoryId).value_or(0), 0);
    EXPECT_EQ(QDir(store()._shardDir(profile, QStringLiteral("series_info"))).entryList(QDir::Files).size(), 3);
    QFile info(QDir(store()._shardDir(profile, QStringLiteral("series_info"))).entryInfoList(QDir::Files).first().filePath());
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    const QJsonObject shape = QJsonDocument::fromJson(info.readAll().trimmed()).object();
    EXPECT_TRUE(shape.value(QStringLiteral("info")).isObject());
    EXPECT_EQ(shape.value(QStringLiteral("episodes")).toObject().keys(), (QStringList{"1", "2"}));

    // a group that vanished loses its shard
    server.setPlaylist(fakeM3uPlaylist({.live = 30, .movies = 30, .episodes = 30, .groups = 4}));
    // Losing one group of five is not enough to be held, so this refresh is stored at once and the
    // shard count falls to four.
    ASSERT_TRUE(m3uRefresh(QStringLiteral("/plain.m3u")));
    EXPECT_EQ(QDir(store()._shardDir(profile, catalogkind::movies)).entryList(QDir::Files).size(), 4);
}

TEST_F(M3uRefreshTest, UnchangedPlaylistAndSettingsSkipTheBuildAndAHiddenCategoryRebuilds)
{
    ASSERT_TRUE(m3uRefresh(QStringLiteral("/plain.m3u")));
    // The canonical file's modification time serves as proof: if the second refresh had rebuilt
    // it, the time would have moved.
    const QString canonical = store().canonicalPath(profile, catalogkind::movies);
    const QDateTime built = QFileInfo(canonical).lastModified();
    EXPECT_FALSE(m3uRefresh(QStringLiteral("/plain.m3u")));
    EXPECT_EQ(QFileInfo(canonical).lastModified(), built);
    EXPECT_EQ(labels.back().second, QStringLiteral("Saving playlist..."));

    const QString firstFilms = runTask(cache.getCachedVodCategories(profile)).first().categoryId;
    // The playlist's bytes are the same as before, so the rebuild shows that hidden categories
    // count in the decision to skip.
    hidden[catalogkind::movies] = {firstFilms};
    EXPECT_TRUE(m3uRefresh(QStringLiteral("/plain.m3u")));
}

TEST_F(M3uRefreshTest, FailuresKeepTheStoredCatalogue)
{
    ASSERT_TRUE(m3uRefresh(QStringLiteral("/plain.m3u")));
    const QByteArray films = rawFile(catalogkind::movies);
    // The signature must survive failures along with the files: a new signature beside the old
    // catalogue would make the next good refresh look unchanged and be skipped.
    const std::optional<QString> signature = state.getPlaylistContentSignature(profile);
    // only the stalled answer meets the silence limit: the others answer at once and keep the
    // usual limit, so a busy machine's late fake server is not taken for a silent one
    struct Case {
        QString path;
        QString failureContains;
        std::chrono::milliseconds silence{m3u_refresh::inactivityTimeout};
    };
    // The text expected for the empty playlist is also the beginning of the one for the web page;
    // the page's case adds the part that tells them apart.
    const std::vector<Case> cases{
        {QStringLiteral("/stalled.m3u"), QStringLiteral("HttpError: Server response timeout"), 1s},
        {QStringLiteral("/truncated.m3u"), QStringLiteral("HttpError")},
        {QStringLiteral("/page.html"), QStringLiteral("no playable entries found in playlist (the address answered with a web page)")},
        {QStringLiteral("/empty.m3u"), QStringLiteral("no playable entries found in playlist")},
        {QStringLiteral("/missing.m3u"), QStringLiteral("M3uRefreshFailure: HTTP 404")},
        {QStringLiteral("   "), QStringLiteral("M3uRefreshFailure: empty M3U URL")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QString failure = failureOf(c.path, [&c](M3uRefreshInputs &in) { in.inactivityTimeout = c.silence; });
        EXPECT_TRUE(failure.contains(c.failureContains)) << failure.toStdString();
        EXPECT_EQ(rawFile(catalogkind::movies), films);
        EXPECT_EQ(state.getPlaylistContentSignature(profile), signature);
        EXPECT_TRUE(store().hasDerivedCatalogArtifacts(profile));
        EXPECT_TRUE(leftoverDownloads().isEmpty());
    }
    // The page is fetched once more because lastTags holds the tags of the latest failure, and the
    // loop ended on the blank address.
    failureOf(QStringLiteral("/page.html"));
    EXPECT_EQ(lastTags.value(QStringLiteral("m3u_body")), QStringLiteral("html"));
}

TEST_F(M3uRefreshTest, AnAnswerOverTheSizeCapIsAClearError)
{
    // 2000 channels are well over the 64 KiB cap, and the gzip answer has to fail with the same
    // text as the plain one.
    server.setPlaylist(fakeM3uPlaylist({.live = 2000, .movies = 0, .episodes = 0}));
    for (const QString &path : QStringList{"/plain.m3u", "/playlist.m3u.gz"}) {
        const QString failure = failureOf(path, [](M3uRefreshInputs &in) { in.maxBodyBytes = 64 * 1024; });
        EXPECT_TRUE(failure.startsWith(QLatin1String("M3uRefreshFailure: playlist is larger than"))) << failure.toStdString();
    }
    EXPECT_TRUE(leftoverDownloads().isEmpty());
}

TEST_F(M3uRefreshTest, LosingMostCategoriesAtOnceIsHeldAFewTimesThenAccepted)
{
    // Both playlists have six groups, but the second starts at 100, so no stored film category
    // appears in it.
    server.setPlaylist(fakeM3uPlaylist({.groups = 6}));
    ASSERT_TRUE(m3uRefresh(QStringLiteral("/plain.m3u")));
    const QByteArray films = rawFile(catalogkind::movies);
    // the provider now serves other groups entirely
    server.setPlaylist(fakeM3uPlaylist({.groups = 6, .firstGroup = 100}));
    // Each refused refresh adds one to the stored count of holds. After maxHolds of them, the same
    // answer is taken on the next refresh.
    for (int held = 1; held <= m3u_refresh::maxHolds; ++held) {
        const QString failure = failureOf(QStringLiteral("/plain.m3u"));
        EXPECT_TRUE(failure.contains(QStringLiteral("categories disappeared: keeping the stored catalog")))
            << failure.toStdString();
        EXPECT_EQ(rawFile(catalogkind::movies), films);
    }
    EXPECT_TRUE(m3uRefresh(QStringLiteral("/plain.m3u")));
    EXPECT_NE(rawFile(catalogkind::movies), films);
    // Acceptance clears the count, so a later loss of categories gets its full number of holds
    // again.
    EXPECT_EQ(store().heldEmptiedCategories(profile, m3u_refresh::heldRecordKind).refreshes, 0);
}

TEST_F(M3uRefreshTest, CancelledAfterTheDownloadWritesNothing)
{
    ASSERT_TRUE(m3uRefresh(QStringLiteral("/plain.m3u")));
    const QByteArray films = rawFile(catalogkind::movies);
    server.setPlaylist(fakeM3uPlaylist({.movies = 10}));
    // The check answers true from the start, yet the playlist has changed, so a write that ignored
    // it would show in the film file. The call bypasses failureOf, which would turn the exception
    // into text.
    EXPECT_THROW(m3uRefresh(QStringLiteral("/plain.m3u"), [](M3uRefreshInputs &in) { in.isCancelled = [] { return true; }; }),
                 M3uRefreshCancelled);
    EXPECT_EQ(rawFile(catalogkind::movies), films);
}

TEST_F(M3uRefreshTest, WithoutADiskStoreTheListsGoToTheKeyValueCache)
{
    // With no store there are no files to count, so the lists are read back from the cache
    // instead.
    EXPECT_TRUE(m3uRefresh(QStringLiteral("/plain.m3u"), [](M3uRefreshInputs &in) { in.store.reset(); }));
    EXPECT_EQ(runTask(cache.getCachedVodMovies(profile)).size(), 30);
    EXPECT_EQ(runTask(cache.getCachedLiveStreams(profile)).size(), 30);
}

} // namespace
} // namespace tavoro
