// Matroska clusters to frames: walks the clusters of one HLS segment from a streamed body,
// decodes SimpleBlocks and BlockGroups with their lacing and keeps the chosen tracks' frames.
#pragma once

#include "core/relay/mkv_header.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <optional>

namespace tavoro::relay {

class EbmlStreamReader;

struct MkvFrame {
    std::int64_t timeNs{0};
    bool keyframe{true};
    QByteArray data;
};

struct MkvSegmentFrames {
    QList<MkvFrame> video;
    QList<MkvFrame> audio;
};

struct MkvBlock {
    std::int64_t trackNumber{0};
    int relativeTimecode{0};
    bool keyframe{false};
    QByteArray blockData;
    qsizetype payloadOffset{0};
    int lacing{0};

    // None when the bytes hold no block; keyframe none reads the SimpleBlock flag.
    static std::optional<MkvBlock> parse(const QByteArray &bytes, std::optional<bool> keyframe);
    static std::optional<MkvBlock> fromGroup(const QByteArray &groupData);
    // The laced frames; sizes that run past the block end the list.
    QList<QByteArray> frames() const;
};

std::int64_t mkvFrameDurationNs(const MkvTrack &track);

// Frames of [startNs, endNs) (end none: to the last cluster); the video list starts at the
// first keyframe and runs to the first keyframe at or past the end. Audio is taken from
// audioFromNs when given (the first segment takes the audio before its first keyframe).
// Always cancels the reader.
MkvSegmentFrames readMkvSegmentFrames(EbmlStreamReader &reader, const MkvTrack &video,
                                      const std::optional<MkvTrack> &audio, std::int64_t startNs,
                                      std::optional<std::int64_t> endNs, std::int64_t timecodeScale,
                                      std::optional<std::int64_t> audioFromNs = std::nullopt);

} // namespace tavoro::relay
