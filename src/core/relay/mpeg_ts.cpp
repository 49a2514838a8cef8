/*
 * Finds its way through a buffer of transport stream packets to detect the format, locate
 * random-access points, read clock references and learn the programme's PIDs. Except for detection
 * and the single-packet test, the work runs through one packet walker that calls a visitor until
 * it returns false. The PID and stream type found by the table parser are what the random-access
 * search needs as input.
 */
#include "core/relay/mpeg_ts.h"

#include "core/relay/relay_bytes.h"

namespace tavoro::relay {

namespace {

// These header helpers read unchecked, so the packet at p must lie wholly inside the buffer. The
// PID is 13 bits: header bytes 41 00 give 0x0100.
int pidAt(const QByteArray &b, qsizetype p) { return ((byteAt(b, p + 1) << 8) & 0x1FFF) | byteAt(b, p + 2); }
bool unitStart(const QByteArray &b, qsizetype p) { return (byteAt(b, p + 1) & 0x40) != 0; }
bool hasPayload(const QByteArray &b, qsizetype p) { return (byteAt(b, p + 3) & 0x10) != 0; }
// Skips the adaptation field when there is one. Its length byte can point beyond the packet, so
// callers compare the result with the packet's end.
qsizetype payloadOffset(const QByteArray &b, qsizetype p)
{
    return (byteAt(b, p + 3) & 0x20) ? p + 5 + byteAt(b, p + 4) : p + 4;
}

// Visits every packet from start, resynchronising byte by byte on a lost sync byte.
template<typename Visit>
void walkPackets(const QByteArray &b, qsizetype start, Visit visit)
{
    // A visitor is called only for a full packet with its sync byte, which is what makes the
    // unchecked header reads valid.
    for (qsizetype p = start; p + kTsPacket <= b.size();) {
        if (byteAt(b, p) != 0x47) {
            ++p;
            continue;
        }
        if (!visit(p))
            return;
        p += kTsPacket;
    }
}

bool isRandomAccessNal(std::uint8_t header, int streamType)
{
    if (streamType == kTsStreamHevc) {
        const int type = (header >> 1) & 0x3F;
        return (type >= 16 && type <= 21) || type == 32 || type == 33; // IRAP pictures, VPS, SPS
    }
    const int type = header & 0x1F;
    return type == 5 || type == 7;
}

} // namespace

bool looksLikeMpegTs(const QByteArray &b)
{
    if (b.size() < 4 * kTsPacket)
        return false;
    // The buffer may start in the middle of a packet, so each of the 188 phases is tried. The
    // minimum of 752 bytes gives every phase exactly four sync positions.
    for (qsizetype i = 0; i < kTsPacket; ++i) {
        int run = 0;
        for (qsizetype at = i; at < b.size() && byteAt(b, at) == 0x47; at += kTsPacket)
            ++run;
        if (run >= 4)
            return true;
    }
    return false;
}

bool isTsRandomAccessPoint(const QByteArray &b, qsizetype p, int pid, int streamType)
{
    if (p < 0 || p + kTsPacket > b.size() || pidAt(b, p) != pid || !unitStart(b, p) || !hasPayload(b, p))
        return false;
    const qsizetype end = std::min<qsizetype>(p + kTsPacket, b.size());
    // Looks for start codes in this packet only. Other NAL types, such as an access unit
    // delimiter, are passed over, since a parameter set may follow them.
    for (qsizetype c = payloadOffset(b, p); c + 3 < end;) {
        if (byteAt(b, c) == 0 && byteAt(b, c + 1) == 0 && byteAt(b, c + 2) == 1) {
            if (isRandomAccessNal(byteAt(b, c + 3), streamType))
                return true;
            c += 3;
        } else {
            ++c;
        }
    }
    return false;
}

std::optional<qsizetype> findTsRandomAccessPoint(const QByteArray &b, qsizetype start, int pid, int streamType)
{
    std::optional<qsizetype> found;
    // The start is rounded down to a multiple of 188, so the result can lie before it: 400 begins
    // the search at 376.
    walkPackets(b, start < 0 ? 0 : start - start % kTsPacket, [&](qsizetype p) {
        if (isTsRandomAccessPoint(b, p, pid, streamType))
            found = p;
        return !found;
    });
    return found;
}

std::optional<double> tsPcrSeconds(const QByteArray &b, bool last)
{
    std::optional<double> value;
    walkPackets(b, 0, [&](qsizetype i) {
        // The adaptation field must exist, be non-empty and carry the PCR flag. Returning last
        // stops at the first clock value, or goes on so that later ones overwrite it.
        if ((byteAt(b, i + 3) & 0x20) && byteAt(b, i + 4) != 0 && (byteAt(b, i + 5) & 0x10) && i + 11 < b.size()) {
            const std::int64_t base = (std::int64_t(byteAt(b, i + 6)) << 25) | (std::int64_t(byteAt(b, i + 7)) << 17)
                | (std::int64_t(byteAt(b, i + 8)) << 9) | (std::int64_t(byteAt(b, i + 9)) << 1) | (byteAt(b, i + 10) >> 7);
            value = double(base) / 90000.0;
            return last;
        }
        return true;
    });
    return value;
}

void TsProgramTables::parse(const QByteArray &b)
{
    walkPackets(b, 0, [&](qsizetype i) {
        const int pid = pidAt(b, i);
        // sections are read inside their packet only: nothing past it belongs to them
        const qsizetype packetEnd = i + kTsPacket;
        // The PAT has to come first, because the PMT branch needs its PID. A PMT seen earlier in
        // the buffer is picked up by a later call.
        if (pid == 0 && !patPacket && hasPayload(b, i)) {
            qsizetype pos = payloadOffset(b, i);
            if (unitStart(b, i) && pos < packetEnd)
                pos += byteAt(b, pos) + 1;
            if (pos + 12 < packetEnd && byteAt(b, pos) == 0) {
                // Each entry is four bytes; programme number 0 names the network PID and is
                // skipped.
                for (pos += 8; pos + 3 < packetEnd; pos += 4) {
                    if (byteAt(b, pos) != 0 || byteAt(b, pos + 1) != 0) {
                        pmtPid = ((byteAt(b, pos + 2) << 8) & 0x1FFF) | byteAt(b, pos + 3);
                        break;
                    }
                }
                patPacket = b.mid(i, kTsPacket);
            }
        } else if (pmtPid && pid == *pmtPid && !pmtPacket && hasPayload(b, i)) {
            qsizetype e = payloadOffset(b, i);
            if (unitStart(b, i) && e < packetEnd)
                e += byteAt(b, e) + 1;
            if (e + 12 < packetEnd && byteAt(b, e) == 2) {
                const qsizetype length = ((byteAt(b, e + 1) << 8) & 0x0FFF) | byteAt(b, e + 2);
                // The section ends at e + 3 + length, and taking off the four checksum bytes
                // leaves e + length - 1.
                const qsizetype end = std::min(e + length - 1, packetEnd);
                const qsizetype info = ((byteAt(b, e + 10) << 8) & 0x0FFF) | byteAt(b, e + 11);
                for (e += 12 + info; e + 4 < end;) {
                    const int type = byteAt(b, e);
                    if (type == kTsStreamH264 || type == kTsStreamHevc) {
                        videoPid = ((byteAt(b, e + 1) << 8) & 0x1FFF) | byteAt(b, e + 2);
                        videoStreamType = type;
                        break;
                    }
                    e += 5 + (((byteAt(b, e + 3) << 8) & 0x0FFF) | byteAt(b, e + 4));
                }
                pmtPacket = b.mid(i, kTsPacket);
            }
        }
        return !(patPacket && pmtPacket && videoPid);
    });
}

} // namespace tavoro::relay
