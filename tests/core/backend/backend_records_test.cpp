/*
 * Checks how JSON from the account backend becomes typed records, and how those records turn into
 * credentials, quota errors and wire JSON. Most cases feed a small literal through parse() into a
 * record's reader and compare the fields. The rules differ by field: some unreadable values fall
 * back to a default, some entries are dropped from their list, and a version given as a number
 * throws. Address cases go one step further, from record to Credential, and are compared with what
 * the provider form makes of the same text. No network or shared state is involved, so the tests
 * can run in any order.
 */
#include "core/backend/backend_errors.h"
#include "core/backend/backend_records.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace tavoro {
namespace {

// Text that is not valid JSON, or whose top level is not an object, gives an empty object. A typo
// in a literal therefore looks like a record with its fields missing, not like a parse failure.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// Readers are lenient about some types and strict about others: the number 7 becomes the id "7"
// and 4.7 is cut to 4, but the text "true" does not count as a boolean and the text "12" is no
// accent colour. A blank avatar counts as absent.
TEST(BackendProfile, NumericIdAndNullNameFallBack)
{
    const BackendProfile p = BackendProfile::fromJson(parse(R"({"id":7,"name":null,"avatar":"  ","has_credentials":"true","accent_color":4.7})"));
    EXPECT_EQ(p.id, QStringLiteral("7"));
    EXPECT_EQ(p.name, QStringLiteral("Profile"));
    EXPECT_EQ(p.avatar, std::nullopt);
    EXPECT_FALSE(p.hasCredentials);
    EXPECT_EQ(p.accentColor, 4);
    EXPECT_EQ(BackendProfile::fromJson(parse(R"({"accent_color":"12"})")).accentColor, std::nullopt);
}

TEST(BackendCredentials, ToCredentialAcceptsWebAddressesOnly)
{
    struct Case {
        const char *url;
        const char *server; // empty: refused
        // Unset when the address names no port; no scheme default such as 80 is filled in.
        std::optional<int> port;
    };
    const std::vector<Case> cases{
        {"http://panel.example.com:8080/get.php?x=1", "http://panel.example.com", 8080},
        {" https://panel.example.com ", "https://panel.example.com", std::nullopt},
        {"1.2.3.4:8080/path", "http://1.2.3.4", 8080},
        {"panel.example.com:2095", "http://panel.example.com", 2095},
        {"panel.example.com", "http://panel.example.com", std::nullopt},
        {"http://user:pw@[2001:db8::1]:81/x", "http://[2001:db8::1]", 81},
        {"", "", std::nullopt},
        {"file:///etc/passwd", "", std::nullopt},
        {"javascript://panel.example.com", "", std::nullopt},
        {"ftp://panel.example.com", "", std::nullopt},
        {"http://", "", std::nullopt},
        {"http://[::1]:8080", "http://[::1]", 8080},
        {"http://[::1", "", std::nullopt},
        {"file://panel.example.com/list", "", std::nullopt},
        {"http://a234567890123456789012345678901234567890123456789012345678901234.example", "", std::nullopt},
        {"http://a23456789012345678901234567890123456789012345678901234567890123.example",
         "http://a23456789012345678901234567890123456789012345678901234567890123.example", std::nullopt},
    };
    for (const Case &c : cases) {
        BackendCredentials record;
        record.xtreamUrl = QString::fromLatin1(c.url);
        record.xtreamUsername = QStringLiteral("u");
        record.xtreamPassword = QStringLiteral("p w");
        // An empty expected server marks a row that must throw. The try block is used instead of
        // EXPECT_THROW because the message is checked too.
        if (!*c.server) {
            try {
                record.toCredential();
                ADD_FAILURE() << "accepted " << c.url;
            } catch (const CredentialFormatError &e) {
                // The message repeats the address as it was received, not a tidied form of it.
                EXPECT_EQ(e.message(), QStringLiteral("Invalid Xtream URL: ") + record.xtreamUrl);
            }
            continue;
        }
        const Credential credential = record.toCredential();
        EXPECT_EQ(credential.serverUrl, QString::fromLatin1(c.server)) << c.url;
        EXPECT_EQ(credential.port, c.port) << c.url;
        // The space must come through as it is; trimming or percent-encoding the password would
        // break the login.
        EXPECT_EQ(credential.password, QStringLiteral("p w"));
        EXPECT_FALSE(credential.isM3u());
    }
}

// Whatever the account backend sends, a synced address is read as the provider form reads the
// same text: refused where the form refuses it, never rebuilt into another address.
TEST(BackendCredentials, SyncedAddressesPassTheProviderFormCheck)
{
    const QString hugeHost = QStringLiteral("http://") + QString(64 * 1024, u'a') + QStringLiteral(".example/x");
    const QString longLabel = QStringLiteral("http://") + QString(64, u'b') + QStringLiteral(".example/x");
    // Five labels of 60 characters, each with its dot, make 305 characters before "tv". Every
    // label is within the limit of 63, so it is the total length that breaks the DNS limit for a
    // name.
    const QString longName = QStringLiteral("http://") + (QString(60, u'c') + u'.').repeated(5) + QStringLiteral("tv/x");
    const QString addresses[] = {hugeHost, longLabel, longName, QStringLiteral("http://[::1"),
                                 QStringLiteral("file:///etc/passwd"), QStringLiteral("file://host/list.m3u"),
                                 QStringLiteral("http://http://x"), QStringLiteral("https://panel.example.com:8443/a"),
                                 QStringLiteral("panel.example.com/get.php"), QStringLiteral("http://[2001:db8::2]/x")};
    for (const QString &address : addresses) {
        // The form's own reading is the expected result. An optional left empty means the form
        // refused the address, and the record must then throw as well. Panel and playlist are
        // judged separately because they go through different form readers.
        std::optional<Credential> typedPanel;
        std::optional<Credential> typedList;
        try {
            typedPanel = Credential::fromXtreamInput(address, QStringLiteral("u"), QStringLiteral("p"));
        } catch (const CredentialFormatError &) {
        }
        try {
            typedList = Credential::m3uList(address);
        } catch (const CredentialFormatError &) {
        }
        BackendCredentials panel;
        panel.xtreamUrl = address;
        panel.xtreamUsername = QStringLiteral("u");
        panel.xtreamPassword = QStringLiteral("p");
        BackendCredentials list;
        list.kind = QStringLiteral("m3u");
        list.m3uUrl = address;
        // Cut to 80 characters because one address is over 64 KiB and would flood a failure
        // message.
        const auto label = address.left(80).toStdString();
        if (typedPanel)
            EXPECT_EQ(panel.toCredential().baseUrl(), typedPanel->baseUrl()) << label;
        else
            EXPECT_THROW(panel.toCredential(), CredentialFormatError) << label;
        if (typedList)
            EXPECT_EQ(list.toCredential().m3uUrl, typedList->m3uUrl) << label;
        else
            EXPECT_THROW(list.toCredential(), CredentialFormatError) << label;
    }
    // the hostile ones are refused outright
    for (const QString &address : {hugeHost, longLabel, longName, QStringLiteral("http://[::1")})
        EXPECT_THROW(Credential::fromXtreamInput(address, QStringLiteral("u"), QStringLiteral("p")), CredentialFormatError)
            << address.left(80).toStdString();
}

TEST(BackendCredentials, M3uNeedsAWebPlaylistUrl)
{
    BackendCredentials m3u = BackendCredentials::fromJson(parse(R"({"kind":"m3u","m3u_url":"https://list.example.com/a.m3u"})"));
    EXPECT_TRUE(m3u.toCredential().isM3u());
    EXPECT_EQ(m3u.toCredential().m3uUrl, QStringLiteral("https://list.example.com/a.m3u"));
    // A playlist address must be present and must be a web address; a local file path is refused
    // even though it names a playlist.
    for (const char *bad : {"", "file:///tmp/a.m3u"}) {
        m3u.m3uUrl = QString::fromLatin1(bad);
        EXPECT_THROW(m3u.toCredential(), CredentialFormatError) << bad;
    }
    // A null kind reads as "xtream", so a playlist record has to state its kind to be treated as
    // one.
    EXPECT_EQ(BackendCredentials::fromJson(parse(R"({"kind":null})")).kind, QStringLiteral("xtream"));
}

TEST(DevicePairingStart, DefaultsAndValidity)
{
    // Here expires_in is not a number and interval is missing, so the defaults of 300 and 2 apply.
    // With nothing else offered for the QR code, it carries the verification address.
    const auto p = DevicePairingStart::fromJson(parse(R"({"device_code":"d","verification_uri":"https://x/pair","expires_in":"soon"})"));
    EXPECT_EQ(p.qrData(), QStringLiteral("https://x/pair"));
    EXPECT_EQ(p.expiresIn, 300);
    EXPECT_EQ(p.interval, 2);
    EXPECT_TRUE(p.isValid());
    // A device code alone gives the user nowhere to go, so the record is not valid.
    EXPECT_FALSE(DevicePairingStart::fromJson(parse(R"({"device_code":"d"})")).isValid());
    // A number sent as text is accepted here, and fractions are cut off, not rounded: 600.9 gives
    // 600.
    EXPECT_EQ(DevicePairingStart::fromJson(parse(R"({"interval":"5","expires_in":600.9})")).interval, 5);
    EXPECT_EQ(DevicePairingStart::fromJson(parse(R"({"expires_in":600.9})")).expiresIn, 600);
}

TEST(AiSuggestion, ReadingRules)
{
    // The empty local title falls back to the original one, the kind is trimmed before matching,
    // and a year sent as text is accepted.
    const auto movie = AiSuggestion::fromJson(parse(R"({"kind":" movie ","title_local":"","title_original":"Heat","year":"1995"})"));
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->kind, AiSuggestionKind::movie);
    EXPECT_EQ(movie->title, QStringLiteral("Heat"));
    EXPECT_EQ(movie->originalTitle, QStringLiteral("Heat"));
    EXPECT_EQ(movie->year, 1995);
    // Each of these three lacks one thing a suggestion cannot do without: a known kind, a year,
    // and a title. None of them gets a default.
    EXPECT_FALSE(AiSuggestion::fromJson(parse(R"({"kind":"podcast","title_local":"A","year":2000})")));
    EXPECT_FALSE(AiSuggestion::fromJson(parse(R"({"kind":"series","title_local":"A"})")));
    EXPECT_FALSE(AiSuggestion::fromJson(parse(R"({"kind":"series","year":2000})")));
}

TEST(AiSuggestion, AnswersDropUnreadableEntriesOneByOne)
{
    // Only the first and last entries survive. A year must be a whole number in range, so 1995.5
    // and 1e300 drop their entries and are not cut to fit, and a blank title with a null original
    // leaves no title at all.
    const QList<AiSuggestion> read = readAiSuggestions(parse(R"({"suggestions":[
        {"kind":"movie","title_local":"Heat","year":1995},
        {"kind":"film","title_local":"Heat","year":1995},
        {"kind":"movie","title_local":"Heat","year":"mid-nineties"},
        {"kind":"movie","title_local":"Heat","year":1995.5},
        {"kind":"movie","title_local":"Heat","year":1e300},
        {"kind":"movie","title_local":" ","title_original":null,"year":1995},
        "Heat", null, [1],
        {"kind":"series","title_local":"Dark","title_original":"Dark","year":"2017"}]})"));
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0].title, QStringLiteral("Heat"));
    EXPECT_EQ(read[1].kind, AiSuggestionKind::series);
    // An object where the list belongs gives no suggestions, just as a missing list does, and
    // neither case throws.
    EXPECT_TRUE(readAiSuggestions(parse(R"({"suggestions":{"kind":"movie"}})")).isEmpty());
    EXPECT_TRUE(readAiSuggestions(parse(R"({})")).isEmpty());
}

TEST(AiQuotaExceeded, ScopeAndRetryDelayFromTheBodyElseTheHeader)
{
    struct Case {
        const char *body;
        const char *retryAfterHeader;
        AiQuotaScope scope;
        std::optional<int> retryAfter;
    };
    // A usable delay in the body wins over the header: "60" beats 5, while -5 is unusable and
    // gives way to 9. Values too large for an int, fractions, booleans and HTTP dates count as no
    // delay. The scope is trimmed but is case-sensitive, so "Day" falls back to minute like a
    // missing scope.
    const Case cases[] = {
        {R"({"scope":"day","retry_after_seconds":3600})", nullptr, AiQuotaScope::day, 3600},
        {R"({"scope":" day ","retry_after_seconds":"60"})", "5", AiQuotaScope::day, 60},
        {R"({"scope":"minute"})", "17", AiQuotaScope::minute, 17},
        {R"({"scope":"Day"})", " 17 ", AiQuotaScope::minute, 17},
        {R"({})", nullptr, AiQuotaScope::minute, std::nullopt},
        {"not json", "12", AiQuotaScope::minute, 12},
        {R"(["day"])", nullptr, AiQuotaScope::minute, std::nullopt},
        {R"({"scope":"day","retry_after_seconds":-5})", "9", AiQuotaScope::day, 9},
        {R"({"retry_after_seconds":1e30})", "99999999999", AiQuotaScope::minute, std::nullopt},
        {R"({"retry_after_seconds":2.5})", "Wed, 21 Oct 2026 07:28:00 GMT", AiQuotaScope::minute, std::nullopt},
        {R"({"scope":7,"retry_after_seconds":true})", "-1", AiQuotaScope::minute, std::nullopt},
    };
    for (const Case &c : cases) {
        fw::HttpResponse response;
        response.statusCode = 429;
        response.body = c.body;
        // A null pointer means the header is not sent at all, which is a different case from one
        // with an unusable value.
        if (c.retryAfterHeader)
            response.headers.append({QByteArray("Retry-After"), QByteArray(c.retryAfterHeader)});
        const AiQuotaExceededException e = aiQuotaExceededFrom(response);
        EXPECT_EQ(e.scope(), c.scope) << c.body;
        EXPECT_EQ(e.retryAfterSeconds(), c.retryAfter) << c.body;
        EXPECT_STREQ(e.what(), "AiQuotaExceededException");
    }
}

TEST(BackendSyncState, ListsSkipNonObjectsAndHistoryWireForm)
{
    // The bare 3 is skipped without losing the favourite beside it, and preferences of the wrong
    // type read as empty. Positions are cut to whole seconds, so 61.9 gives 61.
    const auto s = BackendSyncState::fromJson(parse(
        R"({"favorites":[{"type":"vod","item_id":12,"updated_at":"2026-01-01T00:00:00Z"},3],
            "history":[{"type":"series","item_id":"5","position_seconds":61.9,"duration_seconds":"120","series_id":"42"}],
            "preferences":"nope","synced_at":"2026-01-02T10:00:00.000Z"})"));
    ASSERT_EQ(s.favorites.size(), 1);
    EXPECT_EQ(s.favorites[0].itemId, QStringLiteral("12"));
    ASSERT_EQ(s.history.size(), 1);
    EXPECT_EQ(s.history[0].positionSeconds, 61);
    EXPECT_EQ(s.history[0].durationSeconds, 120);
    EXPECT_EQ(s.history[0].seriesId, 42);
    EXPECT_TRUE(s.preferences.isEmpty());
    EXPECT_EQ(s.syncedAt, QDateTime(QDate(2026, 1, 2), QTime(10, 0), Qt::UTC));

    BackendHistoryEntry e = s.history[0];
    // The series id is a number in the record but travels as text, so writing an entry back gives
    // the same form that was read.
    EXPECT_EQ(e.toJson().value("series_id"), QJsonValue(QStringLiteral("42")));
    EXPECT_TRUE(e.toJson().value("position_seconds").isDouble());
    // Zero stands for no series and is left out of the JSON, as is the update time this entry
    // never had.
    e.seriesId = 0;
    EXPECT_FALSE(e.toJson().contains("series_id"));
    EXPECT_FALSE(e.toJson().contains("updated_at"));
}

TEST(ReleaseRecords, NotesNeedVersionAndTextAndReleaseTrims)
{
    // Only the first entry is kept: the second has no notes and the third is not an object.
    const auto notes = ReleaseNote::listFromJson(parse(R"({"releases":[{"version":" 1.2 ","notes":" Fixes "},{"version":"1.3"},7]})"));
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0].version, QStringLiteral("1.2"));
    EXPECT_EQ(notes[0].notes, QStringLiteral("Fixes"));
    // A blank minimum version reads as no minimum, not as an empty version string.
    const AppRelease r = AppRelease::fromJson(parse(R"({"version":" 2.10 ","minimum_supported":"  "})"));
    EXPECT_EQ(r.version, QStringLiteral("2.10"));
    EXPECT_EQ(r.minimumSupported, std::nullopt);
    EXPECT_FALSE(r.linuxDownload);
}

// 2.10 as a JSON number is the number 2.1: a version is only ever read from text.
TEST(ReleaseRecords, VersionGivenAsNumberIsAnErrorNotAVersion)
{
    // A single release throws instead of falling back, since the parsed number has already lost
    // the final zero and "2.10" cannot be recovered from it.
    EXPECT_THROW(AppRelease::fromJson(parse(R"({"version":2.10})")), BackendApiException);
    EXPECT_THROW(AppRelease::fromJson(parse(R"({"version":"2.10","minimum_supported":2.1})")), BackendApiException);
    EXPECT_THROW(AppRelease::fromJson(parse(R"({"version":["2.10"]})")), BackendApiException);
    // In a list the bad entry is dropped and the rest kept, unlike the single release above. The
    // raw string keeps the backslash, so it is the JSON parser that turns \n into a line break.
    const auto notes = ReleaseNote::listFromJson(parse(R"({"releases":[{"version":2.10,"notes":"x\ny"},{"version":"2.10","notes":"a\nb"}]})"));
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0].version, QStringLiteral("2.10"));
}

TEST(ReleaseRecords, LinuxDownloadNeedsUrlAndFullChecksum)
{
    const QString sha(64, QLatin1Char('a'));
    // The checksum is sent in upper case and the URL with spaces around it; the record must hold
    // the lower-case checksum and the trimmed URL.
    const AppRelease r = AppRelease::fromJson(parse(QStringLiteral(R"({"version":"3.0","downloads":{"linux":{"url":" https://x/a.tar.gz ","sha256":"%1"}}})").arg(sha.toUpper()).toUtf8().constData()));
    ASSERT_TRUE(r.linuxDownload);
    EXPECT_EQ(r.linuxDownload->url, QStringLiteral("https://x/a.tar.gz"));
    EXPECT_EQ(r.linuxDownload->sha256, sha);
    // A checksum that is too short, or a missing URL, removes the download without making the
    // release unreadable.
    EXPECT_FALSE(AppRelease::fromJson(parse(R"({"version":"3.0","downloads":{"linux":{"url":"https://x/a.tar.gz","sha256":"abc"}}})")).linuxDownload);
    EXPECT_FALSE(AppRelease::fromJson(parse(QStringLiteral(R"({"version":"3.0","downloads":{"linux":{"sha256":"%1"}}})").arg(sha).toUtf8().constData())).linuxDownload);
}

} // namespace
} // namespace tavoro
