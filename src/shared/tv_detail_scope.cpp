#include "tv_detail_scope.h"

#include <algorithm>

namespace tavoro {

double desktopTvDetailScale(double windowWidth, double windowHeight)
{
    return std::clamp(std::min(windowWidth / 1000.0, windowHeight / 680.0), 1.0, 2.0);
}

bool isDesktopTvDetail(const QQuickItem *item)
{
    for (const QQuickItem *p = item; p; p = p->parentItem()) {
        // a frame that does not host (a page already in the television layout) does not count
        const QVariant hosting = p->property("hosting");
        if (p->property("desktopTvDetailMarker").toBool() && (!hosting.isValid() || hosting.toBool()))
            return true;
    }
    return false;
}

} // namespace tavoro
