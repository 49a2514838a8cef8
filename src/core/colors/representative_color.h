// From analysed pixels to one representative colour: palette swatch scoring for posters, a
// weighted hue histogram for channel logos, the dark-tint adjustment and the name colour.
// Pure functions, safe on any thread.
#pragma once

#include "median_cut_palette.h"

#include <QByteArray>
#include <QColor>
#include <QString>

#include <optional>

namespace tavoro::representative {

std::optional<QColor> pickRepresentativeColor(const PaletteResult &palette);
std::optional<QColor> pickLiveLogoColorFromRaw(const QByteArray &rgba, int width, int height);
bool liveLogoPaletteFilter(const Hsl &hsl);
QColor ambientExtractedColor(const QColor &color);
QColor liveLogoFallbackColor(const QString &channelName);

// Building blocks, exposed for tests.
bool hasVisibleChroma(const QColor &c);
double perceptualColorfulness(const QColor &c);
double hueDistance(double a, double b);
bool isUsefulLiveLogoColor(const QColor &c);

} // namespace tavoro::representative
