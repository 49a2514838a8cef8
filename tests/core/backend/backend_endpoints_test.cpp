// Every endpoint of the client against the fake backend: requests in the wire format, replies
// read back into records.
#include "backend_test_support.h"
#include "core/backend/backend_session_notifier.h"
#include "core/backend/tmdb_key_source.h"
#include "core/tmdb/tmdb_cells.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

// Signs in before each test, so the calls below start from an existing session; the base SetUp has
// to run first because it prepares the client and the fake backend.
class BackendEndpointsTest : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        signIn();
    }
    // Parses the most recent request only, so it must be read before the next client call. A body
    // that is not a JSON object yields an empty object, which makes a missing-key check pass on
    // its own; pair it with a check on a present key.
    QJsonObject lastBody() const { return QJsonDocument::fromJson(backend.lastRequest()->body).object(); }
};

TEST_F(BackendEndpointsTest, ProfilesAndTheirPlaylistsRoundTrip)
{
    const BackendProfile created = run(client->createProfile(0xFF112233, QString(), QStringLiteral("Léa")));
    EXPECT_FALSE(lastBody().contains("avatar"));
    // 0xFF112233 is 4279312947, above the signed 32-bit maximum, so toInt() would give its default
    // of 0; a double holds the value exactly.
    EXPECT_EQ(lastBody().value("accent_color").toDouble(), double(0xFF112233));
    EXPECT_EQ(created.name, QStringLiteral("Léa"));
    EXPECT_EQ(created.accentColor, 0xFF112233);
    EXPECT_FALSE(created.hasCredentials);

    Credential panel;
    panel.serverUrl = QStringLiteral("http://panel.example.com");
    panel.port = 8080;
    panel.username = QStringLiteral("anna");
    panel.password = QStringLiteral("pass word");
    extraSecrets << panel.password;
    // Only the named fields are set. The accent colour is left unset and must be absent from the
    // body, so that a partial update does not overwrite the stored one.
    const BackendProfile updated = run(client->updateProfile(created.id, {.name = QStringLiteral("Léa B"), .avatar = QStringLiteral("a07"),
                                                                          .credential = panel}));
    // Server address and port travel as one URL, and toCredential() has to split them again so
    // that baseUrl() matches further down.
    EXPECT_EQ(lastBody().value("xtream_url").toString(), QStringLiteral("http://panel.example.com:8080"));
    EXPECT_FALSE(lastBody().contains("accent_color"));
    EXPECT_TRUE(updated.hasCredentials);
    EXPECT_EQ(updated.avatar, QStringLiteral("a07"));

    const BackendCredentials remote = run(client->getProfileCredentials(created.id));
    const Credential back = remote.toCredential();
    EXPECT_EQ(back.baseUrl(), panel.baseUrl());
    EXPECT_EQ(back.password, panel.password);

    const auto cleared = run(client->clearProfileCredentials(created.id));
    // The whole body is compared, so any additional field sent with the clear request fails here.
    EXPECT_EQ(lastBody(), (QJsonObject{{"kind", "xtream"}}));
    ASSERT_TRUE(cleared);
    EXPECT_FALSE(cleared->hasCredentials);

    EXPECT_EQ(run(client->listProfiles()).size(), 1);
    run(client->deleteProfile(created.id));
    EXPECT_TRUE(run(client->listProfiles()).isEmpty());
    EXPECT_EQ(backendFailureStatus(failureOf(client->getProfileCredentials(created.id))), 404);
}

TEST_F(BackendEndpointsTest, ProfileIdsArePercentEncodedInPaths)
{
    // The slash, space and question mark of the id become %2F, %20 and %3F, while the "/sync"
    // suffix is appended as it is. The id therefore stays a single path segment.
    EXPECT_EQ(TavoroBackendClient::profilePath(QStringLiteral("a/b c?d"), QStringLiteral("/sync")), QStringLiteral("/profiles/a%2Fb%20c%3Fd/sync"));
    // With its slashes encoded, this id is merely an unknown profile and gives 404. The account
    // check that follows confirms the request did not reach the account route.
    EXPECT_EQ(backendFailureStatus(failureOf(client->getSync(QStringLiteral("../auth/account")))), 404);
    EXPECT_TRUE(backend.hasAccount(QString::fromLatin1(kEmail)));
}

TEST_F(BackendEndpointsTest, SyncListsGoUpWholeAndComeBackSinceACursor)
{
    const QString id = run(client->createProfile(1, QStringLiteral("a01"), QStringLiteral("P"))).id;
    BackendHistoryEntry h;
    h.type = QStringLiteral("series");
    h.itemId = QStringLiteral("77");
    h.positionSeconds = 30;
    h.durationSeconds = 1200;
    h.seriesId = 5;
    // Times are taken from the fake backend's clock, not the system clock, because advance() moves
    // only the former.
    h.watchedAt = backend.now().addSecs(-10);
    run(client->putHistory(id, {h}));
    run(client->putFavorites(id, {{QStringLiteral("vod"), QStringLiteral("12")}, {QStringLiteral("live"), QStringLiteral("3")}}));
    run(client->putPreferences(id, {{QStringLiteral("tmdb_lang"), QStringLiteral("fr-FR"), std::nullopt}}));

    const BackendSyncState full = run(client->getSync(id));
    // Without a cursor the parameter is left out altogether, and the backend answers with the full
    // state.
    EXPECT_FALSE(backend.lastRequest()->query.hasQueryItem("since"));
    EXPECT_EQ(full.favorites.size(), 2);
    ASSERT_EQ(full.history.size(), 1);
    EXPECT_EQ(full.history[0].seriesId, 5);
    EXPECT_EQ(full.history[0].durationSeconds, 1200);
    EXPECT_TRUE(full.history[0].updatedAt.has_value());
    ASSERT_EQ(full.preferences.size(), 1);
    EXPECT_EQ(full.preferences[0].value, QStringLiteral("fr-FR"));
    ASSERT_TRUE(full.syncedAt);

    // Moves the clock on so that what is written next gets a stamp later than the cursor taken
    // from syncedAt.
    backend.advance(5s);
    // The list replaces the earlier one: vod 12 is unchanged, series 9 is new and live 3 is
    // dropped. The read since the cursor returns only series 9, so neither an unchanged entry nor
    // a removed one shows up there.
    run(client->putFavorites(id, {{QStringLiteral("vod"), QStringLiteral("12")}, {QStringLiteral("series"), QStringLiteral("9")}}));
    // a local time is sent as the same instant in UTC
    const QDateTime localCursor = full.syncedAt->addMSecs(1).toOffsetFromUtc(3600);
    // The cursor is one millisecond past syncedAt, which keeps entries stamped at syncedAt itself
    // out of the reply. With the one-hour offset, 12:00:00.001 UTC is passed in as
    // 13:00:00.001+01:00 and must go out as the UTC form.
    const BackendSyncState since = run(client->getSync(id, localCursor));
    EXPECT_EQ(backend.lastRequest()->param(QStringLiteral("since")), full.syncedAt->addMSecs(1).toString(Qt::ISODateWithMs));
    ASSERT_EQ(since.favorites.size(), 1);
    EXPECT_EQ(since.favorites[0].itemId, QStringLiteral("9"));
    EXPECT_TRUE(since.history.isEmpty());
    EXPECT_TRUE(since.preferences.isEmpty());
}

TEST_F(BackendEndpointsTest, PlaylistPairingByCode)
{
    const QString id = run(client->createProfile(1, QStringLiteral("a01"), QStringLiteral("P"))).id;
    const DevicePairingStart start = run(client->startPlaylistPairing(id));
    EXPECT_TRUE(start.isValid());
    EXPECT_TRUE(start.qrData().endsWith(start.userCode));
    // Two codes are in play: the client polls with the device code, while approval is given with
    // the user code, the one the QR data ends with.
    EXPECT_EQ(run(client->pollPlaylistPairing(start.deviceCode)), PlaylistPairingStatus::pending);
    FakeBackendPlaylist playlist;
    playlist.kind = QStringLiteral("m3u");
    playlist.m3uUrl = QStringLiteral("https://lists.example.com/a.m3u");
    ASSERT_TRUE(backend.approvePairing(start.userCode, playlist));
    EXPECT_EQ(run(client->pollPlaylistPairing(start.deviceCode)), PlaylistPairingStatus::approved);
    // Approval stores the playlist on the profile, so it is read back through the ordinary
    // credentials call; the poll itself returns only a status.
    EXPECT_TRUE(run(client->getProfileCredentials(id)).toCredential().isM3u());

    const DevicePairingStart late = run(client->startPlaylistPairing(id));
    backend.advance(301s);
    // Expiry is an ordinary status, returned like pending and approved. A server error on the same
    // route, tested next, makes the call fail instead.
    EXPECT_EQ(run(client->pollPlaylistPairing(late.deviceCode)), PlaylistPairingStatus::expired);
    backend.failNext(QStringLiteral("/pairing/playlist/token"), FakeReply::error(500));
    auto failure = failureOf(client->pollPlaylistPairing(late.deviceCode));
    EXPECT_EQ(backendFailureText(failure), QStringLiteral("Backend error: 500"));
    // A reply holding just a device code is valid JSON but not a usable session, so the client
    // must reject it and not hand back a half-filled record.
    backend.failNext(QStringLiteral("/pairing/playlist"), FakeReply::json(QByteArray(R"({"device_code":"x"})")));
    EXPECT_EQ(backendFailureText(failureOf(client->startPlaylistPairing(id))), QStringLiteral("Backend returned an invalid pairing session"));
}

TEST_F(BackendEndpointsTest, PingPresenceTargetsAndRemotePlay)
{
    const QString id = run(client->createProfile(1, QStringLiteral("a01"), QStringLiteral("P"))).id;
    run(client->postSessionPing({.platform = QStringLiteral("macos"), .deviceId = QStringLiteral("dev-a"), .language = QStringLiteral("fr")}));
    // QJsonObject returns its keys sorted, so this list is alphabetical and says nothing about the
    // order of sending. The exact comparison also shows that unset ping fields are omitted.
    EXPECT_EQ(lastBody().keys(), (QStringList{"device_id", "language", "platform"}));

    run(client->postRemotePresence(QStringLiteral("dev-a"), id, QStringLiteral("desktop"), QStringLiteral("Mac de Léa")));
    run(client->postRemotePresence(QStringLiteral("dev-b"), id, QStringLiteral("tv"), QStringLiteral("Salon")));
    const auto targets = run(client->getRemoteTargets(id, QStringLiteral("dev-a")));
    // Both devices announced themselves for this profile, but dev-a is the one asking and is left
    // out of its own list.
    ASSERT_EQ(targets.size(), 1);
    EXPECT_EQ(targets[0], (RemoteTarget{QStringLiteral("dev-b"), QStringLiteral("Salon")}));
    run(client->getRemoteTargets(id, QString()));
    // An empty device id is omitted from the query, not sent as an empty parameter.
    EXPECT_FALSE(backend.lastRequest()->query.hasQueryItem("device_id"));

    // No presence was posted for "other", so only the first id comes back, although both are sent
    // in one comma-separated parameter.
    EXPECT_EQ(run(client->getRemoteActiveProfiles({id, QStringLiteral("other")}, QStringLiteral("dev-a"))), QSet<QString>{id});
    EXPECT_EQ(backend.lastRequest()->param(QStringLiteral("profile_ids")), id + QStringLiteral(",other"));

    run(client->sendRemotePlay(QStringLiteral("dev-b"), id, QJsonObject{{"location", "/player/live/12"}}));
    ASSERT_EQ(backend.remotePlayRequests().size(), 1);
    EXPECT_EQ(backend.remotePlayRequests()[0].toObject().value("content").toObject().value("location").toString(),
              QStringLiteral("/player/live/12"));

    // No presence is posted again during these 91 seconds, so dev-b drops out of the targets.
    backend.advance(91s);
    EXPECT_TRUE(run(client->getRemoteTargets(id, QStringLiteral("dev-a"))).isEmpty());
}

TEST_F(BackendEndpointsTest, MetadataClientAsksTheBackendForItsKey)
{
    backend.setTmdbKey(QStringLiteral(" key-456 "));
    // Overrides the client cell with the fixture's client, so the key source built by the override
    // talks to the fake backend. Reading the cell gives a callable; the request is made when
    // source() is run.
    fw::ProviderContainer cells({tavoroBackendClientProvider.overrideWithValue(client), backendTmdbKeySourceOverride()});
    const TmdbKeySource source = cells.read(tmdbKeySourceProvider);
    EXPECT_EQ(run(source()), QStringLiteral("key-456"));
}

TEST_F(BackendEndpointsTest, ConfigurationReleaseAndAi)
{
    backend.setTmdbKey(QStringLiteral(" key-123 "));
    EXPECT_EQ(run(client->getTmdbApiKey()), QStringLiteral("key-123"));
    backend.setAppRelease(QStringLiteral("2.1.0"), QStringLiteral("1.5.0"));
    const AppRelease release = run(client->fetchAppRelease());
    EXPECT_EQ(release.version, QStringLiteral("2.1.0"));
    EXPECT_EQ(release.minimumSupported, QStringLiteral("1.5.0"));
    // The fixture is signed in, so a missing header shows that the client leaves the token off
    // this call on purpose, as it does for the release notes below.
    EXPECT_FALSE(backend.lastRequest()->hasHeader("authorization"));
    const auto notes = run(client->fetchReleaseNotes(QStringLiteral("fr")));
    ASSERT_EQ(notes.size(), 1);
    EXPECT_FALSE(backend.lastRequest()->hasHeader("authorization"));

    // The rows vary what the parser must accept: a year as number, as string and as 0, an empty
    // local title, and a channel with no original title. The second row must fall back to
    // "Northern Lights".
    backend.setAiReply(QJsonArray{
        QJsonObject{{"kind", "movie"}, {"title_local", "Le Voyage"}, {"title_original", "The Journey"}, {"year", 2019}},
        QJsonObject{{"kind", "series"}, {"title_local", ""}, {"title_original", "Northern Lights"}, {"year", "2021"}},
        QJsonObject{{"kind", "channel"}, {"title_local", "France 2"}, {"year", 0}}});
    const auto suggestions = run(client->fetchAiSuggestions(QStringLiteral("un film de voyage"), QStringLiteral("fr_FR"), 3, 10));
    // The caller passes neither limit nor scope; both are filled in by the client. The 3 in the
    // call is the count of earlier suggestions kept.
    EXPECT_EQ(lastBody().value("limit").toInt(), 50);
    EXPECT_EQ(lastBody().value("scope").toString(), QStringLiteral("all"));
    EXPECT_EQ(lastBody().value("previous_kept").toInt(), 3);
    ASSERT_EQ(suggestions.size(), 3);
    EXPECT_EQ(suggestions[1].title, QStringLiteral("Northern Lights"));
    EXPECT_EQ(suggestions[2].kind, AiSuggestionKind::channel);
    backend.failNext(QStringLiteral("/ai/suggestions"), FakeReply::error(503));
    // A 503 on this route gets its own exception type, so callers can tell an unavailable service
    // from other backend failures.
    EXPECT_THROW(run(client->fetchAiSuggestions(QStringLiteral("x"), QStringLiteral("en"))), AiUnavailableException);
}

TEST_F(BackendEndpointsTest, AnAiAnswerOverQuotaSaysWhichLimitAndWhenToTryAgain)
{
    using AiFailure = fakes::FakeTavoroBackend::AiFailure;
    struct Case {
        AiFailure failure;
        AiQuotaScope scope;
    };
    // The two rows deliver the quota details differently, one in the reply body and one in a
    // header. Either way the exception must carry the right scope and the 42 seconds passed to
    // failAiNext.
    for (const Case &c : {Case{AiFailure::quotaDayInBody, AiQuotaScope::day}, Case{AiFailure::quotaMinuteInHeader, AiQuotaScope::minute}}) {
        backend.failAiNext(c.failure, 1, 42);
        try {
            run(client->fetchAiSuggestions(QStringLiteral("x"), QStringLiteral("en")));
            // Reached only when the call returns normally. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "a 429 answer must fail";
        } catch (const AiQuotaExceededException &e) {
            EXPECT_EQ(e.scope(), c.scope);
            EXPECT_EQ(e.retryAfterSeconds(), 42);
        }
    }
}

TEST_F(BackendEndpointsTest, AiSuggestionsComeFromTheDemoLibrariesWithEachRequestRecorded)
{
    const auto suggestions = run(client->fetchAiSuggestions(QStringLiteral("the latest comedies"), QStringLiteral("fr"), 4, 9));
    ASSERT_FALSE(suggestions.isEmpty());
    // One differing title is enough, since a title may well be the same in both languages.
    bool localised = false;
    for (const AiSuggestion &s : suggestions)
        localised = localised || s.title != s.originalTitle;
    EXPECT_TRUE(localised) << "some French titles beside the original ones";
    const auto requests = backend.aiRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].prompt, QStringLiteral("the latest comedies"));
    EXPECT_EQ(requests[0].previousKept, 4);
    EXPECT_EQ(requests[0].previousReturned, 9);
}

TEST_F(BackendEndpointsTest, SupportReportUploadAndItsFailures)
{
    const QString log = dir.file(QStringLiteral("log.gz"));
    // The literal written below contains zero bytes, so its length of 29 is given explicitly;
    // without it QByteArray would stop at the first zero.
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // "log lines" as gzip: the backend unpacks what it receives
    f.write(QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xcb\xc9\x4f\x57\xc8\xc9\xcc\x4b\x2d\x06\x00\xdf\xd8\x0b\x95\x09\x00\x00\x00", 29));
    // Closing flushes QFile's buffer; the upload opens the file by path and could otherwise find
    // it empty.
    f.close();
    EXPECT_EQ(run(client->uploadSupportReport(log, std::nullopt, QString())), QStringLiteral("rep-1"));
    ASSERT_EQ(backend.supportReports().size(), 1);
    EXPECT_EQ(backend.supportReports().at(0).logText, "log lines");
    // Copied, because the uploads further down replace the last request.
    const auto request = *backend.lastRequest();
    ASSERT_NE(request.part("log"), nullptr);
    EXPECT_EQ(request.part("log")->fileName, "log.txt.gz");
    EXPECT_EQ(request.part("log")->contentType, "application/gzip");
    // An absent catalog and an empty message produce no part at all, not an empty one.
    EXPECT_EQ(request.part("catalog"), nullptr);
    EXPECT_EQ(request.part("message"), nullptr);
    EXPECT_EQ(backend.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/me")), 1);

    // The same file serves as log and catalog. The part names sent, log.txt.gz and
    // catalog.jsonl.gz, are thus chosen by the client and do not follow the local file name.
    run(client->uploadSupportReport(log, log, QStringLiteral("It froze")));
    EXPECT_EQ(backend.lastRequest()->part("message")->content, "It froze");
    EXPECT_EQ(backend.lastRequest()->part("catalog")->fileName, "catalog.jsonl.gz");

    // 404 and 503 share one failure kind, so a backend without the route and one that is
    // temporarily down look the same to the caller.
    const std::vector<std::pair<int, SupportReportFailure>> cases{
        {404, SupportReportFailure::unavailable}, {503, SupportReportFailure::unavailable},
        {413, SupportReportFailure::tooLarge}, {429, SupportReportFailure::rateLimited}};
    for (const auto &[status, kind] : cases) {
        backend.failNext(QStringLiteral("/support/report"), FakeReply::error(status));
        try {
            run(client->uploadSupportReport(log, std::nullopt, QString()));
            ADD_FAILURE() << status;
        } catch (const SupportReportException &e) {
            EXPECT_EQ(e.failure(), kind) << status;
        }
    }
    // A successful status is not enough: without a report_id the upload counts as failed.
    backend.failNext(QStringLiteral("/support/report"), FakeReply::json(QByteArray("{}")));
    EXPECT_EQ(backendFailureText(failureOf(client->uploadSupportReport(log, std::nullopt, QString()))), QStringLiteral("Missing report_id"));
}

TEST_F(BackendEndpointsTest, RepliesOfTheWrongShapeOrEmptyFailTheCall)
{
    // Valid JSON, but an array where the account call needs an object.
    backend.failNext(QStringLiteral("/api/me"), FakeReply::json(QByteArray("[1,2]")));
    EXPECT_TRUE(failureOf(client->getCurrentAccountInfo()));
    FakeReply empty = FakeReply::json(QByteArray());
    // Keeps the reply declared as JSON, so that the empty body is what makes the call fail and not
    // the content type.
    empty.contentType = "application/json";
    backend.failNext(QStringLiteral("/api/me"), empty);
    EXPECT_EQ(backendFailureText(failureOf(client->getCurrentAccountInfo())), QStringLiteral("Empty backend response"));
    // Lists are read leniently: the entry with an empty id and the bare string are skipped without
    // failing the call. The numeric id 3 is kept as the text "3" and its null name is tolerated,
    // leaving one profile out of three entries.
    backend.failNext(QStringLiteral("/profiles"), FakeReply::json(QByteArray(R"([{"id":""},{"id":3,"name":null},"x"])")));
    const auto profiles = run(client->listProfiles());
    ASSERT_EQ(profiles.size(), 1);
    EXPECT_EQ(profiles[0].id, QStringLiteral("3"));
}

} // namespace
} // namespace tavoro::testing
