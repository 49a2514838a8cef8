/*
 * Builds libmpv audio filter text: a preset becomes a list of bands, each band one equalizer
 * entry, and the entries are joined inside a single lavfi graph.
 */
#include "mpv_audio_filter.h"

#include <QStringList>

#include <charconv>
#include <cmath>

namespace tavoro {

namespace {

QString mpvEqualizerBandText(const EqualizerBand &band)
{
    // A band at 60 Hz with q 1.5 and gain -3 gives equalizer=f=60:t=q:w=1.5:g=-3.
    QString text = QStringLiteral("equalizer=f=") + mpvFilterNumber(band.frequencyHz) + QStringLiteral(":t=q:w=")
        + mpvFilterNumber(band.q) + QStringLiteral(":g=") + mpvFilterNumber(band.gainDb);
    switch (band.channels) {
    case EqualizerChannels::all:
        break;
    case EqualizerChannels::center:
        text += QStringLiteral(":c=FC");
        break;
    case EqualizerChannels::lfe:
        text += QStringLiteral(":c=LFE");
        break;
    }
    return text;
}

} // namespace

QString mpvFilterNumber(double value)
{
    // The bound keeps the cast within the range of long long; NaN and infinity skip this branch.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<long long>(value));
    char buffer[64];
    // std::to_chars without a precision gives the shortest round-tripping form
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

QString mpvAudioFilterForBands(const std::vector<EqualizerBand> &bands)
{
    if (bands.empty())
        return {};
    QStringList parts;
    for (const auto &band : bands)
        parts << mpvEqualizerBandText(band);
    // The brackets keep the commas between bands inside the lavfi graph; mpv would otherwise read
    // them as separators of its own filter list.
    return QStringLiteral("format=format=floatp,lavfi=[") + parts.join(QLatin1Char(',')) + QStringLiteral("]");
}

QString mpvAudioFilter(AudioPreset preset)
{
    return mpvAudioFilterForBands(audioPresetBands(preset));
}

} // namespace tavoro
