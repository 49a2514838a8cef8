// ISO BMFF building blocks: box framing, big-endian integers, the sample entries that describe
// each Matroska codec, and the RFC 6381 codec strings of the HLS master playlist.
#pragma once

#include "core/relay/mkv_header.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <cstdint>
#include <optional>

namespace tavoro::relay {

QByteArray u16(std::uint64_t v);
QByteArray u32(std::int64_t v);
QByteArray u64(std::int64_t v);

QByteArray mp4Box(const char type[5], const QByteArrayList &parts);
QByteArray mp4FullBox(const char type[5], int version, std::uint32_t flags, const QByteArrayList &parts);

// None when the codec cannot be described (or AC-3/E-AC-3 without a usable first frame).
std::optional<QByteArray> mp4SampleEntry(const MkvTrack &track, const std::optional<QByteArray> &firstAudioFrame);
QByteArray aacLcAudioSpecificConfig(int sampleRate, std::int64_t channels);
std::optional<QByteArray> mp4Dac3(const QByteArray &frame);
std::optional<QByteArray> mp4Dec3(const QByteArray &frame);
std::optional<QString> rfc6381Codec(const MkvTrack &track);

} // namespace tavoro::relay
