/*
 * Feeds in-memory files to readM3uBody and checks what comes back: the body's bytes, or nullopt
 * when the data is broken or passes the cap. The gzip input is made with zlib here, and for cut
 * streams a single inflate call gives the expected length, so the chunked reader is measured
 * against zlib itself.
 */
#include "core/playlist_refresh/m3u_catalog_writer.h"

#include <QBuffer>

#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>

namespace tavoro {
namespace {

QByteArray gzipped(const QByteArray &raw)
{
    z_stream zs{};
    // Adding 16 to the 15 window bits makes zlib write a gzip header and trailer instead of its
    // own. The output has deflateBound's worst case as room, so one Z_FINISH call must reach the
    // end of the stream.
    EXPECT_EQ(deflateInit2(&zs, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    QByteArray out(qsizetype(deflateBound(&zs, uLong(raw.size()))) + 32, Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(raw.constData()));
    zs.avail_in = uInt(raw.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    out.truncate(qsizetype(zs.total_out));
    deflateEnd(&zs);
    return out;
}

// What a single inflate over the whole input gives, as far as the input goes.
QByteArray inflatedAtOnce(const QByteArray &gz, qsizetype room)
{
    z_stream zs{};
    inflateInit2(&zs, 15 + 32);
    QByteArray out(room, Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(gz.constData()));
    zs.avail_in = uInt(gz.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    // The result is left unchecked because a cut input cannot reach the stream's end; total_out
    // still counts what was produced.
    inflate(&zs, Z_FINISH);
    out.truncate(qsizetype(zs.total_out));
    inflateEnd(&zs);
    return out;
}

std::optional<QByteArray> read(QByteArray bytes, qint64 maxBytes = 1 << 24)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return readM3uBody(buffer, maxBytes);
}

const QByteArray kPlaylist = "#EXTM3U\n#EXTINF:-1 group-title=\"News\",One\nhttp://example.net/1.ts\n";
const QByteArray kMore = "#EXTINF:-1 group-title=\"News\",Two\nhttp://example.net/2.ts\n";

TEST(M3uBodyRead, PlainAndGzipFilesReadAsGunzipReadsThem)
{
    struct Case {
        const char *name;
        QByteArray file;
        std::optional<QByteArray> body;
    };
    QByteArray corrupt = gzipped(kPlaylist);
    // The gzip header written here takes 10 bytes, so index 12 falls inside the deflate data and
    // the file is still recognised as gzip.
    corrupt[12] = char(0xff);
    const QList<Case> cases{
        {"plain", kPlaylist, kPlaylist},
        {"gzip", gzipped(kPlaylist), kPlaylist},
        {"concatenated members", gzipped(kPlaylist) + gzipped(kMore), kPlaylist + kMore},
        {"trailing bytes that are no member", gzipped(kPlaylist) + "junk", kPlaylist},
        {"broken deflate data", corrupt, std::nullopt},
        {"empty file", QByteArray(), QByteArray()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read(c.file), c.body);
    }
}

TEST(M3uBodyRead, TheCapHoldsForPlainAndInflatedBytes)
{
    const QByteArray big(300 * 1024, 'x');
    // The cap is inclusive: 307200 bytes pass at a cap of 307200 and are refused at 307199.
    EXPECT_EQ(read(big, big.size()), big);
    EXPECT_EQ(read(big, big.size() - 1), std::nullopt);
    EXPECT_EQ(read(gzipped(big), big.size()), big);
    EXPECT_EQ(read(gzipped(big), big.size() - 1), std::nullopt);
    // The cap covers the members together: the second one alone would just fit, and the first
    // pushes the sum over.
    EXPECT_EQ(read(gzipped(kPlaylist) + gzipped(big), big.size()), std::nullopt);
}

TEST(M3uBodyRead, ACutStreamGivesEverythingItsBytesHold)
{
    // A long run: a few input bytes stand for more output than one read chunk takes, so a cut
    // can fall where inflate still holds output for bytes it has already consumed.
    const QByteArray raw(600 * 1000, '\0');
    const QByteArray gz = gzipped(raw);
    // Starting at 10 leaves the bare header, which must give an empty body and not nullopt.
    for (qsizetype cut = 10; cut < gz.size(); ++cut) {
        const QByteArray head = gz.left(cut);
        const std::optional<QByteArray> body = read(head);
        ASSERT_TRUE(body) << cut;
        ASSERT_EQ(body->size(), inflatedAtOnce(head, raw.size()).size()) << cut;
    }
}

} // namespace
} // namespace tavoro
