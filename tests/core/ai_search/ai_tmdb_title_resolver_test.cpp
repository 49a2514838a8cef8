// Further TMDB titles of suggestions the catalogue does not know by the backend's titles.
#include "core/ai_search/ai_tmdb_title_resolver.h"

#include "tmdb_test_fixture.h"

#include <gtest/gtest.h>

namespace tavoro {
namespace {

using testing::fakeTitle;
using testing::runTask;

// The original title is filled with the title too, so a test that needs the two to differ changes
// one afterwards.
AiSuggestion suggestion(AiSuggestionKind kind, QString title, int year)
{
    AiSuggestion s;
    s.kind = kind;
    s.title = title;
    s.originalTitle = title;
    s.year = year;
    return s;
}

class AiTmdbTitles : public testing::TmdbFixture {
protected:
    // Google Test builds a new fixture for each test, so the resolver starts with an empty cache
    // every time.
    AiTmdbTitleResolver resolver{std::make_shared<const TmdbService>(service())};
    // Runs the lookup to its end. The locale is part of the cache key, so two calls share an entry
    // only when it matches too.
    QStringList titlesOf(const AiSuggestion &s, const QString &locale = QStringLiteral("fr"))
    {
        return runTask(resolver.extraTitles(s, locale));
    }
};

TEST_F(AiTmdbTitles, YearsAgreeWithinOne)
{
    // Only the calendar year counts: November 2012 is accepted for 2011 because 2012 - 2011 = 1.
    EXPECT_TRUE(aititles::yearAgrees(QStringLiteral("2012-11-02"), 2011));
    EXPECT_TRUE(aititles::yearAgrees(QStringLiteral("2010"), 2011));
    EXPECT_FALSE(aititles::yearAgrees(QStringLiteral("2013-01-01"), 2011));
    // A missing date is refused, not taken as a match.
    EXPECT_FALSE(aititles::yearAgrees(std::nullopt, 2011));
    EXPECT_FALSE(aititles::yearAgrees(QStringLiteral("-2011"), 2011));
    // The digits overflow an integer, which has to read as no year.
    EXPECT_FALSE(aititles::yearAgrees(QStringLiteral("99999999999999999999-01"), 2011));
    // The title goes into the key in lower case, joined by bars with kind, year and locale.
    EXPECT_EQ(aititles::cacheKey(suggestion(AiSuggestionKind::movie, QStringLiteral("The Intouchables"), 2011), QStringLiteral("fr")),
              QStringLiteral("movie|the intouchables|2011|fr"));
}

TEST_F(AiTmdbTitles, AMatchOfANeighbouringYearGivesItsNewTitles)
{
    // The native title is the one the suggestion already has, so only the English title is new.
    fake.addMovie(fakeTitle(1, QStringLiteral("The Intouchables"), QStringLiteral("2012-11-02"), QStringLiteral("Intouchables")));
    EXPECT_EQ(titlesOf(suggestion(AiSuggestionKind::movie, QStringLiteral("Intouchables"), 2011)), QStringList{QStringLiteral("The Intouchables")});
}

TEST_F(AiTmdbTitles, AMatchTwoYearsOffGivesNothing)
{
    // Same data as in the test before except for the year, so the gap of 2013 - 2011 = 2 alone
    // empties the result.
    fake.addMovie(fakeTitle(1, QStringLiteral("The Intouchables"), QStringLiteral("2013-11-02"), QStringLiteral("Intouchables")));
    EXPECT_TRUE(titlesOf(suggestion(AiSuggestionKind::movie, QStringLiteral("Intouchables"), 2011)).isEmpty());
}

TEST_F(AiTmdbTitles, TitlesTheSuggestionKnowsOrThatRepeatAreLeftOut)
{
    fake.addMovie(fakeTitle(1, QStringLiteral("Amélie Poulain"), QStringLiteral("2001-04-25"), QStringLiteral("AMÉLIE POULAIN!")));
    fake.addMovie(fakeTitle(2, QStringLiteral("Das Boot"), QStringLiteral("1981-09-17"), QStringLiteral("Das Boot (1981)")));
    AiSuggestion amelie = suggestion(AiSuggestionKind::movie, QStringLiteral("Amelie"), 2001);
    // The original title stays "Amelie". Neither known title equals "Amélie Poulain", which
    // therefore counts as new.
    amelie.title = QStringLiteral("Le Fabuleux Destin");
    EXPECT_EQ(titlesOf(amelie), QStringList{QStringLiteral("Amélie Poulain")})
        << "title and native title differ only in case and punctuation: one title, the first";
    // The year in brackets after the native title does not make it a new one.
    EXPECT_TRUE(titlesOf(suggestion(AiSuggestionKind::movie, QStringLiteral("Das Boot"), 1981)).isEmpty());
}

TEST_F(AiTmdbTitles, ShowsByTheirFirstAirDate)
{
    fake.addShow(fakeTitle(5, QStringLiteral("Money Heist"), QStringLiteral("2017-05-02"), QStringLiteral("La casa de papel")));
    EXPECT_EQ(titlesOf(suggestion(AiSuggestionKind::series, QStringLiteral("La casa de papel"), 2017)), QStringList{QStringLiteral("Money Heist")});
}

TEST_F(AiTmdbTitles, ChannelsAskNothingAndEveryAnswerIsRemembered)
{
    EXPECT_TRUE(titlesOf(suggestion(AiSuggestionKind::channel, QStringLiteral("Arte"), 0)).isEmpty());
    // Even the empty answer for a channel takes a cache entry.
    EXPECT_EQ(resolver.cacheSize(), 1);
    fake.addMovie(fakeTitle(1, QStringLiteral("The Intouchables"), QStringLiteral("2011-11-02"), QStringLiteral("Intouchables")));
    const AiSuggestion s = suggestion(AiSuggestionKind::movie, QStringLiteral("Intouchables"), 2011);
    titlesOf(s, QStringLiteral("fr"));
    titlesOf(s, QStringLiteral("fr"));
    // One search for two equal calls: the second came from the cache, and the channel before them
    // sent none.
    EXPECT_EQ(fake.countFor(QStringLiteral("/3/search/movie")), 1);
    titlesOf(s, QStringLiteral("en"));
    EXPECT_GT(fake.countFor(QStringLiteral("/3/search/movie")), 1) << "another locale asks again";
    EXPECT_EQ(fake.countFor(QStringLiteral("/3/search/tv")), 0);
}

TEST_F(AiTmdbTitles, FailuresGiveNothingAndAreRemembered)
{
    fake.addMovie(fakeTitle(1, QStringLiteral("The Intouchables"), QStringLiteral("2011-11-02"), QStringLiteral("Intouchables")));
    fake.setOutage(503);
    const AiSuggestion s = suggestion(AiSuggestionKind::movie, QStringLiteral("Intouchables"), 2011);
    EXPECT_TRUE(titlesOf(s).isEmpty());
    // The movie could be found from here on, so the empty list below comes from the remembered
    // failure.
    fake.setOutage(0);
    EXPECT_TRUE(titlesOf(s).isEmpty());
}

TEST_F(AiTmdbTitles, The501stKeyEmptiesTheCache)
{
    // Channels fill the cache without any search, and the number in each title makes each key
    // different.
    for (int i = 0; i < aititles::kCacheEntries; ++i)
        titlesOf(suggestion(AiSuggestionKind::channel, QStringLiteral("Channel %1").arg(i), 0));
    EXPECT_EQ(resolver.cacheSize(), aititles::kCacheEntries);
    titlesOf(suggestion(AiSuggestionKind::channel, QStringLiteral("One more"), 0));
    // The full cache is dropped as a whole: only the newest key is left, not all but the oldest.
    EXPECT_EQ(resolver.cacheSize(), 1);
}

} // namespace
} // namespace tavoro
