#include "app_layout.h"

#include <algorithm>
#include <cmath>

namespace tavoro {

QString appLayoutText(AppLayout layout)
{
    switch (layout) {
    case AppLayout::tv:
        return QStringLiteral("AppLayout.tv");
    case AppLayout::mobile:
        return QStringLiteral("AppLayout.mobile");
    case AppLayout::desktop:
        break;
    }
    return QStringLiteral("AppLayout.desktop");
}

bool isAppleTv()
{
    return false;
}

QString sessionPlatformTag()
{
    return isAppleTv() ? QStringLiteral("tv") : QStringLiteral("macos");
}

QMarginsF catalogOuterPaddingFor(AppLayout layout, double top, double mobileBottomReserve)
{
    const double tvInset = layout == AppLayout::tv ? 48 : 0;
    const double bottomReserve = layout == AppLayout::mobile ? mobileBottomReserve : 0;
    return QMarginsF(tvInset + 28 + (layout == AppLayout::tv ? 16 : 0), top + 0.25 * tvInset, tvInset + 28,
                     bottomReserve + tvInset + 28);
}

int mobileCatalogGridColumns(double availableWidth)
{
    return std::clamp(int(std::floor(availableWidth / 132.0)), 3, 7);
}

double mobileBottomNavBottomOffset(const LayoutInsets &safeArea, QSizeF screen)
{
    if (screen.height() >= 1.7 * screen.width())
        return safeArea.bottom + 10;
    return std::max(safeArea.bottom, 10.0);
}

double mobileBottomNavReservedHeight(const LayoutInsets &safeArea, QSizeF screen)
{
    return mobileBottomNavBottomOffset(safeArea, screen) + 74;
}

double mobileTopActionsReservedHeight(const LayoutInsets &safeArea)
{
    return safeArea.top + 12 + 56;
}

bool isPhoneLandscape(AppLayout layout, QSizeF screen)
{
    return layout == AppLayout::mobile && screen.width() > screen.height();
}

double tvLayoutScale(std::optional<double> contextRatio, std::optional<double> windowRatio)
{
    if (!contextRatio || !windowRatio || *windowRatio <= 0)
        return 1.0;
    const double r = *contextRatio / *windowRatio;
    return std::abs(r - 1.0) < 0.001 ? 1.0 : r;
}

QRectF tvLogicalRect(double scale, QRectF box)
{
    QPointF corner = box.topLeft();
    if (scale != 1.0 && scale > 0)
        corner /= scale;
    return QRectF(corner, box.size());
}

} // namespace tavoro
