// What a grab of a video view shows.
#pragma once

#include <QImage>
#include <QSet>

namespace tavoro::testing {

// no pixel brighter than a dark grey (sampled every second pixel)
inline bool uniformlyBlack(const QImage &image)
{
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (qGray(image.pixel(x, y)) > 16)
                return false;
    return true;
}

// Distinct colours in a grab; a black or single-colour picture has one or two.
inline int distinctColours(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y) & 0xF0F0F0);
    return int(colours.size());
}

} // namespace tavoro::testing
