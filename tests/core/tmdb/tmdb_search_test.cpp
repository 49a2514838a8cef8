/*
 * Checks how a catalogue label is matched to one TMDB film or series. The tests fill the inherited
 * fake server with titles, run a search through a service pointed at it, and compare the id found
 * or the number of search requests logged. Film searches go through a small helper or call the
 * service directly, as for another service language or a failure text. The request log runs on
 * across searches, so a count is exact only from the start of a test or the last clearing.
 */
#include "tmdb_test_fixture.h"

using namespace tavoro;
using namespace tavoro::testing;

namespace {

class TmdbSearchTest : public TmdbFixture {
protected:
    // Reduces the result to its id, so a found film and no film can be compared in the same kind
    // of expectation. Each call builds a new service with the default en-US language.
    std::optional<qint64> movieId(const QString &title, std::optional<QString> year = std::nullopt,
                                  std::optional<QString> label = std::nullopt, std::optional<QDateTime> online = std::nullopt)
    {
        const auto movie = runTask(service().searchMovie(title, year, label, online));
        return movie ? std::optional<qint64>(movie->id) : std::nullopt;
    }
};

} // namespace

TEST_F(TmdbSearchTest, CatalogueTitlesFindTheirFilm)
{
    fake.addMovie(fakeTitle(1, QStringLiteral("Heat"), QStringLiteral("1995-12-15"), {}, 7000, 40));
    fake.addMovie(fakeTitle(2, QStringLiteral("Heat"), QStringLiteral("1986-03-07"), {}, 80, 3));
    fake.addMovie(fakeTitle(3, QStringLiteral("The Fabulous Destiny of Amélie Poulain"), QStringLiteral("2001-04-25"),
                            QString::fromUtf8("Le Fabuleux Destin d'Amélie Poulain"), 10000, 30));
    fake.addMovie(fakeTitle(4, QStringLiteral("Brother 2"), QStringLiteral("2000-05-11"), QString::fromUtf8("Брат 2"), 600, 5));
    fake.addMovie(fakeTitle(5, QStringLiteral("Dark"), QStringLiteral("2005-01-01"), {}, 20, 1));
    fake.addShow(fakeTitle(70523, QStringLiteral("Dark"), QStringLiteral("2017-12-01"), {}, 6000, 50));

    // The leading FR: and the trailing 4K must not count as title words. 1996 is one year from
    // film 1 (1995) but ten from film 2 (1986).
    EXPECT_EQ(movieId(QStringLiteral("FR: Heat (1996) 4K")), 1) << "a year off by one still wins";
    // An exact year outweighs votes: film 2 wins with 80 against 7000.
    EXPECT_EQ(movieId(QStringLiteral("Heat"), QStringLiteral("1986")), 2);
    EXPECT_EQ(movieId(QString::fromUtf8("Le Fabuleux Destin d'Amélie Poulain")), 3) << "found by the original title";
    EXPECT_EQ(movieId(QString::fromUtf8("RU| Брат 2")), 4) << "a title in its own script";
    EXPECT_EQ(movieId(QStringLiteral("Nothing Like It")), std::nullopt);
    EXPECT_EQ(movieId(QStringLiteral("   ")), std::nullopt);

    const auto show = runTask(service().searchShow(QStringLiteral("Dark (2017)")));
    ASSERT_TRUE(show);
    EXPECT_EQ(show->id, 70523) << "the series search asks TMDB's TV side";
}

TEST_F(TmdbSearchTest, ReliableFirstVariantStopsTheSearch)
{
    fake.addMovie(fakeTitle(10, QStringLiteral("Stone Valley"), QStringLiteral("2001-05-01"), {}, 0, 5));
    EXPECT_EQ(movieId(QStringLiteral("Stone Valley 1"), QStringLiteral("2001")), 10);
    EXPECT_EQ(fake.countFor(QStringLiteral("/3/search/movie")), 2) << "'Stone Valley 1' finds nothing, 'Stone Valley' is exact";
    fake.clearLog();
    fake.addMovie(fakeTitle(11, QStringLiteral("Stone Valley Returns"), QStringLiteral("2003-05-01"), {}, 0, 9));
    // Film 10's title is the start of this one, so shortening the label must stop before it
    // reaches plain "Stone Valley".
    EXPECT_EQ(movieId(QStringLiteral("Stone Valley Returns 1"), QStringLiteral("2003")), 11);
}

TEST_F(TmdbSearchTest, SecondLanguagePassOnlyForAnotherLanguage)
{
    fake.addMovie(fakeTitle(20, QStringLiteral("Silver Gates"), QStringLiteral("2010-01-01"), {}, 0, 1));
    fake.clearLog();
    // The id is dropped because the request count is what matters: one pass in en-US, then one in
    // French.
    movieId(QStringLiteral("Silver Gatez"), std::nullopt, QStringLiteral("fr-CA"));
    EXPECT_EQ(fake.countFor(QStringLiteral("/3/search/movie")), 2) << "an unreliable pass is repeated in French";
    fake.clearLog();
    // Builds its own service because movieId cannot set the language. fr-FR and fr-CA differ in
    // region alone, which is no reason for a second pass.
    runTask(service(kTmdbTestKey, QStringLiteral("fr-FR")).searchMovie(QStringLiteral("Silver Gatez"), std::nullopt,
                                                                      QStringLiteral("fr-CA")));
    EXPECT_EQ(fake.countFor(QStringLiteral("/3/search/movie")), 1) << "fr-CA is the service's own language";
}

TEST_F(TmdbSearchTest, FilmReleasedLongAfterTheEntryWentOnlineIsReplaced)
{
    fake.addMovie(fakeTitle(30, QStringLiteral("Night Train"), QStringLiteral("2020-06-01"), {}, 9000, 90));
    fake.addMovie(fakeTitle(31, QStringLiteral("Night Train"), QStringLiteral("2009-03-01"), {}, 50, 2));
    // Film 30 (2020) came out ten years after this date and cannot be the entry, while film 31
    // (2009) can. Without the date, 30 wins with its 9000 votes.
    const QDateTime online(QDate(2010, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_EQ(movieId(QStringLiteral("Night Train"), std::nullopt, std::nullopt, online), 31);
    EXPECT_EQ(movieId(QStringLiteral("Night Train")), 30);
}

TEST_F(TmdbSearchTest, DamagedLabelIsReadThroughProbes)
{
    fake.addMovie(fakeTitle(40, QStringLiteral("The Silver Valley Part II"), QStringLiteral("2012-01-01")));
    // The label has lost the first letter of "The", so it matches the stored title neither as a
    // whole nor word by word.
    const auto movie = runTask(service().searchMovie(QStringLiteral("he silver valley part ii"), std::nullopt));
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->id, 40);
}

TEST_F(TmdbSearchTest, FailuresOfLaterVariantsReachTheCaller)
{
    // An outage has to surface as an exception. Returned as an empty result, it would look the
    // same as a title TMDB does not know.
    fake.setOutage(500);
    EXPECT_TRUE(failureOf(service().searchMovie(QStringLiteral("Heat"), std::nullopt)).startsWith(QStringLiteral("TmdbUnavailable")));
    EXPECT_TRUE(failureOf(service().searchShow(QStringLiteral("Dark"))).startsWith(QStringLiteral("TmdbUnavailable")));
}
