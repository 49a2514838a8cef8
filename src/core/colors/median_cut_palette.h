// Our median-cut palette generator: 5 bits per channel, transparent pixels ignored, a colour
// filter on the colours and on the box averages, swatches largest population first.
#pragma once

#include "palette_color.h"

#include <QByteArray>
#include <QColor>
#include <QRect>

#include <functional>
#include <optional>
#include <vector>

namespace tavoro {

struct PaletteSwatch {
    QColor color;
    int population{0};
};

struct PaletteResult {
    std::vector<PaletteSwatch> swatches; // largest population first
    std::optional<PaletteSwatch> dominant;
    std::optional<PaletteSwatch> muted;
    std::optional<PaletteSwatch> vibrant;
};

using PaletteFilter = std::function<bool(const Hsl &)>;

// Rejects near-white, near-black and the pale skin-tone band.
bool standardPaletteFilter(const Hsl &hsl);

// rgba: 4 bytes per pixel, rows of width pixels. An empty region means the whole frame.
PaletteResult generateMedianCutPalette(const QByteArray &rgba, int width, int height, QRect region,
                                       int maxSwatches, const PaletteFilter &filter);

} // namespace tavoro
