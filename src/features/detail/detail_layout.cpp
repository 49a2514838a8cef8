/*
 * Computes detail page sizes from the window's size and hands them to QML as maps. The functions
 * are static and keep no state, so QML has to call them again when the window changes.
 */
#include "detail_layout.h"

#include "core/library/movie_detail_copy.h"

#include <algorithm>
#include <cmath>

namespace tavoro {

bool DetailLayout::usesSheet(double windowWidth, double windowHeight)
{
    const double shortest = std::min(windowWidth, windowHeight);
    // A 1200 by 650 window gets the sheet because of its height; a shortest side of exactly 700
    // does not.
    return std::isfinite(shortest) && shortest < 700;
}

QVariantMap DetailLayout::sheetMetrics(double windowWidth, double windowHeight, bool series)
{
    // The sheet's height comes first because the card metrics are fitted into it.
    const double height = detailSheetHeight(windowHeight, 0);
    const DetailCardMetrics m = detailCardMetrics(true, QSizeF(windowWidth, windowHeight), windowWidth, height,
                                                  series ? DetailCardKind::series : DetailCardKind::movie);
    return {{QStringLiteral("width"), m.width},
            {QStringLiteral("height"), m.height},
            {QStringLiteral("bannerHeight"), m.bannerHeight},
            {QStringLiteral("headerHeight"), m.headerHeight},
            {QStringLiteral("posterTop"), m.posterTop},
            {QStringLiteral("posterWidth"), m.posterWidth},
            {QStringLiteral("posterHeight"), m.posterHeight},
            {QStringLiteral("titleSize"), m.titleSize},
            {QStringLiteral("horizontalPadding"), m.horizontalPadding},
            {QStringLiteral("playButtonHeight"), m.playButtonHeight},
            {QStringLiteral("posterGap"), m.posterGap},
            {QStringLiteral("episodeRailHeight"), m.episodeRailHeight}};
}

QVariantMap DetailLayout::episodeCardSize(double windowWidth)
{
    // A 400 wide window gives a card of 332 and a still of round(312 * 0.46) = 144. From a width
    // of 522 the card stays at 454.
    const double card = std::max(0.0, std::min(windowWidth - 68, 454.0));
    return {{QStringLiteral("cardWidth"), card}, {QStringLiteral("stillWidth"), std::round((card - 20) * 0.46)}};
}

} // namespace tavoro
