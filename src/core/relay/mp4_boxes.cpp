/*
 * Builds the MP4 sample entries and codec strings that describe a Matroska track, from its codec
 * and private data or, for AC-3 and E-AC-3, from the header bits of a first audio frame. Payloads
 * are put together first and wrapped from the inside out, so that a box's size is known when its
 * header is written. A bit reader and a bit writer turn packed frame headers into the equally
 * packed configuration boxes. The functions share no state between calls, and a track that cannot
 * be described yields an empty optional.
 */
#include "core/relay/mp4_boxes.h"

#include "core/relay/relay_bytes.h"

#include <cmath>
#include <vector>

namespace tavoro::relay {

namespace {

// Reads bit fields with the most significant bit first. The byte array is held by reference and
// must outlive the reader; a read past its end throws RelayRangeError, which mp4SampleEntry turns
// into an empty result.
class BitReader {
public:
    explicit BitReader(const QByteArray &b, qsizetype bytePos) : m_bytes(b), m_pos(bytePos * 8) {}
    std::uint32_t read(int n)
    {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i, ++m_pos)
            v = (v << 1) | ((checkedByteAt(m_bytes, m_pos / 8) >> (7 - m_pos % 8)) & 1);
        return v;
    }

private:
    const QByteArray &m_bytes;
    qsizetype m_pos;
};

// Gathers bits in an accumulator and emits a byte at every eighth one. bytes() pads an unfinished
// byte with zeros on the right: the three bits 101 alone come out as 0xA0.
class BitWriter {
public:
    void write(std::uint32_t value, int n)
    {
        for (int i = n - 1; i >= 0; --i) {
            m_acc = std::uint8_t((m_acc << 1) | ((value >> i) & 1));
            if (++m_bits == 8) {
                m_out.append(char(m_acc));
                m_acc = 0;
                m_bits = 0;
            }
        }
    }
    QByteArray bytes() const
    {
        QByteArray out = m_out;
        if (m_bits)
            out.append(char(m_acc << (8 - m_bits)));
        return out;
    }

private:
    QByteArray m_out;
    std::uint8_t m_acc{0};
    int m_bits{0};
};

// The zero runs are reserved fields of fixed width: config has to start exactly 78 bytes into the
// payload, or a player looks for the codec box in the wrong place.
QByteArray visualEntry(const char type[5], const MkvTrack &t, const QByteArray &config)
{
    return mp4Box(type, {zeroBytes(6), u16(1), zeroBytes(16), u16(std::uint64_t(t.pixelWidth)), u16(std::uint64_t(t.pixelHeight)),
                         u32(0x00480000), u32(0x00480000), zeroBytes(4), u16(1), zeroBytes(32), u16(0x0018), u16(0xFFFF), config});
}

int roundedRate(double rate)
{
    // Converting a NaN or an out-of-range double to int is undefined, so non-finite rates become 0
    // and the rest are clamped first.
    if (!std::isfinite(rate))
        return 0;
    return int(std::clamp(std::round(rate), -1.0e9, 1.0e9));
}

QByteArray audioEntry(const char type[5], const MkvTrack &t, const QByteArray &config)
{
    // The field is 16.16 fixed point, so its integer part ends at 65535: 48000 is stored as
    // 0xBB800000, while 96000 is held at 65535. The 64-bit type keeps the shift from overflowing.
    const std::int64_t rate = std::min(roundedRate(t.samplingFrequency), 65535);
    return mp4Box(type, {zeroBytes(6), u16(1), zeroBytes(8), u16(std::uint64_t(t.channels)), u16(16), zeroBytes(4),
                         u32(rate << 16), config});
}

// The length takes the four-byte form, seven bits per byte with the top bit set on all but the
// last. Content of 300 bytes gives 80 80 82 2C, as 300 = 2 * 128 + 44. Content must stay below
// 2^28 bytes.
QByteArray descriptor(std::uint8_t tag, const QByteArray &content)
{
    const auto n = std::uint32_t(content.size());
    QByteArray out;
    out.append(char(tag));
    out.append(char(0x80 | ((n >> 21) & 0x7F)));
    out.append(char(0x80 | ((n >> 14) & 0x7F)));
    out.append(char(0x80 | ((n >> 7) & 0x7F)));
    out.append(char(n & 0x7F));
    return out + content;
}

QByteArray esds(std::uint8_t objectType, const std::optional<QByteArray> &specificInfo)
{
    QByteArray config;
    config.append(char(objectType));
    config.append(char(0x15));
    config += zeroBytes(3) + u32(0) + u32(0);
    if (specificInfo)
        config += descriptor(0x05, *specificInfo);
    QByteArray es = u16(0);
    es.append('\0');
    es += descriptor(0x04, config) + descriptor(0x06, QByteArray(1, '\x02'));
    return mp4FullBox("esds", 0, 0, {descriptor(0x03, es)});
}

QString hex2(std::uint32_t v) { return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); }

// Reads up to byte 12 without a bounds check, so the caller must pass more than 12 bytes.
std::optional<QString> hevcCodec(const QByteArray &r)
{
    const std::uint8_t b1 = byteAt(r, 1);
    static const char *spaces[] = {"", "A", "B", "C"};
    QStringList parts{QStringLiteral("hvc1")};
    parts << QLatin1String(spaces[b1 >> 6]) + QString::number(b1 & 0x1F);
    std::uint32_t flags = (std::uint32_t(byteAt(r, 2)) << 24) | (byteAt(r, 3) << 16) | (byteAt(r, 4) << 8) | byteAt(r, 5);
    // The codec string wants the compatibility flags in reverse bit order: 0x60000000 has bits 30
    // and 29 set, which become bits 1 and 2 and print as 6.
    std::uint32_t reversed = 0;
    for (int i = 0; i < 32; ++i)
        reversed |= ((flags >> i) & 1u) << (31 - i);
    parts << QString::number(reversed, 16).toUpper();
    parts << QLatin1String((b1 & 0x20) ? "H" : "L") + QString::number(byteAt(r, 12));
    // Trailing zero constraint bytes are left out: B0 followed by five zeros adds only B0, and six
    // zeros add nothing.
    int last = 11;
    while (last >= 6 && byteAt(r, last) == 0)
        --last;
    for (int i = 6; i <= last; ++i)
        parts << hex2(byteAt(r, i));
    return parts.join(QLatin1Char('.'));
}

} // namespace

QByteArray u16(std::uint64_t v)
{
    QByteArray out(2, '\0');
    out[0] = char((v >> 8) & 0xFF);
    out[1] = char(v & 0xFF);
    return out;
}

// Keeps the low 32 bits, which lets u64 pass its whole value for the lower half.
QByteArray u32(std::int64_t v)
{
    const auto x = std::uint32_t(std::uint64_t(v));
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = char((x >> (24 - 8 * i)) & 0xFF);
    return out;
}

QByteArray u64(std::int64_t v)
{
    return u32(std::int64_t(std::uint64_t(v) >> 32)) + u32(v);
}

// The size counts its own eight header bytes, so an empty box says 8. type must hold four
// characters; its terminator is not written.
QByteArray mp4Box(const char type[5], const QByteArrayList &parts)
{
    qsizetype total = 8;
    for (const QByteArray &p : parts)
        total += p.size();
    QByteArray out;
    out.reserve(total);
    out += u32(total);
    out.append(type, 4);
    for (const QByteArray &p : parts)
        out += p;
    return out;
}

QByteArray mp4FullBox(const char type[5], int version, std::uint32_t flags, const QByteArrayList &parts)
{
    QByteArray head(4, '\0');
    head[0] = char(version);
    head[1] = char((flags >> 16) & 0xFF);
    head[2] = char((flags >> 8) & 0xFF);
    head[3] = char(flags & 0xFF);
    QByteArrayList all{head};
    all += parts;
    return mp4Box(type, all);
}

QByteArray aacLcAudioSpecificConfig(int rate, std::int64_t channels)
{
    static const int rates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000, 7350};
    // A rate missing from the table keeps index 3, which is 48000 Hz.
    int index = 3;
    for (int i = 0; i < 13; ++i)
        if (rates[i] == rate)
            index = i;
    const int config = int(std::clamp<std::int64_t>(channels, 1, 7));
    QByteArray out(2, '\0');
    // Five bits of object type 2 (AAC LC), four of rate index and four of channel configuration.
    // 44100 Hz stereo has index 4 and configuration 2, giving 12 10.
    out[0] = char(0x10 | (index >> 1));
    out[1] = char(((index & 1) << 7) | (config << 3));
    return out;
}

std::optional<QByteArray> mp4Dac3(const QByteArray &f)
{
    if (f.size() < 8 || byteAt(f, 0) != 0x0B || byteAt(f, 1) != 0x77)
        return std::nullopt;
    BitReader r(f, 4);
    const std::uint32_t fscod = r.read(2), frmsizecod = r.read(6), bsid = r.read(5), bsmod = r.read(3), acmod = r.read(3);
    // These mix fields are present only for some channel layouts and must be skipped, or lfeon is
    // read from the wrong bit. An acmod of 7 skips four bits, an acmod of 2 skips two.
    if ((acmod & 1) && acmod != 1)
        r.read(2);
    if (acmod & 4)
        r.read(2);
    if (acmod == 2)
        r.read(2);
    const std::uint32_t lfeon = r.read(1);
    BitWriter w;
    w.write(fscod, 2);
    w.write(bsid, 5);
    w.write(bsmod, 3);
    w.write(acmod, 3);
    w.write(lfeon, 1);
    // Two neighbouring frame size codes share one bit rate, so dropping the low bit gives the rate
    // code: 30 and 31 both become 15.
    w.write(frmsizecod >> 1, 5);
    w.write(0, 5);
    return mp4Box("dac3", {w.bytes()});
}

std::optional<QByteArray> mp4Dec3(const QByteArray &f)
{
    if (f.size() < 8 || byteAt(f, 0) != 0x0B || byteAt(f, 1) != 0x77)
        return std::nullopt;
    BitReader r(f, 2);
    r.read(2); // strmtyp
    r.read(3); // substreamid
    const std::uint32_t frmsiz = r.read(11), fscod = r.read(2);
    int rate;
    int blocks;
    // With fscod 3 the next two bits select a reduced rate instead of the block count, and the
    // frame has six blocks.
    if (fscod == 3) {
        static const int reduced[] = {24000, 22050, 16000, 0};
        rate = reduced[r.read(2)];
        blocks = 6;
    } else {
        static const int full[] = {48000, 44100, 32000, 0};
        static const int blockCounts[] = {1, 2, 3, 6};
        rate = full[fscod];
        blocks = blockCounts[r.read(2)];
    }
    const std::uint32_t acmod = r.read(3), lfeon = r.read(1), bsid = r.read(5);
    if (rate == 0)
        return std::nullopt;
    // Bits per frame over frame duration, in kbit/s. With frmsiz 767, 48000 Hz and six blocks,
    // 12288 bits last 1536 samples, which gives 384.
    const std::int64_t dataRate = (std::int64_t(frmsiz + 1) * 2 * 8 * rate) / (std::int64_t(blocks) * 256 * 1000);
    BitWriter w;
    w.write(std::uint32_t(dataRate), 13);
    w.write(0, 3);
    w.write(fscod == 3 ? 0 : fscod, 2);
    w.write(bsid, 5);
    w.write(0, 1);
    w.write(0, 1);
    w.write(0, 3);
    w.write(acmod, 3);
    w.write(lfeon, 1);
    w.write(0, 3);
    w.write(0, 4);
    w.write(0, 1);
    return mp4Box("dec3", {w.bytes()});
}

std::optional<QByteArray> mp4SampleEntry(const MkvTrack &t, const std::optional<QByteArray> &first)
{
    switch (t.codec()) {
    case MkvCodec::avc:
        if (!t.codecPrivate || t.codecPrivate->isEmpty())
            return std::nullopt;
        return visualEntry("avc1", t, mp4Box("avcC", {*t.codecPrivate}));
    case MkvCodec::hevc:
        if (!t.codecPrivate || t.codecPrivate->isEmpty())
            return std::nullopt;
        return visualEntry("hvc1", t, mp4Box("hvcC", {*t.codecPrivate}));
    case MkvCodec::aac: {
        const QByteArray config = t.codecPrivate ? *t.codecPrivate
                                                 : aacLcAudioSpecificConfig(roundedRate(t.samplingFrequency), t.channels);
        return audioEntry("mp4a", t, esds(0x40, config));
    }
    case MkvCodec::ac3: {
        if (!first)
            return std::nullopt;
        try {
            const auto box = mp4Dac3(*first);
            if (!box)
                return std::nullopt;
            return audioEntry("ac-3", t, *box);
        } catch (const RelayRangeError &) {
            return std::nullopt; // a frame too short for its header describes nothing
        }
    }
    case MkvCodec::eac3: {
        if (!first)
            return std::nullopt;
        try {
            const auto box = mp4Dec3(*first);
            if (!box)
                return std::nullopt;
            return audioEntry("ec-3", t, *box);
        } catch (const RelayRangeError &) {
            return std::nullopt;
        }
    }
    case MkvCodec::mp3:
        return audioEntry("mp4a", t, esds(0x6B, std::nullopt));
    case MkvCodec::other:
        break;
    }
    return std::nullopt;
}

std::optional<QString> rfc6381Codec(const MkvTrack &t)
{
    switch (t.codec()) {
    case MkvCodec::avc: {
        // Without a usable private record a common High profile, level 4.0 string stands in, so
        // the playlist can still name a codec.
        if (!t.codecPrivate || t.codecPrivate->size() < 4)
            return QStringLiteral("avc1.640028");
        const QByteArray &p = *t.codecPrivate;
        return QStringLiteral("avc1.") + hex2(byteAt(p, 1)) + hex2(byteAt(p, 2)) + hex2(byteAt(p, 3));
    }
    case MkvCodec::hevc:
        if (!t.codecPrivate || t.codecPrivate->size() <= 12)
            return std::nullopt;
        return hevcCodec(*t.codecPrivate);
    case MkvCodec::aac: {
        // The object type is the top five bits of the configuration: 0x12 gives 2. A missing,
        // empty or zero value counts as AAC LC.
        int objectType = 2;
        if (t.codecPrivate && !t.codecPrivate->isEmpty() && (byteAt(*t.codecPrivate, 0) >> 3) != 0)
            objectType = byteAt(*t.codecPrivate, 0) >> 3;
        return QStringLiteral("mp4a.40.") + QString::number(objectType);
    }
    case MkvCodec::ac3: return QStringLiteral("ac-3");
    case MkvCodec::eac3: return QStringLiteral("ec-3");
    case MkvCodec::mp3: return QStringLiteral("mp4a.40.34");
    case MkvCodec::other: break;
    }
    return std::nullopt;
}

} // namespace tavoro::relay
