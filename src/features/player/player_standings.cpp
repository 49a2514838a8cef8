/*
 * Computes the place and size of the standings card from the window and its insets, and decides
 * whether standings are offered. The page is read from its cell at each takeContainer call.
 */
#include "player_standings.h"

#include "player_chrome.h"

namespace tavoro {

namespace {

constexpr double kTopBarHeight = 52;
constexpr double kGap = 12;
constexpr double kCinemaCardWidth = 548;

} // namespace

StandingsCardGeometry standingsCardGeometry(double windowWidth, double windowHeight, double topInset, double bottomInset)
{
    StandingsCardGeometry g;
    g.compact = PlayerChrome::compactChrome(windowWidth, windowHeight);
    g.side = PlayerChrome::horizontalInset(windowWidth, windowHeight);
    // A top inset of 24 gives 24 + 52 + 12 = 88.
    g.top = topInset + kTopBarHeight + kGap;
    const double bottomChrome = PlayerChrome::bottomChromeHeight(windowWidth, windowHeight);
    g.bottomReserve = g.compact ? bottomChrome + bottomInset + kGap : bottomChrome + kGap;
    // Outside compact mode the width is fixed. A compact upright or square window gives all but
    // its two side insets: 400 with insets of 16 leaves 368. A compact wide one gives half less
    // one inset: 800 leaves 384.
    if (!g.compact)
        g.width = kCinemaCardWidth;
    else if (windowWidth <= windowHeight)
        g.width = windowWidth - 2 * g.side;
    else
        g.width = windowWidth / 2 - g.side;
    return g;
}

bool standingsOffered(const QString &routeType, const QString &competition, const QString &page)
{
    return routeType == QLatin1String("live") && !competition.trimmed().isEmpty() && !page.isEmpty();
}

PlayerStandingsPlacement::PlayerStandingsPlacement(QObject *parent) : QObject(parent) {}

void PlayerStandingsPlacement::takeContainer(fw::ProviderContainer &cells)
{
    m_page = cells.read(playerStandingsPageProvider);
}

} // namespace tavoro
