// Fetching the home hero's backdrops ahead of time, from the start of the application: the first
// five trending films the provider carries (else the first five of TMDB's raw list) go into the
// image cache whenever the lists change, and once more 3 s after the first frame. It keeps the
// trending cells alive from the start, so the hero has them before the home page is shown.
#pragma once

#include "core/discovery/trending_match.h"
#include "framework/cells.h"
#include "framework/clock.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <vector>

namespace tavoro {

namespace heroprecache {
inline constexpr int kBackdrops = 5;
inline constexpr fw::Millis kAfterFirstFrame{3000};
} // namespace heroprecache

// Trimmed, non-empty w1920 backdrop addresses of the first five titles.
QStringList trendingHeroBackdropUrls(const QList<MatchedTrendingMovie> &matched);
QStringList trendingHeroBackdropUrls(const QList<TmdbMovie> &trending);

class TrendingHeroPrecacheListener : public QObject {
public:
    // Starts loading each address into the image cache (failures are the loader's to swallow).
    using Precache = std::function<void(const QStringList &urls)>;

    TrendingHeroPrecacheListener(fw::ProviderContainer &container, Precache precache, QObject *parent = nullptr);

    // The window showed its first frame: precache what is there 3 s later.
    void firstFrameShown();

private:
    void precacheMatched(const QList<MatchedTrendingMovie> &matched);
    void precacheFromTrending();
    void precacheNow();

    fw::ProviderContainer &m_container;
    Precache m_precache;
    std::vector<fw::Subscription> m_subscriptions;
    fw::Timer m_afterFirstFrame;
};

} // namespace tavoro
