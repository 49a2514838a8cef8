/*
 * Feeds history entries, held as variant maps, to continueWatchingPlayerLocation and compares the
 * whole result as text, so a row fails on a changed key order, encoding or default as well as on a
 * wrong value.
 */
#include "shared/router/continue_watching_location.h"

#include <gtest/gtest.h>

using namespace tavoro;

TEST(ContinueWatchingLocation, LocationsPerTypeWithCheckedAndEncodedValues)
{
    struct Case {
        QVariantMap entry;
        // Empty when no location may be built: the type "../settings" gives nothing, while an
        // entry with no type at all falls back to a movie.
        std::optional<QString> path;
    };
    // Live rows leave out a poster they lack; movie and series rows write an empty poster=, and
    // resume=0 when no position is given.
    const Case cases[] = {
        {{{"type", "live"}, {"id", 5}, {"name", "TF1"}}, "/player/live/5?title=TF1&pinSource=1"},
        {{{"type", "live"}, {"id", 5}, {"name", "TF1"}, {"poster", "http://x/a b.png"}},
         "/player/live/5?title=TF1&poster=http%3A%2F%2Fx%2Fa%20b.png&pinSource=1"},
        {{{"type", "movie"}, {"id", 3}, {"name", "A&B"}, {"lastPositionMs", 1200}},
         "/player/movie/3?ext=mp4&title=A%26B&poster=&resume=1200"},
        {{{"type", "series"}, {"id", 30}, {"seriesId", 7}, {"ext", "mkv"}, {"name", "S"}},
         "/player/series/30?ext=mkv&title=S&poster=&resume=0&seriesId=7&extFromHistory=1"},
        // From another device: an extension that could change the location is replaced.
        {{{"type", "movie"}, {"id", 3}, {"ext", "mp4&resume=999"}}, "/player/movie/3?ext=mp4&title=&poster=&resume=0"},
        {{{"type", "movie"}, {"id", 3}, {"ext", "NULL"}}, "/player/movie/3?ext=mp4&title=&poster=&resume=0"},
        {{{"id", 3}}, "/player/movie/3?ext=mp4&title=&poster=&resume=0"},
        {{{"type", "../settings"}, {"id", 3}}, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(continueWatchingPlayerLocation(c.entry), c.path);
}

