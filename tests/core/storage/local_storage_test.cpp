#include "core/models/loose_values.h"
#include "core/storage/box_codec.h"
#include "core/storage/box_errors.h"
#include "core/storage/credential_adapter.h"
#include "core/storage/preference_keys.h"
#include "local_storage_fixture.h"

#include "framework/clock.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace tavoro;
using tavoro::testing::LocalStorageFixture;
using tavoro::testing::runTask;

namespace {

// Writes a box file before the app starts, as an earlier run would have left it.
void seedBox(const QString &storeFolder, const QString &box, const std::vector<std::pair<BoxKey, BoxValue>> &entries,
             const QByteArray &rawTail = {})
{
    credentialrecord::registerAdapter();
    {
        auto file = BoxFile::open(storeFolder, box);
        file->putAll(entries);
    }
    if (!rawTail.isEmpty()) {
        QFile f(BoxFile::dataFilePath(storeFolder, box));
        f.open(QIODevice::Append);
        f.write(rawTail);
    }
}

QByteArray soundFrame(const QByteArray &body)
{
    QByteArray frame(4, '\0');
    frame += body;
    const quint32 length = quint32(frame.size() + 4);
    std::memcpy(frame.data(), &length, 4);
    const quint32 crc = boxCrc32(frame.constData(), frame.size());
    frame.append(reinterpret_cast<const char *>(&crc), 4);
    return frame;
}

Credential xtream(const QString &user, const QString &password)
{
    return Credential::fromXtreamInput(QStringLiteral("panel.example:8080"), user, password);
}

} // namespace

TEST_F(LocalStorageFixture, InitOpensTheEightBoxesAndCreatesTheFirstProfile)
{
    init();
    for (const QString &name : storagebox::all()) {
        EXPECT_TRUE(BoxStore::instance().isOpen(name)) << name.toStdString();
        EXPECT_TRUE(QFileInfo::exists(BoxFile::lockFilePath(storeFolder(), name)));
    }
    LocalStorage storage;
    const auto profiles = storage.getViewerProfiles();
    ASSERT_EQ(profiles.size(), 1);
    EXPECT_EQ(profiles[0].name, QStringLiteral("Me"));
    EXPECT_EQ(profiles[0].accentColor, 0xFF7E57C2);
    EXPECT_EQ(profiles[0].emoji, QStringLiteral("a01"));
    EXPECT_EQ(storage.getLastActiveProfileId(), profiles[0].id);
    EXPECT_FALSE(storage.activeProfileId().has_value());

    restart();
    EXPECT_EQ(LocalStorage().getViewerProfiles()[0].id, profiles[0].id);
    EXPECT_TRUE(reports.empty());
}

TEST_F(LocalStorageFixture, TornTailIsRepairedWithoutResetAndReported)
{
    seedBox(storeFolder(), storagebox::favorites, {{"p|vod_1", BoxValue("x")}}, QByteArray("\x30\x00\x00\x00\x01\x01", 6));
    init();
    EXPECT_TRUE(BoxStore::instance().box(storagebox::favorites).contains("p|vod_1"));
    EXPECT_TRUE(reported(QStringLiteral("box tail repaired: favorites")));
    EXPECT_FALSE(reported(QStringLiteral("box reset")));
}

struct UnreadableBoxCase {
    const char *name;
    QByteArray body;
};

class LocalStorageUnreadable : public LocalStorageFixture, public ::testing::WithParamInterface<UnreadableBoxCase> {};

TEST_P(LocalStorageUnreadable, BoxIsReportedResetAndStartUpGoesOn)
{
    seedBox(storeFolder(), storagebox::paletteColorCache, {{"img", BoxValue(1)}}, soundFrame(GetParam().body));
    seedBox(storeFolder(), storagebox::favorites, {{"kept", BoxValue("yes")}});
    init();
    EXPECT_EQ(BoxStore::instance().box(storagebox::paletteColorCache).length(), 0);
    EXPECT_TRUE(reported(QStringLiteral("box reset (unreadable): palette_color_cache")));
    EXPECT_FALSE(BoxStore::instance().box(storagebox::favorites).keys().empty());
    BoxStore::instance().box(storagebox::paletteColorCache).put("new", BoxValue(2));
}

INSTANTIATE_TEST_SUITE_P(
    LocalStorage, LocalStorageUnreadable,
    ::testing::Values(UnreadableBoxCase{"UnknownTypeByte", QByteArray("\x01\x01x\x0e", 4)},
                      UnreadableBoxCase{"InvalidUtf8InSoundFrame", QByteArray("\x01\x01x\x04\x01\x00\x00\x00\xff", 9)},
                      UnreadableBoxCase{"UnknownKeyKind", QByteArray("\x07\x01x\x00", 4)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LocalStorageFixture, EntryNestedTooDeeplyCostsThatEntryOnlyAndIsReported)
{
    // key "deep", then a list in a list... 600 levels down
    const QByteArray deep = QByteArray("\x01\x04" "deep", 6) + QByteArray("\x0a\x01\x00\x00\x00", 5).repeated(600)
                            + QByteArray(1, '\0');
    seedBox(storeFolder(), storagebox::favorites, {{"p|vod_1", BoxValue("x")}, {"p|vod_2", BoxValue("y")}},
            soundFrame(deep));
    init();
    const BoxFile &favorites = BoxStore::instance().box(storagebox::favorites);
    EXPECT_EQ(favorites.keys().size(), 2u);
    EXPECT_TRUE(favorites.contains("p|vod_2"));
    EXPECT_FALSE(favorites.contains("deep"));
    EXPECT_TRUE(reported(QStringLiteral("box entries skipped: favorites")));
    EXPECT_FALSE(reported(QStringLiteral("box reset")));
}

TEST_F(LocalStorageFixture, BoxHeldByAnotherInstanceStopsStartUpAndIsLeftIntact)
{
    seedBox(storeFolder(), storagebox::appPreferences, {{"remote_device_id", BoxValue("abc")}});
    const QString lockPath = BoxFile::lockFilePath(storeFolder(), storagebox::appPreferences);
    const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const QByteArray before = [&] {
        QFile f(BoxFile::dataFilePath(storeFolder(), storagebox::appPreferences));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    EXPECT_THROW(init(), AppAlreadyRunningError);
    QFile f(BoxFile::dataFilePath(storeFolder(), storagebox::appPreferences));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_FALSE(reported(QStringLiteral("box reset")));
    ::close(fd);

    init();
    EXPECT_EQ(LocalStorage().readPreference("remote_device_id")->toText(), QStringLiteral("abc"));
}

TEST_F(LocalStorageFixture, CredentialComesBackWithPasswordAfterRestartButNeverOnDisk)
{
    init();
    LocalStorage storage;
    const QString profile = storage.getViewerProfiles()[0].id;
    storage.setActiveProfileScope(profile);
    runTask(storage.saveCredential(xtream("alice", "s3cr3t-pässword")));

    restart();
    LocalStorage after;
    for (const auto &id : {std::optional<QString>(), std::optional<QString>(profile)}) {
        const auto cred = after.getCredential(id);
        ASSERT_TRUE(cred.has_value());
        EXPECT_EQ(cred->password, QStringLiteral("s3cr3t-pässword"));
        EXPECT_EQ(cred->username, QStringLiteral("alice"));
        EXPECT_EQ(cred->port, 8080);
    }
    EXPECT_FALSE(storeFilesContain(QStringLiteral("s3cr3t-pässword").toUtf8()));
    // The record itself keeps its layout, with an empty password field.
    const auto raw = BoxStore::instance().box(storagebox::credentials).get("active");
    EXPECT_EQ(raw->recordAs<Credential>()->password, QString());
}

TEST_F(LocalStorageFixture, LegacyPasswordInBoxIsMovedToSecureStoreAndErasedFromDisk)
{
    Credential legacy = xtream("bob", "legacy-password-123");
    seedBox(storeFolder(), storagebox::credentials, {{"active", BoxValue::record(legacy)}});
    ASSERT_TRUE(storeFilesContain("legacy-password-123"));
    init();
    EXPECT_EQ(LocalStorage().getCredential()->password, QStringLiteral("legacy-password-123"));
    EXPECT_FALSE(storeFilesContain("legacy-password-123"));
    EXPECT_EQ(secrets.get(QStringLiteral("credentials/active/password")),
              QStringLiteral("legacy-password-123"));
}

TEST_F(LocalStorageFixture, SaveCredentialWritesActiveOnlyForTheProfileInScope)
{
    init();
    LocalStorage storage;
    storage.setActiveProfileScope(QStringLiteral("p-active"));
    runTask(storage.saveCredential(xtream("other", "pw1"), QStringLiteral("p-other")));
    EXPECT_FALSE(storage.getCredential().has_value());
    EXPECT_EQ(storage.getCredential(QStringLiteral("p-other"))->username, QStringLiteral("other"));

    runTask(storage.saveCredential(xtream("mine", "pw2")));
    EXPECT_EQ(storage.getCredential()->username, QStringLiteral("mine"));
    EXPECT_EQ(storage.getCredential(QStringLiteral("p-active"))->username, QStringLiteral("mine"));

    runTask(storage.deleteCredential(QStringLiteral("p-other")));
    EXPECT_TRUE(storage.getCredential().has_value());
    EXPECT_FALSE(storage.getCredential(QStringLiteral("p-other")).has_value());
    EXPECT_FALSE(secrets.get(QStringLiteral("credentials/profile:p-other/password")).has_value());

    runTask(storage.deleteCredential(QStringLiteral("p-active")));
    EXPECT_FALSE(storage.getCredential().has_value());
    EXPECT_FALSE(storage.getCredential(QStringLiteral("p-active")).has_value());

    runTask(storage.saveCredential(xtream("a", "1"), QStringLiteral("x")));
    runTask(storage.saveCredential(xtream("b", "2"), QStringLiteral("y")));
    runTask(storage.saveCredential(xtream("c", "3")));
    runTask(storage.deleteAllCredentials());
    EXPECT_EQ(BoxStore::instance().box(storagebox::credentials).length(), 0);
}

TEST_F(LocalStorageFixture, SessionNeedsBothTokensAndKeepsThemOutOfTheBox)
{
    init();
    LocalStorage storage;
    BackendSession session;
    session.accessToken = QStringLiteral("access-token-value");
    session.refreshToken = QStringLiteral("refresh-token-value");
    session.accountEmail = QStringLiteral("me@example.com");
    runTask(storage.saveBackendSession(session));
    restart();
    auto back = LocalStorage().getBackendSession();
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->accessToken, session.accessToken);
    EXPECT_EQ(back->refreshToken, session.refreshToken);
    EXPECT_EQ(back->accountEmail, session.accountEmail);
    EXPECT_FALSE(storeFilesContain("access-token-value"));
    EXPECT_FALSE(storeFilesContain("refresh-token-value"));

    runTask(storage.saveBackendSession(std::nullopt));
    EXPECT_FALSE(storage.hasBackendSession());
    EXPECT_FALSE(secrets.get(QStringLiteral("app_preferences/tavoro_backend_session_json/access_token")));

    storage.writePreference(prefkeys::backendSessionJson,
                            BoxValue(QStringLiteral(R"({"access_token":"a","refresh_token":"","saved_at":""})")));
    EXPECT_FALSE(storage.getBackendSession().has_value());
    EXPECT_FALSE(storage.hasBackendSession());
    storage.writePreference(prefkeys::backendSessionJson, BoxValue(QStringLiteral("not json")));
    EXPECT_FALSE(storage.hasBackendSession());
}

TEST_F(LocalStorageFixture, LegacySessionTokensAreMovedOutOfTheBox)
{
    seedBox(storeFolder(), storagebox::appPreferences,
            {{"tavoro_backend_session_json",
              BoxValue(QStringLiteral(R"({"access_token":"old-access-tok","refresh_token":"old-refresh-tok","saved_at":"2025-01-01T00:00:00.000Z"})"))},
             {"tmdb_api_key", BoxValue(QStringLiteral(" old-tmdb-key "))}});
    init();
    LocalStorage storage;
    auto session = storage.getBackendSession();
    ASSERT_TRUE(session.has_value());
    EXPECT_EQ(session->accessToken, QStringLiteral("old-access-tok"));
    EXPECT_EQ(storage.getTmdbApiKey(), QStringLiteral("old-tmdb-key"));
    EXPECT_FALSE(storeFilesContain("old-access-tok"));
    EXPECT_FALSE(storeFilesContain("old-refresh-tok"));
    EXPECT_FALSE(storeFilesContain("old-tmdb-key"));
    const auto json = QJsonDocument::fromJson(storage.readPreference(prefkeys::backendSessionJson)->toText()->toUtf8());
    EXPECT_FALSE(json.object().contains("access_token"));
}

TEST_F(LocalStorageFixture, TmdbKeyIsTrimmedAndBlankDeletes)
{
    init();
    LocalStorage storage;
    runTask(storage.setTmdbApiKey(QStringLiteral("  tmdb-key-0123  ")));
    EXPECT_EQ(storage.getTmdbApiKey(), QStringLiteral("tmdb-key-0123"));
    EXPECT_FALSE(storeFilesContain("tmdb-key-0123"));
    runTask(storage.setTmdbApiKey(QStringLiteral("   ")));
    EXPECT_FALSE(storage.getTmdbApiKey().has_value());
    EXPECT_FALSE(BoxStore::instance().box(storagebox::appPreferences).contains("tmdb_api_key"));
}

TEST_F(LocalStorageFixture, RemoteDeviceIdIsStableUntilDeleted)
{
    init();
    LocalStorage storage;
    const QString first = storage.getOrCreateRemoteDeviceId();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(first).hasMatch());
    EXPECT_EQ(storage.getOrCreateRemoteDeviceId(), first);
    storage.deletePreference(prefkeys::remoteDeviceId);
    EXPECT_NE(storage.getOrCreateRemoteDeviceId(), first);
}

TEST_F(LocalStorageFixture, PlaybackBufferMigrationRemovesOldDefaultsOnce)
{
    seedBox(storeFolder(), storagebox::appPreferences,
            {{"playback_buffer_mb", BoxValue(96)}, {"epg_visible_for_live", BoxValue(true)}});
    init();
    LocalStorage storage;
    EXPECT_FALSE(storage.readPreference("playback_buffer_mb").has_value());
    EXPECT_FALSE(storage.readPreference("epg_visible_for_live").has_value());
    EXPECT_EQ(storage.readPreference("playback_buffer_default_migrated_v1"), std::optional<BoxValue>(BoxValue(true)));
    storage.writePreference("playback_buffer_mb", BoxValue(96));
    restart();
    EXPECT_EQ(LocalStorage().readPreference("playback_buffer_mb")->toInt(), 96);
}

TEST_F(LocalStorageFixture, ProfileKeysUseTheScopeAndNothingWithoutOne)
{
    init();
    LocalStorage storage;
    EXPECT_FALSE(storage.writeProfilePreference("live_category_sort", BoxValue("az")));
    EXPECT_EQ(storage.readProfileText("live_category_sort"), QString());
    const auto keysBefore = BoxStore::instance().box(storagebox::appPreferences).keys().size();
    storage.writeProfileText("live_category_sort", "az");
    EXPECT_EQ(BoxStore::instance().box(storagebox::appPreferences).keys().size(), keysBefore);

    storage.setActiveProfileScope(QStringLiteral("p1"));
    storage.writeProfileText("live_category_sort", "az");
    EXPECT_EQ(storage.readPreference("profile:p1:live_category_sort")->toText(), QStringLiteral("az"));
    storage.profileEntries(storagebox::favorites).put("vod_7", BoxValue("vod_7"));
    EXPECT_TRUE(BoxStore::instance().box(storagebox::favorites).contains("p1|vod_7"));

    runTask(storage.withProfileScope(std::nullopt, [](LocalStorage &scoped) -> QCoro::Task<> {
        EXPECT_FALSE(scoped.scopedProfileId().has_value());
        EXPECT_EQ(scoped.readProfileText("live_category_sort"), QString());
        EXPECT_FALSE(scoped.profileEntries(storagebox::favorites).isAvailable());
        co_return;
    }));
    const int seen = runTask(storage.withProfileScope(QStringLiteral("p2"), [](LocalStorage &scoped) -> QCoro::Task<int> {
        scoped.writeProfileText("live_category_sort", "za");
        co_await fw::Clock::instance().delay(std::chrono::milliseconds(1));
        co_return scoped.scopedProfileId() == QStringLiteral("p2") ? 1 : 0;
    }));
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(storage.readPreference("profile:p2:live_category_sort")->toText(), QStringLiteral("za"));
    EXPECT_EQ(storage.scopedProfileId(), QStringLiteral("p1"));
}

TEST_F(LocalStorageFixture, ProfileEntriesSeeOnlyTheirProfilesKeys)
{
    init();
    LocalStorage storage;
    auto &favorites = BoxStore::instance().box(storagebox::favorites);
    favorites.put("p1|vod_1", BoxValue("a"));
    favorites.put("p1|vod_2", BoxValue("b"));
    favorites.put("p10|vod_1", BoxValue("other"));
    favorites.put(7u, BoxValue("numbered"));

    ProfileEntries p1 = storage.profileEntriesFor(storagebox::favorites, QStringLiteral("p1"));
    std::vector<QString> inner;
    for (const auto &entry : p1.entries())
        inner.push_back(entry.innerKey);
    EXPECT_EQ(inner, (std::vector<QString>{"vod_1", "vod_2"}));
    EXPECT_EQ(p1.get("vod_1"), std::optional<BoxValue>(BoxValue("a")));
    EXPECT_EQ(p1.removeAll(), (QStringList{"vod_1", "vod_2"}));
    EXPECT_TRUE(favorites.contains("p10|vod_1"));
    EXPECT_TRUE(favorites.contains(7u));

    BoxStore::instance().closeBox(storagebox::favorites);
    ProfileEntries closed = storage.profileEntriesFor(storagebox::favorites, QStringLiteral("p10"));
    EXPECT_FALSE(closed.isAvailable());
    closed.put("vod_3", BoxValue("x"));
    EXPECT_FALSE(closed.get("vod_3").has_value());
    EXPECT_FALSE(storage.cacheEntries(storagebox::favorites).has_value());
    EXPECT_FALSE(storage.cacheEntries(storagebox::credentials).has_value()) << "credentials have their own operations";
    EXPECT_TRUE(storage.cacheEntries(storagebox::paletteColorCache).has_value());
}

TEST(LocalStorageValues, BoolTextReadsOnlyTrueAsTrue)
{
    const std::vector<std::pair<QString, bool>> cases = {
        {" TRUE ", true}, {"false", false}, {"1", false}, {"true ", true}, {"", false}, {"[true]", false}, {"yes", false}};
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(readBoolValue(text), expected) << text.toStdString();
}

TEST(LocalStorageValues, StringListsAreTrimmedUniqueInFirstSeenOrder)
{
    const std::vector<std::pair<QString, QStringList>> cases = {
        {R"([" b ", "a", "b", "", null, 7])", {"b", "a", "7"}},
        {" b , a,b,, ", {"b", "a"}},
        {"   ", {}},
        {"[]", {}},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(readStringListValue(text), expected) << text.toStdString();
    EXPECT_EQ(readStringSetValue(R"([" a", "b"])"), (QSet<QString>{" a", "b"}));
    EXPECT_EQ(readStringSetValue(" a, b ,,"), (QSet<QString>{"a", "b"}));
}

TEST(LocalStorageValues, NumbersAreCoercedLeniently)
{
    EXPECT_EQ(readIntValue(QVariant(7.9)), 7);
    EXPECT_EQ(readIntValue(QVariant(QStringLiteral("42"))), 42);
    EXPECT_EQ(readIntValue(QVariant(QStringLiteral("4x"))), 0);
    EXPECT_EQ(readIntValue(QVariant()), 0);
    EXPECT_DOUBLE_EQ(readDoubleValue(QVariant(QStringLiteral("2.5"))), 2.5);
    EXPECT_DOUBLE_EQ(readDoubleValue(QVariant(3)), 3.0);
    EXPECT_TRUE(LocalStorage::fitsStoreStringKey(QString(255, 'a')));
    EXPECT_FALSE(LocalStorage::fitsStoreStringKey(QString(85, QChar(0x20AC)) + "a"));
}
