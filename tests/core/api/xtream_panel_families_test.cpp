// The app's client and service against both panel families the fake speaks: every call a
// provider screen makes succeeds, and the answers' variations read into the same records.
#include "core/api/xtream_service.h"
#include "framework/http_network_client.h"
#include "xtream_test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>

namespace tavoro {
namespace {

using fakes::FakeXtreamPanel;
using Family = fakes::FakeXtreamPanel::Family;
using testing::runTask;

// Runs each test once per panel family: the parameter picks the dialect the fake speaks, and the
// tests branch on xui() only where the two families' data or shapes differ. Everything else must
// come out equal, which is the point of the suite.
class PanelFamilyTest : public testing::XtreamPanelTest, public ::testing::WithParamInterface<Family> {
protected:
    void SetUp() override
    {
        // The base set-up comes first; the family is then fixed before the test body sends a
        // request.
        XtreamPanelTest::SetUp();
        panel.setFamily(GetParam());
    }
    XtreamService &service()
    {
        // Built on first use and kept, so all calls of one test go through the same service and
        // client.
        if (!m_service)
            m_service = std::make_unique<XtreamService>(std::make_shared<XtreamClient>(credential().baseUrl()), credential());
        return *m_service;
    }
    bool xui() const { return GetParam() == Family::xui; }
    std::unique_ptr<XtreamService> m_service;
};

TEST_P(PanelFamilyTest, AccountAndServerInformation)
{
    const QJsonObject answer = runTask(service().authenticate());
    EXPECT_EQ(answer.value("user_info").toObject().value("auth").toInt(), 1);
    const XtreamAccountInfo account = runTask(service().getAccountInfo());
    EXPECT_EQ(account.maxConnections, xui() ? 1 : 2);
    EXPECT_EQ(account.activeConnections, 0);
    EXPECT_EQ(account.expiration.has_value(), !xui()); // XUI sends null for an open-ended account
    const CatchupPanelInfo info = runTask(service().getCatchupPanelInfo());
    EXPECT_EQ(info.timeZone, QStringLiteral("Europe/Paris"));
}

TEST_P(PanelFamilyTest, UnknownActionsAnswerWithTheAccount)
{
    // Uses the client directly so that the action names reach the panel just as written here.
    XtreamClient client(panel.baseUrl());
    // The panel answers even an invented action with the sign-in answer and no error, so a
    // successful reply does not prove that the panel knows the action.
    for (const char *action : {"get_profile", "get_server_info", "no_such_action"}) {
        const auto response = runTask(client.get(auth(QLatin1String(action)), XtreamJsonShape::object));
        // Ends the test here, because the next lines dereference the data.
        ASSERT_TRUE(response.data) << action;
        EXPECT_TRUE(response.data->toObject().value("user_info").isObject()) << action;
        EXPECT_TRUE(response.data->toObject().value("server_info").isObject()) << action;
    }
}

TEST_P(PanelFamilyTest, CategoriesAndListsPerCategoryAndWhole)
{
    ASSERT_EQ(runTask(service().getLiveCategories()).size(), 2);
    ASSERT_EQ(runTask(service().getVodCategories()).size(), 2);
    ASSERT_EQ(runTask(service().getSeriesCategories()).size(), 2);

    const auto whole = runTask(service().getLiveStreams());
    // XUI lists an entry once per category it is in, each row naming that category
    ASSERT_EQ(whole.size(), xui() ? 3 : 2);
    const auto news = runTask(service().getLiveStreams(QStringLiteral("2")));
    // Classic gives one row per channel, two in all, with one in category 2. In XUI a channel that
    // is in two categories adds a third row, so category 2 has two, and each must carry the
    // category asked for.
    ASSERT_EQ(news.size(), xui() ? 2 : 1);
    for (const StreamItem &item : news)
        EXPECT_EQ(item.categoryId, QStringLiteral("2"));
    EXPECT_EQ(whole[0].streamId, 101);
    EXPECT_EQ(whole[0].epgChannelId, QStringLiteral("france2.fr"));
    EXPECT_EQ(whole[0].added, 1688000000); // a number in XUI, a text in classic

    const auto movies = runTask(service().getVodStreams(QStringLiteral("10")));
    ASSERT_EQ(movies.size(), 2);
    EXPECT_EQ(movies[1].streamId, 202);
    // XUI leaves this film without an extension, which must be read as absent and not as an empty
    // text.
    EXPECT_EQ(movies[1].containerExtension.has_value(), !xui());
    // The same rule applies to films: XUI also lists one under category 11, where classic has
    // none.
    EXPECT_EQ(runTask(service().getVodStreams(QStringLiteral("11"))).size(), xui() ? 1 : 0);

    const auto series = runTask(service().getSeries(QStringLiteral("20")));
    ASSERT_EQ(series.size(), 1);
    EXPECT_EQ(series[0].seriesId, 301);
    EXPECT_EQ(series[0].lastModified, QStringLiteral("1690000200"));
}

TEST_P(PanelFamilyTest, FilmDetailsForTheIdAskedFor)
{
    const MovieInfo heat = runTask(service().getVodInfo(201));
    EXPECT_EQ(heat.director, QStringLiteral("Michael Mann"));
    EXPECT_EQ(heat.plot, QStringLiteral("A group of professional bank robbers."));
    EXPECT_EQ(heat.cast, QStringLiteral("Al Pacino, Robert De Niro"));
    // the sample's artwork is drawn by the panel itself
    EXPECT_EQ(heat.image, panel.url(QStringLiteral("/images/heat.jpg")).toString());
    EXPECT_EQ(heat.releaseDate, QStringLiteral("1995-12-15"));
    // Proves that the id was sent. It has to stay before the request for film 999, since back()
    // looks at the latest one.
    EXPECT_EQ(panel.requestsTo("/player_api.php").back().param("vod_id"), QStringLiteral("201"));
    // an unknown film: {"info": []}
    EXPECT_EQ(runTask(service().getVodInfo(999)), MovieInfo{});
}

TEST_P(PanelFamilyTest, FilmDetailsTakeTheFirstUsableAlternative)
{
    struct Case {
        QJsonObject info;
        // A pointer to member lets one loop check a different field in each row.
        std::optional<QString> MovieInfo::*field;
        std::optional<QString> expected;
    };
    // An empty text and a JSON null both count as missing, so the second key is used. When both
    // are filled the first wins, and when both are empty the field stays unset instead of holding
    // "".
    const std::vector<Case> cases{
        {QJsonObject{{"movie_image", ""}, {"cover_big", "http://i/big.jpg"}}, &MovieInfo::image, "http://i/big.jpg"},
        {QJsonObject{{"movie_image", "http://i/m.jpg"}, {"cover_big", "http://i/big.jpg"}}, &MovieInfo::image,
         "http://i/m.jpg"},
        {QJsonObject{{"plot", ""}, {"description", "Told only here."}}, &MovieInfo::plot, "Told only here."},
        {QJsonObject{{"plot", QJsonValue::Null}, {"description", "Also here."}}, &MovieInfo::plot, "Also here."},
        {QJsonObject{{"cast", ""}, {"actors", "A. Actor"}}, &MovieInfo::cast, "A. Actor"},
        {QJsonObject{{"cast", ""}, {"actors", ""}}, &MovieInfo::cast, std::nullopt},
    };
    // Each round changes film 201 and asks the same service for it again, so an answer remembered
    // from the round before would fail the test.
    for (const Case &c : cases) {
        panel.setVodInfo(201, c.info);
        const MovieInfo info = runTask(service().getVodInfo(201));
        EXPECT_EQ(info.*c.field, c.expected) << QJsonDocument(c.info).toJson().constData();
    }
}

TEST_P(PanelFamilyTest, ShowDetailsNumberSeasonsAndKeepTheInfoBlock)
{
    const SeriesInfo bureau = runTask(service().getSeriesInfo(301));
    EXPECT_EQ(bureau.series.seriesId, 301);
    EXPECT_EQ(bureau.series.name, QStringLiteral("The Bureau"));
    EXPECT_EQ(bureau.series.categoryId, QStringLiteral("20"));
    EXPECT_EQ(bureau.series.lastModified, QStringLiteral("1690000200"));
    std::vector<std::pair<qint64, qsizetype>> seasons;
    for (const Season &s : bureau.seasons)
        seasons.push_back({s.number, s.episodes.size()});
    // The XUI sample has a second season with one episode. Each pair is a season number and its
    // number of episodes.
    const std::vector<std::pair<qint64, qsizetype>> expected =
        xui() ? std::vector<std::pair<qint64, qsizetype>>{{1, 2}, {2, 1}}
              : std::vector<std::pair<qint64, qsizetype>>{{1, 2}};
    EXPECT_EQ(seasons, expected);
    EXPECT_EQ(bureau.seasons[0].episodes[1].episodeNum, 2); // "02" in XUI
    EXPECT_EQ(bureau.seasons[0].episodes[0].season, 1);

    // Seasons 1 and 4 are left out on purpose of the numbering: the numbers must come from the
    // panel's data, and counting positions would give 1, 2, 3.
    panel.setSeriesEpisodes(301, {{2, 1}, {3, 2}, {5, 1}});
    seasons.clear();
    for (const Season &s : runTask(service().getSeriesInfo(301)).seasons)
        seasons.push_back({s.number, s.episodes.size()});
    EXPECT_EQ(seasons, (std::vector<std::pair<qint64, qsizetype>>{{2, 1}, {3, 2}, {5, 1}}));

    // an unknown show: [] (classic) or an info of nulls without episodes (XUI)
    const SeriesInfo unknown = runTask(service().getSeriesInfo(999));
    // The answer holds no usable id, so 999 can only come from the request.
    EXPECT_EQ(unknown.series.seriesId, 999);
    EXPECT_TRUE(unknown.series.name.isEmpty());
    EXPECT_TRUE(unknown.seasons.isEmpty());
}

TEST_P(PanelFamilyTest, ShortGuideInThePanelClockWithItsLimit)
{
    const QDateTime start(QDate(2026, 7, 15), QTime(18, 0), Qt::UTC);
    QJsonArray listings;
    // Five titles are more than both the two the service asks for and the panel's default of four,
    // so each limit shows.
    for (const char *title : {"Tg1", "Q&A", "Newsroom", "Journal de 20h", "Météo"}) {
        // The list's size before the append serves as the index: the first entry runs from 0 to
        // 1800 s, the second from 1800 to 3600 s, without gaps.
        listings.append(FakeXtreamPanel::epgListing(QString::fromUtf8(title), start.addSecs(listings.size() * 1800),
                                                    start.addSecs((listings.size() + 1) * 1800), false));
    }
    panel.setShortEpg(101, listings);
    // the service asks for two
    const auto two = runTask(service().getShortEpg(101));
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0].title, QStringLiteral("Tg1"));
    EXPECT_EQ(two[1].title, QStringLiteral("Q&A"));
    EXPECT_EQ(two[0].start, QStringLiteral("2026-07-15 20:00:00")); // Paris in summer
    // The text above is in the panel's clock, while the timestamp is the instant itself: 20:00 in
    // Paris and 18:00 UTC are the same moment.
    EXPECT_EQ(two[0].startTimestamp, start);

    // The service adds its own limit, so a query without one has to be built by hand.
    XtreamClient client(panel.baseUrl());
    XtreamQuery query = auth(QStringLiteral("get_short_epg"));
    query.append({QStringLiteral("stream_id"), QStringLiteral("101")});
    const auto answer = runTask(client.get(query, XtreamJsonShape::object));
    const QJsonArray sent = answer.data->toObject().value("epg_listings").toArray();
    ASSERT_EQ(sent.size(), 4); // "limit" absent: 4
    EXPECT_EQ(sent[0].toObject().value("stop").toString(), QStringLiteral("2026-07-15 20:30:00"));
    EXPECT_EQ(sent[0].toObject().value("end").toString(), QStringLiteral("2026-07-15 20:30:00"));
}

// Listings the tests hand to the fake, as a guide source would: UTC texts, text timestamps.
QJsonArray familyGuide(const QDateTime &start, bool hasArchive)
{
    QJsonArray listings;
    for (const char *title : {"Kids", "Le Journal de 20h"}) {
        // Entries are an hour long and follow each other: "Kids" covers the first 3600 s after the
        // start, the news the next 3600 s.
        listings.append(FakeXtreamPanel::epgListing(QString::fromUtf8(title), start.addSecs(listings.size() * 3600),
                                                    start.addSecs((listings.size() + 1) * 3600), hasArchive,
                                                    QStringLiteral("Résumé")));
    }
    return listings;
}

// Real panels write both guides' clock texts in their own zone; XUI panels send timestamps as
// numbers and leave the archive fields out of the short guide, classic panels send text.
TEST_P(PanelFamilyTest, GuidesInThePanelClockAndInTheFamilysShape)
{
    // Winter complements the summer date of the short guide test: 19:00 UTC is 20:00 in Paris
    // here, one hour ahead instead of two, so a fixed offset would fail one of the two tests.
    const QDateTime winter(QDate(2026, 1, 10), QTime(19, 0), Qt::UTC);
    panel.setArchiveEpg(101, familyGuide(winter, true));
    panel.setShortEpg(101, familyGuide(winter, false));
    XtreamClient client(panel.baseUrl());
    for (const char *action : {"get_simple_data_table", "get_short_epg"}) {
        // Compares the characters; == on these pointers would compare addresses.
        const bool archive = std::strcmp(action, "get_simple_data_table") == 0;
        XtreamQuery query = auth(QLatin1String(action));
        query.append({QStringLiteral("stream_id"), QStringLiteral("101")});
        const auto answer = runTask(client.get(query, XtreamJsonShape::object));
        const QJsonArray sent = answer.data->toObject().value("epg_listings").toArray();
        ASSERT_EQ(sent.size(), 2) << action;
        const QJsonObject first = sent[0].toObject();
        EXPECT_EQ(first.value("start").toString(), QStringLiteral("2026-01-10 20:00:00")) << action; // Paris in winter
        EXPECT_EQ(first.value("end").toString(), QStringLiteral("2026-01-10 21:00:00")) << action;
        // The archive guide names the end of a programme only "end", while the short guide sends
        // it as "stop" too.
        EXPECT_EQ(first.contains("stop"), !archive) << action;
        const QJsonValue stamp = first.value("start_timestamp");
        EXPECT_EQ(stamp.isDouble(), xui()) << action;
        // Going through a variant reads both shapes: 1768071600 as a number and "1768071600" as
        // text give the same value.
        EXPECT_EQ(stamp.toVariant().toLongLong(), winter.toSecsSinceEpoch()) << action;
        EXPECT_EQ(first.value("stop_timestamp").isDouble(), xui()) << action;
        // False in one of the four combinations only, the short guide of an XUI panel.
        const bool archiveFields = archive || !xui();
        EXPECT_EQ(first.contains("now_playing"), archiveFields) << action;
        EXPECT_EQ(first.contains("has_archive"), archiveFields) << action;
    }
    // Without a zone the panel writes its clock texts in UTC, so the same programme now starts at
    // 19:00.
    panel.setTimezone(QString());
    const auto utc = runTask(client.get([&] {
        XtreamQuery query = auth(QStringLiteral("get_simple_data_table"));
        query.append({QStringLiteral("stream_id"), QStringLiteral("101")});
        return query;
    }(), XtreamJsonShape::object));
    EXPECT_EQ(utc.data->toObject().value("epg_listings").toArray()[0].toObject().value("start").toString(),
              QStringLiteral("2026-01-10 19:00:00"));
    // Put back before the service reads the guides, so that the clock texts are an hour off UTC
    // again and the instants below are tested against that.
    panel.setTimezone(QStringLiteral("Europe/Paris"));

    // what the app reads is the same in both shapes
    const QList<CatchupProgramme> programmes = runTask(service().getArchiveEpg(101));
    ASSERT_EQ(programmes.size(), 2);
    EXPECT_EQ(programmes[0].title, QStringLiteral("Kids"));
    EXPECT_EQ(programmes[0].description, QStringLiteral("Résumé"));
    // Must be the true instant in both families, although the clock text says 20:00 and the
    // timestamp comes as a number or as text.
    EXPECT_EQ(programmes[0].start, winter);
    EXPECT_TRUE(programmes[0].hasArchive);
    const auto listings = runTask(service().getShortEpg(101));
    ASSERT_FALSE(listings.isEmpty());
    EXPECT_EQ(listings[0].title, QStringLiteral("Kids"));
    EXPECT_EQ(listings[0].startTimestamp, winter);
}

// Returns only the body. Strict parsing makes a malformed address invalid where the default mode
// would repair it, so a badly built stream address shows up as a failure.
QByteArray familyFetch(const QString &url)
{
    fw::HttpNetworkClient http;
    return runTask(http.get(QUrl(url, QUrl::StrictMode))).body;
}

TEST_P(PanelFamilyTest, StreamAddressesPlayAsTransportStreamOrHls)
{
    // The sample lives in this directory, so the directory has to outlast every fetch below.
    testing::TempDir dir;
    const QString media = FakeXtreamPanel::makeSampleTransportStream(dir.path(), 1);
    ASSERT_FALSE(media.isEmpty()) << "ffmpeg could not make the sample";
    panel.setMediaFile(media);
    // 0x47 is the sync byte that opens each MPEG transport stream packet, so the first byte tells
    // media from an error page.
    EXPECT_EQ(familyFetch(service().streamUrl(StreamKind::live, 101, QStringLiteral("ts"))).at(0), 0x47);
    const QString hls = service().streamUrl(StreamKind::live, 101, QStringLiteral("m3u8"));
    const QByteArray playlist = familyFetch(hls);
    ASSERT_TRUE(playlist.startsWith("#EXTM3U")) << playlist.constData();
    QByteArray segment;
    // Keeps the last line that names a segment; tag lines do not end in ".ts".
    for (const QByteArray &line : playlist.split('\n'))
        if (line.endsWith(".ts"))
            segment = line;
    ASSERT_FALSE(segment.isEmpty());
    // A segment name may be relative, so it is resolved against the playlist's own address: "a.ts"
    // in /live/x.m3u8 becomes /live/a.ts.
    EXPECT_EQ(familyFetch(QUrl(hls).resolved(QUrl(QString::fromUtf8(segment))).toString()).at(0), 0x47);
    // The fake has a single media file, so a film asked for as mkv still begins with the transport
    // stream byte.
    EXPECT_EQ(familyFetch(service().streamUrl(StreamKind::movie, 201, "mkv")).at(0), 0x47);
    // The end tag marks a playlist as complete, which suits a film with a fixed length.
    EXPECT_TRUE(familyFetch(service().streamUrl(StreamKind::movie, 201, "m3u8")).contains("#EXT-X-ENDLIST"));
}

// The suffix makes a failing family visible in the test name, for example
// Families/PanelFamilyTest.AccountAndServerInformation/Xui. GoogleTest requires these suffixes to
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Families, PanelFamilyTest, ::testing::Values(Family::classic, Family::xui),
                         [](const auto &info) { return info.param == Family::xui ? "Xui" : "Classic"; });

} // namespace
} // namespace tavoro
