/*
 * Runs the Xtream service against a fake panel and checks both sides of each exchange: the records
 * the service decodes and the requests the panel received. A test sets the panel's answer first,
 * lets runTask finish the service call, then looks at the result. Most tests use the one service
 * kept by the fixture, while the last two build theirs through a provider container, where client
 * and service follow the credential and the throttle belongs to the account. Account changes on
 * the panel have to come before the fixture's service is first asked for, since it keeps the
 * credential it was built with.
 */
#include "core/api/xtream_providers.h"
#include "core/api/xtream_service.h"
#include "core/catalog_store/catalog_compute_gate.h"
#include "core/storage/local_storage_provider.h"
#include "framework/clock.h"
#include "framework/http_network_client.h"
#include "xtream_test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace std::chrono_literals;

namespace tavoro {
namespace {

using fakes::FakeReply;
using fakes::FakeXtreamPanel;
using testing::runTask;

class XtreamServiceTest : public testing::XtreamPanelTest {
protected:
    // Builds the service on the first call and returns the same one for the rest of the test. The
    // credential is read from the panel at that moment, so a later change of the panel's account
    // would not reach it.
    XtreamService &service()
    {
        if (!m_service)
            m_service = std::make_unique<XtreamService>(std::make_shared<XtreamClient>(credential().baseUrl()), credential());
        return *m_service;
    }
    std::unique_ptr<XtreamService> m_service;
};

TEST_F(XtreamServiceTest, ReadsTheSampleCatalogueWithMixedValueKinds)
{
    // The sample panel mixes numbers and texts for the same kind of field, so the ids compared
    // below must come out alike whichever way they were sent.
    const auto categories = runTask(service().getLiveCategories());
    ASSERT_EQ(categories.size(), 2);
    EXPECT_EQ(categories[0].categoryId, QStringLiteral("1"));
    EXPECT_EQ(categories[0].parentId, 0);
    const auto live = runTask(service().getLiveStreams());
    ASSERT_EQ(live.size(), 2);
    EXPECT_EQ(live[1].streamId, 102); // sent as text
    EXPECT_EQ(runTask(service().getLiveStreams(QStringLiteral("2"))).size(), 1);
    const auto movies = runTask(service().getVodStreams(QStringLiteral("10")));
    ASSERT_EQ(movies.size(), 2);
    EXPECT_EQ(movies[1].streamId, 202);
    EXPECT_EQ(movies[0].containerExtension, QStringLiteral("mkv"));
    const auto series = runTask(service().getSeries(QStringLiteral("20")));
    ASSERT_EQ(series.size(), 1);
    EXPECT_EQ(series[0].seriesId, 301);
    // back() is the latest request, here the one for series, so this shows that the category
    // argument went to the panel and was not merely applied to the answer.
    EXPECT_EQ(panel.requestsTo("/player_api.php").back().param("category_id"), QStringLiteral("20"));
}

TEST_F(XtreamServiceTest, DetailsOfMovieAndSeries)
{
    const MovieInfo movie = runTask(service().getVodInfo(201));
    EXPECT_EQ(movie.director, QStringLiteral("Michael Mann"));
    EXPECT_EQ(panel.requestsTo("/player_api.php").back().param("vod_id"), QStringLiteral("201"));
    const SeriesInfo series = runTask(service().getSeriesInfo(301));
    EXPECT_EQ(series.series.seriesId, 301);
    ASSERT_EQ(series.seasons.size(), 1);
    EXPECT_EQ(series.seasons[0].episodes.size(), 2);
}

TEST_F(XtreamServiceTest, CategoriesAnswerThatIsAnObjectGivesAnEmptyList)
{
    // This is valid JSON of the wrong shape: an object keyed by id where a list is expected. The
    // service must give an empty list and not throw, and must not pick the category out of the
    // object.
    panel.setRawAnswer("get_vod_categories", R"({"1":{"category_id":"1","category_name":"x"}})");
    EXPECT_TRUE(runTask(service().getVodCategories()).isEmpty());
}

TEST_F(XtreamServiceTest, CategoryListsOf699And700GiveTheSameRecords)
{
    // Both sizes must decode alike, whichever way the service handles a list of that length.
    // Checking the last record catches a lost tail: for 699 entries it has id "698" and parent 698
    // % 3 = 2, for 700 it has id "699" and parent 0.
    for (const int count : {699, 700}) {
        QJsonArray list;
        for (int i = 0; i < count; ++i)
            list.append(QJsonObject{{"category_id", QString::number(i)}, {"category_name", "C"}, {"parent_id", i % 3}});
        panel.setCategories("series", list);
        const auto records = runTask(service().getSeriesCategories());
        ASSERT_EQ(records.size(), count);
        EXPECT_EQ(records.last().categoryId, QString::number(count - 1));
        EXPECT_EQ(records.last().parentId, (count - 1) % 3);
    }
}

TEST_F(XtreamServiceTest, EntriesThatAreNotObjectsAreSkipped)
{
    // The number and the text are dropped without shifting or failing the rest, so the four
    // entries give two movies. The second has its id as text, which still reads as the number 2.
    panel.setRawAnswer("get_vod_streams", R"([7, "x", {"stream_id": 1, "name": "A"}, {"stream_id": "2", "name": "B"}])");
    const auto movies = runTask(service().getVodStreams("10"));
    ASSERT_EQ(movies.size(), 2);
    EXPECT_EQ(movies[1].streamId, 2);
}

// A "get_vod_streams" answer of exactly `chars` characters.
QByteArray vodAnswerOfLength(qsizetype chars)
{
    // The head has 24 characters and the tail 3, so the name is filled with chars - 27 letters. A
    // length below 27 cannot be met, as the fixed parts alone are longer. The content is plain
    // ASCII, so bytes and characters count the same.
    QByteArray head = R"([{"stream_id":1,"name":")";
    QByteArray tail = R"("}])";
    return head + QByteArray(chars - head.size() - tail.size(), 'n') + tail;
}

TEST_F(XtreamServiceTest, CatalogueTextsFrom51200CharactersGoThroughTheGate)
{
    QStringList gateLines;
    // The gate is a shared instance, and this sink holds a reference to the local gateLines. It is
    // emptied at the end of the test so that later work does not log into a list that no longer
    // exists.
    CatalogComputeGate::instance().setLogSink([&](const QString &line) { gateLines.append(line); });
    // One character below the limit the list is decoded without a line from the gate; at exactly
    // 51200 the gate logs one. The lower bound is therefore inclusive.
    panel.setRawAnswer("get_vod_streams", vodAnswerOfLength(51199));
    ASSERT_EQ(runTask(service().getVodStreams("10")).size(), 1);
    EXPECT_TRUE(gateLines.filter("decodeVodStreams").isEmpty());
    panel.setRawAnswer("get_vod_streams", vodAnswerOfLength(51200));
    const auto movies = runTask(service().getVodStreams("10"));
    ASSERT_EQ(movies.size(), 1);
    // The fixed parts take 27 characters, leaving a name of 51173. Its full length shows that the
    // way through the gate does not cut the text.
    EXPECT_EQ(movies[0].name.size(), 51200 - 27);
    EXPECT_EQ(gateLines.filter("decodeVodStreams").size(), 1);
    CatalogComputeGate::instance().setLogSink({});
}

TEST_F(XtreamServiceTest, ShortGuideAsksForTwoAndDropsUntitledListings)
{
    const QDateTime start(QDate(2026, 7, 15), QTime(20, 0), Qt::UTC);
    // The listings come as an object with the keys "0" and "1" instead of an array, and the
    // service has to read that form too.
    QJsonObject listings;
    listings.insert("0", FakeXtreamPanel::epgListing("Journal de 20h", start, start.addSecs(3600), false));
    listings.insert("1", FakeXtreamPanel::epgListing("", start, start.addSecs(3600), false));
    QJsonObject answer;
    answer.insert("epg_listings", listings);
    panel.setRawAnswer("get_short_epg", QJsonDocument(answer).toJson(QJsonDocument::Compact));
    const auto shortEpg = runTask(service().getShortEpg(101));
    ASSERT_EQ(shortEpg.size(), 1);
    EXPECT_EQ(shortEpg[0].title, QStringLiteral("Journal de 20h"));
    const auto request = panel.requestsTo("/player_api.php").back();
    // The call names no limit, so the 2 is the service's own default. The panel sent two listings
    // and one is left, which means that dropping the untitled one does not lead to a longer list
    // being asked for.
    EXPECT_EQ(request.param("limit"), QStringLiteral("2"));
    EXPECT_EQ(request.param("stream_id"), QStringLiteral("101"));
}

TEST_F(XtreamServiceTest, ArchiveGuideKeepsOnlyValidProgrammes)
{
    const QDateTime start(QDate(2026, 7, 15), QTime(20, 0), Qt::UTC);
    // "Zero" ends at the moment it starts and is the entry to be dropped. The other two last 60
    // and 5 minutes, and differ in their archive flag, so a programme without an archive is still
    // kept.
    panel.setArchiveEpg(101, QJsonArray{FakeXtreamPanel::epgListing("Journal", start, start.addSecs(3600), true, "Infos"),
                                        FakeXtreamPanel::epgListing("Zero", start, start, true),
                                        FakeXtreamPanel::epgListing("Météo", start.addSecs(3600), start.addSecs(3900), false)});
    const auto programmes = runTask(service().getArchiveEpg(101));
    ASSERT_EQ(programmes.size(), 2);
    EXPECT_EQ(programmes[0].description, QStringLiteral("Infos"));
    EXPECT_TRUE(programmes[0].hasArchive);
    // "Météo" was third in the answer and moves to index 1 because "Zero" is gone; the order is
    // otherwise kept.
    EXPECT_EQ(programmes[1].title, QStringLiteral("Météo"));
    EXPECT_FALSE(programmes[1].hasArchive);
    EXPECT_EQ(panel.actionsSeen().last(), QStringLiteral("get_simple_data_table"));
}

// The account counts as full when the active count is at least the maximum and the maximum is
// above zero. So 2 of 2 and 3 of 2 are full, 1 of 2 is not, and 0 of 0 is not although the counts
// are equal. A null active count also gives false.
TEST_F(XtreamServiceTest, NoFreeConnectionOnlyWhenActiveReachesAPositiveMaximum)
{
    struct Case {
        QJsonValue max;
        QJsonValue active;
        bool expected;
    };
    // Text and number are mixed in the second case on purpose: a maximum of 2 and an active count
    // of "3" must still compare as numbers.
    for (const Case &c : {Case{"2", "2", true}, Case{2, "3", true}, Case{"0", "0", false}, Case{"2", "1", false},
                          Case{"2", QJsonValue::Null, false}}) {
        panel.setUserInfoField("max_connections", c.max);
        panel.setUserInfoField("active_cons", c.active);
        EXPECT_EQ(runTask(service().hasNoFreeConnection()), c.expected);
    }
    // Two failures are queued, so a second attempt would meet a 500 as well. The answer is then
    // false and not an exception: an unknown count must not be reported as a full account.
    panel.scriptNext(FakeReply::error(500, "down"), 2);
    EXPECT_FALSE(runTask(service().hasNoFreeConnection()));
}

TEST_F(XtreamServiceTest, PanelInfoGivesZoneOffsetAndFormats)
{
    // At 22:00:05 UTC in July the clock in Paris already shows 00:00:05 of the next day. The
    // offset must still be the two hours of summer time, 7200 seconds, despite the change of date.
    panel.setServerTime(QDateTime(QDate(2026, 7, 15), QTime(22, 0, 5), Qt::UTC));
    const CatchupPanelInfo info = runTask(service().getCatchupPanelInfo());
    EXPECT_EQ(info.timeZone, QStringLiteral("Europe/Paris"));
    EXPECT_EQ(info.clockOffsetSeconds, 7200);
    EXPECT_EQ(info.allowedFormats, (QStringList{"m3u8", "ts", "rtmp"}));
}

TEST_F(XtreamServiceTest, StreamAddresses)
{
    EXPECT_EQ(service().streamUrl(StreamKind::live, 101, QStringLiteral("ts")), panel.baseUrl() + "/live/anna.k/s3cret-pass/101.ts");
    EXPECT_EQ(service().streamUrl(StreamKind::movie, 201, "mkv"), panel.baseUrl() + "/movie/anna.k/s3cret-pass/201.mkv");
    EXPECT_EQ(service().streamUrl(StreamKind::series, 3001, "mp4"), panel.baseUrl() + "/series/anna.k/s3cret-pass/3001.mp4");
    CatchupRequest request;
    // Day, month, hour and minute with one digit must be padded, giving 2026-07-05:09-03. The hour
    // stays 09, so catchupStreamUrl writes the start as it stands; moving it to the panel's clock
    // is left to CatchupRequest::at.
    request.start = QDateTime(QDate(2026, 7, 5), QTime(9, 3), Qt::UTC);
    request.minutes = 90;
    EXPECT_EQ(service().catchupStreamUrl(101, request, "ts"),
              panel.baseUrl() + "/timeshift/anna.k/s3cret-pass/90/2026-07-05:09-03/101.ts");
}

QByteArray fetchBytes(const QString &url)
{
    // Strict parsing makes QUrl refuse an address with characters that should have been escaped,
    // instead of repairing it. An escaping mistake in the service therefore shows up here. The
    // client may be a local because runTask returns only once the download is done.
    fw::HttpNetworkClient http;
    return runTask(http.get(QUrl(url, QUrl::StrictMode))).body;
}

TEST_F(XtreamServiceTest, CatchupOfAnEveningProgrammeInParisGivesTheTimeshiftPathAndPlays)
{
    testing::TempDir dir;
    const QString media = FakeXtreamPanel::makeSampleTransportStream(dir.path());
    ASSERT_FALSE(media.isEmpty()) << "ffmpeg could not make the sample";
    panel.setMediaFile(media);
    const QDateTime now(QDate(2026, 7, 15), QTime(22, 0), Qt::UTC);
    panel.setServerTime(now);
    const CatchupPanelInfo info = runTask(service().getCatchupPanelInfo());
    // The programme runs from 20:00 to 21:00 UTC, which is 22:00 to 23:00 on the panel's clock.
    // The request begins a minute early, at 21:59, and lasts 66 minutes, up to 23:05, five minutes
    // past the end.
    const CatchupRequest request = CatchupRequest::at(now, info, 0, QDateTime(QDate(2026, 7, 15), QTime(20, 0), Qt::UTC),
                                                      QDateTime(QDate(2026, 7, 15), QTime(21, 0), Qt::UTC));
    EXPECT_EQ(request.minutes, 66);
    // The programme ended an hour before now, so its length is known and the request is closed.
    EXPECT_FALSE(request.openEnd);
    const QString url = service().catchupStreamUrl(101, request, info.streamFormats().constFirst());
    EXPECT_EQ(url, panel.baseUrl() + "/timeshift/anna.k/s3cret-pass/66/2026-07-15:21-59/101.ts");
    const QByteArray bytes = fetchBytes(url);
    // A transport stream packet is 188 bytes long, so more than one packet must have arrived.
    ASSERT_GT(bytes.size(), 188);
    EXPECT_EQ(bytes.at(0), 0x47); // MPEG-TS sync byte
}

TEST_F(XtreamServiceTest, SecretsWithReservedCharactersStillReachTheStream)
{
    testing::TempDir dir;
    const QString media = FakeXtreamPanel::makeSampleTransportStream(dir.path(), 1);
    ASSERT_FALSE(media.isEmpty());
    panel.setMediaFile(media);
    // Set before service() is first called, as the fixture then fixes the credential. The slash,
    // question mark, hash and percent sign would each change the meaning of the address if they
    // were put into the path unescaped.
    panel.setAccount("an@na", "p/w?x#y%z é");
    EXPECT_EQ(fetchBytes(service().streamUrl(StreamKind::live, 101, QStringLiteral("ts"))).at(0), 0x47);
    CatchupRequest request;
    request.start = QDateTime(QDate(2026, 7, 15), QTime(21, 59), Qt::UTC);
    request.minutes = 66;
    EXPECT_EQ(fetchBytes(service().catchupStreamUrl(101, request, "ts")).at(0), 0x47);
    // and the sign-in query carries them intact
    EXPECT_EQ(runTask(service().authenticate()).value("user_info").toObject().value("auth").toInt(), 1);
}

TEST_F(XtreamServiceTest, XmltvStreamIsRead)
{
    // The inner runTask yields the stream and the outer one reads it to its end. The temporary
    // holding the stream lives until the whole statement is finished, so it outlasts the reading.
    const QByteArray xml = runTask(runTask(service().getXmltvStream())->readAll());
    EXPECT_TRUE(xml.contains("Journal de 20h"));
}

TEST_F(XtreamServiceTest, CellsRebuildOnlyForADifferentCredentialAndKeepTheThrottle)
{
    fw::ProviderContainer c;
    EXPECT_EQ(c.read(xtreamServiceProvider), nullptr);
    c.read(credentialProvider.notifier()).set(credential());
    const auto client = c.read(xtreamClientProvider);
    const auto service = c.read(xtreamServiceProvider);
    ASSERT_TRUE(client && service);
    EXPECT_EQ(service->client(), client);
    // An equal credential is set again; client and service must stay the same objects, so that
    // setting it anew does not discard them.
    c.read(credentialProvider.notifier()).set(credential());
    EXPECT_EQ(c.read(xtreamClientProvider), client);
    EXPECT_EQ(c.read(xtreamServiceProvider), service);
    Credential changed = credential();
    changed.password = "other";
    c.read(credentialProvider.notifier()).set(changed);
    EXPECT_NE(c.read(xtreamClientProvider), client);
    EXPECT_NE(c.read(xtreamServiceProvider), service);
    // The throttle is found by a key that leaves out the password, so the new client shares the
    // old one's. A new password thus does not lift a running pause.
    EXPECT_EQ(c.read(xtreamClientProvider)->throttle(), client->throttle());
    c.read(credentialProvider.notifier()).set(std::nullopt);
    EXPECT_EQ(c.read(xtreamClientProvider), nullptr);
}

TEST_F(XtreamServiceTest, RateLimitedAccountReportsItsPauseThroughTheService)
{
    fw::ScopedFakeClock clock;
    fw::ProviderContainer c;
    c.read(credentialProvider.notifier()).set(credential());
    const auto service = c.read(xtreamServiceProvider);
    panel.scriptNext(FakeXtreamPanel::rateLimited("45"));
    EXPECT_THROW(runTask(service->getVodCategories()), XtreamRateLimitedException);
    ASSERT_TRUE(service->rateLimitedUntil());
    // The fake clock stands still during the call, so the 45 seconds asked for by the panel can be
    // compared exactly.
    EXPECT_EQ(clock->now().secsTo(*service->rateLimitedUntil()), 45);
    const int before = panel.requestCount();
    // The refusal came for movie categories, but the pause covers the account, so live streams are
    // refused too. The unchanged request count shows that this happens before anything is sent.
    EXPECT_THROW(runTask(service->getLiveStreams()), XtreamRateLimitedException);
    EXPECT_EQ(panel.requestCount(), before);
}

} // namespace
} // namespace tavoro
