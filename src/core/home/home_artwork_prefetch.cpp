/*
 * Turns genre rows into a short list of poster addresses and hands them one by one to the
 * context's prefetch. The rows are cut to a few films and series, then posterUrls resolves both
 * kinds through the lookup and fallback it is given. The screen can go away during any wait, so
 * mounted is asked again before further work starts.
 */
#include "home_artwork_prefetch.h"

#include "framework/caught.h"

#include "home_artwork_lookup.h"

namespace tavoro {

namespace {

template<typename T, typename Lookup, typename Fallback>
QCoro::Task<QStringList> posterUrls(QList<T> items, HomeRailPrefetchContext context, Lookup lookup, Fallback fallback)
{
    QStringList urls;
    items = items.mid(0, homeprefetch::kPostersPerKind);
    for (qsizetype at = 0; at < items.size(); at += homeprefetch::kLookupBatch) {
        // Only later batches ask, since the caller has just checked before the first. The
        // addresses found so far are returned, and the caller's own check then drops them.
        if (at > 0 && !context.mounted())
            co_return urls;
        const QList<T> batch = items.mid(at, homeprefetch::kLookupBatch);
        // The batch's look-ups run together.
        std::vector<QCoro::Task<std::optional<OfficialArtwork>>> running;
        for (const T &item : batch) {
            if (context.artwork)
                running.push_back(lookup(*context.artwork, item));
        }
        for (qsizetype i = 0; i < batch.size(); ++i) {
            std::optional<QString> url;
            if (context.artwork) {
                // One task was pushed per batch item in the same order, so index i pairs the
                // answer with its title whichever look-up finishes first.
                const std::optional<OfficialArtwork> art = co_await std::move(running[size_t(i)]);
                if (art)
                    url = art->posterUrl;
            }
            // A missing, empty or blank official poster falls back to the catalogue's, which must
            // pass the same blank test below.
            if (!url || url->trimmed().isEmpty())
                url = fallback(batch.at(i));
            if (url && !url->trimmed().isEmpty())
                urls.append(url->trimmed());
        }
        co_await context.yieldUiFrame();
    }
    co_return urls;
}

} // namespace

std::pair<QList<Movie>, QList<Series>> homeRailPrefetchTitles(const QList<HomeGenreRecommendationRow> &rows)
{
    QList<Movie> movies;
    QList<Series> series;
    for (const HomeGenreRecommendationRow &row : rows) {
        if (row.kind == HomeGenreRecommendationKind::series)
            series += row.series.mid(0, homeprefetch::kPostersPerKind);
        else
            movies += row.movies.mid(0, homeprefetch::kPostersPerKind);
    }
    // The cut is repeated because each row adds up to 6: rows with 4 and 5 films give 9, of which
    // the first row's 4 and the second's first 2 stay.
    return {movies.mid(0, homeprefetch::kPostersPerKind), series.mid(0, homeprefetch::kPostersPerKind)};
}

QCoro::Task<QStringList> _enrichMoviePosterUrls(QList<Movie> movies, HomeRailPrefetchContext context)
{
    return posterUrls(std::move(movies), std::move(context),
                      [](HomeArtworkLookup &l, const Movie &m) { return l.movieArtwork(m); },
                      [](const Movie &m) { return m.streamIcon; });
}

QCoro::Task<QStringList> _enrichSeriesPosterUrls(QList<Series> series, HomeRailPrefetchContext context)
{
    return posterUrls(std::move(series), std::move(context),
                      [](HomeArtworkLookup &l, const Series &s) { return l.seriesArtwork(s); },
                      [](const Series &s) { return s.cover; });
}

QCoro::Task<> precacheHomeRailPosterImages(QList<HomeGenreRecommendationRow> rows, HomeRailPrefetchContext context)
{
    if (!context.mounted())
        co_return;
    co_await context.yieldUiFrame();
    if (!context.mounted())
        co_return;
    auto [movies, series] = homeRailPrefetchTitles(rows);
    QStringList urls = co_await _enrichMoviePosterUrls(std::move(movies), context);
    if (!context.mounted())
        co_return;
    urls += co_await _enrichSeriesPosterUrls(std::move(series), context);
    for (const QString &url : std::as_const(urls)) {
        if (!context.mounted())
            co_return;
        // The try sits inside the loop so that one failed download is logged and the next poster
        // still gets its turn.
        try {
            co_await context.prefetch(url);
        } catch (const std::exception &) {
            fw::logCaught("tavoro.home", "prefetching home artwork");
        }
        co_await context.yieldUiFrame();
    }
}

} // namespace tavoro
