#include "fake_m3u_playlist.h"

#include <zlib.h>

namespace tavoro::fakes {

QByteArray fakeM3uPlaylist(const FakeM3uShape &shape)
{
    QByteArray out("#EXTM3U\n");
    out.reserve(qsizetype(shape.live + shape.movies + shape.episodes) * 200);
    const auto group = [&shape](int i) { return QByteArray::number(shape.firstGroup + i % std::max(1, shape.groups)); };
    for (int i = 0; i < shape.live; ++i)
        out += "#EXTINF:-1 tvg-id=\"ch" + QByteArray::number(i) + ".tv\" tvg-logo=\"http://img.example/ch" +
               QByteArray::number(i) + ".png\" group-title=\"Live " + group(i) + "\",Channel " + QByteArray::number(i) +
               "\nhttp://stream.example/live/u/p/" + QByteArray::number(i) + ".ts\n";
    for (int i = 0; i < shape.movies; ++i)
        out += "#EXTINF:-1 tvg-logo=\"http://img.example/m" + QByteArray::number(i) + ".jpg\" group-title=\"Films " +
               group(i) + "\",Film number " + QByteArray::number(i) + " (" + QByteArray::number(1980 + i % 40) +
               ")\nhttp://stream.example/movie/u/p/" + QByteArray::number(i) + ".mp4\n";
    for (int i = 0; i < shape.episodes; ++i) {
        const int show = i / 10;
        out += "#EXTINF:-1 group-title=\"Shows " + group(show) + "\",Show " + QByteArray::number(show) + " S0" +
               QByteArray::number(1 + (i % 10) / 5) + "E0" + QByteArray::number(1 + i % 5) +
               "\nhttp://stream.example/series/u/p/" + QByteArray::number(i) + ".mkv\n";
    }
    return out;
}

QByteArray gzipBytes(const QByteArray &plain)
{
    z_stream zs{};
    deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&zs, uLong(plain.size()))) + 32, Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.constData()));
    zs.avail_in = uInt(plain.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(qsizetype(zs.total_out));
    deflateEnd(&zs);
    return out;
}

FakeM3uPlaylistServer::FakeM3uPlaylistServer(QByteArray playlist) : m_playlist(std::move(playlist))
{
    install();
}

FakeM3uPlaylistServer::~FakeM3uPlaylistServer()
{
    stop();
}

void FakeM3uPlaylistServer::setPlaylist(QByteArray playlist)
{
    std::lock_guard lock(m_lock);
    m_playlist = std::move(playlist);
}

QByteArray FakeM3uPlaylistServer::playlist() const
{
    std::lock_guard lock(m_lock);
    return m_playlist;
}

void FakeM3uPlaylistServer::setSlowPace(qint64 pieceBytes, std::chrono::milliseconds pause)
{
    std::lock_guard lock(m_lock);
    m_slowPiece = pieceBytes;
    m_slowPause = pause;
}

void FakeM3uPlaylistServer::install()
{
    const QByteArray m3uType("audio/x-mpegurl");
    route("GET", QStringLiteral("/plain.m3u"), [this, m3uType](const FakeRequest &) {
        return FakeReply::bytes(playlist(), m3uType);
    });
    route("GET", QStringLiteral("/playlist.m3u.gz"), [this](const FakeRequest &) {
        return FakeReply::bytes(gzipBytes(playlist()), "application/gzip");
    });
    route("GET", QStringLiteral("/encoded.m3u"), [this, m3uType](const FakeRequest &) {
        return FakeReply::bytes(gzipBytes(playlist()), m3uType).withHeader("Content-Encoding", "gzip");
    });
    route("GET", QStringLiteral("/redirect.m3u"), [this](const FakeRequest &) {
        FakeReply reply = FakeReply::text({}, 302);
        return reply.withHeader("Location", url(QStringLiteral("/plain.m3u")).toEncoded());
    });
    route("GET", QStringLiteral("/slow.m3u"), [this, m3uType](const FakeRequest &) {
        std::lock_guard lock(m_lock);
        return FakeReply::bytes(m_playlist, m3uType).inChunks(m_slowPiece, m_slowPause);
    });
    route("GET", QStringLiteral("/stalled.m3u"), [this](const FakeRequest &) {
        const QByteArray body = playlist();
        return FakeReply::stalled(body, body.size() / 2);
    });
    route("GET", QStringLiteral("/truncated.m3u"), [this](const FakeRequest &) {
        const QByteArray body = playlist();
        return FakeReply::truncated(body, body.size() / 2);
    });
    route("GET", QStringLiteral("/page.html"), [](const FakeRequest &) {
        return FakeReply::bytes("<!DOCTYPE html>\n<html><head><title>Account suspended</title></head>"
                                "<body><h1>Your account is suspended</h1></body></html>\n",
                                "text/html; charset=utf-8");
    });
    route("GET", QStringLiteral("/empty.m3u"), [m3uType](const FakeRequest &) {
        return FakeReply::bytes("#EXTM3U\n", m3uType);
    });
    route("GET", QStringLiteral("/missing.m3u"), FakeReply::error(404, "not found"));
}

} // namespace tavoro::fakes
