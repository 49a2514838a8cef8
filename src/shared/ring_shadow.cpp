/*
 * Draws a soft black ring shadow on the CPU and paints it as an image. Two rounded rectangles, one
 * slightly larger, become coverage planes, are blurred alike and subtracted, and what remains,
 * times the opacity, is the alpha. The item's setters rebuild that image through rerender(), while
 * paint() just stretches the stored result over the item.
 */
#include "ring_shadow.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavoro {

namespace {

// One horizontal then one vertical box pass of radius r over a w × h plane.
void boxBlur(std::vector<float> &plane, int w, int h, int r)
{
    if (r <= 0)
        return;
    // Results are collected here and copied back after the line is done, since the running sum
    // still needs the unblurred samples.
    std::vector<float> line(std::max(w, h));
    const float scale = 1.0f / float(2 * r + 1);
    auto pass = [&](int count, int length, auto at) {
        for (int i = 0; i < count; ++i) {
            float sum = 0;
            // The first window is centred on sample 0 and repeats the edge sample for positions
            // outside the plane.
            for (int k = -r; k <= r; ++k)
                sum += at(i, std::clamp(k, 0, length - 1));
            for (int j = 0; j < length; ++j) {
                line[j] = sum * scale;
                // Sliding the window adds one sample and drops one, so the cost per pixel does not
                // grow with r. With r = 1, the step from j = 0 adds sample 2 and drops sample 0,
                // standing in for -1.
                sum += at(i, std::min(j + r + 1, length - 1)) - at(i, std::max(j - r, 0));
            }
            for (int j = 0; j < length; ++j)
                at(i, j) = line[j];
        }
    };
    pass(h, w, [&](int y, int x) -> float & { return plane[std::size_t(y) * w + x]; });
    pass(w, h, [&](int x, int y) -> float & { return plane[std::size_t(y) * w + x]; });
}

// Three box passes approximate a Gaussian of the given sigma.
void gaussianBlur(std::vector<float> &plane, int w, int h, qreal sigma)
{
    // Three boxes of width n have a joint variance of (n * n - 1) / 4, which is solved for n and
    // halved. A sigma of 10 gives sqrt(401) / 2, about 10.01, so r is 10 and the window 21 samples
    // wide.
    const int r = int(std::lround(std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0) / 2.0));
    for (int i = 0; i < 3; ++i)
        boxBlur(plane, w, h, r);
}

std::vector<float> coverage(const QPainterPath &shape, QSize size, QPointF offset)
{
    QImage mask(size, QImage::Format_Grayscale8);
    mask.fill(0);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing);
    // Moves the shape from the child's coordinates, which may be negative, into the plane.
    p.translate(offset);
    p.fillPath(shape, Qt::white);
    p.end();
    std::vector<float> plane(std::size_t(size.width()) * size.height());
    for (int y = 0; y < size.height(); ++y) {
        // Read row by row because QImage pads its lines to four bytes, while the plane is packed.
        const uchar *row = mask.constScanLine(y);
        for (int x = 0; x < size.width(); ++x)
            plane[std::size_t(y) * size.width() + x] = row[x] / 255.0f;
    }
    return plane;
}

QPainterPath rounded(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

RingShadowImage renderRingShadow(QSizeF child, qreal blur, qreal opacity, qreal radius)
{
    const qreal w = child.width();
    const qreal h = child.height();
    if (w <= 0 || h <= 0 || opacity <= 0 || blur <= 0)
        return {};
    const qreal r = std::min(radius, std::min(w, h) / 2);
    const qreal d = blur / 2;
    // The cap keeps the inner shape at least 1 high, however low the child is.
    const qreal e = std::min(d, h / 2 - 0.5);
    const qreal down = blur + 2;
    // For a 200 x 100 child with blur 20, d and e are 10 and down is 22: outer spans y 12 to 132
    // and x -1 to 201, inner y 32 to 112 and x 0 to 200.
    const QRectF outer(QPointF(-1, -d + down), QPointF(w + 1, h + d + down));
    const QRectF inner(QPointF(0, e + down), QPointF(w, h - e + down));
    // Three passes of a radius near blur spread about 3 * blur, so this margin keeps the fade from
    // being cut off. With blur 20 it is 61, and the example's layer is 324 x 242 from (-62, -49).
    const QRectF layer = outer.adjusted(-(3 * blur + 1), -(3 * blur + 1), 3 * blur + 1, 3 * blur + 1).toAlignedRect();
    const QSize size = layer.size().toSize();
    const QPointF offset = -layer.topLeft();
    std::vector<float> red = coverage(rounded(outer, r), size, offset);
    std::vector<float> green = coverage(rounded(inner, r), size, offset);
    gaussianBlur(red, size.width(), size.height(), blur);
    gaussianBlur(green, size.width(), size.height(), blur);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const std::size_t i = std::size_t(y) * size.width() + x;
            // Where both shapes cover fully the difference is zero, which hollows out the middle;
            // negative differences are clamped away.
            const float alpha = std::clamp(float(opacity) * (red[i] - green[i]), 0.0f, 1.0f);
            // Black has zero colour channels at any alpha, so the premultiplied format needs no
            // further scaling.
            row[x] = qRgba(0, 0, 0, int(std::lround(alpha * 255)));
        }
    }
    // The top left is relative to the child's own corner and tells where the image belongs.
    return {image, layer.topLeft()};
}

RingShadow::RingShadow(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void RingShadow::setBlur(qreal blur)
{
    if (qFuzzyCompare(blur, m_blur))
        return;
    m_blur = blur;
    // Emitted before the render, here and in the other setters, so handlers see the new value but
    // still the old image.
    Q_EMIT shadowChanged();
    rerender();
}

void RingShadow::setShadowOpacity(qreal opacity)
{
    if (qFuzzyCompare(opacity, m_opacity))
        return;
    m_opacity = opacity;
    Q_EMIT shadowChanged();
    rerender();
}

void RingShadow::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    Q_EMIT shadowChanged();
    rerender();
}

void RingShadow::setChildWidth(qreal width)
{
    if (qFuzzyCompare(width, m_child.width()))
        return;
    m_child.setWidth(width);
    Q_EMIT shadowChanged();
    rerender();
}

void RingShadow::setChildHeight(qreal height)
{
    if (qFuzzyCompare(height, m_child.height()))
        return;
    m_child.setHeight(height);
    Q_EMIT shadowChanged();
    rerender();
}

void RingShadow::rerender()
{
    // Runs the full blur at once, so setting several properties in a row renders once for each one
    // that changes.
    m_shadow = renderRingShadow(m_child, m_blur, m_opacity, m_radius);
    ++m_renders;
    update();
    Q_EMIT renderedChanged();
}

void RingShadow::paint(QPainter *painter)
{
    // The image is null when the child, blur or opacity leaves nothing to draw.
    if (!m_shadow.image.isNull())
        painter->drawImage(QRectF(0, 0, width(), height()), m_shadow.image);
}

} // namespace tavoro
