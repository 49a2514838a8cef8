/*
 * Plays an Xtream panel on the loopback server: sign-in, category and stream lists, film and
 * series details, guides, playlists, artwork and media files. Tests set state through the setters,
 * and unmatched() then takes each request through refusals and scripted replies before it picks
 * the path's answer; player_api.php calls go on through playerApi() to playerApiAnswer(). The
 * family chosen decides the JSON shapes, such as numbers against number texts and arrays against
 * keyed objects. One mutex, m_panelMutex, guards the settings because tests change them while
 * requests are answered. Most helpers take it themselves and must be called without it, but
 * panelWallClock() and guideListing() read settings with no lock of their own and rely on the
 * caller holding it.
 */
#include "fake_xtream_panel.h"

#include "fake_film_library.h"
#include "fake_media.h"
#include "fake_show_library.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTime>
#include <QTimeZone>

#include <algorithm>

namespace tavoro::fakes {

namespace {

// An array is written as an array; everything else goes through toObject(), so a null or plain
// value comes out as an empty object instead of failing.
QByteArray fakePanelJson(const QJsonValue &value)
{
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

// PHP panels label JSON with a charset; the label also keeps the loopback server from
// compressing big answers (its brotli at top quality takes seconds per megabyte)
constexpr const char *fakePanelJsonType = "application/json; charset=utf-8";

// Builds the reply through FakeReply::json and then swaps its label. A JSON answer made from ready
// bytes does not pass here and has to set the same type itself, as generatedAnswer() does for one
// category.
FakeReply fakePanelJsonReply(const QJsonValue &value)
{
    FakeReply reply = FakeReply::json(fakePanelJson(value));
    reply.contentType = fakePanelJsonType;
    return reply;
}

// Panels write ids both as numbers and as texts, so ids are compared in one text form: 7, "7" and
// " 7 " all give "7". A missing or non-numeric value that is not a string gives "0".
QString fakePanelIdText(const QJsonValue &id)
{
    return id.isString() ? id.toString().trimmed() : QString::number(id.toInteger());
}

// The numeric counterpart, for ids looked up as numbers: "201" and 201 both give 201. A missing
// key or a text that is no number gives 0 rather than an error.
qint64 fakePanelId(const QJsonObject &record, const char *key)
{
    const QJsonValue v = record.value(QLatin1String(key));
    return v.isString() ? v.toString().trimmed().toLongLong() : v.toInteger();
}

// Guide titles and descriptions travel as Base64 in this API. The text is made UTF-8 first so that
// accents survive: "é" becomes the bytes C3 A9 and then "w6k=".
QString fakePanelBase64(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

} // namespace

// A new panel already has sample categories and streams for its family and a tiny XMLTV guide, so
// a test that sets nothing still gets usable lists.
FakeXtreamPanel::FakeXtreamPanel(Family family, Options options) : FakeServer(options)
{
    setFamily(family);
    // One programme, 20:00 to 21:00 UTC, on the same channel id that epgListing() writes. It is
    // served until setXmltv() replaces it or a generated guide takes its place.
    m_xmltv = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv generator-info-name=\"Xtream Codes\">\n"
        "<channel id=\"france2.fr\"><display-name>France 2</display-name></channel>\n"
        "<programme start=\"20260715200000 +0000\" stop=\"20260715210000 +0000\" channel=\"france2.fr\">"
        "<title>Journal de 20h</title><desc>Les titres du jour.</desc></programme>\n</tv>\n");
}

// Stops the server here and not in the base destructor: by the time that one runs, this class's
// maps and mutex are already destroyed, and a request still being answered would touch them.
FakeXtreamPanel::~FakeXtreamPanel()
{
    stop();
}

// Replaces the film categories and streams, then gives each listed film its details. The base
// address is read during the call and goes into the entries, so they keep the address the server
// has at that moment. No lock is held here because each setter, and streamsOf(), takes it.
void FakeXtreamPanel::useFilmLibrary(int count)
{
    const QList<FakeFilm> films = fakeFilmLibrary(count);
    setCategories(QStringLiteral("vod"), fakeFilmCategories());
    setStreams(QStringLiteral("vod"), fakeFilmStreams(films, baseUrl()));
    // each film's details name its own cast, the one TMDB lists for it (a second copy of a film
    // shares them)
    const QJsonArray streams = streamsOf(QStringLiteral("vod"), {});
    for (const QJsonValue &v : streams) {
        const QJsonObject entry = v.toObject();
        const qint64 id = fakePanelId(entry, "stream_id");
        // Turns a stream id back into a position in the film list. Ids from 5000 are the first
        // copies and ids from 20000 the second ones, so 5003 and 20003 both lead to film 3 and get
        // the same cast and facts.
        const int i = id >= 20000 ? int(id - 20000) : int(id - 5000);
        // An id outside both ranges, or past the end of the list, gets no details of its own;
        // vodInfoAnswer() then answers with the general facts for it.
        if (i < 0 || i >= films.size())
            continue;
        const FakeFilm &f = films.at(i);
        // Spreads the running times over seven values, from 5400 to 9000 seconds. Film 3 gets 5400
        // + 3 * 600 = 7200, written as "02:00:00" below; film 7 starts again at 5400. All stay far
        // below 24 hours, where QTime would wrap round.
        const int seconds = 5400 + (i % 7) * 600;
        setVodInfo(id, QJsonObject{{"plot", QStringLiteral("%1 follows a small group of people through one long year.").arg(f.title)},
                                   {"cast", fakeFilmCast(i).join(QStringLiteral(", "))},
                                   {"genre", f.genre},
                                   {"releasedate", QStringLiteral("%1-06-15").arg(f.year)},
                                   {"duration_secs", seconds},
                                   {"duration", QTime(0, 0).addSecs(seconds).toString(QStringLiteral("HH:mm:ss"))},
                                   {"tmdb_id", QString::number(f.tmdbId)}});
    }
}

// Besides the lists, each show's season map is stored under its series id; without it
// seriesInfoAnswer() would fall back on its small default seasons for every show.
void FakeXtreamPanel::useShowLibrary(int count)
{
    const QList<FakeShow> shows = fakeShowLibrary(count);
    setCategories(QStringLiteral("series"), fakeShowCategories());
    setStreams(QStringLiteral("series"), fakeShowSeries(shows, baseUrl()));
    for (const FakeShow &show : shows)
        setSeriesEpisodes(show.seriesId, show.seasons);
}

// Puts the sample lists of all three kinds back, so lists set earlier with setCategories(),
// setStreams() or the library helpers are lost: choose the family first. Details, episode maps,
// guides and scripts are kept. Answers read the family on each request, so their shapes change at
// once.
void FakeXtreamPanel::setFamily(Family family)
{
    std::lock_guard lock(m_panelMutex);
    m_family = family;
    for (const char *kind : {"live", "vod", "series"})
        m_categories.insert(QLatin1String(kind), sampleCategories(QLatin1String(kind)));
    m_streams.insert(QStringLiteral("live"), sampleLiveStreams(family));
    m_streams.insert(QStringLiteral("vod"), sampleVodStreams(family));
    m_streams.insert(QStringLiteral("series"), sampleSeries(family));
}

FakeXtreamPanel::Family FakeXtreamPanel::family() const
{
    std::lock_guard lock(m_panelMutex);
    return m_family;
}

// Name and password change under one lock, so accountMatches() cannot compare a request with the
// new name and the old password.
void FakeXtreamPanel::setAccount(const QString &username, const QString &password)
{
    std::lock_guard lock(m_panelMutex);
    m_username = username;
    m_password = password;
}

QString FakeXtreamPanel::username() const
{
    std::lock_guard lock(m_panelMutex);
    return m_username;
}

QString FakeXtreamPanel::password() const
{
    std::lock_guard lock(m_panelMutex);
    return m_password;
}

void FakeXtreamPanel::setTimezone(const QString &zone)
{
    std::lock_guard lock(m_panelMutex);
    m_timezone = zone;
}

// Once set, the sign-in answer reports this same instant on each call instead of the running
// clock, which makes time_now and timestamp_now predictable.
void FakeXtreamPanel::setServerTime(const QDateTime &utc)
{
    std::lock_guard lock(m_panelMutex);
    m_serverTime = utc.toUTC();
}

// These fields are laid over the standard user_info last, so they can replace a standard field,
// for example status, as well as add a new one.
void FakeXtreamPanel::setUserInfoField(const QString &key, const QJsonValue &value)
{
    std::lock_guard lock(m_panelMutex);
    m_userInfoExtra.insert(key, value);
}

void FakeXtreamPanel::setCategories(const QString &kind, const QJsonArray &categories)
{
    std::lock_guard lock(m_panelMutex);
    m_categories.insert(kind, categories);
}

void FakeXtreamPanel::setStreams(const QString &kind, const QJsonArray &streams)
{
    std::lock_guard lock(m_panelMutex);
    m_streams.insert(kind, streams);
}

// The body is sent as given and is not checked, so it can hold broken JSON or a web page. It comes
// before generated and stored lists, but the request must still carry the right account.
void FakeXtreamPanel::setRawAnswer(const QString &action, const QByteArray &body, QByteArray contentType)
{
    std::lock_guard lock(m_panelMutex);
    m_rawAnswers.insert(action, {body, contentType});
}

// The fields are merged over the details vodInfoAnswer() builds, key by key, and win over them. A
// film that is not in the vod list still answers as unknown, whatever is stored here.
void FakeXtreamPanel::setVodInfo(qint64 vodId, const QJsonObject &info)
{
    std::lock_guard lock(m_panelMutex);
    m_vodInfo.insert(vodId, info);
}

// Replaces the whole set, so an empty set makes all series answer again. Ids in it get a 500 from
// get_series_info, while the series list still shows them.
void FakeXtreamPanel::setSeriesInfoFailing(const QSet<qint64> &seriesIds)
{
    std::lock_guard lock(m_panelMutex);
    m_failingSeriesInfo = seriesIds;
}

// Maps a season number to its episode count: {1: 10, 3: 4} gives seasons 1 and 3 with 10 and 4
// episodes. An empty map is kept as set and means a series without seasons, not the default ones.
void FakeXtreamPanel::setSeriesEpisodes(qint64 seriesId, const QMap<int, int> &episodesPerSeason)
{
    std::lock_guard lock(m_panelMutex);
    m_seriesEpisodes.insert(seriesId, episodesPerSeason);
}

void FakeXtreamPanel::setShortGuideTimesTextOnly(bool textOnly)
{
    std::lock_guard lock(m_panelMutex);
    m_shortGuideTextOnly = textOnly;
}

// Even an empty array counts as this channel's guide: the demo guide fills in only for channels
// that have no entry at all. The same holds for setArchiveEpg().
void FakeXtreamPanel::setShortEpg(qint64 streamId, const QJsonArray &listings)
{
    std::lock_guard lock(m_panelMutex);
    m_shortEpg.insert(streamId, listings);
}

void FakeXtreamPanel::setArchiveEpg(qint64 streamId, const QJsonArray &listings)
{
    std::lock_guard lock(m_panelMutex);
    m_archiveEpg.insert(streamId, listings);
}

void FakeXtreamPanel::setXmltv(const QByteArray &xml)
{
    std::lock_guard lock(m_panelMutex);
    m_xmltv = xml;
}

void FakeXtreamPanel::setMediaFile(const QString &path)
{
    std::lock_guard lock(m_panelMutex);
    m_mediaFile = path;
}

void FakeXtreamPanel::setFilmMediaFile(const QString &path)
{
    std::lock_guard lock(m_panelMutex);
    m_filmMediaFile = path;
}

void FakeXtreamPanel::setFilmMatroskaFile(const QString &path)
{
    std::lock_guard lock(m_panelMutex);
    m_filmMatroskaFile = path;
}

// An empty path also drops the ids, so those channels go back to the ordinary media file. If the
// ids stayed, media() would choose the empty path for them and answer 404.
void FakeXtreamPanel::setBilingualLiveMediaFile(const QString &path, const QSet<qint64> &streamIds)
{
    std::lock_guard lock(m_panelMutex);
    m_bilingualLiveFile = path;
    m_bilingualLiveIds = path.isEmpty() ? QSet<qint64>() : streamIds;
}

// Holds one shape per kind and takes over that kind's category and stream lists. The playlist and
// the film and series details still read the stored streams, so generated entries do not show up
// there.
void FakeXtreamPanel::setGeneratedCatalog(const FakeCatalogShape &shape)
{
    std::lock_guard lock(m_panelMutex);
    m_generated.insert(shape.kind, shape);
}

// Ends the generated list of this kind after so many bytes, which leaves JSON that stops in the
// middle. It acts on the whole list alone; category lists, single-category answers and stored
// streams are not cut.
void FakeXtreamPanel::cutWholeList(const QString &kind, qint64 afterBytes, bool dropConnection)
{
    std::lock_guard lock(m_panelMutex);
    m_wholeListCuts.insert(kind, {afterBytes, dropConnection});
}

// From here on xmltv.php streams the generated guide, and a text given to setXmltv() is stored but
// not served.
void FakeXtreamPanel::setGeneratedGuide(const FakeGuideShape &shape, bool gzip)
{
    std::lock_guard lock(m_panelMutex);
    m_generatedGuide = std::pair{shape, gzip};
}

void FakeXtreamPanel::setPieceDelay(std::chrono::milliseconds delay)
{
    std::lock_guard lock(m_panelMutex);
    m_pieceDelay = delay;
}

// Returns nothing when the action is no list call or its kind has no generated catalog, and
// playerApiAnswer() then goes on to the stored lists. Categories and single-category lists are
// built in one go; the whole list is streamed piece by piece, so it need not be held in memory as
// one body.
std::optional<FakeReply> FakeXtreamPanel::generatedAnswer(const QString &action, const QString &categoryId) const
{
    static const QMap<QString, QString> categoryKinds{{"get_live_categories", "live"},
                                                      {"get_vod_categories", "vod"},
                                                      {"get_series_categories", "series"}};
    static const QMap<QString, QString> streamKinds{
        {"get_live_streams", "live"}, {"get_vod_streams", "vod"}, {"get_series", "series"}};
    std::lock_guard lock(m_panelMutex);
    // An action is in at most one of the two maps. The inner lookup gives an empty kind for
    // actions in neither, such as get_vod_info, and that ends the method below.
    const QString kind = categoryKinds.value(action, streamKinds.value(action));
    if (kind.isEmpty() || !m_generated.contains(kind))
        return std::nullopt;
    const FakeCatalogShape shape = m_generated.value(kind);
    if (categoryKinds.contains(action))
        return fakePanelJsonReply(fakeCatalogCategories(shape));
    if (!categoryId.isEmpty()) {
        FakeReply reply = FakeReply::json(fakeCatalogAnswer(shape, categoryId));
        reply.contentType = fakePanelJsonType;
        return reply;
    }
    auto pieces = fakeCatalogWholePieces(shape);
    if (const auto cut = m_wholeListCuts.find(kind); cut != m_wholeListCuts.end()) {
        // The byte count is shared through a pointer because the piece function may be copied, and
        // every copy must go on from the same count. It is made anew per call, so each request is
        // cut at the same place.
        auto sent = std::make_shared<qint64>(0);
        const qint64 limit = cut->first;
        pieces = [pieces, sent, limit](qint64 i) -> std::optional<QByteArray> {
            if (*sent >= limit)
                return std::nullopt;
            auto piece = pieces(i);
            // With a limit of 1000 and pieces of 600 bytes, the first goes out whole, the second
            // is shortened to 400, and the third call ends the stream.
            if (piece && *sent + piece->size() > limit)
                piece->truncate(limit - *sent);
            if (piece)
                *sent += piece->size();
            return piece;
        };
    }
    FakeReply reply = FakeReply::stream(std::move(pieces), fakePanelJsonType);
    reply.chunkDelay = m_pieceDelay;
    // Looked up again because the reply exists only now. The flag set with cutWholeList() tells
    // the reply whether the cut also drops the connection.
    if (const auto cut = m_wholeListCuts.find(kind); cut != m_wholeListCuts.end())
        reply.streamDrops = cut->second;
    return reply;
}

// Lists every stored stream as an M3U entry with the account in its address. The method holds no
// lock itself, since username(), password(), streamsOf() and the group lookup each take it. In the
// xui family a film in two categories gets two entries, one per group.
FakeReply FakeXtreamPanel::m3uPlaylist(const FakeRequest &request)
{
    if (!accountMatches(request))
        return FakeReply::error(401, QByteArrayLiteral("Unauthorized"));
    const QString base = baseUrl();
    const QString user = username();
    const QString pass = password();
    QByteArray out = "#EXTM3U\n";
    // Finds a category's name by comparing ids as text, because a stream may hold "5" where the
    // category holds 5. An unknown id gives an empty group title.
    auto groupOf = [this](const QString &kind, const QString &id) {
        std::lock_guard lock(m_panelMutex);
        for (const QJsonValue &c : m_categories.value(kind))
            if (fakePanelIdText(c.toObject().value(QStringLiteral("category_id"))) == id)
                return c.toObject().value(QStringLiteral("category_name")).toString();
        return QString();
    };
    // The list names and the address folders differ: films are stored as "vod" but played under
    // "/movie/". The folders have to match the ones unmatched() hands to media(), or the
    // playlist's addresses would answer 404.
    const struct {
        const char *kind;
        const char *path;
        const char *idKey;
    } kinds[] = {{"live", "live", "stream_id"}, {"vod", "movie", "stream_id"}, {"series", "series", "series_id"}};
    for (const auto &k : kinds) {
        for (const QJsonValue &v : streamsOf(QLatin1String(k.kind), {})) {
            const QJsonObject o = v.toObject();
            const QString name = o.value(QStringLiteral("name")).toString();
            const QString group = groupOf(QLatin1String(k.kind), fakePanelIdText(o.value(QStringLiteral("category_id"))));
            const QString ext = QLatin1String(k.kind) == QLatin1String("live")
                                    ? QStringLiteral("ts")
                                    : o.value(QStringLiteral("container_extension")).toString(QStringLiteral("mp4"));
            // The eight texts are filled in with one call, then the id as %9 and the extension as
            // %10. Series have no stream_icon, so their cover is used; the fallback applies when
            // the key is missing or not a string, not when it is an empty text.
            out += QStringLiteral("#EXTINF:-1 tvg-id=\"%1\" tvg-name=\"%2\" tvg-logo=\"%3\" group-title=\"%4\",%2\n%5/%6/%7/%8/%9.%10\n")
                       .arg(o.value(QStringLiteral("epg_channel_id")).toString(), name,
                            o.value(QStringLiteral("stream_icon")).toString(o.value(QStringLiteral("cover")).toString()),
                            group, base, QLatin1String(k.path), user, pass)
                       .arg(fakePanelId(o, k.idKey))
                       .arg(ext)
                       .toUtf8();
        }
    }
    return FakeReply::bytes(out, "audio/x-mpegurl");
}

// Requests whose User-Agent equals this one exactly get a 403 on every path, before any scripted
// reply is used up. An empty agent switches the refusal off.
void FakeXtreamPanel::refuseUserAgent(const QByteArray &agent, bool html)
{
    std::lock_guard lock(m_panelMutex);
    m_refusedAgent = agent;
    m_refuseWithHtml = html;
}

// These replies go to whichever requests come next, on any path and with any account, in the order
// they were added. A poster or media request therefore uses one up too; scriptAction() is the way
// to aim at one call.
void FakeXtreamPanel::scriptNext(const FakeReply &reply, int times)
{
    std::lock_guard lock(m_panelMutex);
    for (int i = 0; i < times; ++i)
        m_script.push_back(reply);
}

// Waits for player_api.php calls with this action. Without a category the reply fits every
// category; with one, only requests naming the same category_id. When several scripts fit, the
// earliest added is used until its count runs out.
void FakeXtreamPanel::scriptAction(const QString &action, const std::optional<QString> &categoryId,
                                   const FakeReply &reply, int times)
{
    std::lock_guard lock(m_panelMutex);
    m_actionScripts.push_back({action, categoryId, reply, times});
}

void FakeXtreamPanel::clearScript()
{
    std::lock_guard lock(m_panelMutex);
    m_script.clear();
    m_actionScripts.clear();
}

FakeReply FakeXtreamPanel::forbiddenHtml()
{
    FakeReply reply = FakeReply::error(403, QByteArrayLiteral("<html>\r\n<head><title>403 Forbidden</title></head>\r\n<body>\r\n"
                                                              "<center><h1>403 Forbidden</h1></center>\r\n"
                                                              "<hr><center>nginx</center>\r\n</body>\r\n</html>\r\n"));
    reply.contentType = "text/html";
    reply.withHeader("Server", "nginx");
    return reply;
}

// A null value leaves the Retry-After header out, while an empty but non-null one sends it empty,
// so both forms of answer can be tried.
FakeReply FakeXtreamPanel::rateLimited(const QByteArray &retryAfter)
{
    FakeReply reply = FakeReply::error(429, QByteArrayLiteral("Too Many Requests"));
    reply.contentType = "text/html";
    reply.withHeader("Server", "nginx");
    if (!retryAfter.isNull())
        reply.withHeader("Retry-After", retryAfter);
    return reply;
}

FakeReply FakeXtreamPanel::notFound()
{
    FakeReply reply = FakeReply::error(404, QByteArrayLiteral("<html><body><h1>404 Not Found</h1></body></html>"));
    reply.contentType = "text/html";
    return reply;
}

// Compares the path without its query, so all player_api.php calls match whatever their action.
// The log's order is kept, and actionsSeen() relies on that.
std::vector<FakeRequest> FakeXtreamPanel::requestsTo(const QString &path) const
{
    std::vector<FakeRequest> out;
    for (auto &r : requests())
        if (r.path == path)
            out.push_back(std::move(r));
    return out;
}

QList<QByteArray> FakeXtreamPanel::userAgentsSeen() const
{
    QList<QByteArray> out;
    for (const auto &r : requests())
        out.append(r.userAgent());
    return out;
}

QStringList FakeXtreamPanel::actionsSeen() const
{
    QStringList out;
    for (const auto &r : requestsTo(QStringLiteral("/player_api.php")))
        out.append(r.param(QStringLiteral("action")));
    return out;
}

// Builds a listing in the classic form, with UTC texts and timestamps as text. guideListing()
// rewrites the times for the panel's zone and family when it is served, so tests need not care
// about either. The id comes from the start time: 2026-07-15 20:00 UTC is 1784145600, which gives
// "45600".
QJsonObject FakeXtreamPanel::epgListing(const QString &title, const QDateTime &start, const QDateTime &stop,
                                        bool hasArchive, const QString &description)
{
    const QString fmt = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    return QJsonObject{{"id", QString::number(start.toSecsSinceEpoch() % 100000)},
                       {"epg_id", "12"},
                       {"title", fakePanelBase64(title)},
                       {"lang", "fr"},
                       {"start", start.toUTC().toString(fmt)},
                       {"end", stop.toUTC().toString(fmt)},
                       {"description", fakePanelBase64(description)},
                       {"channel_id", "france2.fr"},
                       {"start_timestamp", QString::number(start.toSecsSinceEpoch())},
                       {"stop_timestamp", QString::number(stop.toSecsSinceEpoch())},
                       {"now_playing", 0},
                       {"has_archive", hasArchive ? 1 : 0}};
}

QString FakeXtreamPanel::makeSampleTransportStream(const QString &folder, int seconds)
{
    return fakeRunFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                          QStringLiteral("testsrc=duration=%1:size=160x90:rate=10").arg(seconds), QStringLiteral("-f"),
                          QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=duration=%1").arg(seconds),
                          QStringLiteral("-c:v"), QStringLiteral("mpeg2video"), QStringLiteral("-c:a"), QStringLiteral("mp2")},
                         QStringLiteral("mpegts"), QDir(folder).filePath(QStringLiteral("sample.ts")));
}

namespace {

// One spoken language of the sample clips: its language code, the track's name, the subtitle line,
// and the pitch in hertz as text, ready for ffmpeg's sine source. Different pitches let a listener
// or a test tell which track is playing.
struct SampleTrack {
    const char *language;
    const char *name;
    const char *line;
    const char *tone;
};
// The order here sets ffmpeg's input and track numbers: the picture is input 0, English 1 and
// French 2. The helpers below count from this array's size, so an added track shifts the numbers
// by itself.
constexpr SampleTrack kSampleTracks[] = {{"eng", "English", "Hello", "440"}, {"fra", "Français", "Bonjour", "660"}};

// ffmpeg's inputs: a moving test picture of the given size, then one tone per sample track.
QStringList sampleInputs(int seconds, const char *size)
{
    const QString length = QString::number(seconds);
    QStringList args{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("testsrc2=duration=%1:size=%2:rate=25").arg(length, QLatin1String(size))};
    for (const auto &t : kSampleTracks)
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("sine=frequency=%1:duration=%2").arg(QLatin1String(t.tone), length);
    return args;
}

// The picture and every audio track, each audio track with its language and name.
QStringList sampleAudioMaps()
{
    QStringList args{QStringLiteral("-map"), QStringLiteral("0:v")};
    // Input 0 is the picture, so track i reads input i + 1, while the metadata counts the output's
    // audio streams from 0. English is input 1 and s:a:0, French input 2 and s:a:1.
    for (int i = 0; i < int(std::size(kSampleTracks)); ++i) {
        args << QStringLiteral("-map") << QStringLiteral("%1:a").arg(i + 1);
        args << QStringLiteral("-metadata:s:a:%1").arg(i) << QStringLiteral("language=") + QLatin1String(kSampleTracks[i].language)
             << QStringLiteral("-metadata:s:a:%1").arg(i) << QStringLiteral("title=") + QString::fromUtf8(kSampleTracks[i].name);
    }
    return args;
}

// Speed matters more than size for test clips, hence the ultrafast preset. The pixel format is
// fixed because libx264 could otherwise keep a format that many H.264 players cannot decode.
QStringList h264AacCodecs()
{
    return {QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
            QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-c:a"), QStringLiteral("aac"),
            QStringLiteral("-b:a"), QStringLiteral("96k")};
}

} // namespace

// Argument order matters to ffmpeg: all inputs come first, then the maps and codecs, which belong
// to the output file that follows them.
QString FakeXtreamPanel::makeBilingualTransportStream(const QString &folder, int seconds)
{
    return fakeRunFfmpeg(sampleInputs(seconds, "320x180") + sampleAudioMaps() + h264AacCodecs(), QStringLiteral("mpegts"),
                         QDir(folder).filePath(QStringLiteral("sample-bilingual.ts")));
}

// Makes a short film with two audio tracks and two subtitle tracks. Any container other than "mkv"
// gives an MP4 file. It returns an empty path when a subtitle file cannot be written.
QString FakeXtreamPanel::makeSampleFilm(const QString &folder, int seconds, const QString &container)
{
    const QDir dir(folder);
    QStringList args = sampleInputs(seconds, "320x180");
    // the subtitles are also left beside the film, as files a player can load
    for (const auto &t : kSampleTracks) {
        const QString srt = dir.filePath(QStringLiteral("sample-film.%1.srt").arg(QLatin1String(t.language)));
        // Opened inside the loop so that the file is closed, and its text written to disk, at the
        // end of each turn, before ffmpeg reads it below.
        QFile f(srt);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        // The line shows from half a second until one second before the end. The end is kept
        // within 1 to 59 because it fills the two-digit seconds field: a 5-second film gives 04, a
        // 1-second film 01, and a 90-second film 59.
        f.write(QStringLiteral("1\n00:00:00,500 --> 00:00:%1,000\n%2\n\n")
                    .arg(std::clamp(seconds - 1, 1, 59), 2, 10, QLatin1Char('0'))
                    .arg(QString::fromUtf8(t.line))
                    .toUtf8());
        args << QStringLiteral("-i") << srt;
    }
    args << sampleAudioMaps();
    const int audioTracks = int(std::size(kSampleTracks));
    // The subtitle files follow the picture and the audio tones in the input list. With two tracks
    // that makes them inputs 1 + 2 + 0 = 3 and 1 + 2 + 1 = 4.
    for (int i = 0; i < int(std::size(kSampleTracks)); ++i)
        args << QStringLiteral("-map") << QStringLiteral("%1:s").arg(1 + audioTracks + i) << QStringLiteral("-metadata:s:s:%1").arg(i)
             << QStringLiteral("language=") + QLatin1String(kSampleTracks[i].language);
    args << h264AacCodecs();
    const bool matroska = container == QLatin1String("mkv");
    // Matroska can carry SubRip text as it is, but MP4 cannot, so there it is converted to MP4's
    // own timed text.
    args << QStringLiteral("-c:s") << (matroska ? QStringLiteral("srt") : QStringLiteral("mov_text"));
    // the index first: the film can play while it downloads
    if (!matroska)
        args << QStringLiteral("-movflags") << QStringLiteral("+faststart");
    return fakeRunFfmpeg(args, matroska ? QStringLiteral("matroska") : QStringLiteral("mp4"),
                         dir.filePath(QStringLiteral("sample-film.") + (matroska ? QStringLiteral("mkv") : QStringLiteral("mp4"))));
}

// Both values must match exactly, including case. It takes the lock itself, so callers ask before
// they lock.
bool FakeXtreamPanel::accountMatches(const FakeRequest &request) const
{
    std::lock_guard lock(m_panelMutex);
    return request.param(QStringLiteral("username")) == m_username &&
           request.param(QStringLiteral("password")) == m_password;
}

// Turns a UTC time into the clock the panel's own zone shows. An empty or unknown zone name gives
// UTC. It reads m_timezone without locking, so the caller must hold m_panelMutex.
QDateTime FakeXtreamPanel::panelWallClock(const QDateTime &utc) const
{
    const QTimeZone zone(m_timezone.toUtf8());
    if (!m_timezone.isEmpty() && zone.isValid())
        return utc.toTimeZone(zone);
    return utc.toUTC();
}

// Besides the version fields, the families differ in types: xui sends a null exp_date and
// active_cons as the number 0, the classic panel sends both as text. A client has to read either
// form.
QJsonObject FakeXtreamPanel::authenticateAnswer() const
{
    std::lock_guard lock(m_panelMutex);
    const QDateTime now = m_serverTime.value_or(QDateTime::currentDateTimeUtc());
    const QString wall = panelWallClock(now).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const bool xui = m_family == Family::xui;
    QJsonObject user{{"username", m_username},
                     {"password", m_password},
                     {"message", xui ? "" : "Welcome to our panel"},
                     {"auth", 1},
                     {"status", "Active"},
                     {"exp_date", xui ? QJsonValue(QJsonValue::Null) : QJsonValue("1798761600")},
                     {"is_trial", "0"},
                     {"active_cons", xui ? QJsonValue(0) : QJsonValue("0")},
                     {"created_at", "1672531200"},
                     {"max_connections", xui ? "1" : "2"},
                     {"allowed_output_formats", QJsonArray{"m3u8", "ts", "rtmp"}}};
    // Goes last so that a test's own field replaces the standard one of the same name.
    for (auto it = m_userInfoExtra.begin(); it != m_userInfoExtra.end(); ++it)
        user.insert(it.key(), it.value());
    QJsonObject server{{"url", "127.0.0.1"},
                       {"port", "8080"},
                       {"https_port", "8443"},
                       {"server_protocol", "http"},
                       {"rtmp_port", "8880"},
                       {"timestamp_now", now.toSecsSinceEpoch()},
                       {"time_now", wall}};
    if (xui) {
        server.insert(QStringLiteral("xui"), true);
        server.insert(QStringLiteral("version"), QStringLiteral("1.5.12"));
        server.insert(QStringLiteral("revision"), 2);
    }
    if (!m_timezone.isEmpty())
        server.insert(QStringLiteral("timezone"), m_timezone);
    return QJsonObject{{"user_info", user}, {"server_info", server}};
}

namespace {

// What a film's details say beyond its list entry, in the classic panel's keys.
QJsonObject fakePanelFilmFacts(qint64 vodId)
{
    // Film 201 is the one sample with full details. Every other id gets empty texts and a zero
    // length, the way a panel answers for a film it has no facts about, unless setVodInfo()
    // supplies some.
    if (vodId == 201)
        return QJsonObject{{"plot", "A group of professional bank robbers."},
                           {"cast", "Al Pacino, Robert De Niro"},
                           {"director", "Michael Mann"},
                           {"genre", "Crime / Drama"},
                           {"releasedate", "1995-12-15"},
                           {"duration_secs", 10200},
                           {"duration", "02:50:00"},
                           {"backdrop_path", QJsonArray{"http://images.example/heat-bd.jpg"}},
                           {"tmdb_id", "949"}};
    return QJsonObject{{"plot", ""}, {"cast", ""}, {"director", ""}, {"genre", ""}, {"releasedate", ""},
                       {"duration_secs", 0}, {"duration", "00:00:00"}, {"backdrop_path", QJsonArray{}}};
}

// Each episode lasts 3120 seconds, which is 52 minutes. The number of episode 3 is the text "03"
// for xui and the number 3 for the classic panel, and the added time changes type in the opposite
// direction.
QJsonObject fakePanelEpisode(qint64 id, int season, int number, bool xui)
{
    const QString title = QStringLiteral("Episode %1").arg(number);
    QJsonObject info{{"duration_secs", 3120}, {"duration", "00:52:00"}, {"plot", "An agent comes back."},
                     {"movie_image", ""}};
    if (xui) {
        info.insert(QStringLiteral("season"), QString::number(season));
        info.insert(QStringLiteral("cover_big"), QStringLiteral("http://images.example/ep%1.jpg").arg(id));
        info.insert(QStringLiteral("bitrate"), 0);
        info.insert(QStringLiteral("rating"), QString());
    }
    return QJsonObject{{"id", QString::number(id)},
                       {"episode_num", xui ? QJsonValue(QString::asprintf("%02d", number)) : QJsonValue(number)},
                       {"title", title},
                       {"container_extension", "mkv"},
                       {"info", info},
                       {"custom_sid", xui ? QJsonValue(QJsonValue::Null) : QJsonValue("")},
                       {"added", xui ? QJsonValue(1690000300) : QJsonValue("1690000300")},
                       {"season", season},
                       {"direct_source", ""}};
}

} // namespace

// Gives the stored entries of a kind, or those of one category when an id is given. It works on a
// copy and takes the lock itself, so it must be called before the caller locks.
QJsonArray FakeXtreamPanel::streamsOf(const QString &kind, const QString &categoryId) const
{
    std::lock_guard lock(m_panelMutex);
    const QJsonArray all = m_streams.value(kind);
    QJsonArray out;
    for (const QJsonValue &v : all) {
        const QJsonObject record = v.toObject();
        const QJsonValue ids = record.value(QStringLiteral("category_ids"));
        // For an xui entry with category_ids [5, 9], the whole list holds two rows, with
        // category_id "5" and "9", and a request for category 9 gets just the second. Classic
        // entries, and xui ones with no ids in the array, go by category_id alone.
        if (m_family == Family::xui && ids.isArray() && !ids.toArray().isEmpty()) {
            // one row per category the entry is in, each naming that category
            for (const QJsonValue &id : ids.toArray()) {
                const QString text = fakePanelIdText(id);
                if (!categoryId.isEmpty() && text != categoryId)
                    continue;
                QJsonObject row = record;
                row.insert(QStringLiteral("category_id"), text);
                out.append(row);
            }
            continue;
        }
        if (categoryId.isEmpty() || fakePanelIdText(record.value(QStringLiteral("category_id"))) == categoryId)
            out.append(v);
    }
    return out;
}

// Finds the film in the list first and builds its details from that entry, the sample facts and
// the test's own fields, in rising order of weight for the last. The search runs before the lock
// is taken because streamsOf() locks too.
QJsonValue FakeXtreamPanel::vodInfoAnswer(qint64 vodId) const
{
    std::optional<QJsonObject> entry;
    for (const QJsonValue &v : streamsOf(QStringLiteral("vod"), {})) {
        if (fakePanelId(v.toObject(), "stream_id") == vodId) {
            // The first match is enough. For an xui film in several categories that is the row of
            // its first category, so movie_data names that one.
            entry = v.toObject();
            break;
        }
    }
    // An unknown film is no error: info is then an empty array instead of an object, and
    // movie_data is absent. Clients must check the type before reading fields.
    if (!entry)
        return QJsonObject{{"info", QJsonArray{}}};
    std::lock_guard lock(m_panelMutex);
    const QJsonObject facts = fakePanelFilmFacts(vodId);
    const QString icon = entry->value(QStringLiteral("stream_icon")).toString();
    QJsonObject info;
    if (m_family == Family::xui) {
        // Takes the list entry's own text when it has one, and the sample facts otherwise. An
        // empty text counts as missing.
        auto listed = [&](const char *key, const char *factKey) {
            const QJsonValue v = entry->value(QLatin1String(key));
            return v.isString() && !v.toString().isEmpty() ? v : facts.value(QLatin1String(factKey));
        };
        info = QJsonObject{{"kinopoisk_url", ""},
                           {"tmdb_id", facts.value(QStringLiteral("tmdb_id")).toString().toInt()},
                           {"name", entry->value(QStringLiteral("title"))},
                           {"o_name", entry->value(QStringLiteral("title"))},
                           {"cover_big", icon},
                           {"movie_image", icon},
                           {"release_date", listed("release_date", "releasedate")},
                           {"episode_run_time", entry->value(QStringLiteral("episode_run_time"))},
                           {"youtube_trailer", entry->value(QStringLiteral("youtube_trailer"))},
                           {"director", listed("director", "director")},
                           {"actors", listed("cast", "cast")},
                           {"cast", listed("cast", "cast")},
                           {"description", listed("plot", "plot")},
                           {"plot", listed("plot", "plot")},
                           {"age", ""},
                           {"mpaa_rating", ""},
                           {"rating_count_kinopoisk", 0},
                           {"country", ""},
                           {"genre", listed("genre", "genre")},
                           {"backdrop_path", facts.value(QStringLiteral("backdrop_path"))},
                           {"duration_secs", facts.value(QStringLiteral("duration_secs"))},
                           {"duration", facts.value(QStringLiteral("duration"))},
                           {"bitrate", 0},
                           {"rating", entry->value(QStringLiteral("rating"))},
                           {"status", "Released"}};
    } else {
        info = facts;
        info.insert(QStringLiteral("movie_image"), icon);
        info.insert(QStringLiteral("rating"), entry->value(QStringLiteral("rating")));
    }
    // Applied after either family's shape is built, so the fields from setVodInfo() replace those
    // of the same name and the others stay.
    const QJsonObject overrides = m_vodInfo.value(vodId);
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        info.insert(it.key(), it.value());
    QJsonObject movieData{{"stream_id", vodId}, {"name", entry->value(QStringLiteral("name"))}};
    for (const char *key : {"title", "year", "added", "category_id", "category_ids", "container_extension", "custom_sid",
                            "direct_source"}) {
        // Only keys the entry really has are copied, so a field missing from the list is also
        // missing here instead of appearing as null.
        if (entry->contains(QLatin1String(key)))
            movieData.insert(QLatin1String(key), entry->value(QLatin1String(key)));
    }
    return QJsonObject{{"info", info}, {"movie_data", movieData}};
}

// Builds a series' details and invents its episodes from the season map. The entry is read
// straight from the stored list, so it keeps its original category_id, unlike the rows streamsOf()
// makes.
QJsonValue FakeXtreamPanel::seriesInfoAnswer(qint64 seriesId) const
{
    std::optional<QJsonObject> entry;
    {
        std::lock_guard lock(m_panelMutex);
        for (const QJsonValue &v : m_streams.value(QStringLiteral("series"))) {
            if (fakePanelId(v.toObject(), "series_id") == seriesId) {
                entry = v.toObject();
                break;
            }
        }
    }
    std::lock_guard lock(m_panelMutex);
    const bool xui = m_family == Family::xui;
    static const char *infoKeys[] = {"name", "title", "year", "cover", "plot", "cast", "director", "genre",
                                     "release_date", "releaseDate", "last_modified", "rating", "rating_5based",
                                     "backdrop_path", "youtube_trailer", "episode_run_time", "category_id",
                                     "category_ids"};
    // An unknown series answers by family: the classic panel sends a bare empty array, xui an
    // object with every info field null and no episodes key.
    if (!entry) {
        if (!xui)
            return QJsonArray{};
        QJsonObject nulls;
        for (const char *key : infoKeys)
            nulls.insert(QLatin1String(key), QJsonValue::Null);
        return QJsonObject{{"seasons", QJsonArray{}}, {"info", nulls}};
    }
    QJsonObject info;
    for (const char *key : infoKeys) {
        if (entry->contains(QLatin1String(key)))
            info.insert(QLatin1String(key), entry->value(QLatin1String(key)));
    }
    // A series without its own map gets one season of two episodes, and in the xui family also a
    // second season of one.
    const QMap<int, int> defaults = xui ? QMap<int, int>{{1, 2}, {2, 1}} : QMap<int, int>{{1, 2}};
    const QMap<int, int> perSeason = m_seriesEpisodes.value(seriesId, defaults);
    QJsonArray seasons;
    QJsonObject byKey;
    QJsonArray byPosition;
    // Episode ids start at ten times the series id and run on through the seasons: with seasons of
    // 2 and 1 episodes, series 301 gets 3010 and 3011, then 3012. The map is sorted by season
    // number, so the ids are the same on each request.
    qint64 nextId = seriesId * 10;
    for (auto it = perSeason.begin(); it != perSeason.end(); ++it) {
        seasons.append(QJsonObject{{"air_date", "2015-04-27"}, {"episode_count", it.value()}, {"id", it.key()},
                                   {"name", QStringLiteral("Season %1").arg(it.key())}, {"season_number", it.key()}});
        QJsonArray episodes;
        for (int n = 1; n <= it.value(); ++n)
            episodes.append(fakePanelEpisode(nextId++, it.key(), n, xui));
        byKey.insert(QString::number(it.key()), episodes);
        byPosition.append(episodes);
    }
    // The classic panel keys the episodes by season number, as in {"1": [...]}, while xui sends a
    // plain array of arrays. There a position is not a season number: for seasons 1 and 3, season
    // 3 is at position 1, and the season field inside each episode tells which it is.
    return QJsonObject{{"seasons", seasons},
                       {"info", info},
                       {"episodes", xui ? QJsonValue(byPosition) : QJsonValue(byKey)}};
}

// Turns a stored listing into what this panel would send. The lock must be held by the caller,
// since the zone, the family and the text-only setting are read here.
QJsonObject FakeXtreamPanel::guideListing(QJsonObject listing, bool shortGuide) const
{
    const QString fmt = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    // panels write the wall-clock texts in their own zone; the timestamps stay epoch seconds
    const qint64 start = listing.value(QStringLiteral("start_timestamp")).toVariant().toLongLong();
    // Going through a variant reads the timestamp whether it was stored as text or as a number. A
    // missing one gives 0, and the listing's own texts are then left as they were.
    const qint64 stop = listing.value(QStringLiteral("stop_timestamp")).toVariant().toLongLong();
    if (start > 0)
        listing.insert(QStringLiteral("start"), panelWallClock(QDateTime::fromSecsSinceEpoch(start, Qt::UTC)).toString(fmt));
    if (stop > 0) {
        // With the zone Europe/Paris, a programme ending at 21:00 UTC on 15 July is written as
        // 23:00:00, while its timestamp does not change.
        const QString end = panelWallClock(QDateTime::fromSecsSinceEpoch(stop, Qt::UTC)).toString(fmt);
        listing.insert(QStringLiteral("end"), end);
        if (shortGuide)
            listing.insert(QStringLiteral("stop"), end);
    }
    const auto timestamp = [&](qint64 seconds) {
        return m_family == Family::xui ? QJsonValue(seconds) : QJsonValue(QString::number(seconds));
    };
    if (start > 0)
        listing.insert(QStringLiteral("start_timestamp"), timestamp(start));
    if (stop > 0)
        listing.insert(QStringLiteral("stop_timestamp"), timestamp(stop));
    // The timestamps are removed only after the texts were worked out from them. A client then has
    // just the wall-clock texts and needs the panel's zone to read them rightly.
    if (shortGuide && m_shortGuideTextOnly) {
        listing.remove(QStringLiteral("start_timestamp"));
        listing.remove(QStringLiteral("stop_timestamp"));
    }
    // XUI's short guide leaves out the archive fields its archive table keeps
    if (m_family == Family::xui && shortGuide) {
        listing.remove(QStringLiteral("now_playing"));
        listing.remove(QStringLiteral("has_archive"));
    }
    return listing;
}

QJsonObject FakeXtreamPanel::shortEpgAnswer(qint64 streamId, const QString &limit) const
{
    bool ok = false;
    // A limit that is missing, not a number, zero or negative gives four listings.
    int count = limit.toInt(&ok);
    if (!ok || count <= 0)
        count = 4;
    std::lock_guard lock(m_panelMutex);
    QJsonArray out;
    // The demo guide is used for channels without a guide of their own. The check asks whether an
    // entry exists, not whether it is empty, so a test can give a channel no programmes at all.
    const QJsonArray listings = m_demoGuide && !m_shortEpg.contains(streamId) ? demoShortGuide(streamId) : m_shortEpg.value(streamId);
    for (const QJsonValue &v : listings) {
        if (out.size() >= count)
            break;
        out.append(guideListing(v.toObject(), true));
    }
    return QJsonObject{{"epg_listings", out}};
}

// Works as the short guide does but sends every listing, with no limit, and keeps the archive
// fields for both families.
QJsonObject FakeXtreamPanel::archiveEpgAnswer(qint64 streamId) const
{
    std::lock_guard lock(m_panelMutex);
    QJsonArray out;
    const QJsonArray listings = m_demoGuide && !m_archiveEpg.contains(streamId) ? demoArchiveGuide(streamId) : m_archiveEpg.value(streamId);
    for (const QJsonValue &v : listings)
        out.append(guideListing(v.toObject(), false));
    return QJsonObject{{"epg_listings", out}};
}

FakeReply FakeXtreamPanel::playerApi(const FakeRequest &request)
{
    // The sample answers name their artwork on a made-up host; the panel draws it itself, so an
    // app reading them looks up no name outside this machine.
    FakeReply reply = playerApiAnswer(request);
    static const QByteArray sampleArtHost = QByteArrayLiteral("http://images.example/");
    const QByteArray host = request.header("host");
    if (reply.mode == FakeReply::Mode::normal && !host.isEmpty() && reply.body.contains(sampleArtHost))
        reply.body.replace(sampleArtHost, "http://" + host + "/images/");
    return reply;
}

FakeReply FakeXtreamPanel::playerApiAnswer(const FakeRequest &request)
{
    // A wrong account gets a JSON answer with auth 0 rather than an error status, so a client has
    // to look at this field to learn that the sign-in failed.
    if (!accountMatches(request))
        return fakePanelJsonReply(QJsonObject{{"user_info", QJsonObject{{"auth", 0}}}});
    const QString action = request.param(QStringLiteral("action"));
    {
        // The lock covers just this lookup and is released before the calls below, which take it
        // themselves.
        std::lock_guard lock(m_panelMutex);
        if (auto it = m_rawAnswers.find(action); it != m_rawAnswers.end()) {
            FakeReply reply = FakeReply::json(it->first);
            reply.contentType = it->second;
            return reply;
        }
    }
    if (auto generated = generatedAnswer(action, request.param(QStringLiteral("category_id"))))
        return *generated;
    static const QMap<QString, QString> categoryKinds{{"get_live_categories", "live"},
                                                      {"get_vod_categories", "vod"},
                                                      {"get_series_categories", "series"}};
    static const QMap<QString, QString> streamKinds{
        {"get_live_streams", "live"}, {"get_vod_streams", "vod"}, {"get_series", "series"}};
    if (categoryKinds.contains(action)) {
        std::lock_guard lock(m_panelMutex);
        return fakePanelJsonReply(m_categories.value(categoryKinds.value(action)));
    }
    if (streamKinds.contains(action))
        return fakePanelJsonReply(streamsOf(streamKinds.value(action), request.param(QStringLiteral("category_id"))));
    if (action == QLatin1String("get_vod_info"))
        return fakePanelJsonReply(vodInfoAnswer(request.param(QStringLiteral("vod_id")).toLongLong()));
    if (action == QLatin1String("get_series_info")) {
        const qint64 seriesId = request.param(QStringLiteral("series_id")).toLongLong();
        // Read into a flag within its own block so that the lock is free again when
        // seriesInfoAnswer() takes it.
        bool failing = false;
        {
            std::lock_guard lock(m_panelMutex);
            failing = m_failingSeriesInfo.contains(seriesId);
        }
        if (failing)
            return FakeReply::error(500, QByteArrayLiteral("Internal Server Error"));
        return fakePanelJsonReply(seriesInfoAnswer(seriesId));
    }
    if (action == QLatin1String("get_short_epg"))
        return fakePanelJsonReply(shortEpgAnswer(request.param(QStringLiteral("stream_id")).toLongLong(),
                                                 request.param(QStringLiteral("limit"))));
    if (action == QLatin1String("get_simple_data_table"))
        return fakePanelJsonReply(archiveEpgAnswer(request.param(QStringLiteral("stream_id")).toLongLong()));
    // the sign-in call and every action a panel does not know answer with the account
    return fakePanelJsonReply(authenticateAnswer());
}

// Serves the clip for a playback address. The settings are copied under the lock and the file is
// read after it is released, so a large read does not hold up other requests or the test's
// setters.
FakeReply FakeXtreamPanel::media(const FakeRequest &request, const QString &kind)
{
    QString user, pass, file;
    QByteArray contentType = "video/mp2t";
    bool film = false;
    qint64 chunk = 0;
    std::chrono::milliseconds pause{0};
    {
        std::lock_guard lock(m_panelMutex);
        user = m_username;
        pass = m_password;
        // Films and episodes use the film file once one is set; until then they get the same
        // transport stream as live channels, labelled as such.
        film = (kind == QLatin1String("movie") || kind == QLatin1String("series")) && !m_filmMediaFile.isEmpty();
        file = film ? m_filmMediaFile : m_mediaFile;
        const QString rest = request.path.section(QLatin1Char('/'), -1);
        if (film && rest.endsWith(QLatin1String(".mkv")) && !m_filmMatroskaFile.isEmpty()) {
            file = m_filmMatroskaFile;
            contentType = "video/x-matroska";
        } else if (film) {
            contentType = "video/mp4";
        } else if (kind == QLatin1String("live") && m_bilingualLiveIds.contains(rest.section(QLatin1Char('.'), 0, 0).toLongLong())) {
            file = m_bilingualLiveFile;
        }
        chunk = m_mediaChunk;
        pause = m_mediaPause;
    }
    // the decoded path must hold the account exactly: a secret that was not encoded breaks it
    const QString prefix = QLatin1Char('/') + kind + QLatin1Char('/') + user + QLatin1Char('/') + pass + QLatin1Char('/');
    // An unencoded question mark in the password would end the path early and move the rest into
    // the query. Requiring an empty query along with the exact prefix catches that.
    if (!request.path.startsWith(prefix) || !request.rawQuery.isEmpty())
        return FakeReply::error(401, QByteArrayLiteral("Unauthorized"));
    const QString rest = request.path.mid(prefix.size());
    static const QRegularExpression plain(QStringLiteral(R"(^\d+\.[A-Za-z0-9]+$)"));
    // Timeshift addresses hold a length, a start and a stream, as in "60/2026-07-15:20-00/101.ts";
    // the other kinds are just "101.ts". Anything else is answered with 404 although the account
    // was right.
    static const QRegularExpression timeshift(QStringLiteral(R"(^\d+/\d{4}-\d{2}-\d{2}:\d{2}-\d{2}/\d+\.[A-Za-z0-9]+$)"));
    if (!(kind == QLatin1String("timeshift") ? timeshift : plain).match(rest).hasMatch())
        return notFound();
    // The playlist is written without opening the media file, so it is answered even when none is
    // set; the segment request then gets the 404.
    if (rest.endsWith(QLatin1String(".m3u8"))) {
        // one segment beside the playlist: the same stream as transport stream
        const QString segment = rest.section(QLatin1Char('/'), -1).chopped(5) + QStringLiteral(".ts");
        QByteArray playlist = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXT-X-MEDIA-SEQUENCE:0\n"
                              "#EXTINF:10.0,\n" + segment.toUtf8() + "\n";
        // Without the end mark a player treats the playlist as live and keeps asking for it again.
        // Films, episodes and timeshift have an end, so they carry it.
        if (kind != QLatin1String("live"))
            playlist += "#EXT-X-ENDLIST\n";
        return FakeReply::bytes(playlist, "application/vnd.apple.mpegurl");
    }
    QFile f(file);
    if (file.isEmpty() || !f.open(QIODevice::ReadOnly))
        return notFound();
    FakeReply reply = FakeReply::ranged(request, f.readAll(), contentType);
    // Just successful answers, whole (200) or partial (206), are sent in paced chunks; a refused
    // range goes out at once.
    if (chunk > 0 && reply.status / 100 == 2) {
        reply.inChunks(chunk, pause);
        reply.chunksHeld = m_mediaHeld;
    }
    return reply;
}

// Sends media in chunks of this size with a pause between them, to act like a slow line. A chunk
// size of zero or less turns the pacing off.
void FakeXtreamPanel::setMediaPace(qint64 chunkSize, std::chrono::milliseconds pause)
{
    std::lock_guard lock(m_panelMutex);
    m_mediaChunk = chunkSize;
    m_mediaPause = pause;
}

// Decides every request in a fixed order: refused agents, replies for the next request, scripts
// for one action, then the path's normal answer. The lock covers only the first three, because the
// methods called afterwards take it themselves.
FakeReply FakeXtreamPanel::unmatched(const FakeRequest &request)
{
    {
        std::lock_guard lock(m_panelMutex);
        if (!m_refusedAgent.isEmpty() && request.userAgent() == m_refusedAgent)
            return m_refuseWithHtml ? forbiddenHtml() : FakeReply::error(403, QByteArrayLiteral("Forbidden"));
        // Taken from the front before the path is looked at, so a scripted reply can stand in for
        // any kind of answer, media included.
        if (!m_script.empty()) {
            FakeReply reply = m_script.front();
            m_script.pop_front();
            return reply;
        }
        if (request.path == QLatin1String("/player_api.php")) {
            const QString action = request.param(QStringLiteral("action"));
            const QString category = request.param(QStringLiteral("category_id"));
            for (auto it = m_actionScripts.begin(); it != m_actionScripts.end(); ++it) {
                if (it->action != action || (it->categoryId && *it->categoryId != category))
                    continue;
                // The reply is copied before the script may be erased, since erasing it destroys
                // the original. A script added with a count of 2 answers two matching calls and is
                // removed with the second.
                FakeReply reply = it->reply;
                if (--it->times <= 0)
                    m_actionScripts.erase(it);
                return reply;
            }
        }
    }
    if (request.path == QLatin1String("/player_api.php"))
        return playerApi(request);
    if (request.path == QLatin1String("/xmltv.php")) {
        // Here a wrong account gets a plain 401, unlike player_api.php with its auth field. The
        // check comes before the lock because accountMatches() takes it.
        if (!accountMatches(request))
            return FakeReply::error(401, QByteArrayLiteral("Unauthorized"));
        std::lock_guard lock(m_panelMutex);
        if (m_generatedGuide) {
            FakeReply reply = FakeReply::stream(fakeGuidePieces(m_generatedGuide->first, m_generatedGuide->second),
                                                "application/xml; charset=utf-8");
            reply.chunkDelay = m_pieceDelay;
            // Has to follow the same flag that was passed to the piece maker: the header tells the
            // client to unpack the body, which would fail on plain XML.
            if (m_generatedGuide->second)
                reply.withHeader("Content-Encoding", "gzip");
            return reply;
        }
        return FakeReply::bytes(m_xmltv, "application/xml; charset=utf-8");
    }
    if (request.path == QLatin1String("/get.php"))
        return m3uPlaylist(request);
    // film posters and show covers, drawn on request: "/posters/<stream id>.bmp", "/posters/series-<id>.bmp"
    if (request.path.startsWith(QLatin1String("/posters/")) && request.path.endsWith(QLatin1String(".bmp")))
        return FakeReply::bytes(fakePosterImage(request.path), "image/bmp");
    // the sample answers' artwork, whatever its name says
    if (request.path.startsWith(QLatin1String("/images/")))
        return FakeReply::bytes(fakePosterImage(request.path), "image/bmp");
    // The slash on both sides makes the whole folder name count, so "/live/..." is media and
    // "/livestream" falls through to the 404 below.
    for (const char *kind : {"live", "movie", "series", "timeshift"}) {
        if (request.path.startsWith(QLatin1Char('/') + QLatin1String(kind) + QLatin1Char('/')))
            return media(request, QLatin1String(kind));
    }
    return notFound();
}

} // namespace tavoro::fakes
