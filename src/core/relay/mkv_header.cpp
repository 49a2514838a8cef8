#include "core/relay/mkv_header.h"

#include "core/relay/ebml_reader.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>

namespace tavoro::relay {

namespace {

// Data end of a child, clamped so that a damaged size never reaches past the buffer.
qsizetype dataEnd(const QByteArray &b, const EbmlChild &c)
{
    const std::int64_t size = c.header.dataSize.value_or(0);
    return qsizetype(std::min<std::int64_t>(c.dataOffset + size, b.size()));
}

std::int64_t uintOf(const QByteArray &b, const EbmlChild &c)
{
    return std::int64_t(readEbmlUint(b, c.dataOffset, dataEnd(b, c) - c.dataOffset));
}

QByteArray bytesOf(const QByteArray &b, const EbmlChild &c)
{
    return b.mid(c.dataOffset, dataEnd(b, c) - c.dataOffset);
}

double floatOf(const QByteArray &b, const EbmlChild &c)
{
    return readEbmlFloat(b, c.dataOffset, dataEnd(b, c) - c.dataOffset);
}

void parseEncodings(const QByteArray &b, const EbmlChild &encodings, MkvTrack &track)
{
    EbmlChildWalk walk(b, encodings.dataOffset, dataEnd(b, encodings));
    while (auto encoding = walk.next()) {
        if (encoding->header.elementId != mkv_id::contentEncoding)
            continue;
        EbmlChildWalk parts(b, encoding->dataOffset, dataEnd(b, *encoding));
        while (auto part = parts.next()) {
            if (part->header.elementId == mkv_id::contentEncryption) {
                track.unsupportedEncoding = true;
            } else if (part->header.elementId == mkv_id::contentCompression) {
                std::int64_t algo = 0;
                std::optional<QByteArray> settings;
                EbmlChildWalk fields(b, part->dataOffset, dataEnd(b, *part));
                while (auto f = fields.next()) {
                    if (f->header.elementId == mkv_id::contentCompAlgo)
                        algo = uintOf(b, *f);
                    else if (f->header.elementId == mkv_id::contentCompSettings)
                        settings = bytesOf(b, *f);
                }
                if (algo == 3)
                    track.strippedHeader = settings;
                else if (algo == 0)
                    track.zlibCompressed = true;
                else
                    track.unsupportedEncoding = true;
            }
        }
    }
}

MkvTrack parseTrack(const QByteArray &b, const EbmlChild &entry)
{
    MkvTrack track;
    EbmlChildWalk walk(b, entry.dataOffset, dataEnd(b, entry));
    while (auto c = walk.next()) {
        switch (c->header.elementId) {
        case mkv_id::trackNumber: track.trackNumber = uintOf(b, *c); break;
        case mkv_id::trackType: track.trackType = uintOf(b, *c); break;
        case mkv_id::codecId: track.codecId = readEbmlString(b, c->dataOffset, dataEnd(b, *c) - c->dataOffset); break;
        case mkv_id::flagDefault: track.isDefault = uintOf(b, *c) != 0; break;
        case mkv_id::codecPrivate: track.codecPrivate = bytesOf(b, *c); break;
        case mkv_id::defaultDuration: track.defaultDurationNs = uintOf(b, *c); break;
        case mkv_id::video: {
            EbmlChildWalk v(b, c->dataOffset, dataEnd(b, *c));
            while (auto f = v.next()) {
                if (f->header.elementId == mkv_id::pixelWidth)
                    track.pixelWidth = uintOf(b, *f);
                else if (f->header.elementId == mkv_id::pixelHeight)
                    track.pixelHeight = uintOf(b, *f);
            }
            break;
        }
        case mkv_id::audio: {
            EbmlChildWalk a(b, c->dataOffset, dataEnd(b, *c));
            while (auto f = a.next()) {
                if (f->header.elementId == mkv_id::samplingFrequency)
                    track.samplingFrequency = floatOf(b, *f);
                else if (f->header.elementId == mkv_id::channels)
                    track.channels = uintOf(b, *f);
            }
            break;
        }
        case mkv_id::contentEncodings: parseEncodings(b, *c, track); break;
        default: break;
        }
    }
    return track;
}

} // namespace

MkvCodec mkvCodecFor(const QString &id)
{
    if (id == QLatin1String("V_MPEG4/ISO/AVC"))
        return MkvCodec::avc;
    if (id == QLatin1String("V_MPEGH/ISO/HEVC"))
        return MkvCodec::hevc;
    if (id == QLatin1String("A_AC3") || id == QLatin1String("A_AC3/BSID9") || id == QLatin1String("A_AC3/BSID10"))
        return MkvCodec::ac3;
    if (id == QLatin1String("A_EAC3"))
        return MkvCodec::eac3;
    if (id == QLatin1String("A_MPEG/L3"))
        return MkvCodec::mp3;
    if (id.startsWith(QLatin1String("A_AAC")))
        return MkvCodec::aac;
    return MkvCodec::other;
}

QByteArray MkvTrack::restoreFrame(const QByteArray &frame) const
{
    QByteArray out = frame;
    if (zlibCompressed) {
        z_stream z{};
        if (inflateInit(&z) != Z_OK)
            throw RelayFormatError("zlib inflate failed");
        QByteArray inflated;
        char chunk[16384];
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(frame.constData()));
        z.avail_in = uInt(frame.size());
        int rc = Z_OK;
        while (rc != Z_STREAM_END) {
            z.next_out = reinterpret_cast<Bytef *>(chunk);
            z.avail_out = sizeof chunk;
            rc = inflate(&z, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END) {
                inflateEnd(&z);
                throw RelayFormatError("zlib inflate failed");
            }
            inflated.append(chunk, qsizetype(sizeof chunk - z.avail_out));
            if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
                inflateEnd(&z);
                throw RelayFormatError("zlib inflate failed");
            }
            // a frame never inflates past the largest element the reader takes
            if (inflated.size() > EbmlStreamReader::kMaxRead) {
                inflateEnd(&z);
                throw RelayFormatError("zlib frame too large");
            }
        }
        inflateEnd(&z);
        out = inflated;
    }
    if (strippedHeader && !strippedHeader->isEmpty())
        return *strippedHeader + out;
    return out;
}

std::optional<std::int64_t> MkvHeader::durationNs() const
{
    if (!duration)
        return std::nullopt;
    const double ns = std::round(*duration * double(timecodeScale));
    if (!std::isfinite(ns) || ns < 0 || ns > 9.0e18)
        return std::nullopt;
    return std::int64_t(ns);
}

bool looksLikeMatroska(const QByteArray &b)
{
    try {
        const auto header = readEbmlHeader(b, 0);
        if (!header || header->elementId != mkv_id::ebml)
            return false;
        const qsizetype start = header->headerLength;
        EbmlChildWalk walk(b, start, start + header->dataSize.value_or(0));
        while (auto c = walk.next()) {
            if (c->header.elementId == mkv_id::docType) {
                const QString type = readEbmlString(b, c->dataOffset, c->header.dataSize.value_or(0));
                return type == QLatin1String("matroska") || type == QLatin1String("webm");
            }
        }
        return false;
    } catch (const std::exception &) {
        return false;
    }
}

MkvHeader parseMkvHeader(const QByteArray &b)
{
    const auto ebml = readEbmlHeader(b, 0);
    if (!ebml || ebml->elementId != mkv_id::ebml || !ebml->dataSize)
        throw RelayFormatError("Not a Matroska file");
    const std::int64_t segmentAt = ebml->headerLength + *ebml->dataSize;
    if (segmentAt >= b.size())
        throw RelayFormatError("No Matroska segment");
    const auto segment = readEbmlHeader(b, qsizetype(segmentAt));
    if (!segment || segment->elementId != mkv_id::segment)
        throw RelayFormatError("No Matroska segment");
    MkvHeader header;
    header.segmentDataStart = segmentAt + segment->headerLength;
    EbmlChildWalk walk(b, qsizetype(header.segmentDataStart), b.size());
    while (auto c = walk.next()) {
        if (c->header.elementId == mkv_id::cluster || !c->header.dataSize
            || *c->header.dataSize > b.size() - c->dataOffset)
            break;
        const qsizetype end = c->dataOffset + qsizetype(*c->header.dataSize);
        if (c->header.elementId == mkv_id::seekHead) {
            EbmlChildWalk seeks(b, c->dataOffset, end);
            while (auto s = seeks.next()) {
                if (s->header.elementId != mkv_id::seek)
                    continue;
                std::optional<std::int64_t> id, position;
                EbmlChildWalk fields(b, s->dataOffset, dataEnd(b, *s));
                while (auto f = fields.next()) {
                    if (f->header.elementId == mkv_id::seekId)
                        id = uintOf(b, *f);
                    else if (f->header.elementId == mkv_id::seekPosition)
                        position = uintOf(b, *f);
                }
                if (id && position && *id == mkv_id::cues)
                    header.cuesPosition = position;
                else if (id && position && *id == mkv_id::tracks)
                    header.tracksPosition = position;
            }
        } else if (c->header.elementId == mkv_id::info) {
            header.timecodeScale = 1000000;
            header.duration.reset();
            EbmlChildWalk fields(b, c->dataOffset, end);
            while (auto f = fields.next()) {
                if (f->header.elementId == mkv_id::timecodeScale)
                    header.timecodeScale = uintOf(b, *f);
                else if (f->header.elementId == mkv_id::duration)
                    header.duration = floatOf(b, *f);
            }
        } else if (c->header.elementId == mkv_id::tracks) {
            header.tracks = parseMkvTracks(b, c->dataOffset, *c->header.dataSize);
        }
    }
    return header;
}

QList<MkvTrack> parseMkvTracks(const QByteArray &b, qsizetype dataOffset, std::int64_t dataSize)
{
    QList<MkvTrack> tracks;
    EbmlChildWalk walk(b, dataOffset, qsizetype(std::min<std::int64_t>(dataOffset + dataSize, b.size())));
    while (auto c = walk.next())
        if (c->header.elementId == mkv_id::trackEntry)
            tracks.append(parseTrack(b, *c));
    return tracks;
}

QList<MkvCuePoint> parseMkvCues(const QByteArray &b, qsizetype dataOffset, std::int64_t dataSize,
                                std::int64_t segmentDataStart, std::int64_t timecodeScale,
                                std::int64_t trackNumber)
{
    QList<MkvCuePoint> points;
    EbmlChildWalk walk(b, dataOffset, qsizetype(std::min<std::int64_t>(dataOffset + dataSize, b.size())));
    while (auto c = walk.next()) {
        if (c->header.elementId != mkv_id::cuePoint)
            continue;
        std::optional<std::int64_t> time, cluster;
        EbmlChildWalk fields(b, c->dataOffset, dataEnd(b, *c));
        while (auto f = fields.next()) {
            if (f->header.elementId == mkv_id::cueTime) {
                time = uintOf(b, *f);
            } else if (f->header.elementId == mkv_id::cueTrackPositions) {
                std::optional<std::int64_t> track, position;
                EbmlChildWalk pos(b, f->dataOffset, dataEnd(b, *f));
                while (auto p = pos.next()) {
                    if (p->header.elementId == mkv_id::cueTrack)
                        track = uintOf(b, *p);
                    else if (p->header.elementId == mkv_id::cueClusterPosition)
                        position = uintOf(b, *p);
                }
                if (track && *track == trackNumber && position)
                    cluster = position;
            }
        }
        if (time && cluster)
            points.append({wrapMul(timecodeScale, *time), wrapAdd(segmentDataStart, *cluster)});
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const MkvCuePoint &a, const MkvCuePoint &b) { return a.timeNs < b.timeNs; });
    return points;
}

} // namespace tavoro::relay
