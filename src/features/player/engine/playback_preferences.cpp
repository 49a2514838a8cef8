#include "playback_preferences.h"

#include <array>
#include <utility>

namespace tavoro {

namespace {

constexpr std::array<std::pair<AudioPreset, const char *>, 5> kAudioPresetNames{{
    {AudioPreset::original, "original"},
    {AudioPreset::clearVoice, "clearVoice"},
    {AudioPreset::lessBass, "lessBass"},
    {AudioPreset::moreBass, "moreBass"},
    {AudioPreset::softTreble, "softTreble"},
}};

constexpr std::array<std::pair<SubtitleSize, const char *>, 3> kSubtitleSizeNames{{
    {SubtitleSize::small, "small"},
    {SubtitleSize::medium, "medium"},
    {SubtitleSize::large, "large"},
}};

} // namespace

std::vector<EqualizerBand> audioPresetBands(AudioPreset preset)
{
    using C = EqualizerChannels;
    switch (preset) {
    case AudioPreset::original:
        return {};
    case AudioPreset::clearVoice:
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

QString audioPresetName(AudioPreset preset)
{
    for (const auto &[value, name] : kAudioPresetNames)
        if (value == preset)
            return QString::fromLatin1(name);
    return QStringLiteral("original");
}

std::optional<AudioPreset> audioPresetFromName(const QString &name)
{
    for (const auto &[value, text] : kAudioPresetNames)
        if (name == QLatin1String(text))
            return value;
    return std::nullopt;
}

SubtitleSize subtitleSizeFromName(const QString &name)
{
    for (const auto &[value, text] : kSubtitleSizeNames)
        if (name == QLatin1String(text))
            return value;
    return SubtitleSize::medium;
}

QString subtitleSizeName(SubtitleSize size)
{
    for (const auto &[value, text] : kSubtitleSizeNames)
        if (value == size)
            return QString::fromLatin1(text);
    return QStringLiteral("medium");
}

} // namespace tavoro
