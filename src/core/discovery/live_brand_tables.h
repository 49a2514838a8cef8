// Well-known channel brands of ten television markets: the popular rail of each market and its
// five theme rails, in rail order, under the names the channels carry in that market.
#pragma once

#include <QString>
#include <QStringList>

namespace tavoro {

enum class LiveChannelTheme { news, sport, movies, kids, documentaries };
inline constexpr LiveChannelTheme kLiveChannelThemes[] = {LiveChannelTheme::news, LiveChannelTheme::sport,
                                                          LiveChannelTheme::movies, LiveChannelTheme::kids,
                                                          LiveChannelTheme::documentaries};

QString liveChannelThemeName(LiveChannelTheme theme);

// "fr", "be", "ch", "es", "it", "de", "gb", "us", "pt", "nl": the table order.
const QStringList &liveBrandMarkets();
// Empty for a market outside the table.
const QStringList &livePopularBrands(const QString &market);
const QStringList &liveThemeBrands(const QString &market, LiveChannelTheme theme);
// The market's own code and the scope tags that also count for it ("gb" and "us" take "en").
QStringList liveMarketScopeTags(const QString &market);

} // namespace tavoro
