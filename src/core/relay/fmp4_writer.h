// Fragmented MP4 for HLS: the initialisation segment ("ftyp" + "moov") and one movie fragment
// per media segment ("moof" + "mdat"). Pure functions of their inputs.
#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>

namespace tavoro::relay {

struct Fmp4Track {
    int trackId{1};
    bool isVideo{true};
    std::int64_t timescale{90000};
    QByteArray sampleEntry;
    std::int64_t width{0};
    std::int64_t height{0};
};

struct Fmp4Sample {
    std::int64_t duration{0};
    bool keyframe{false};
    std::int64_t compositionOffset{0};
    QByteArray data;
};

struct Fmp4Run {
    Fmp4Track track;
    std::int64_t baseDecodeTime{0};
    QList<Fmp4Sample> samples;
};

QByteArray fmp4InitSegment(const QList<Fmp4Track> &tracks);
QByteArray fmp4MediaSegment(std::int64_t sequenceNumber, const QList<Fmp4Run> &runs);

} // namespace tavoro::relay
