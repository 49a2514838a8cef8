/*
 * Holds the arithmetic of swiping between neighbouring titles: page sizes, drag distance, preview
 * side and what a release does. A negative offset leads to the next title and a positive one to
 * the previous. The functions keep no state, so the caller carries the offset from one call to the
 * next.
 */
#include "detail_swipe.h"

#include <algorithm>
#include <cmath>

namespace tavoro {

namespace {

// std::clamp is undefined when its lower bound exceeds the upper one, hence the sorting.
double clampOrdered(double value, double a, double b)
{
    // bounds may come in either order for very small views
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

} // namespace

DetailSwipeMetrics detailSwipeMetrics(double viewWidth, bool tvLayout)
{
    DetailSwipeMetrics m;
    const double width = std::isfinite(viewWidth) ? viewWidth : 0;
    // A 1000 wide view outside the TV layout gives a page of 960 and an extent of 978; the drag
    // limit of 556.8 is cut to 520 and the reveal of 172.8 to 172.
    m.pageWidth = std::clamp(width - (tvLayout ? 28 : 40), 320.0, 1000.0);
    m.gap = tvLayout ? 14 : 18;
    m.extent = m.pageWidth + m.gap;
    m.maxDrag = std::clamp(0.58 * m.pageWidth, 180.0, 520.0);
    m.reveal = std::clamp(0.18 * m.pageWidth, 96.0, 172.0);
    return m;
}

double detailSwipeProgress(double offset, double reveal)
{
    // Written as a negation so that a reveal that is not a number is rejected along with zero and
    // negatives.
    if (!(reveal > 0) || !std::isfinite(offset))
        return 0;
    const double x = clampOrdered(std::abs(offset) / reveal, 0, 1);
    // Eases out: half of the reveal distance already gives 1 - 0.5^3 = 0.875.
    return 1 - std::pow(1 - x, 3);
}

double detailSwipeDragged(double offset, double delta, bool hasPrevious, bool hasNext, double maxDrag)
{
    const double step = std::isfinite(delta) ? delta : 0;
    const double free = offset + step;
    // The side is judged by where the unresisted drag would land. With no title there, only this
    // step is scaled by the resistance, not the offset gathered so far.
    const bool towardsTitle = (free < 0 && hasNext) || (free > 0 && hasPrevious);
    const double moved = offset + step * (towardsTitle ? 1.0 : detailswipe::kResistance);
    const double limit = std::abs(maxDrag);
    return clampOrdered(moved, -limit, limit);
}

int detailSwipePreviewSide(double offset, bool hasPrevious, bool hasNext)
{
    // Offsets within 1 of the centre show no preview on either side.
    if (offset < -1 && hasNext)
        return -1;
    if (offset > 1 && hasPrevious)
        return 1;
    return 0;
}

QString detailSwipeRelease(double offset, double velocity, bool hasPrevious, bool hasNext)
{
    const double v = std::isfinite(velocity) ? velocity : 0;
    const bool fling = std::abs(v) >= detailswipe::kFlingSpeed;
    const bool farEnough = std::abs(offset) >= detailswipe::kFarEnough;
    if (!fling && !farEnough)
        return QStringLiteral("settle");
    // A fling outranks the position: a page dragged left but flung right goes to the previous
    // title. Without a title on that side it settles back.
    const bool next = fling ? v < 0 : offset < 0;
    if (next)
        return hasNext ? QStringLiteral("next") : QStringLiteral("settle");
    return hasPrevious ? QStringLiteral("previous") : QStringLiteral("settle");
}

QString DetailSwipe::webUrl(const QVariant &url)
{
    const QString trimmed = url.toString().trimmed();
    return trimmed.startsWith(u"http://") || trimmed.startsWith(u"https://") ? trimmed : QString();
}

QVariantMap DetailSwipe::metrics(double viewWidth, bool tvLayout)
{
    const DetailSwipeMetrics m = detailSwipeMetrics(viewWidth, tvLayout);
    return {{QStringLiteral("pageWidth"), m.pageWidth},
            {QStringLiteral("gap"), m.gap},
            {QStringLiteral("extent"), m.extent},
            {QStringLiteral("maxDrag"), m.maxDrag},
            {QStringLiteral("reveal"), m.reveal}};
}

} // namespace tavoro
