/*
 * Checks how a playlist's refresh time, invalidation flag, content signature and archive work
 * together on top of a storage fixture. The tests put raw values or files under a profile id, call
 * the refresh state, then read the result back through it, the box or the disk store. The sign-out
 * tests follow one chain: the signed-in profile's catalogue goes to a reserved archive id along
 * with a hash of the account, and a later profile can take a copy. Asynchronous calls go through
 * runTask, so the checks after them see finished work.
 */
#include "core/catalog_store/playlist_refresh_state.h"
#include "core/storage/preference_keys.h"

#include "../storage/local_storage_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace tavoro;
using tavoro::testing::runTask;

namespace {

// Member order matters: cache is built from storage, and state from both, so storage must stay
// declared first.
class RefreshStateTest : public tavoro::testing::LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        // first() needs a non-empty list, so storage must hold at least one profile by now. The
        // scope set next is what calls without a profile id work on.
        profile = storage.getViewerProfiles().first().id;
        storage.setActiveProfileScope(profile);
    }
    BoxFile &prefs() { return BoxStore::instance().box(storagebox::appPreferences); }
    // Per-profile values share one box and are told apart by this prefix. The archive's account
    // hash sits in the same box under its bare key, without a profile.
    QString profileKey(const QString &id, const QString &key) { return "profile:" + id + ":" + key; }
    // Writes a one-line file for each catalogue kind at the path the disk store itself gives, so
    // the store finds them even under an id that has no profile behind it.
    void putRawCatalogOnDisk(const QString &id)
    {
        const CatalogDiskStore store = *cache._catalogDiskStore();
        for (const QString &kind : catalogkind::all) {
            QDir().mkpath(store.catalogDir());
            QFile f(store._path(id, kind));
            f.open(QIODevice::WriteOnly);
            f.write("{\"stream_id\":1}\n");
        }
    }

    QString profile;
    LocalStorage storage;
    PlaylistCatalogCache cache{storage};
    PlaylistRefreshState state{storage, cache};
};

// Host and user stay the same, so two results differ in the password alone.
Credential xtream(const QString &password)
{
    return Credential::fromXtreamInput(QStringLiteral("panel.example:8080"), QStringLiteral("user"), password);
}

} // namespace

TEST_F(RefreshStateTest, RefreshTimeReadsIntegersAndDecimalTextAboveZero)
{
    struct Case {
        BoxValue stored;
        std::optional<qint64> ms;
    };
    // Decimal numbers lose their fraction: 1700000000000.7 reads as 1700000000000, where rounding
    // would give 1700000000001. Zero, negative numbers and plain words count as no refresh time.
    const std::vector<Case> cases = {{BoxValue(qint64(1700000000000)), 1700000000000},
                                     {BoxValue("1700000000000"), 1700000000000},
                                     {BoxValue(1700000000000.7), 1700000000000},
                                     {BoxValue(0), std::nullopt},
                                     {BoxValue(-5), std::nullopt},
                                     {BoxValue("soon"), std::nullopt}};
    for (const Case &c : cases) {
        prefs().put(profileKey(profile, prefkeys::playlistLastSuccessfulRefreshAt), c.stored);
        const auto got = state.getPlaylistLastSuccessfulRefreshAt();
        EXPECT_EQ(got ? std::optional<qint64>(got->toMSecsSinceEpoch()) : std::nullopt, c.ms);
        if (got) {
            EXPECT_EQ(got->timeSpec(), Qt::LocalTime);
        }
    }
}

TEST_F(RefreshStateTest, InvalidatedFlagAcceptsTrueTextAndARefreshClearsIt)
{
    // Text is trimmed and compared without regard to case, so " TrUe " counts, while "yes" and the
    // integer 1 do not.
    for (const auto &[stored, expected] : std::vector<std::pair<BoxValue, bool>>{
             {BoxValue(true), true}, {BoxValue(" TrUe "), true}, {BoxValue("yes"), false}, {BoxValue(1), false}}) {
        prefs().put(profileKey(profile, prefkeys::playlistCacheInvalidated), stored);
        EXPECT_EQ(state.isPlaylistCacheInvalidated(), expected);
    }
    // Storing a refresh time must remove the flag set here. The check looks for the key itself, so
    // a stored false would fail it.
    state.setPlaylistCacheInvalidated(true);
    state.setPlaylistLastSuccessfulRefreshAt(QDateTime::currentDateTime());
    EXPECT_FALSE(prefs().contains(profileKey(profile, prefkeys::playlistCacheInvalidated)));
}

TEST_F(RefreshStateTest, KnownProfilesIncludeStrayRefreshKeysButNeverTheArchive)
{
    // A refresh key is enough to make "ghost" known. The archive id gets the same kind of key and
    // must still be left out, or marking the known profiles would invalidate the archive too.
    prefs().put(profileKey("ghost", prefkeys::playlistLastSuccessfulRefreshAt), BoxValue(5));
    prefs().put(profileKey("__playlist_archive__", prefkeys::playlistLastSuccessfulRefreshAt), BoxValue(5));
    const QStringList known = state._knownProfileIdsForPlaylistInvalidation();
    EXPECT_TRUE(known.contains(profile));
    EXPECT_TRUE(known.contains("ghost"));
    EXPECT_FALSE(known.contains("__playlist_archive__"));
    state.markPlaylistCacheInvalidatedForKnownProfiles();
    EXPECT_TRUE(state.isPlaylistCacheInvalidated(QStringLiteral("ghost")));
    EXPECT_FALSE(state.isPlaylistCacheInvalidated(QStringLiteral("__playlist_archive__")));
}

TEST_F(RefreshStateTest, FingerprintIsAKeyedHashThatRecognisesTheSameAccount)
{
    const QString a = runTask(state._playlistFingerprintHashHex(Credential::m3uList("http://host/list.m3u")));
    const QString b = runTask(state._playlistFingerprintHashHex(Credential::m3uList("http://host/list.m3u")));
    EXPECT_EQ(a, b);
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{64}$").match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(runTask(state._playlistFingerprintHashHex(xtream("pw1"))),
              runTask(state._playlistFingerprintHashHex(xtream("pw2"))));
    // The key is random and kept in the secure store, so the box alone says nothing.
    ASSERT_TRUE(secrets.get(PlaylistRefreshState::kFingerprintKeySecret));
    // A fresh store does not hold the first store's key, so the same playlist hashes to another
    // value.
    fw::MemorySecretStore otherDevice;
    fw::SecretStore::setInstance(&otherDevice);
    EXPECT_NE(runTask(state._playlistFingerprintHashHex(Credential::m3uList("http://host/list.m3u"))), a);
    // otherDevice is a local, so the fixture's store must be back in place before it goes out of
    // scope. EXPECT_NE lets the test run on after a failure, so this line is still reached.
    fw::SecretStore::setInstance(&secrets);
}

TEST_F(RefreshStateTest, SignOutArchivesTheActiveCatalogueAndAdoptionRestoresIt)
{
    // The account has to be saved before the sign-out, because the archive is later matched
    // against it, password included.
    runTask(storage.saveCredential(xtream("pw1"), profile));
    putRawCatalogOnDisk(profile);
    // "other" is not the active profile, yet its files must be gone after the sign-out as well.
    putRawCatalogOnDisk("other");
    runTask(cache.saveCachedLiveCategories({Category{"1", "News", {}}}));
    runTask(cache.saveCachedVodCategories({}));
    runTask(cache.saveCachedSeriesCategories({}));
    state.setPlaylistContentSignature("sig");
    state.setPlaylistLastSuccessfulRefreshAt(QDateTime::fromMSecsSinceEpoch(1700000000000));

    runTask(state.invalidatePlaylistCatalogCacheAfterAccountLogout());
    const CatalogDiskStore store = *cache._catalogDiskStore();
    EXPECT_TRUE(store.hasRawCatalog("__playlist_archive__"));
    EXPECT_FALSE(store.hasAnyCatalogFile(profile));
    EXPECT_FALSE(store.hasAnyCatalogFile("other"));
    EXPECT_TRUE(state.isPlaylistCacheInvalidated(profile));
    const auto storedHash = prefs().get(prefkeys::playlistArchiveFingerprintHash)->toText();
    EXPECT_FALSE(storedHash->contains("pw1"));
    EXPECT_TRUE(runTask(state.playlistArchiveMatchesCredential(xtream("pw1"))));
    EXPECT_FALSE(runTask(state.playlistArchiveMatchesCredential(xtream("pw2"))));

    // The archive can't be adopted into itself, and a blank id is refused. Neither call may use
    // the archive up, since the next one still needs it.
    EXPECT_FALSE(runTask(state.adoptArchivedPlaylistForProfile("__playlist_archive__")));
    EXPECT_FALSE(runTask(state.adoptArchivedPlaylistForProfile(" ")));
    EXPECT_TRUE(runTask(state.adoptArchivedPlaylistForProfile("newcomer")));
    EXPECT_TRUE(state.hasProfilePlaylistCatalog("newcomer"));
    EXPECT_EQ(state.getPlaylistContentSignature(QStringLiteral("newcomer")), QStringLiteral("sig"));
    EXPECT_FALSE(state.isPlaylistCacheInvalidated(QStringLiteral("newcomer")));
    // One live category was cached before the sign-out, so a count of 1 shows that the cached
    // categories come along with the raw files.
    EXPECT_EQ(runTask(cache.getCachedLiveCategories(QStringLiteral("newcomer"))).size(), 1);
    EXPECT_TRUE(store.hasRawCatalog("__playlist_archive__")) << "the archive stays";
}

// The signed-in profile has no files on disk, so there is nothing to archive. The leftover archive
// and its hash must then go, or a later profile could adopt a playlist that does not belong to
// this sign-out.
TEST_F(RefreshStateTest, SignOutWithoutDiskCatalogueRemovesAnEarlierArchive)
{
    runTask(storage.saveCredential(xtream("pw1"), profile));
    putRawCatalogOnDisk("__playlist_archive__");
    prefs().put(prefkeys::playlistArchiveFingerprintHash, BoxValue("abc"));
    runTask(cache.saveCachedVodMovies({}, profile));
    runTask(state.invalidatePlaylistCatalogCacheAfterAccountLogout());
    EXPECT_FALSE(prefs().contains(prefkeys::playlistArchiveFingerprintHash));
    EXPECT_FALSE(cache._catalogDiskStore()->hasAnyCatalogFile("__playlist_archive__"));
    EXPECT_FALSE(BoxStore::instance().box(storagebox::playlistCatalogCache).contains(profile + "|vod_movies"));
    EXPECT_FALSE(runTask(state.adoptArchivedPlaylistForProfile("newcomer")));
}
