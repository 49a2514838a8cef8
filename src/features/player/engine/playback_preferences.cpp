/*
 * Maps a sound preset to a fixed list of equaliser bands, built anew on each call.
 */
#include "playback_preferences.h"

namespace tavoro {

std::vector<EqualizerBand> audioPresetBands(AudioPreset preset)
{
    using C = EqualizerChannels;
    switch (preset) {
    case AudioPreset::original:
        return {};
    case AudioPreset::clearVoice:
        // Each entry reads Hz, Q, dB, channels: the first cuts 6 dB around 120 Hz everywhere.
        return {{120, 0.7, -6, C::all}, {2500, 1, 4, C::all}, {1500, 0.5, 4, C::center}, {60, 0.7, -8, C::lfe}};
    case AudioPreset::lessBass:
        return {{60, 0.7, -9, C::all}, {180, 0.9, -4, C::all}, {60, 0.7, -5, C::lfe}};
    case AudioPreset::moreBass:
        return {{70, 0.8, 6, C::all}};
    case AudioPreset::softTreble:
        return {{3500, 1, -3, C::all}, {9000, 0.7, -6, C::all}};
    }
    return {};
}

} // namespace tavoro
