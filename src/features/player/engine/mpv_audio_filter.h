// The libmpv "af" text of an equaliser preset ("" removes the filter).
#pragma once

#include "playback_preferences.h"

#include <QString>

namespace tavoro {

QString mpvAudioFilter(AudioPreset preset);
QString mpvAudioFilterForBands(const std::vector<EqualizerBand> &bands);
// Whole numbers without a decimal point; others in the shortest form that reads back exactly.
QString mpvFilterNumber(double value);

} // namespace tavoro
