// The sound presets, subtitle sizes and framing contexts as stored by name; free of the cell
// machinery so the player's object headers can include it.
#pragma once

#include <QString>

#include <optional>

namespace tavoro {

enum class AudioPreset { original, clearVoice, lessBass, moreBass, softTreble };
QString audioPresetName(AudioPreset preset);
std::optional<AudioPreset> audioPresetFromName(const QString &name);

enum class SubtitleSize { small, medium, large };
// Absent or unknown names read as `medium`.
SubtitleSize subtitleSizeFromName(const QString &name);
QString subtitleSizeName(SubtitleSize size);

// The player's two framing contexts; the name is appended to the framing keys.
enum class PlayerFramingContext { live, onDemand };
QString playerFramingContextName(PlayerFramingContext context);

} // namespace tavoro
