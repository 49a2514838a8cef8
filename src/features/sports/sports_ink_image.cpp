#include "sports_ink_image.h"

#include "core/sports/sports_marks.h"
#include "framework/background_job.h"

#include <QCache>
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

// the inked emblems drawn lately, by emblem, ink and size in pixels; a few megabytes
QCache<QString, QImage> &drawnInks()
{
    static QCache<QString, QImage> cache(4 << 20);
    return cache;
}

struct InkJob {
    QString source;
    QColor ink;
    QSize pixels;
};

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

// the emblem, ink and size settle while the item is made: drawn once they have, before the frame
void SportsInkImage::rerender()
{
    polish();
}

void SportsInkImage::updatePolish()
{
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr)));
    const QString key = QStringLiteral("%1|%2|%3x%4@%5").arg(m_source).arg(m_ink.rgba()).arg(pixels.width()).arg(pixels.height()).arg(dpr);
    if (key == m_shownKey || key == m_pendingKey)
        return;
    if (pixels.isEmpty() || assetPath(m_source).isEmpty()) {
        m_pendingKey.clear();
        show(QImage(), key);
        return;
    }
    if (const QImage *drawn = drawnInks().object(key)) {
        m_pendingKey.clear();
        show(*drawn, key);
        return;
    }
    // another emblem never stands in for this one; the same one in its old ink or size does
    if (m_source != m_shownSource)
        show(QImage(), QString());
    m_pendingKey = key;
    renderLater(key, m_source, m_ink, pixels, dpr);
}

QCoro::Task<> SportsInkImage::renderLater(QString key, QString source, QColor ink, QSize pixels, qreal dpr)
{
    QImage image;
    try {
        image = co_await fw::runInBackground(fw::WorkerPool::shared(), InkJob{std::move(source), ink, pixels},
                                             [](const InkJob &job) { return renderInkedEmblem(job.source, job.ink, job.pixels); },
                                             fw::JobOptions{.context = this});
    } catch (const fw::JobCancelled &) {
        co_return; // the item is gone, or the application is closing
    }
    image.setDevicePixelRatio(dpr);
    drawnInks().insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes()));
    if (key != m_pendingKey)
        co_return; // the emblem, ink or size changed meanwhile
    m_pendingKey.clear();
    show(image, key);
}

void SportsInkImage::show(const QImage &image, const QString &key)
{
    const bool wasReady = ready();
    m_image = image;
    m_shownKey = key;
    m_shownSource = key.isEmpty() ? QString() : m_source;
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
