// MPEG transport stream packets (188 bytes) in a buffer: stream detection, random-access
// packets of the video stream, programme clock references and the PAT/PMT of the first programme.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace tavoro::relay {

inline constexpr int kTsPacket = 188;
inline constexpr int kTsStreamH264 = 0x1B;
inline constexpr int kTsStreamHevc = 0x24;

bool looksLikeMpegTs(const QByteArray &b);
// A packet of the PID that starts a payload unit holding an IDR slice or a parameter set
// (H.264 NAL type in the low 5 bits; HEVC NAL type in bits 1-6 of the first header byte).
bool isTsRandomAccessPoint(const QByteArray &b, qsizetype p, int pid, int streamType);
std::optional<qsizetype> findTsRandomAccessPoint(const QByteArray &b, qsizetype start, int pid, int streamType);
std::optional<double> tsPcrSeconds(const QByteArray &b, bool last);

struct TsProgramTables {
    std::optional<QByteArray> patPacket;
    std::optional<QByteArray> pmtPacket;
    std::optional<int> pmtPid;
    std::optional<int> videoPid;
    int videoStreamType{kTsStreamH264};

    // Fills what is still unknown; the PMT PID stays known across passes.
    void parse(const QByteArray &b);
};

} // namespace tavoro::relay
