// Matroska as a provider serves it: header, tracks, cues, content encodings, blocks and laces.
// The streamed cluster walk must give the same frames however the body is cut into chunks,
// and the sample entries and fragments built from what it read must hold together.

#include "core/relay/ebml_reader.h"
#include "core/relay/fmp4_writer.h"
#include "core/relay/mkv_blocks.h"
#include "core/relay/mkv_header.h"
#include "core/relay/mp4_boxes.h"
#include "fuzz_support.h"

using namespace tavoro::relay;

namespace {

// Hands out the bytes from a given offset in pieces of one size, the last one shorter if need be,
// then nothing. Twelve bytes in pieces of 5 come as 5, 5 and 2. The piece size must be at least 1:
// with 0 the position would never move and the source would never end.
class PieceSource : public ChunkSource {
public:
    PieceSource(const QByteArray &b, qsizetype from, qsizetype piece) : m_bytes(b), m_at(from), m_piece(piece) {}
    std::optional<QByteArray> nextChunk() override
    {
        if (m_at >= m_bytes.size())
            return std::nullopt;
        QByteArray out = m_bytes.mid(m_at, m_piece);
        m_at += out.size();
        return out;
    }
    // Moving to the end makes the next call of nextChunk report that nothing is left.
    void cancel() override { m_at = m_bytes.size(); }

private:
    // Held by reference, so the array must outlive the source; walkFrom keeps the source within
    // its own call.
    const QByteArray &m_bytes;
    qsizetype m_at;
    qsizetype m_piece;
};

struct Walked {
    bool failed{false};
    MkvSegmentFrames frames;
};

Walked walkFrom(const QByteArray &b, qsizetype from, qsizetype piece, const MkvTrack &video, const std::optional<MkvTrack> &audio,
                std::int64_t scale, std::optional<std::int64_t> end)
{
    PieceSource source(b, from, piece);
    EbmlStreamReader reader(source);
    Walked w;
    try {
        w.frames = readMkvSegmentFrames(reader, video, audio, 0, end, scale);
    } catch (const std::exception &) {
        // The assignment above did not happen, so the frames stay empty and two failed walks
        // compare as equal.
        w.failed = true;
    }
    return w;
}

bool sameFrames(const QList<MkvFrame> &a, const QList<MkvFrame> &b)
{
    // Comparing the sizes first keeps the index into the second list in range.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].timeNs != b[i].timeNs || a[i].keyframe != b[i].keyframe || a[i].data != b[i].data)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray b = tavoro::fuzz::bytes(data, size);
    looksLikeMatroska(b);
    MkvHeader header;
    qsizetype from = 0;
    try {
        header = parseMkvHeader(b);
        // The header may name a start beyond the bytes at hand, so the offset is held to the
        // input's size. If parsing throws, the walk starts at byte 0 with a default header.
        from = qsizetype(std::min<std::int64_t>(header.segmentDataStart, b.size()));
    } catch (const std::exception &) {
    }
    // A separate try, so that broken cues do not keep the cluster walk below from running.
    try {
        if (header.cuesPosition) {
            // Both numbers come from the input, so the sum can land anywhere; it is checked
            // against the input's bounds before it is used as an offset.
            const std::int64_t at = wrapAdd(header.segmentDataStart, *header.cuesPosition);
            if (at >= 0 && at < b.size())
                if (const auto cues = readEbmlHeader(b, qsizetype(at)); cues && cues->dataSize)
                    parseMkvCues(b, qsizetype(at) + cues->headerLength, *cues->dataSize, header.segmentDataStart,
                                 header.timecodeScale, 1);
        }
    } catch (const std::exception &) {
    }
    // Stands in when the header lists no video track, so the walk always has a track number to
    // look for.
    MkvTrack video;
    video.trackNumber = 1;
    video.codecId = QStringLiteral("V_MPEG4/ISO/AVC");
    std::optional<MkvTrack> audio;
    for (const MkvTrack &t : header.tracks) {
        const auto entry = mp4SampleEntry(t, b.left(16));
        if (entry)
            tavoro::fuzz::check(entry->size() >= 8, "a sample entry is a whole box");
        rfc6381Codec(t);
        // The first track of each type wins: types 2, 1, 1, 2 give the second track as video and
        // the first as audio.
        if (t.trackType == 1 && video.trackType != 1)
            video = t;
        else if (t.trackType == 2 && !audio)
            audio = t;
    }
    // Inputs of odd length walk up to an end, even ones without: 101 bytes give 101000000, 100
    // bytes give none.
    const std::optional<std::int64_t> end = size % 2 ? std::optional<std::int64_t>(std::int64_t(size) * 1000000) : std::nullopt;
    // One more than the input's size, so the whole body comes as a single chunk and the piece size
    // is never 0.
    const Walked whole = walkFrom(b, from, qsizetype(size) + 1, video, audio, header.timecodeScale, end);
    // Pieces of 1 to 13 bytes, chosen by the length: 27 bytes are cut into pieces of 2.
    const Walked cut = walkFrom(b, from, 1 + qsizetype(size % 13), video, audio, header.timecodeScale, end);
    tavoro::fuzz::check(whole.failed == cut.failed, "chunking does not change whether the walk fails");
    tavoro::fuzz::check(sameFrames(whole.frames.video, cut.frames.video), "chunking does not change the video frames");
    tavoro::fuzz::check(sameFrames(whole.frames.audio, cut.frames.audio), "chunking does not change the audio frames");
    QList<Fmp4Sample> samples;
    std::int64_t bytes = 0;
    for (const MkvFrame &f : whole.frames.video) {
        samples.append({3600, f.keyframe, 0, f.data});
        bytes += f.data.size();
    }
    const QByteArray segment = fmp4MediaSegment(1, {{{1, true, 90000, {}, 0, 0}, 0, samples}});
    // Without samples the data box has no payload, so the fragment ends with the box's own type.
    tavoro::fuzz::check(segment.endsWith(samples.isEmpty() ? QByteArray("mdat") : samples.last().data), "the fragment ends with its data");
    // The 8 bytes are the data box's header, its size and type at 4 bytes each.
    tavoro::fuzz::check(segment.size() >= bytes + 8, "the fragment holds every sample");
    return 0;
}
