/*
 * Paints the tail, the edge flare and the sparks for the current progress, and tells QML where the
 * capsule itself belongs. The path is not stored: paint() and capsuleRect() each rebuild it from
 * the item's size and the origin rectangle, so the two agree. The sparks, by contrast, are kept
 * between paints.
 */
#include "send_to_tv_flight_item.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace tavoro {

namespace {
struct SparkPalette {
    QColor core;
    QColor glow;
    QPainter::CompositionMode mode;
};

// light: a dark slate core with a grey-blue glow; dark: white with a pale blue glow, added
SparkPalette paletteFor(bool dark)
{
    if (dark)
        return {QColor(255, 255, 255), QColor(186, 214, 255), QPainter::CompositionMode_Plus};
    return {QColor(51, 65, 85), QColor(120, 140, 170), QPainter::CompositionMode_SourceOver};
}

QColor withAlpha(QColor c, double a)
{
    c.setAlphaF(float(std::clamp(a, 0.0, 1.0)));
    return c;
}
} // namespace

SendToTvFlightItem::SendToTvFlightItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    setAntialiasing(true);
}

SendToTvFlightPath SendToTvFlightItem::path() const
{
    // A rectangle without width or height counts as no origin, whatever its position.
    return SendToTvFlightPath(size(), m_origin.isEmpty() ? std::nullopt : std::optional<QRectF>(m_origin));
}

void SendToTvFlightItem::setProgress(qreal t)
{
    // qFuzzyCompare scales its tolerance to the operands, which leaves none around 0; adding 1 to
    // both sides gives progress near 0 a usable tolerance.
    if (qFuzzyCompare(t + 1, m_t + 1))
        return;
    m_t = t;
    Q_EMIT progressChanged();
    update();
}

void SendToTvFlightItem::setOriginRect(const QRectF &rect)
{
    if (rect == m_origin)
        return;
    m_origin = rect;
    Q_EMIT geometryChanged();
    // capsuleRect depends on the origin too but notifies through progressChanged, so
    // geometryChanged alone would leave QML with the old placement.
    Q_EMIT progressChanged();
    update();
}

void SendToTvFlightItem::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    Q_EMIT paletteChanged();
    update();
}

QRectF SendToTvFlightItem::capsuleRect() const
{
    const SendToTvFlightPath p = path();
    const QSizeF s = p.sizeAt(m_t);
    const QPointF c = p.centerAt(m_t);
    return QRectF(c.x() - s.width() / 2, c.y() - s.height() / 2, s.width(), s.height());
}

void SendToTvFlightItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // The path uses the size but not the item's position, so a mere move needs no signal.
    if (newGeometry.size() != oldGeometry.size()) {
        Q_EMIT geometryChanged();
        Q_EMIT progressChanged();
    }
}

void SendToTvFlightItem::paint(QPainter *painter)
{
    const SendToTvFlightPath p = path();
    // An item without a size yet has no capsule to spread sparks around, so generation waits for a
    // later paint.
    if (!m_sparksMade && p.capsule().width() > 0) {
        m_sparks = generateFlightSparks(p.capsule());
        m_sparksMade = true;
    }
    const SparkPalette palette = paletteFor(m_dark);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setCompositionMode(palette.mode);
    painter->setPen(Qt::NoPen);

    if (const double b = p.tailAt(m_t); b > 0) {
        const QPointF c = p.centerAt(m_t);
        const QSizeF s = p.sizeAt(m_t);
        // With b = 1 and a 340 by 72 capsule, the tail starts 21.6 below the centre, reaches 102
        // to either side and is 320 long. It hangs downwards because y grows down while the
        // capsule rises.
        const double q = 0.3 * s.width(), y0 = c.y() + 0.3 * s.height(), length = 260 * b + 60;
        QPainterPath tail(QPointF(c.x() - q, y0));
        tail.quadTo(QPointF(c.x() - 2, y0 + 0.6 * length), QPointF(c.x(), y0 + length));
        tail.quadTo(QPointF(c.x() + 2, y0 + 0.6 * length), QPointF(c.x() + q, y0));
        tail.closeSubpath();
        QLinearGradient fill(QPointF(c.x(), y0), QPointF(c.x(), y0 + length));
        fill.setColorAt(0, withAlpha(palette.glow, 0.4 * b));
        fill.setColorAt(1, withAlpha(palette.glow, 0));
        painter->fillPath(tail, fill);
    }

    // The flare lasts 0.16 of t, which is 280 ms of the 1750. Halfway, a = 0.5 gives f = 1 * 0.8 =
    // 0.8, a core alpha of 0.44 and an oval 380 high.
    if (const double a = (m_t - p.flareT()) / 0.16; a > 0 && a < 1) {
        const double f = std::sin(std::numbers::pi * a) * (1 - 0.4 * a);
        const QPointF c = p.flareCenter();
        const QRectF oval(c.x() - 75, c.y() - (300 + 160 * a) / 2, 150, 300 + 160 * a);
        QRadialGradient fill(c, 1);
        // Object mode measures the gradient in fractions of the drawn shape's bounds, so the round
        // gradient stretches to the oval; the constructor's centre and radius are replaced below.
        fill.setCoordinateMode(QGradient::ObjectMode);
        fill.setCenter(0.5, 0.5);
        fill.setFocalPoint(0.5, 0.5);
        fill.setRadius(0.5);
        fill.setColorAt(0, withAlpha(palette.core, 0.55 * f));
        fill.setColorAt(0.35, withAlpha(palette.glow, 0.18 * f));
        fill.setColorAt(1, withAlpha(palette.glow, 0));
        painter->setBrush(fill);
        painter->drawEllipse(oval);
    }

    for (const FlightSpark &spark : m_sparks) {
        const auto placed = placeFlightSpark(spark, p, m_t);
        if (!placed)
            continue;
        painter->setBrush(withAlpha(palette.glow, 0.28 * placed->opacity));
        painter->drawEllipse(placed->position, 3.2 * placed->radius, 3.2 * placed->radius);
        painter->setBrush(withAlpha(palette.core, placed->opacity));
        painter->drawEllipse(placed->position, placed->radius, placed->radius);
    }
}

} // namespace tavoro
