#include "sports_ink_image.h"

#include "core/sports/sports_marks.h"

#include <QImageReader>
#include <QPainter>
#include <QQuickWindow>

#include <cmath>

namespace tavoro {

namespace {

// only our own emblems: an outside address never reaches the SVG renderer from here
QString assetPath(const QString &source)
{
    static const QString prefix = QStringLiteral("qrc:/TavoroTV/Sports/assets/");
    if (!source.startsWith(prefix) || source.contains(QLatin1String("..")))
        return {};
    return source.mid(3); // ":/TavoroTV/Sports/assets/..."
}

} // namespace

QImage renderInkedEmblem(const QString &source, QColor ink, QSize pixels)
{
    const QString path = assetPath(source);
    if (path.isEmpty() || pixels.isEmpty())
        return {};
    QImageReader reader(path);
    QSize size = reader.size();
    if (size.isValid())
        size.scale(pixels, Qt::KeepAspectRatio);
    else
        size = pixels;
    reader.setScaledSize(size);
    QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    const auto matrix = emblemInkMatrix(ink.rgba());
    const int alpha = ink.alpha();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            QRgb inked = emblemInkPixel(line[x], matrix);
            if (alpha < 255)
                inked = qRgba(qRed(inked), qGreen(inked), qBlue(inked), qAlpha(inked) * alpha / 255);
            line[x] = inked;
        }
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

SportsInkImage::SportsInkImage(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void SportsInkImage::setSource(const QString &source)
{
    if (source == m_source)
        return;
    m_source = source;
    Q_EMIT inkChanged();
    rerender();
}

void SportsInkImage::setInk(const QColor &ink)
{
    if (ink == m_ink)
        return;
    m_ink = ink;
    Q_EMIT inkChanged();
    rerender();
}

void SportsInkImage::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        rerender();
}

void SportsInkImage::rerender()
{
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr)));
    const bool wasReady = ready();
    m_image = renderInkedEmblem(m_source, m_ink, pixels);
    m_image.setDevicePixelRatio(dpr);
    if (wasReady != ready())
        Q_EMIT renderedChanged();
    update();
}

void SportsInkImage::paint(QPainter *painter)
{
    if (m_image.isNull())
        return;
    const QSizeF drawn = m_image.deviceIndependentSize();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), m_image);
}

} // namespace tavoro
