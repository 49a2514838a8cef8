/*
 * Gives QML the timing values of the AI search's effects: the disc, reveal curve and orb flight
 * come from the halo geometry functions, while entrances and arrival effects rescale a part of the
 * route's value and ease it here. All of it is stateless except the record of page keys already
 * opened.
 */
#include "ai_search_motion.h"

#include "ai_halo_geometry.h"

#include <QEasingCurve>
#include <QSet>

#include <algorithm>

namespace tavoro {

double AiSearchMotion::revealEase(double a) const
{
    return aiRevealEase(a);
}

QVariantMap AiSearchMotion::revealDisc(double width, double height, const QVariant &origin) const
{
    std::optional<QRectF> rect;
    if (origin.canConvert<QRectF>() && origin.metaType().id() != QMetaType::UnknownType) {
        const QRectF r = origin.toRectF();
        if (!r.isEmpty())
            rect = r;
    }
    const AiRevealDisc disc = aiRevealDisc(QSizeF(width, height), rect);
    return {{QStringLiteral("x"), disc.centre.x()},
            {QStringLiteral("y"), disc.centre.y()},
            {QStringLiteral("startRadius"), disc.startRadius},
            {QStringLiteral("endRadius"), disc.endRadius}};
}

namespace {

double span(double a, double begin, double end)
{
    // An empty or reversed range becomes a step at its end, which avoids dividing by zero.
    return end > begin ? std::clamp((a - begin) / (end - begin), 0.0, 1.0) : (a >= end ? 1.0 : 0.0);
}

double curve(QEasingCurve::Type type, double x)
{
    return QEasingCurve(type).valueForProgress(x);
}

} // namespace

bool AiSearchMotion::firstOpening(const QString &pageKey) const
{
    // Shared by the whole process, so a key stays opened after its page is destroyed; asking is
    // what records it.
    static QSet<QString> opened;
    if (pageKey.isEmpty())
        return true;
    if (opened.contains(pageKey))
        return false;
    opened.insert(pageKey);
    return true;
}

double AiSearchMotion::entrance(double a, double begin, double end) const
{
    // Over 0.2 … 0.8, a = 0.5 is halfway, and the cubic ease-out gives 1 - 0.5³ = 0.875.
    return curve(QEasingCurve::OutCubic, span(a, begin, end));
}

double AiSearchMotion::arrivalBloom(double a) const
{
    return a < 0.55 ? 0 : curve(QEasingCurve::OutQuad, span(a, 0.55, 1));
}

double AiSearchMotion::arrivalRing(double a) const
{
    return curve(QEasingCurve::OutCubic, span(a, 0.72, 1));
}

QRectF AiSearchMotion::orbFlight(const QRectF &from, const QRectF &to, double a, bool closing) const
{
    return aiOrbFlightRect(from, to, aiOrbFlightEase(a, closing));
}

} // namespace tavoro
