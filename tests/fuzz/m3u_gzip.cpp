// Gzip playlists as the M3U refresh reads them: inflated in chunks under the size cap, then
// parsed. The chunked reader must give what inflating the whole input at once gives, however the
// device splits its reads; the input's length sets the read size, so seeds are plain gzip files.

#include "core/catalog/m3u_parser.h"
#include "core/playlist_refresh/m3u_catalog_writer.h"
#include "fuzz_support.h"

#include <QIODevice>

#include <zlib.h>

#include <algorithm>
#include <optional>

using namespace tavoro;

namespace {

// Above the reader's output chunk, so a chunk seam is crossed; small enough to fuzz fast.
constexpr qint64 kCap = 320 * 1024;

// A file that hands out at most `step` bytes a read, as a slow pipe would.
class TrickleDevice : public QIODevice {
public:
    TrickleDevice(QByteArray data, qint64 step) : m_data(std::move(data)), m_step(step) {}
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *out, qint64 max) override
    {
        const qint64 n = std::min({max, m_step, qint64(m_data.size()) - m_pos});
        std::copy_n(m_data.constData() + m_pos, n, out);
        m_pos += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_step;
    qint64 m_pos{0};
};

bool startsGzipMember(const z_stream &zs)
{
    return zs.avail_in >= 2 && zs.next_in[0] == 0x1f && zs.next_in[1] == 0x8b;
}

// The whole input inflated in one call per member into one output area.
std::optional<QByteArray> inflateAtOnce(QByteArray in)
{
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK)
        return std::nullopt;
    QByteArray out(kCap + 1, Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef *>(in.data());
    zs.avail_in = uInt(in.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    bool broken = false;
    for (;;) {
        const int status = inflate(&zs, Z_FINISH);
        if (status == Z_STREAM_END && startsGzipMember(zs) && zs.avail_out > 0) {
            inflateReset(&zs);
            continue;
        }
        broken = status != Z_STREAM_END && status != Z_BUF_ERROR && status != Z_OK;
        break;
    }
    const qint64 produced = out.size() - zs.avail_out;
    inflateEnd(&zs);
    if (broken || produced > kCap)
        return std::nullopt;
    out.truncate(produced);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const qint64 step = 2 + qint64(size * 7 % 509);
    const QByteArray file = fuzz::bytes(data, size);
    TrickleDevice device(file, step);
    device.open(QIODevice::ReadOnly);
    const std::optional<QByteArray> body = readM3uBody(device, kCap);
    if (file.startsWith("\x1f\x8b")) {
        const std::optional<QByteArray> reference = inflateAtOnce(file);
        fuzz::check(body.has_value() == reference.has_value(), "chunked and whole inflating agree on failure");
        fuzz::check(!body || *body == *reference, "chunked and whole inflating give the same bytes");
    } else if (file.size() <= kCap) {
        fuzz::check(body && *body == file, "a plain file is read as it is");
    }
    if (body) {
        fuzz::check(body->size() <= kCap, "the cap holds");
        const M3uCatalog catalog = parseM3uPlaylistUtf8(*body);
        (void)catalog;
    }
    return 0;
}
