// Matroska structures the repackager needs: where the segment data starts, time scale, duration,
// tracks with their codecs and content encodings, and the cue index of one track.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace tavoro::relay {

enum class MkvCodec { avc, hevc, aac, ac3, eac3, mp3, other };

MkvCodec mkvCodecFor(const QString &codecId);

struct MkvTrack {
    std::int64_t trackNumber{0};
    std::int64_t trackType{0}; // 1 video, 2 audio
    QString codecId;
    std::optional<QByteArray> codecPrivate;
    bool isDefault{true};
    std::optional<std::int64_t> defaultDurationNs;
    std::int64_t pixelWidth{0};
    std::int64_t pixelHeight{0};
    double samplingFrequency{8000.0};
    std::int64_t channels{1};
    std::optional<QByteArray> strippedHeader;
    bool zlibCompressed{false};
    bool unsupportedEncoding{false};

    MkvCodec codec() const { return mkvCodecFor(codecId); }
    // The frame as the decoder expects it: inflated, then the stripped header put back.
    // Throws RelayFormatError when the zlib data does not inflate.
    QByteArray restoreFrame(const QByteArray &frame) const;
};

struct MkvHeader {
    std::int64_t segmentDataStart{0};
    std::int64_t timecodeScale{1000000};
    std::optional<double> duration; // ticks
    QList<MkvTrack> tracks;
    std::optional<std::int64_t> cuesPosition;
    std::optional<std::int64_t> tracksPosition;

    std::optional<std::int64_t> durationNs() const;
};

struct MkvCuePoint {
    std::int64_t timeNs{0};
    std::int64_t clusterOffset{0};
    bool operator==(const MkvCuePoint &) const = default;
};

namespace mkv_id {
inline constexpr std::int64_t ebml = 0x1A45DFA3, docType = 0x4282, segment = 0x18538067;
inline constexpr std::int64_t seekHead = 0x114D9B74, seek = 0x4DBB, seekId = 0x53AB, seekPosition = 0x53AC;
inline constexpr std::int64_t info = 0x1549A966, timecodeScale = 0x2AD7B1, duration = 0x4489;
inline constexpr std::int64_t tracks = 0x1654AE6B, trackEntry = 0xAE, trackNumber = 0xD7, trackType = 0x83;
inline constexpr std::int64_t codecId = 0x86, flagDefault = 0x88, codecPrivate = 0x63A2, defaultDuration = 0x23E383;
inline constexpr std::int64_t video = 0xE0, pixelWidth = 0xB0, pixelHeight = 0xBA;
inline constexpr std::int64_t audio = 0xE1, samplingFrequency = 0xB5, channels = 0x9F;
inline constexpr std::int64_t contentEncodings = 0x6D80, contentEncoding = 0x6240, contentCompression = 0x5034;
inline constexpr std::int64_t contentCompAlgo = 0x4254, contentCompSettings = 0x4255, contentEncryption = 0x5035;
inline constexpr std::int64_t cues = 0x1C53BB6B, cuePoint = 0xBB, cueTime = 0xB3, cueTrackPositions = 0xB7;
inline constexpr std::int64_t cueTrack = 0xF7, cueClusterPosition = 0xF1, cluster = 0x1F43B675;
inline constexpr std::int64_t timecode = 0xE7, simpleBlock = 0xA3, blockGroup = 0xA0, block = 0xA1;
inline constexpr std::int64_t referenceBlock = 0xFB, tags = 0x1254C367, chapters = 0x1043A770;
inline constexpr std::int64_t attachments = 0x1941A469;
} // namespace mkv_id

bool looksLikeMatroska(const QByteArray &b);
// Throws RelayFormatError ("Not a Matroska file", "No Matroska segment", element errors).
MkvHeader parseMkvHeader(const QByteArray &b);
QList<MkvTrack> parseMkvTracks(const QByteArray &b, qsizetype dataOffset, std::int64_t dataSize);
QList<MkvCuePoint> parseMkvCues(const QByteArray &b, qsizetype dataOffset, std::int64_t dataSize,
                                std::int64_t segmentDataStart, std::int64_t timecodeScale,
                                std::int64_t trackNumber);

} // namespace tavoro::relay
