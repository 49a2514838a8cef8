// Prompts that ask for new titles, in the four languages the reader knows, and the releases
// added for them from TMDB's discover lists.
#include "core/ai_search/ai_recency_intent.h"

#include "tmdb_test_fixture.h"

#include <gtest/gtest.h>

namespace tavoro {
namespace {

using testing::fakeTitle;
using testing::runTask;

TEST(ReadRecencyIntent, YearKindsAndRecentWords)
{
    // An empty year means that no intent is expected at all; the two flags are not looked at then.
    struct Case {
        const char *prompt;
        std::optional<int> year;
        bool movies;
        bool series;
    };
    // Read against 2025 as the current year. A prompt that names neither kind wants both. Years
    // 2024 to 2026 are taken but 1999 is not, and of "2024 e 2025" the later one wins. Whole words
    // count: "renew" is not "new", and 20255 is not a year.
    const Case cases[] = {
        {"new comedies", 2025, true, true},
        {"films de 2024", 2024, true, false},
        {"series from 2026", 2026, false, true},
        {"movies from 1999", std::nullopt, false, false},
        {"the best of this year", 2025, true, true},
        {"renew my subscription", std::nullopt, false, false},
        {"films et séries récents", 2025, true, true},
        {"les dernières séries policières", 2025, false, true},
        {"películas de terror del momento", std::nullopt, false, false},
        {"estrenos de películas 2026", 2026, true, false},
        {"novedades de este año", 2025, true, true},
        {"filmes lançados em 2024 e 2025", 2025, true, true},
        {"Dernière saison de 2024", 2024, false, true},
        {"a 2025-ish mood 20255", 2025, true, true},
    };
    for (const Case &c : cases) {
        // The current year is passed in, so the expected results do not change with the date of
        // the run.
        const auto intent = readRecencyIntent(QString::fromUtf8(c.prompt), 2025);
        // Must stop the test on a mismatch: past this check and the skip below, both optionals
        // hold a value and can be dereferenced.
        ASSERT_EQ(intent.has_value(), c.year.has_value()) << c.prompt;
        if (!intent)
            continue;
        EXPECT_EQ(intent->year, *c.year) << c.prompt;
        EXPECT_EQ(intent->wantsMovies, c.movies) << c.prompt;
        EXPECT_EQ(intent->wantsSeries, c.series) << c.prompt;
    }
}

TEST(ReadRecencyIntent, GenreFromTheWordsOrTheirSingular)
{
    // The plural has to be reduced before it finds the key "comedy"; the French "d'horreur" has to
    // lose its elided article to reach "horror".
    EXPECT_EQ(readRecencyIntent(QStringLiteral("the latest comedies"), 2025)->genreFamilyKey, QStringLiteral("comedy"));
    EXPECT_EQ(readRecencyIntent(QStringLiteral("nouveaux films d'horreur"), 2025)->genreFamilyKey, QStringLiteral("horror"));
    // A missing genre does not cancel the intent, it only leaves the key empty.
    EXPECT_EQ(readRecencyIntent(QStringLiteral("new movies"), 2025)->genreFamilyKey, std::nullopt);
    // The intent keeps its words in lower case and without accents, so "Policières" is found as
    // "policieres". The auto copies them out before the temporary optional is gone.
    const auto words = readRecencyIntent(QStringLiteral("Nouveautés Policières"), 2025)->words;
    EXPECT_TRUE(words.contains(QStringLiteral("policieres")));
    EXPECT_TRUE(words.contains(QStringLiteral("nouveautes")));
}

TEST(ReadRecencyIntent, InflectionFolding)
{
    // The result is a key for comparing words, not a dictionary singular: "policières" loses its
    // accent and "es", "comedies" only its "s". A word as short as "bus" keeps its final s.
    EXPECT_EQ(airecency::foldInflection(QStringLiteral("policières")), QStringLiteral("policier"));
    EXPECT_EQ(airecency::foldInflection(QStringLiteral("comedies")), QStringLiteral("comedie"));
    EXPECT_EQ(airecency::foldInflection(QStringLiteral("bus")), QStringLiteral("bus"));
    // Hyphen, comma and ellipsis all separate words, digits count as a word, and accents survive
    // this step.
    EXPECT_EQ(airecency::words(QStringLiteral("sci-fi, 2025… déjà vu")),
              (QStringList{QStringLiteral("sci"), QStringLiteral("fi"), QStringLiteral("2025"), QStringLiteral("déjà"), QStringLiteral("vu")}));
}

TEST(TmdbGenreIds, TablesPerKind)
{
    // TMDB numbers film and series genres separately, so one key can give two ids, or an id for
    // one kind only, as with "horror" and "talk".
    EXPECT_EQ(tmdbMovieGenreId(QStringLiteral("action")), 28);
    EXPECT_EQ(tmdbSeriesGenreId(QStringLiteral("action")), 10759);
    EXPECT_EQ(tmdbSeriesGenreId(QStringLiteral("horror")), std::nullopt);
    EXPECT_EQ(tmdbMovieGenreId(QStringLiteral("talk")), std::nullopt);
    // An intent without a genre can be passed on as it is and gives no id.
    EXPECT_EQ(tmdbMovieGenreId(std::nullopt), std::nullopt);
    // The id comes back from the entry whose name matches regardless of case; one word of a
    // compound name such as "Action & Adventure" is enough.
    EXPECT_EQ(airecency::matchGenreName({{27, QStringLiteral("Horror")}, {9648, QStringLiteral("Mystery")}}, {QStringLiteral("mystery")}), 9648);
    EXPECT_EQ(airecency::matchGenreName({{10759, QStringLiteral("Action & Adventure")}}, {QStringLiteral("adventure")}), 10759);
    EXPECT_EQ(airecency::matchGenreName({{99, QStringLiteral("War")}}, {QStringLiteral("war")}), std::nullopt)
        << "words of 3 letters or fewer never decide";
}

class RecentReleases : public testing::TmdbFixture {
protected:
    std::shared_ptr<const TmdbService> tmdb() { return std::make_shared<const TmdbService>(service()); }
};

TEST_F(RecentReleases, MoviesOfTheYearThenShowsThroughDiscover)
{
    // Has only an original title, which must then serve as the title too.
    auto amelie = fakeTitle(1, QString(), QStringLiteral("2025-03-02"), QStringLiteral("Amélie"));
    amelie.popularity = 50;
    fake.addMovie(amelie);
    // The 2019 film and the undated one below must both be missing from the result.
    fake.addMovie(fakeTitle(2, QStringLiteral("Old Film"), QStringLiteral("2019-01-01")));
    auto undated = fakeTitle(3, QStringLiteral("Undated"), QString());
    undated.popularity = 1;
    fake.addMovie(undated);
    fake.addShow(fakeTitle(10, QStringLiteral("Harbor Station"), QStringLiteral("2025-09-01")));
    AiRecentCompletion completion(tmdb());
    // The prompt names no kind, so films and shows are both asked for, with one discover request
    // each.
    const auto releases = runTask(completion.releases(*readRecencyIntent(QStringLiteral("new this year"), 2025)));
    QStringList seen;
    // The two titles go in through a single arg call, so a percent sign in the first could not be
    // taken for the place of the second.
    for (const AiSuggestion &s : releases)
        seen.append(QStringLiteral("%1:%2/%3:%4").arg(int(s.kind)).arg(s.title, s.originalTitle).arg(s.year));
    // Kind 0 is the film and 1 the show; the films come first in the list.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("0:Amélie/Amélie:2025"), QStringLiteral("1:Harbor Station/Harbor Station:2025")}));
    EXPECT_EQ(fake.countFor(QStringLiteral("/3/discover/movie")), 1);
    EXPECT_EQ(fake.countFor(QStringLiteral("/3/discover/tv")), 1);
}

TEST(RecentReleaseSuggestions, TitlesAndYearsOfTmdbRecords)
{
    TmdbMovie nameless;
    // The surrounding spaces must be trimmed, and the result fills both title fields.
    nameless.originalTitle = QStringLiteral(" Amélie ");
    nameless.releaseDate = QStringLiteral("2001-04-25");
    const auto amelie = airecency::movieSuggestion(nameless, 2025);
    ASSERT_TRUE(amelie);
    EXPECT_EQ(amelie->title, QStringLiteral("Amélie"));
    EXPECT_EQ(amelie->originalTitle, QStringLiteral("Amélie"));
    EXPECT_EQ(amelie->year, 2001);
    TmdbMovie undated;
    undated.title = QStringLiteral("Undated");
    // Without a release date the year asked for is used.
    EXPECT_EQ(airecency::movieSuggestion(undated, 2025)->year, 2025);
    // A record with no title of either sort gives no suggestion; a name of blanks only, as for the
    // show below, counts as none.
    EXPECT_FALSE(airecency::movieSuggestion(TmdbMovie{}, 2025));
    TmdbShow show;
    show.name = QStringLiteral("  ");
    EXPECT_FALSE(airecency::showSuggestion(show, 2025));
    show.name = QStringLiteral("Harbor Station");
    show.firstAirDate = QStringLiteral("garbage");
    // An unreadable date is treated like a missing one. Passing 2024 here, not 2025, shows that
    // the year comes from the argument.
    EXPECT_EQ(airecency::showSuggestion(show, 2024)->year, 2024);
}

TEST_F(RecentReleases, AGenreWithoutAnIdForTheKindFallsBackToTheGenreNames)
{
    // "horror" has no series id in the fixed table, so the completion has to look in TMDB's own
    // list of series genres.
    fake.addShow(fakeTitle(10, QStringLiteral("Night Terror"), QStringLiteral("2025-09-01")));
    AiRecentCompletion completion(tmdb());
    runTask(completion.releases(*readRecencyIntent(QStringLiteral("new horror series"), 2025)));
    EXPECT_EQ(fake.countFor(QStringLiteral("/3/genre/tv/list")), 1);
    // Goes through the same completion object again; the request count must stay at 1.
    runTask(completion.releases(*readRecencyIntent(QStringLiteral("new horror series"), 2025)));
    EXPECT_EQ(fake.countFor(QStringLiteral("/3/genre/tv/list")), 1) << "the genre list is kept";
}

TEST_F(RecentReleases, AnyTmdbFailureGivesNoReleases)
{
    fake.addMovie(fakeTitle(1, QStringLiteral("Fresh"), QStringLiteral("2025-03-02")));
    fake.setOutage(500);
    AiRecentCompletion completion(tmdb());
    // The failure has to arrive as an empty list, since callers get no other sign of it here.
    EXPECT_TRUE(runTask(completion.releases(*readRecencyIntent(QStringLiteral("latest films"), 2025))).isEmpty());
    fake.setOutage(0);
    // The same completion is asked again on purpose: an empty result from a failure must not be
    // remembered once TMDB answers.
    EXPECT_EQ(runTask(completion.releases(*readRecencyIntent(QStringLiteral("latest films"), 2025))).size(), 1);
}

} // namespace
} // namespace tavoro
