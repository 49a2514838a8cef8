// Poster fixtures drawn in the test: a grey field with a coloured patch.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace tavoro::colortest {

inline const QColor kOrange(255, 140, 0);
inline const QColor kGrey(128, 128, 128);

// patchShare of the top square covered by the patch.
inline QImage patchPoster(const QColor &patch, double patchShare, int width = 200, int height = 300)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(kGrey);
    QPainter p(&image);
    const int side = int(std::round(std::sqrt(patchShare) * width));
    p.fillRect(QRect((width - side) / 2, (width - side) / 2, side, side), patch);
    p.end();
    return image;
}

inline QByteArray pngBytes(const QImage &image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

inline double colorDistance(const QColor &a, const QColor &b)
{
    const double dr = a.red() - b.red(), dg = a.green() - b.green(), db = a.blue() - b.blue();
    return std::sqrt(dr * dr + dg * dg + db * db);
}

} // namespace tavoro::colortest
