// A loopback Xtream-Codes panel: sign-in answer with user and server information, category and
// stream lists (also generated, of any size, whole lists streamed), movie and series details,
// short and archive guides, XMLTV (also generated and gzip-compressed), the account's M3U
// playlist ("/get.php"), and the live, movie,
// series and timeshift paths serving a real MPEG-TS file (".m3u8" gives an HLS playlist over it).
// It speaks either panel family: the classic one, or the XUI-derived one (entries listed once per
// category in whole lists, numeric timestamps, episodes as a list of lists, nulls for empty values).
// Field names and value kinds follow what real panels send. Failures are scripted: a refused user
// agent, queued replies (404 runs, 429 with "Retry-After", slow, hanging or truncated answers),
// and counters of what arrived.
#pragma once

#include "fake_catalog_generator.h"
#include "fake_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QSet>

#include <deque>

namespace tavoro::fakes {

// A live channel of the demo catalogue (useDemoLiveCatalogue), without the sports corner.
struct FakeDemoChannel {
    qint64 streamId{0};
    QString name;
    QString categoryName;
};
QList<FakeDemoChannel> fakeDemoLiveChannels();

class FakeXtreamPanel : public FakeServer {
public:
    enum class Family { classic, xui };

    explicit FakeXtreamPanel(Family family = Family::classic, Options options = {});
    ~FakeXtreamPanel() override;

    // Switches the answer shapes and reloads that family's sample catalogue.
    void setFamily(Family family);
    Family family() const;

    // ---- account and server
    void setAccount(const QString &username, const QString &password);
    QString username() const;
    QString password() const;
    void setTimezone(const QString &zone); // "" leaves "timezone" out
    // The panel's clock (UTC instant); "time_now" is written in the panel's zone. Default: now.
    void setServerTime(const QDateTime &utc);
    void setUserInfoField(const QString &key, const QJsonValue &value);

    // ---- catalogue (kinds: "live", "vod", "series")
    void setCategories(const QString &kind, const QJsonArray &categories);
    void setStreams(const QString &kind, const QJsonArray &streams);
    // The exact body one action answers with (overrides everything else for that action).
    void setRawAnswer(const QString &action, const QByteArray &body, QByteArray contentType = "application/json; charset=utf-8");
    // Fields of one film's "info" block laid over what the panel derives from its list entry.
    void setVodInfo(qint64 vodId, const QJsonObject &info);
    // Episodes of one show: season number -> episode count (default: its family's sample seasons).
    void setSeriesEpisodes(qint64 seriesId, const QMap<int, int> &episodesPerSeason);
    // Shows whose "get_series_info" answers 500, as a panel that lost a show's files does.
    void setSeriesInfoFailing(const QSet<qint64> &seriesIds);
    // Listings in any clock; the answers rewrite "start" and "end" (and the short guide's "stop")
    // in the panel's zone from the timestamps, and give each family its shape: timestamps as
    // text (classic) or numbers (XUI, whose short guide also leaves out "now_playing" and
    // "has_archive"). The short guide honours "limit" (4 when absent).
    void setShortEpg(qint64 streamId, const QJsonArray &listings);
    // The short guide gives its times only as the panel's wall-clock texts, without timestamps.
    void setShortGuideTimesTextOnly(bool textOnly);
    // The demo's live catalogue: themed categories of channels with logos served at
    // "/logos/<id>.svg", and a short guide made up from the current time for every channel
    // without listings of its own (fake_demo_live.cpp).
    void useDemoLiveCatalogue();
    // An adult-looking live category ("XXX | Adults 18+", id "90") with two placeholder channels
    // (9000, 9001) after the live catalogue set so far, for the "Hide adult content" switch.
    void addDemoAdultCategory();
    void setArchiveEpg(qint64 streamId, const QJsonArray &listings);
    void setXmltv(const QByteArray &xml);
    // The file every stream and timeshift path serves; a single "Range: bytes=a-[b]" gets 206
    // with Content-Range, a start past the end 416.
    void setMediaFile(const QString &path);
    // The file film and episode paths serve instead, as MP4 (the media file when none is set).
    void setFilmMediaFile(const QString &path);
    // Films and episodes asked for as ".mkv" are served from this file (when set).
    void setFilmMatroskaFile(const QString &path);
    // These live channels are served from this file (two audio languages) instead of the clip.
    void setBilingualLiveMediaFile(const QString &path, const QSet<qint64> &streamIds);
    // Media bodies go out in pieces of this size with this pause before each (slow links).
    void setMediaPace(qint64 chunkSize, std::chrono::milliseconds pause);
    // While held, paced media bodies stop between pieces (a download kept running for a test).
    void holdMedia(bool held) { m_mediaHeld->store(held); }

    // The films of fakeFilmLibrary(count) in its eight categories, in place of the sample films;
    // their posters are served under "/posters/".
    void useFilmLibrary(int count);
    // The shows of fakeShowLibrary(count) in its six categories, with their seasons of episodes,
    // in place of the sample series; their covers are served under "/posters/".
    void useShowLibrary(int count);

    // ---- big answers, made on the fly
    // The kind's categories and lists come from the generator; the whole list goes out chunked.
    void setGeneratedCatalog(const FakeCatalogShape &shape);
    // The whole list of the kind stops after this many bytes: the body ends there, or the
    // connection is dropped.
    void cutWholeList(const QString &kind, qint64 afterBytes, bool dropConnection);
    // "/xmltv.php" streams a generated guide, gzip-compressed when asked.
    void setGeneratedGuide(const FakeGuideShape &shape, bool gzip);
    // Pause before each piece of the generated whole lists and guide.
    void setPieceDelay(std::chrono::milliseconds delay);

    // ---- failures
    // Requests carrying this user agent get 403 (a web page when html is set).
    void refuseUserAgent(const QByteArray &agent, bool html = false);
    // The next `times` requests (any path) get this reply instead of their answer.
    void scriptNext(const FakeReply &reply, int times = 1);
    // The next `times` requests of one action (and category, when given; "" is the request
    // without a category) get this reply: failures of single categories whatever the order.
    void scriptAction(const QString &action, const std::optional<QString> &categoryId, const FakeReply &reply,
                      int times = 1);
    void clearScript();

    static FakeReply forbiddenHtml();
    static FakeReply rateLimited(const QByteArray &retryAfter = {});
    static FakeReply notFound();

    // ---- what arrived
    std::vector<FakeRequest> requestsTo(const QString &path) const;
    QList<QByteArray> userAgentsSeen() const;
    // Actions of "/player_api.php" requests in arrival order ("" for the sign-in call).
    QStringList actionsSeen() const;

    // Sample records as panels of the family send them.
    static QJsonArray sampleLiveStreams(Family family = Family::classic);
    static QJsonArray sampleVodStreams(Family family = Family::classic);
    static QJsonArray sampleSeries(Family family = Family::classic);
    static QJsonArray sampleCategories(const QString &kind);
    // A sports corner of a large panel: its live categories and channels of the broadcasters the
    // fake backend lists, in several markets (prefixes, quality variants, numbered feeds,
    // competition and one-match event channels, catch-up on some).
    static QJsonArray sampleSportsLiveCategories();
    static QJsonArray sampleSportsLiveStreams();
    // An XMLTV guide of those channels in which the broadcasters air the fake backend's football
    // fixtures around `now` (fake_demo_sports.cpp).
    static QByteArray sampleSportsGuide(const QJsonArray &streams, const QDateTime &now);
    // The catch-up archive listings of those channels: the matches they aired before `now`.
    static QMap<qint64, QJsonArray> sampleSportsArchive(const QJsonArray &streams, const QDateTime &now);
    // The short guide of the sample sports channels that air a match: what runs now and next.
    static QMap<qint64, QJsonArray> sampleSportsShortGuide(const QJsonArray &streams, const QDateTime &now);
    // "title" and "description" Base64 like real get_short_epg answers.
    static QJsonObject epgListing(const QString &title, const QDateTime &start, const QDateTime &stop, bool hasArchive,
                                  const QString &description = {});

    // A small MPEG-TS (video and audio) made with ffmpeg; empty on failure.
    static QString makeSampleTransportStream(const QString &folder, int seconds = 2);
    // A channel as providers serve those with two languages: H.264 and two AAC tracks (English,
    // French) in MPEG-TS, made with ffmpeg ("sample-bilingual.ts"); empty on failure.
    static QString makeBilingualTransportStream(const QString &folder, int seconds = 2);
    // A film as providers serve them, made with ffmpeg: H.264 and AAC in MP4 that can play
    // while it arrives (container "mp4") or in Matroska ("mkv"), English and French audio and
    // subtitles. Empty on failure.
    static QString makeSampleFilm(const QString &folder, int seconds = 2, const QString &container = QStringLiteral("mp4"));

protected:
    FakeReply unmatched(const FakeRequest &request) override;

private:
    FakeReply playerApi(const FakeRequest &request);
    FakeReply playerApiAnswer(const FakeRequest &request);
    FakeReply media(const FakeRequest &request, const QString &kind);
    QJsonObject authenticateAnswer() const;
    bool accountMatches(const FakeRequest &request) const;
    QJsonArray streamsOf(const QString &kind, const QString &categoryId) const;
    QJsonValue vodInfoAnswer(qint64 vodId) const;
    QJsonValue seriesInfoAnswer(qint64 seriesId) const;
    // One listing as the family sends it, its texts in the panel's clock (lock held).
    QJsonObject guideListing(QJsonObject listing, bool shortGuide) const;
    QJsonObject shortEpgAnswer(qint64 streamId, const QString &limit) const;
    // Half-hour programmes around now for a channel of the demo (lock held).
    QJsonArray demoShortGuide(qint64 streamId) const;
    // a week of recorded programmes for the demo channels that keep an archive
    QJsonArray demoArchiveGuide(qint64 streamId) const;
    QJsonObject archiveEpgAnswer(qint64 streamId) const;
    QDateTime panelWallClock(const QDateTime &utc) const;
    FakeReply m3uPlaylist(const FakeRequest &request);
    std::optional<FakeReply> generatedAnswer(const QString &action, const QString &categoryId) const;

    mutable std::mutex m_panelMutex;
    Family m_family{Family::classic};
    QString m_username{QStringLiteral("anna.k")};
    QString m_password{QStringLiteral("s3cret-pass")};
    QString m_timezone{QStringLiteral("Europe/Paris")};
    std::optional<QDateTime> m_serverTime;
    QJsonObject m_userInfoExtra;
    QMap<QString, QJsonArray> m_categories;
    QMap<QString, QJsonArray> m_streams;
    QMap<QString, std::pair<QByteArray, QByteArray>> m_rawAnswers;
    QMap<qint64, QJsonObject> m_vodInfo;
    QMap<qint64, QMap<int, int>> m_seriesEpisodes;
    QSet<qint64> m_failingSeriesInfo;
    QMap<qint64, QJsonArray> m_shortEpg;
    bool m_shortGuideTextOnly{false};
    QMap<qint64, QJsonArray> m_archiveEpg;
    QByteArray m_xmltv;
    QString m_mediaFile;
    QString m_filmMediaFile;
    QString m_filmMatroskaFile;
    QString m_bilingualLiveFile;
    QSet<qint64> m_bilingualLiveIds;
    qint64 m_mediaChunk{0};
    std::chrono::milliseconds m_mediaPause{0};
    std::shared_ptr<std::atomic<bool>> m_mediaHeld{std::make_shared<std::atomic<bool>>(false)};
    QByteArray m_refusedAgent;
    bool m_refuseWithHtml{false};
    std::deque<FakeReply> m_script;
    struct ActionScript {
        QString action;
        std::optional<QString> categoryId;
        FakeReply reply;
        int times;
    };
    std::vector<ActionScript> m_actionScripts;
    QMap<QString, FakeCatalogShape> m_generated;
    QMap<QString, std::pair<qint64, bool>> m_wholeListCuts;
    std::optional<std::pair<FakeGuideShape, bool>> m_generatedGuide;
    std::chrono::milliseconds m_pieceDelay{0};
    bool m_demoGuide{false};
};

} // namespace tavoro::fakes
