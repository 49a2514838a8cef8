// Colour extraction reads artwork through the poster disk cache, so a poster already shown is
// not downloaded again and a new one is kept for the views.
#pragma once

#include "core/colors/palette_image_source.h"

namespace tavoro {

class PosterDiskCache;

class PosterPaletteImageSource final : public PaletteImageSource {
public:
    explicit PosterPaletteImageSource(PosterDiskCache &cache) : m_cache(cache) {}
    QCoro::Task<QByteArray> imageBytes(QString url, fw::CancelToken token) override;

private:
    PosterDiskCache &m_cache;
};

} // namespace tavoro
