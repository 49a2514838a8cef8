#include "fake_xtream_panel.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimeZone>

namespace tavoro::fakes {

namespace {

QByteArray fakePanelJson(const QJsonValue &value)
{
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

// PHP panels label JSON with a charset; the label also keeps the loopback server from
// compressing big answers (its brotli at top quality takes seconds per megabyte)
constexpr const char *fakePanelJsonType = "application/json; charset=utf-8";

FakeReply fakePanelJsonReply(const QJsonValue &value)
{
    FakeReply reply = FakeReply::json(fakePanelJson(value));
    reply.contentType = fakePanelJsonType;
    return reply;
}

QString fakePanelBase64(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

} // namespace

FakeXtreamPanel::FakeXtreamPanel()
{
    m_categories.insert(QStringLiteral("live"), sampleCategories(QStringLiteral("live")));
    m_categories.insert(QStringLiteral("vod"), sampleCategories(QStringLiteral("vod")));
    m_categories.insert(QStringLiteral("series"), sampleCategories(QStringLiteral("series")));
    m_streams.insert(QStringLiteral("live"), sampleLiveStreams());
    m_streams.insert(QStringLiteral("vod"), sampleVodStreams());
    m_streams.insert(QStringLiteral("series"), sampleSeries());
    m_xmltv = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv generator-info-name=\"Xtream Codes\">\n"
        "<channel id=\"france2.fr\"><display-name>France 2</display-name></channel>\n"
        "<programme start=\"20260715200000 +0000\" stop=\"20260715210000 +0000\" channel=\"france2.fr\">"
        "<title>Journal de 20h</title><desc>Les titres du jour.</desc></programme>\n</tv>\n");
}

FakeXtreamPanel::~FakeXtreamPanel()
{
    stop();
}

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

void FakeXtreamPanel::setServerTime(const QDateTime &utc)
{
    std::lock_guard lock(m_panelMutex);
    m_serverTime = utc.toUTC();
}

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

void FakeXtreamPanel::setRawAnswer(const QString &action, const QByteArray &body, QByteArray contentType)
{
    std::lock_guard lock(m_panelMutex);
    m_rawAnswers.insert(action, {body, contentType});
}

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

void FakeXtreamPanel::refuseUserAgent(const QByteArray &agent, bool html)
{
    std::lock_guard lock(m_panelMutex);
    m_refusedAgent = agent;
    m_refuseWithHtml = html;
}

void FakeXtreamPanel::scriptNext(const FakeReply &reply, int times)
{
    std::lock_guard lock(m_panelMutex);
    for (int i = 0; i < times; ++i)
        m_script.push_back(reply);
}

void FakeXtreamPanel::clearScript()
{
    std::lock_guard lock(m_panelMutex);
    m_script.clear();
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

QJsonArray FakeXtreamPanel::sampleCategories(const QString &kind)
{
    if (kind == QLatin1String("live"))
        return QJsonArray{QJsonObject{{"category_id", "1"}, {"category_name", "FR | Généralistes"}, {"parent_id", 0}},
                          QJsonObject{{"category_id", "2"}, {"category_name", "UK | News"}, {"parent_id", 0}}};
    if (kind == QLatin1String("vod"))
        return QJsonArray{QJsonObject{{"category_id", "10"}, {"category_name", "Films | Action"}, {"parent_id", 0}}};
    return QJsonArray{QJsonObject{{"category_id", "20"}, {"category_name", "Séries | Drame"}, {"parent_id", 0}}};
}

QJsonArray FakeXtreamPanel::sampleLiveStreams()
{
    return QJsonArray{
        QJsonObject{{"num", 1}, {"name", "FR: France 2 HD"}, {"stream_type", "live"}, {"stream_id", 101},
                    {"stream_icon", "http://logos.example/france2.png"}, {"epg_channel_id", "france2.fr"},
                    {"added", "1688000000"}, {"is_adult", "0"}, {"category_id", "1"}, {"category_ids", QJsonArray{1}},
                    {"custom_sid", ""}, {"tv_archive", 1}, {"direct_source", ""}, {"tv_archive_duration", "7"}},
        QJsonObject{{"num", 2}, {"name", "UK: BBC News"}, {"stream_type", "live"}, {"stream_id", "102"},
                    {"stream_icon", ""}, {"epg_channel_id", QJsonValue::Null}, {"added", "1688000100"},
                    {"is_adult", 0}, {"category_id", "2"}, {"custom_sid", QJsonValue::Null}, {"tv_archive", 0},
                    {"direct_source", ""}, {"tv_archive_duration", 0}},
    };
}

QJsonArray FakeXtreamPanel::sampleVodStreams()
{
    return QJsonArray{
        QJsonObject{{"num", 1}, {"name", "Heat (1995)"}, {"stream_type", "movie"}, {"stream_id", 201},
                    {"stream_icon", "http://images.example/heat.jpg"}, {"rating", "7.9"}, {"rating_5based", 3.95},
                    {"added", "1690000000"}, {"is_adult", "0"}, {"category_id", "10"},
                    {"container_extension", "mkv"}, {"custom_sid", ""}, {"direct_source", ""}},
        QJsonObject{{"num", 2}, {"name", "Ronin"}, {"stream_type", "movie"}, {"stream_id", "202"},
                    {"stream_icon", ""}, {"rating", 6.8}, {"rating_5based", "3.4"}, {"added", "1690000100"},
                    {"category_id", "10"}, {"container_extension", "mp4"}, {"custom_sid", QJsonValue::Null},
                    {"direct_source", ""}},
    };
}

QJsonArray FakeXtreamPanel::sampleSeries()
{
    return QJsonArray{QJsonObject{{"num", 1}, {"name", "The Bureau"}, {"series_id", 301},
                                  {"cover", "http://images.example/bureau.jpg"}, {"plot", "Spies in Paris."},
                                  {"cast", "Mathieu Kassovitz"}, {"director", "Éric Rochant"}, {"genre", "Drama"},
                                  {"releaseDate", "2015-04-27"}, {"last_modified", "1690000200"}, {"rating", "8"},
                                  {"rating_5based", 4}, {"backdrop_path", QJsonArray{"http://images.example/b1.jpg"}},
                                  {"youtube_trailer", ""}, {"episode_run_time", "52"}, {"category_id", "20"}}};
}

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
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        return {};
    const QString out = QDir(folder).filePath(QStringLiteral("sample.ts"));
    QProcess p;
    p.start(ffmpeg, {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                     QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("testsrc=duration=%1:size=160x90:rate=10").arg(seconds), QStringLiteral("-f"),
                     QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=duration=%1").arg(seconds),
                     QStringLiteral("-c:v"), QStringLiteral("mpeg2video"), QStringLiteral("-c:a"),
                     QStringLiteral("mp2"), QStringLiteral("-f"), QStringLiteral("mpegts"), out});
    if (!p.waitForFinished(30000) || p.exitCode() != 0 || !QFile::exists(out))
        return {};
    return out;
}

bool FakeXtreamPanel::accountMatches(const FakeRequest &request) const
{
    std::lock_guard lock(m_panelMutex);
    return request.param(QStringLiteral("username")) == m_username &&
           request.param(QStringLiteral("password")) == m_password;
}

QJsonObject FakeXtreamPanel::authenticateAnswer() const
{
    std::lock_guard lock(m_panelMutex);
    const QDateTime now = m_serverTime.value_or(QDateTime::currentDateTimeUtc());
    QDateTime wall = now;
    const QTimeZone zone(m_timezone.toUtf8());
    if (!m_timezone.isEmpty() && zone.isValid())
        wall = now.toTimeZone(zone);
    QJsonObject user{{"username", m_username},
                     {"password", m_password},
                     {"message", "Welcome to our panel"},
                     {"auth", 1},
                     {"status", "Active"},
                     {"exp_date", "1798761600"},
                     {"is_trial", "0"},
                     {"active_cons", "0"},
                     {"created_at", "1672531200"},
                     {"max_connections", "2"},
                     {"allowed_output_formats", QJsonArray{"m3u8", "ts", "rtmp"}}};
    for (auto it = m_userInfoExtra.begin(); it != m_userInfoExtra.end(); ++it)
        user.insert(it.key(), it.value());
    QJsonObject server{{"url", "127.0.0.1"},
                       {"port", "8080"},
                       {"https_port", "8443"},
                       {"server_protocol", "http"},
                       {"rtmp_port", "8880"},
                       {"timestamp_now", now.toSecsSinceEpoch()},
                       {"time_now", wall.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}};
    if (!m_timezone.isEmpty())
        server.insert(QStringLiteral("timezone"), m_timezone);
    return QJsonObject{{"user_info", user}, {"server_info", server}};
}

QJsonArray FakeXtreamPanel::streamsOf(const QString &kind, const QString &categoryId) const
{
    std::lock_guard lock(m_panelMutex);
    const QJsonArray all = m_streams.value(kind);
    if (categoryId.isEmpty())
        return all;
    QJsonArray out;
    for (const QJsonValue &v : all) {
        const QJsonValue id = v.toObject().value(QStringLiteral("category_id"));
        const QString text = id.isString() ? id.toString() : QString::number(id.toInteger());
        if (text == categoryId)
            out.append(v);
    }
    return out;
}

FakeReply FakeXtreamPanel::playerApi(const FakeRequest &request)
{
    if (!accountMatches(request))
        return fakePanelJsonReply(QJsonObject{{"user_info", QJsonObject{{"auth", 0}}}});
    const QString action = request.param(QStringLiteral("action"));
    {
        std::lock_guard lock(m_panelMutex);
        if (auto it = m_rawAnswers.find(action); it != m_rawAnswers.end()) {
            FakeReply reply = FakeReply::json(it->first);
            reply.contentType = it->second;
            return reply;
        }
    }
    if (action.isEmpty())
        return fakePanelJsonReply(authenticateAnswer());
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
    if (action == QLatin1String("get_vod_info")) {
        const QString id = request.param(QStringLiteral("vod_id"));
        return fakePanelJsonReply(QJsonObject{
            {"info", QJsonObject{{"movie_image", "http://images.example/heat.jpg"},
                                 {"plot", "A group of professional bank robbers."},
                                 {"cast", "Al Pacino, Robert De Niro"},
                                 {"director", "Michael Mann"},
                                 {"genre", "Crime / Drama"},
                                 {"releasedate", "1995-12-15"},
                                 {"duration_secs", 10200},
                                 {"duration", "02:50:00"},
                                 {"rating", "7.9"},
                                 {"backdrop_path", QJsonArray{"http://images.example/heat-bd.jpg"}},
                                 {"tmdb_id", "949"}}},
            {"movie_data", QJsonObject{{"stream_id", id.toLongLong()},
                                       {"name", "Heat (1995)"},
                                       {"added", "1690000000"},
                                       {"category_id", "10"},
                                       {"container_extension", "mkv"},
                                       {"custom_sid", ""},
                                       {"direct_source", ""}}}});
    }
    if (action == QLatin1String("get_series_info")) {
        const QString id = request.param(QStringLiteral("series_id"));
        auto episode = [](const char *epId, int num, const char *title, int season) {
            return QJsonObject{{"id", epId},
                               {"episode_num", num},
                               {"title", title},
                               {"container_extension", "mkv"},
                               {"info", QJsonObject{{"duration_secs", 3120}, {"duration", "00:52:00"},
                                                    {"plot", "An agent comes back."}, {"movie_image", ""}}},
                               {"custom_sid", ""},
                               {"added", "1690000300"},
                               {"season", season},
                               {"direct_source", ""}};
        };
        return fakePanelJsonReply(QJsonObject{
            {"seasons", QJsonArray{QJsonObject{{"air_date", "2015-04-27"}, {"episode_count", 2}, {"id", 1}, {"name", "Season 1"},
                                               {"season_number", 1}}}},
            {"info", QJsonObject{{"name", "The Bureau"}, {"cover", "http://images.example/bureau.jpg"},
                                 {"plot", "Spies in Paris."}, {"genre", "Drama"}, {"releaseDate", "2015-04-27"},
                                 {"rating", "8"}, {"category_id", "20"}, {"series_id", id.toLongLong()}}},
            {"episodes", QJsonObject{{"1", QJsonArray{episode("3001", 1, "Episode 1", 1), episode("3002", 2, "Episode 2", 1)}}}}});
    }
    if (action == QLatin1String("get_short_epg") || action == QLatin1String("get_simple_data_table")) {
        const qint64 id = request.param(QStringLiteral("stream_id")).toLongLong();
        std::lock_guard lock(m_panelMutex);
        const auto &table = action == QLatin1String("get_short_epg") ? m_shortEpg : m_archiveEpg;
        return fakePanelJsonReply(QJsonObject{{"epg_listings", table.value(id)}});
    }
    return fakePanelJsonReply(QJsonArray{});
}

FakeReply FakeXtreamPanel::media(const FakeRequest &request, const QString &kind)
{
    QString user, pass, file;
    {
        std::lock_guard lock(m_panelMutex);
        user = m_username;
        pass = m_password;
        file = m_mediaFile;
    }
    // the decoded path must hold the account exactly: a secret that was not encoded breaks it
    const QString prefix = QLatin1Char('/') + kind + QLatin1Char('/') + user + QLatin1Char('/') + pass + QLatin1Char('/');
    if (!request.path.startsWith(prefix) || !request.rawQuery.isEmpty())
        return FakeReply::error(401, QByteArrayLiteral("Unauthorized"));
    const QString rest = request.path.mid(prefix.size());
    static const QRegularExpression plain(QStringLiteral(R"(^\d+\.[A-Za-z0-9]+$)"));
    static const QRegularExpression timeshift(QStringLiteral(R"(^\d+/\d{4}-\d{2}-\d{2}:\d{2}-\d{2}/\d+\.[A-Za-z0-9]+$)"));
    if (!(kind == QLatin1String("timeshift") ? timeshift : plain).match(rest).hasMatch())
        return notFound();
    QFile f(file);
    if (file.isEmpty() || !f.open(QIODevice::ReadOnly))
        return notFound();
    return FakeReply::ranged(request, f.readAll(), "video/mp2t");
}

FakeReply FakeXtreamPanel::unmatched(const FakeRequest &request)
{
    {
        std::lock_guard lock(m_panelMutex);
        if (!m_refusedAgent.isEmpty() && request.userAgent() == m_refusedAgent)
            return m_refuseWithHtml ? forbiddenHtml() : FakeReply::error(403, QByteArrayLiteral("Forbidden"));
        if (!m_script.empty()) {
            FakeReply reply = m_script.front();
            m_script.pop_front();
            return reply;
        }
    }
    if (request.path == QLatin1String("/player_api.php"))
        return playerApi(request);
    if (request.path == QLatin1String("/xmltv.php")) {
        if (!accountMatches(request))
            return FakeReply::error(401, QByteArrayLiteral("Unauthorized"));
        std::lock_guard lock(m_panelMutex);
        return FakeReply::bytes(m_xmltv, "application/xml; charset=utf-8");
    }
    for (const char *kind : {"live", "movie", "series", "timeshift"}) {
        if (request.path.startsWith(QLatin1Char('/') + QLatin1String(kind) + QLatin1Char('/')))
            return media(request, QLatin1String(kind));
    }
    return notFound();
}

} // namespace tavoro::fakes
