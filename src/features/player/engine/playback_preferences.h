// The equaliser bands of each sound preset. The presets, the subtitle sizes and their stored
// values and cells live with the preferences.
#pragma once

#include "core/prefs/playback_preference_values.h"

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

// The bands of a preset in order; `original` has none.
std::vector<EqualizerBand> audioPresetBands(AudioPreset preset);

} // namespace tavoro
