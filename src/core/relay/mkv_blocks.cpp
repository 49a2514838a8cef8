/*
 * Turns a streamed run of Matroska clusters into the timed video and audio frames of one segment.
 * The read loop tracks the current cluster's timecode, parses each block, splits its laces and
 * passes the frames to SegmentWalk, which decides what belongs to the segment. Video runs from one
 * keyframe up to a later one, while audio is cut by block time. The loop ends when both tracks are
 * finished, when the clusters end, or when the blocks run well past the requested end. The reader
 * is cancelled on the way out, so it serves one segment.
 */
#include "core/relay/mkv_blocks.h"

#include "core/relay/ebml_reader.h"

#include <cmath>

namespace tavoro::relay {

std::optional<MkvBlock> MkvBlock::parse(const QByteArray &bytes, std::optional<bool> keyframe)
{
    if (bytes.isEmpty())
        return std::nullopt;
    EbmlSize track;
    // A damaged track number drops this block instead of ending the whole read.
    try {
        track = readEbmlSize(bytes, 0);
    } catch (const std::exception &) {
        return std::nullopt;
    }
    // Three bytes must follow the track number: two of timecode and one of flags.
    if (!track.value || bytes.size() < track.length + 3)
        return std::nullopt;
    MkvBlock block;
    block.trackNumber = *track.value;
    const int at = track.length;
    // The timecode is signed, so a block may lie before its cluster's time: 0xFFFE becomes -2.
    block.relativeTimecode = std::int16_t(std::uint16_t((byteAt(bytes, at) << 8) | byteAt(bytes, at + 1)));
    const std::uint8_t flags = byteAt(bytes, at + 2);
    // A value from the caller wins over the flag bit; fromGroup supplies one, worked out from the
    // references.
    block.keyframe = keyframe.value_or((flags & 0x80) != 0);
    block.lacing = (flags >> 1) & 3;
    block.payloadOffset = at + 3;
    block.blockData = bytes;
    return block;
}

std::optional<MkvBlock> MkvBlock::fromGroup(const QByteArray &data)
{
    std::optional<QByteArray> blockBytes;
    bool referenced = false;
    EbmlChildWalk walk(data, 0, data.size());
    while (auto c = walk.next()) {
        if (c->header.elementId == mkv_id::block) {
            // The size is clipped to the bytes present. An unknown size counts as 0, which leaves
            // an empty block that parse rejects.
            const qsizetype size = qsizetype(std::min<std::int64_t>(c->header.dataSize.value_or(0), data.size() - c->dataOffset));
            blockBytes = data.mid(c->dataOffset, size);
        } else if (c->header.elementId == mkv_id::referenceBlock) {
            referenced = true;
        }
    }
    if (!blockBytes)
        return std::nullopt;
    // Decided after the walk because a reference may come after the block. A group without one is
    // a keyframe.
    return parse(*blockBytes, !referenced);
}

// Splits the payload by lacing mode: 0 is a single frame, 1 Xiph, 2 equal sizes and 3 EBML
// differences. Throws when a size field runs past the block.
QList<QByteArray> MkvBlock::frames() const
{
    const QByteArray &b = blockData;
    if (lacing == 0)
        return {b.mid(payloadOffset)};
    // The byte stores the number of frames less one.
    const int count = checkedByteAt(b, payloadOffset) + 1;
    qsizetype pos = payloadOffset + 1;
    QList<std::int64_t> sizes;
    if (lacing == 1) {
        for (int i = 0; i < count - 1; ++i) {
            std::int64_t size = 0;
            std::uint8_t v;
            // Bytes are summed until one is below 255, so 255, 255, 10 means 520 and a frame of
            // exactly 255 bytes is written 255, 0.
            do {
                v = checkedByteAt(b, pos++);
                size += v;
            } while (v == 255);
            sizes.append(size);
        }
    } else if (lacing == 2) {
        const std::int64_t each = (b.size() - pos) / count;
        for (int i = 0; i < count - 1; ++i)
            sizes.append(each);
    } else {
        if (count > 1) {
            const EbmlSize first = readEbmlSize(b, pos);
            pos += first.length;
            std::int64_t size = first.value.value_or(0);
            sizes.append(size);
            for (int i = 0; i < count - 2; ++i) {
                const EbmlSize raw = readEbmlSize(b, pos);
                pos += raw.length;
                // the all-ones value is not "unknown" here: it is the largest difference
                std::int64_t value = raw.value ? *raw.value : (std::int64_t(1) << (7 * raw.length)) - 1;
                // Differences are stored with a bias to allow negative ones. For one byte the bias
                // is 63, so a raw 64 means 1 byte more than the previous frame and a raw 60 means
                // 3 fewer.
                const std::int64_t bias = (std::int64_t(1) << (7 * raw.length - 1)) - 1;
                size = wrapAdd(size, value - bias);
                sizes.append(size);
            }
        }
    }
    std::int64_t used = 0;
    for (std::int64_t s : sizes)
        used = wrapAdd(used, s);
    // The last frame's size is not stored in any mode; it is whatever the others leave.
    sizes.append(std::int64_t(b.size() - pos) - used);
    QList<QByteArray> out;
    for (std::int64_t size : sizes) {
        // A size that does not fit ends the list, and the frames before it are kept.
        if (size < 0 || size > b.size() - pos)
            break;
        out.append(b.mid(pos, qsizetype(size)));
        pos += qsizetype(size);
    }
    return out;
}

// Prefers the track's own duration, else derives it from the codec's samples per frame: AAC at
// 48000 Hz gives 1024 / 48000 s, or 21333333 ns. A result of 0 gives all frames of a laced block
// the same time.
std::int64_t mkvFrameDurationNs(const MkvTrack &track)
{
    if (track.defaultDurationNs)
        return *track.defaultDurationNs;
    int samples = 0;
    switch (track.codec()) {
    case MkvCodec::aac: samples = 1024; break;
    case MkvCodec::ac3:
    case MkvCodec::eac3: samples = 1536; break;
    case MkvCodec::mp3: samples = 1152; break;
    default: return 0;
    }
    // Written as a negation so that NaN is refused as well as zero and negative rates.
    if (!(track.samplingFrequency > 0))
        return 0;
    return std::int64_t(std::round(samples * 1e9 / track.samplingFrequency));
}

namespace {

// These elements sit beside the clusters, so meeting one stops the read. The reader must therefore
// start past those that precede the clusters.
bool endsClusters(std::int64_t id)
{
    using namespace mkv_id;
    return id == seekHead || id == info || id == tracks || id == cues || id == tags || id == chapters
        || id == attachments;
}

// Holds references to the tracks, which must outlive the walk.
struct SegmentWalk {
    const MkvTrack &video;
    const std::optional<MkvTrack> &audio;
    std::int64_t startNs;
    std::optional<std::int64_t> endNs;
    std::int64_t audioFromNs;
    MkvSegmentFrames frames;
    bool videoStarted{false};
    bool videoDone{false};
    bool audioDone{false};

    void acceptVideo(std::int64_t time, bool keyframe, const QByteArray &frame)
    {
        if (videoDone)
            return;
        if (!videoStarted) {
            // Frames are dropped until a keyframe arrives. With startNs at 2000000000, one at
            // 1999500000 is still accepted, thanks to the 1 ms allowance.
            if (!keyframe || time < startNs - 1000000)
                return;
            // Only a keyframe closes the video, and it is left out. Other frames timed past endNs
            // are kept until then, so the group of pictures stays whole.
            videoStarted = true;
        } else if (keyframe && endNs && time >= *endNs) {
            videoDone = true;
            return;
        }
        frames.video.append({time, keyframe, video.restoreFrame(frame)});
    }

    void acceptAudio(std::int64_t blockTime, const QList<QByteArray> &laced)
    {
        if (audioDone)
            return;
        // The block's start time decides for all its frames, so a laced block is never split
        // between segments. If the next segment's audio starts at this endNs, no block is lost or
        // repeated.
        if (endNs && blockTime >= *endNs) {
            audioDone = true;
            return;
        }
        if (blockTime < audioFromNs)
            return;
        const std::int64_t d = mkvFrameDurationNs(*audio);
        for (qsizetype i = 0; i < laced.size(); ++i)
            frames.audio.append({wrapAdd(blockTime, wrapMul(i, d)), true, audio->restoreFrame(laced[i])});
    }
};

} // namespace

MkvSegmentFrames readMkvSegmentFrames(EbmlStreamReader &reader, const MkvTrack &video,
                                      const std::optional<MkvTrack> &audio, std::int64_t startNs,
                                      std::optional<std::int64_t> endNs, std::int64_t timecodeScale,
                                      std::optional<std::int64_t> audioFromNs)
{
    SegmentWalk walk{video, audio, startNs, endNs, audioFromNs.value_or(startNs), {}};
    // Without an audio track the audio counts as finished; otherwise the test for both tracks
    // could never end the loop.
    walk.audioDone = !audio.has_value();
    std::int64_t clusterTimecode = 0;
    // The destructor cancels the reader on every way out, including an exception from a damaged
    // element.
    struct Cancel {
        EbmlStreamReader &r;
        ~Cancel() { r.cancel(); }
    } cancelOnExit{reader};
    const std::int64_t videoFrameNs = mkvFrameDurationNs(video);
    while (true) {
        const auto header = reader.readHeader();
        if (!header || endsClusters(header->elementId))
            break;
        const std::int64_t id = header->elementId;
        // Not skipped: the cluster's children are read as the next headers, so a cluster of
        // unknown size needs no special case.
        if (id == mkv_id::cluster)
            continue;
        // Without a size there is no telling where the next element starts.
        if (!header->dataSize)
            break;
        if (id == mkv_id::timecode) {
            const auto data = reader.read(*header->dataSize);
            if (!data)
                break;
            clusterTimecode = std::int64_t(readEbmlUint(*data, 0, data->size()));
            continue;
        }
        if (id != mkv_id::simpleBlock && id != mkv_id::blockGroup) {
            if (!reader.skip(*header->dataSize))
                break;
            continue;
        }
        const auto data = reader.read(*header->dataSize);
        if (!data)
            break;
        const auto block = id == mkv_id::simpleBlock ? MkvBlock::parse(*data, std::nullopt) : MkvBlock::fromGroup(*data);
        if (!block)
            continue;
        // With a scale of 1000000, a cluster at 5000 and a relative timecode of -20, the time is
        // 4980000000 ns.
        const std::int64_t blockTime = wrapMul(timecodeScale, wrapAdd(clusterTimecode, block->relativeTimecode));
        if (block->trackNumber == video.trackNumber) {
            const QList<QByteArray> laced = block->frames();
            for (qsizetype i = 0; i < laced.size(); ++i)
                walk.acceptVideo(wrapAdd(blockTime, wrapMul(i, videoFrameNs)), block->keyframe, laced[i]);
        } else if (audio && block->trackNumber == audio->trackNumber) {
            walk.acceptAudio(blockTime, block->frames());
        } else {
            continue;
        }
        if (walk.videoDone && walk.audioDone)
            break;
        // Stops 5 seconds past the end even if no closing keyframe or later audio block has come.
        // Blocks of other tracks do not reach this test.
        if (endNs && blockTime > wrapAdd(*endNs, 5000000000))
            break;
    }
    return std::move(walk.frames);
}

} // namespace tavoro::relay
