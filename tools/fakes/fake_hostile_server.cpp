#include "fake_hostile_server.h"

#include <QJsonArray>
#include <QJsonObject>

#include <zlib.h>

#include <memory>

namespace tavoro::fakes {

namespace {

constexpr qsizetype kPieceBytes = 64 * 1024;

// Deflates zeros a megabyte at a time; one per request, called on that request's server thread.
class GzipZeros {
public:
    explicit GzipZeros(std::optional<qint64> unpacked) : m_left(unpacked)
    {
        deflateInit2(&m_zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    }
    ~GzipZeros() { deflateEnd(&m_zs); }
    GzipZeros(const GzipZeros &) = delete;
    GzipZeros &operator=(const GzipZeros &) = delete;

    std::optional<QByteArray> next()
    {
        if (m_done)
            return std::nullopt;
        static const QByteArray zeros(1 << 20, '\0');
        const qint64 take = m_left ? std::min<qint64>(*m_left, zeros.size()) : zeros.size();
        const bool last = m_left && *m_left == take;
        if (m_left)
            *m_left -= take;
        QByteArray out(kPieceBytes, Qt::Uninitialized);
        qsizetype used = 0;
        m_zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
        m_zs.avail_in = uInt(take);
        int status = Z_OK;
        do {
            if (used == out.size())
                out.resize(out.size() * 2);
            m_zs.next_out = reinterpret_cast<Bytef *>(out.data() + used);
            m_zs.avail_out = uInt(out.size() - used);
            status = deflate(&m_zs, last ? Z_FINISH : Z_NO_FLUSH);
            used = out.size() - qsizetype(m_zs.avail_out);
        } while (m_zs.avail_in > 0 || (last && status != Z_STREAM_END));
        m_done = last;
        out.truncate(used);
        return out;
    }

private:
    z_stream m_zs{};
    std::optional<qint64> m_left;
    bool m_done{false};
};

QByteArray hostileRecord(const QString &action, qint64 n, int categories)
{
    const QByteArray id = QByteArray::number(n);
    const QByteArray category = QByteArray::number(1 + n % std::max(1, categories));
    if (action == QLatin1String("get_series"))
        return R"({"num":)" + id + R"(,"name":"Show )" + id + R"(","series_id":)" + id +
               R"(,"cover":"http://img.example/s.jpg","plot":"","rating":"7","category_id":")" + category + R"("})";
    const QByteArray type = action == QLatin1String("get_live_streams") ? "live" : "movie";
    return R"({"num":)" + id + R"(,"name":"Title )" + id + R"(","stream_type":")" + type + R"(","stream_id":)" + id +
           R"(,"stream_icon":"http://img.example/)" + id + R"(.jpg","rating":"6.5","added":"1700000000","category_id":")" +
           category + R"(","container_extension":"mkv","custom_sid":"","direct_source":""})";
}

QByteArray hostileEntry(qint64 n)
{
    const QByteArray id = QByteArray::number(n);
    return "#EXTINF:-1 tvg-id=\"ch" + id + "\" group-title=\"Live " + QByteArray::number(n % 5) + "\",Channel " + id +
           "\nhttp://stream.example/live/u/p/" + id + ".ts\n";
}

} // namespace

const char *hostileModeName(HostileMode mode)
{
    switch (mode) {
    case HostileMode::healthy: return "healthy";
    case HostileMode::endless: return "endless";
    case HostileMode::trickle: return "trickle";
    case HostileMode::gzipBombFile: return "gzipBombFile";
    case HostileMode::gzipBombEncoding: return "gzipBombEncoding";
    case HostileMode::truncated: return "truncated";
    case HostileMode::silent: return "silent";
    }
    return "?";
}

std::function<std::optional<QByteArray>(qint64)> gzipZerosProducer(std::optional<qint64> unpacked, bool oneMember)
{
    if (!unpacked || oneMember) {
        auto state = std::make_shared<GzipZeros>(unpacked);
        return [state](qint64) { return state->next(); };
    }
    // a file may hold many members, as gunzip reads them: one megabyte's member, repeated, costs
    // the server nothing however large the bomb
    static const QByteArray member = [] {
        GzipZeros one(qint64(1) << 20);
        return one.next().value_or(QByteArray());
    }();
    const qint64 members = (*unpacked + (qint64(1) << 20) - 1) >> 20;
    constexpr qint64 perPiece = 64;
    return [members, perPiece](qint64 i) -> std::optional<QByteArray> {
        const qint64 from = i * perPiece;
        if (from >= members)
            return std::nullopt;
        return member.repeated(qsizetype(std::min(perPiece, members - from)));
    };
}

FakeHostileServer::FakeHostileServer(HostileMode mode) : m_mode(mode)
{
    install();
}

FakeHostileServer::~FakeHostileServer()
{
    stop();
}

void FakeHostileServer::setMode(HostileMode mode)
{
    std::lock_guard lock(m_lock);
    m_mode = mode;
}

HostileMode FakeHostileServer::mode() const
{
    std::lock_guard lock(m_lock);
    return m_mode;
}

void FakeHostileServer::setTricklePause(std::chrono::milliseconds pause)
{
    std::lock_guard lock(m_lock);
    m_tricklePause = pause;
}

void FakeHostileServer::setBombBytes(std::optional<qint64> bytes)
{
    std::lock_guard lock(m_lock);
    m_bombBytes = bytes;
}

void FakeHostileServer::setCategoryCount(int count)
{
    std::lock_guard lock(m_lock);
    m_categories = count;
}

void FakeHostileServer::setHostileCategories(bool hostile)
{
    std::lock_guard lock(m_lock);
    m_hostileCategories = hostile;
}

QByteArray FakeHostileServer::healthyList(const QString &action) const
{
    int categories = 0;
    {
        std::lock_guard lock(m_lock);
        categories = m_categories;
    }
    QByteArray out("[");
    for (int n = 0; n < categories * 3; ++n)
        out += (n ? "," : "") + hostileRecord(action, n + 1, categories);
    return out + "]";
}

QByteArray FakeHostileServer::healthyPlaylist() const
{
    QByteArray out("#EXTM3U\n");
    for (int n = 0; n < 15; ++n)
        out += hostileEntry(n + 1);
    return out;
}

FakeReply FakeHostileServer::hostile(QByteArray healthy, QByteArray contentType,
                                     const std::function<std::optional<QByteArray>(qint64)> &endless)
{
    HostileMode mode;
    std::chrono::milliseconds pause;
    std::optional<qint64> bomb;
    {
        std::lock_guard lock(m_lock);
        mode = m_mode;
        pause = m_tricklePause;
        bomb = m_bombBytes;
    }
    switch (mode) {
    case HostileMode::healthy:
        return FakeReply::bytes(std::move(healthy), std::move(contentType));
    case HostileMode::endless:
        return FakeReply::stream(endless, std::move(contentType));
    case HostileMode::trickle: {
        FakeReply reply = FakeReply::stream(
            [body = std::move(healthy)](qint64 i) -> std::optional<QByteArray> {
                if (i >= body.size())
                    return std::nullopt;
                return body.mid(i, 1);
            },
            std::move(contentType));
        reply.chunkDelay = pause;
        return reply;
    }
    case HostileMode::gzipBombFile:
        return FakeReply::stream(gzipZerosProducer(bomb, false), "application/gzip");
    case HostileMode::gzipBombEncoding:
        // a type the server library never compresses, or it would wrap the bomb in a second gzip
        return FakeReply::stream(gzipZerosProducer(bomb, true), "application/octet-stream")
            .withHeader("Content-Encoding", "gzip");
    case HostileMode::truncated: {
        const qint64 half = healthy.size() / 2;
        FakeReply reply = FakeReply::truncated(std::move(healthy), half);
        reply.contentType = std::move(contentType);
        return reply;
    }
    case HostileMode::silent: {
        FakeReply reply = FakeReply::stalled(std::move(healthy), 0);
        reply.contentType = std::move(contentType);
        return reply;
    }
    }
    return FakeReply::error(500);
}

void FakeHostileServer::install()
{
    route("GET", QStringLiteral("/player_api.php"), [this](const FakeRequest &request) {
        const QString action = request.param(QStringLiteral("action"));
        if (action.isEmpty()) {
            const QJsonObject user{{"auth", 1}, {"status", "Active"}, {"username", request.param("username")},
                                   {"max_connections", "1"}, {"active_cons", "0"}};
            const QJsonObject server{{"url", "127.0.0.1"}, {"port", QString::number(port())}, {"timezone", "UTC"}};
            return FakeReply::json(QJsonDocument(QJsonObject{{"user_info", user}, {"server_info", server}}));
        }
        if (action.endsWith(QLatin1String("_categories"))) {
            int count = 0;
            bool hostileCategories = false;
            {
                std::lock_guard lock(m_lock);
                count = m_categories;
                hostileCategories = m_hostileCategories;
            }
            QJsonArray list;
            for (int n = 1; n <= count; ++n)
                list.append(QJsonObject{{"category_id", QString::number(n)},
                                        {"category_name", QStringLiteral("Group %1").arg(n)}, {"parent_id", 0}});
            if (!hostileCategories)
                return FakeReply::json(QJsonDocument(list));
            auto endless = [](qint64 i) -> std::optional<QByteArray> {
                QByteArray piece = i == 0 ? QByteArray("[") : QByteArray();
                for (qint64 n = i * 1000; piece.size() < kPieceBytes; ++n)
                    piece += R"({"category_id":")" + QByteArray::number(n + 1) + R"(","category_name":"Group )" +
                             QByteArray::number(n + 1) + R"(","parent_id":0},)";
                return piece;
            };
            return hostile(QJsonDocument(list).toJson(QJsonDocument::Compact), "application/json", endless);
        }
        if (action != QLatin1String("get_live_streams") && action != QLatin1String("get_vod_streams") &&
            action != QLatin1String("get_series"))
            return FakeReply::json(QByteArray("[]"));
        int categories = 0;
        {
            std::lock_guard lock(m_lock);
            categories = m_categories;
        }
        auto endless = [action, categories](qint64 i) -> std::optional<QByteArray> {
            QByteArray piece = i == 0 ? QByteArray("[") : QByteArray();
            for (qint64 n = i * 100; piece.size() < kPieceBytes; ++n)
                piece += hostileRecord(action, n + 1, categories) + ',';
            return piece;
        };
        QByteArray healthy = healthyList(action);
        if (const QString category = request.param(QStringLiteral("category_id")); !category.isEmpty()) {
            QJsonArray kept;
            for (const QJsonValue &entry : QJsonDocument::fromJson(healthy).array())
                if (entry[QStringLiteral("category_id")].toString() == category)
                    kept.append(entry);
            healthy = QJsonDocument(kept).toJson(QJsonDocument::Compact);
        }
        return hostile(std::move(healthy), "application/json", endless);
    });
    route("GET", QStringLiteral("/playlist.m3u"), [this](const FakeRequest &) {
        auto endless = [](qint64 i) -> std::optional<QByteArray> {
            QByteArray piece = i == 0 ? QByteArray("#EXTM3U\n") : QByteArray();
            for (qint64 n = i * 1000; piece.size() < kPieceBytes; ++n)
                piece += hostileEntry(n + 1);
            return piece;
        };
        return hostile(healthyPlaylist(), "audio/x-mpegurl", endless);
    });
}

} // namespace tavoro::fakes
