#include "live_layout.h"

#include <algorithm>
#include <cmath>

namespace tavoro {

LiveGridMetrics LiveGridMetrics::desktop(qreal width)
{
    LiveGridMetrics m;
    const qreal usable = std::max<qreal>(0, width - 2 * m.margin);
    m.columns = std::clamp(int(std::floor((usable + m.spacing) / 200)), 2, 9);
    m.tileWidth = std::max<qreal>(0, (usable - (m.columns - 1) * m.spacing) / m.columns);
    m.tileHeight = m.tileWidth * 0.56 + 58;
    return m;
}

LiveGuideRowMetrics LiveGuideRowMetrics::forRow(qreal rowWidth, bool catchupButton)
{
    using namespace livelayout;
    LiveGuideRowMetrics m;
    const qreal w = std::max<qreal>(0, rowWidth - kRowRightMargin);
    m.narrow = w < kNarrowRow;
    m.logoWidth = m.narrow ? 112 : 150;
    m.logoMargin = m.narrow ? 16 : 20;
    m.logoGap = m.narrow ? 10 : 14;
    m.nameWidth = m.narrow ? 142 : 210;
    m.nameGap = m.narrow ? 10 : 16;
    m.favoriteButton = w >= kFavoriteFrom;
    const qreal buttons = (catchupButton ? kRowButtonGap + kRowButton : 0) + (m.favoriteButton ? kRowButtonGap + kRowButton : 0);
    // a row too narrow for its boxes gives up the name's room first, then the logo's
    qreal left = w - buttons - m.logoWidth - m.logoGap - m.nameGap;
    m.nameWidth = std::clamp<qreal>(left, 0, m.nameWidth);
    left = w - buttons - m.logoGap - m.nameWidth - m.nameGap;
    m.logoWidth = std::clamp<qreal>(left, 0, m.logoWidth);
    m.logoMargin = std::min(m.logoMargin, m.logoWidth / 4);
    m.blocksWidth = std::max<qreal>(0, w - buttons - m.logoWidth - m.logoGap - m.nameWidth - m.nameGap);
    return m;
}

LiveProgramBlocksMetrics LiveProgramBlocksMetrics::forArea(qreal width, bool hasNext)
{
    LiveProgramBlocksMetrics m;
    const qreal w = std::max<qreal>(0, width);
    m.stacked = !hasNext || w < livelayout::kNarrowBlocks;
    m.blockWidth = m.stacked ? w : std::max<qreal>(0, (w - 8) / 2);
    return m;
}

QVariantMap LiveLayout::grid(qreal width)
{
    const LiveGridMetrics m = LiveGridMetrics::desktop(width);
    return {{QStringLiteral("margin"), m.margin},
            {QStringLiteral("spacing"), m.spacing},
            {QStringLiteral("columns"), m.columns},
            {QStringLiteral("tileWidth"), m.tileWidth},
            {QStringLiteral("tileHeight"), m.tileHeight}};
}

QVariantMap LiveLayout::guideRow(qreal rowWidth, bool catchupButton)
{
    const LiveGuideRowMetrics m = LiveGuideRowMetrics::forRow(rowWidth, catchupButton);
    return {{QStringLiteral("narrow"), m.narrow},         {QStringLiteral("logoWidth"), m.logoWidth},
            {QStringLiteral("logoMargin"), m.logoMargin}, {QStringLiteral("logoGap"), m.logoGap},
            {QStringLiteral("nameWidth"), m.nameWidth},   {QStringLiteral("nameGap"), m.nameGap},
            {QStringLiteral("blocksWidth"), m.blocksWidth}, {QStringLiteral("favoriteButton"), m.favoriteButton}};
}

QVariantMap LiveLayout::programBlocks(qreal width, bool hasNext)
{
    const LiveProgramBlocksMetrics m = LiveProgramBlocksMetrics::forArea(width, hasNext);
    return {{QStringLiteral("stacked"), m.stacked}, {QStringLiteral("blockWidth"), m.blockWidth}};
}

} // namespace tavoro
