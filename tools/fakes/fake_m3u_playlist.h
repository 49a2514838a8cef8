// M3U playlists as providers serve them: generated text of live channels, films and episodes in
// groups, and a loopback server that answers it plain, gzip-compressed (as a file or as a content
// encoding), through a redirect, slowly, stalled, cut short, as an HTML page or empty.
#pragma once

#include "fake_server.h"

#include <QByteArray>

namespace tavoro::fakes {

struct FakeM3uShape {
    int live{30};
    int movies{30};
    int episodes{30};
    // entries of a kind are spread over this many groups
    int groups{5};
    // first group number; a playlist with other group numbers shares no category with this one
    int firstGroup{0};
};

QByteArray fakeM3uPlaylist(const FakeM3uShape &shape);
QByteArray gzipBytes(const QByteArray &plain);

// Routes: /plain.m3u, /playlist.m3u.gz (a gzip file), /encoded.m3u (Content-Encoding: gzip),
// /redirect.m3u (302 to /plain.m3u), /slow.m3u (small pieces with pauses), /stalled.m3u (goes
// silent half way), /truncated.m3u (connection closed half way), /page.html (an HTML error page
// with status 200), /empty.m3u (a bare header), /missing.m3u (404).
class FakeM3uPlaylistServer : public FakeServer {
public:
    explicit FakeM3uPlaylistServer(QByteArray playlist = fakeM3uPlaylist({}));
    ~FakeM3uPlaylistServer() override;

    // Served by every playlist route from now on.
    void setPlaylist(QByteArray playlist);
    QByteArray playlist() const;
    // /slow.m3u: pieces of this size with this pause before each
    void setSlowPace(qint64 pieceBytes, std::chrono::milliseconds pause);

private:
    void install();

    mutable std::mutex m_lock;
    QByteArray m_playlist;
    qint64 m_slowPiece{4096};
    std::chrono::milliseconds m_slowPause{20};
};

} // namespace tavoro::fakes
