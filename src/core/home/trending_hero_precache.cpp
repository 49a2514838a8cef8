/*
 * Picks the backdrop addresses for the home hero and hands them to a loader function before the
 * page needs them. The listener subscribes to the matched films and to TMDB's raw trending list; a
 * matched list with entries is preferred, and the raw list serves while there is none. Both routes
 * end in the same callback, so it can be given the same addresses more than once.
 */
#include "trending_hero_precache.h"

#include "home_trending.h"

#include "core/discovery/trending_cells.h"
#include "core/models/display_labels.h"

#include <QTimer>

namespace tavoro {

namespace {

template<typename T, typename BackdropOf>
QStringList backdropUrls(const QList<T> &items, BackdropOf backdropOf)
{
    QStringList urls;
    // The limit counts titles looked at, not addresses found: if one of the first five has no
    // backdrop, four addresses come back and the sixth title does not fill the gap.
    for (qsizetype i = 0; i < items.size() && i < heroprecache::kBackdrops; ++i) {
        const std::optional<QString> url = tmdbBackdropTrendingHeroUrl(backdropOf(items.at(i)));
        if (url && !url->trimmed().isEmpty())
            urls.append(url->trimmed());
    }
    return urls;
}

} // namespace

QStringList trendingHeroBackdropUrls(const QList<MatchedTrendingMovie> &matched)
{
    return backdropUrls(matched, [](const MatchedTrendingMovie &m) { return m.tmdb.backdropUrl(); });
}

QStringList trendingHeroBackdropUrls(const QList<TmdbMovie> &trending)
{
    return backdropUrls(trending, [](const TmdbMovie &m) { return m.backdropUrl(); });
}

TrendingHeroPrecacheListener::TrendingHeroPrecacheListener(fw::ProviderContainer &container, Precache precache,
                                                           QObject *parent)
    : QObject(parent), m_container(container), m_precache(std::move(precache))
{
    m_subscriptions.push_back(m_container.listen(matchedTrendingMoviesProvider,
                                                 [this](const fw::AsyncValue<QList<MatchedTrendingMovie>> &state) {
                                                     if (state.hasValue() && !state.hasError())
                                                         precacheMatched(*state.valueOrNull());
                                                 }));
    // The change is only a signal here; both lists are read again when the timer fires. The timer
    // is bound to this object, so it is dropped if the listener goes first.
    m_subscriptions.push_back(m_container.listen(trendingMoviesProvider, [this](const fw::AsyncValue<QList<TmdbMovie>> &) {
        // after the matched list had its say for the same change
        QTimer::singleShot(0, this, [this] {
            const auto &matched = m_container.read(matchedTrendingMoviesProvider);
            if (!matched.hasValue() || matched.valueOrNull()->isEmpty())
                precacheFromTrending();
        });
    }));
}

void TrendingHeroPrecacheListener::firstFrameShown()
{
    m_afterFirstFrame.start(heroprecache::kAfterFirstFrame, [this] { precacheNow(); });
}

void TrendingHeroPrecacheListener::precacheNow()
{
    const auto &matched = m_container.read(matchedTrendingMoviesProvider);
    if (matched.hasValue() && !matched.hasError())
        precacheMatched(*matched.valueOrNull());
    else
        precacheFromTrending();
}

void TrendingHeroPrecacheListener::precacheMatched(const QList<MatchedTrendingMovie> &matched)
{
    // A finished match without entries falls back to the raw list, so the hero's images are still
    // fetched.
    if (matched.isEmpty()) {
        precacheFromTrending();
        return;
    }
    const QStringList urls = trendingHeroBackdropUrls(matched);
    if (!urls.isEmpty())
        m_precache(urls);
}

void TrendingHeroPrecacheListener::precacheFromTrending()
{
    const auto &trending = m_container.read(trendingMoviesProvider);
    // Nothing is fetched while the raw list has no value or holds an error; its next change comes
    // back here through the listener.
    if (!trending.hasValue() || trending.hasError())
        return;
    const QStringList urls = trendingHeroBackdropUrls(*trending.valueOrNull());
    if (!urls.isEmpty())
        m_precache(urls);
}

} // namespace tavoro
