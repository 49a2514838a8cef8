#include "features/home/home_rails_model.h"

#include <gtest/gtest.h>

namespace tavoro {
namespace {

// a profile without history gets genre picks: they are not "because you like" rails
TEST(HomeGenreRailTitle, BecauseYouLikeOnlyForAWatchedGenre)
{
    struct Case {
        bool movies;
        int score;
        const char *key;
    };
    const Case cases[] = {
        {true, 0, "youMayLikeMovieGenre"},
        {true, 3, "becauseYouLikeMovieGenre"},
        {false, 0, "youMayLikeSeriesGenre"},
        {false, 1, "becauseYouLikeSeriesGenre"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(homeGenreRailTitleKey(c.movies, c.score), QString::fromLatin1(c.key)) << c.movies << " " << c.score;
}

} // namespace
} // namespace tavoro
