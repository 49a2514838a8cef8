// The playback preferences the engine reads: equaliser presets with their bands and the
// subtitle size setting. Stored values and per-profile cells live with the preferences.
#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace tavoro {

enum class EqualizerChannels { all, center, lfe };

struct EqualizerBand {
    double frequencyHz{0};
    double q{1};
    double gainDb{0};
    EqualizerChannels channels{EqualizerChannels::all};
};

enum class AudioPreset { original, clearVoice, lessBass, moreBass, softTreble };

// The bands of a preset in order; `original` has none.
std::vector<EqualizerBand> audioPresetBands(AudioPreset preset);
QString audioPresetName(AudioPreset preset);
std::optional<AudioPreset> audioPresetFromName(const QString &name);

enum class SubtitleSize { small, medium, large };

// Absent or unknown names read as `medium`.
SubtitleSize subtitleSizeFromName(const QString &name);
QString subtitleSizeName(SubtitleSize size);

} // namespace tavoro
