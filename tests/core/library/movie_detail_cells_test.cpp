// The film detail page's cells against the loopback TMDB: the cast (a failure is asked again,
// "none" is kept), the other entries of the same film by variant group or by title (own title,
// TMDB titles, translations with their flags), the ranking of the joined list and the picks.
#include "core/catalog_state/catalog_list_cells.h"
#include "core/catalog_state/source_variant_index.h"
#include "core/library/library_artwork_lookups.h"
#include "core/library/movie_detail_cells.h"
#include "core/library/movie_variant_artwork.h"
#include "core/library/same_film_confirmation.h"
#include "discovery_cells_fixture.h"
#include "framework/clock.h"

#include <QElapsedTimer>
#include <QJsonArray>

using namespace tavoro;
using namespace tavoro::testing;

namespace {

// Leaves titleMatchKey unset; keyedFilm adds it for the same-film lookup. Without a year argument
// the year field stays empty, so a year written in the name, as in "Heat (1995)", is the sole
// hint.
Movie sourceFilm(qint64 id, const char *name, std::optional<qint64> tmdb = std::nullopt, const char *year = nullptr)
{
    Movie m;
    m.streamId = id;
    m.name = QString::fromUtf8(name);
    m.tmdbId = tmdb;
    if (year)
        m.year = QString::fromLatin1(year);
    m.containerExtension = QStringLiteral("mp4");
    return m;
}

// as the catalogue build stores it, for the same-film lookup
Movie keyedFilm(qint64 id, const char *name, std::optional<qint64> tmdb = std::nullopt, const char *year = nullptr)
{
    Movie m = sourceFilm(id, name, tmdb, year);
    // Name and year must already be set, since the key is derived from both.
    m.titleMatchKey = CatalogTitleMatchKey::build(m.name, m.year);
    return m;
}

QList<qint64> sourceIds(const QList<AlternativeSource> &sources)
{
    QList<qint64> ids;
    for (const AlternativeSource &s : sources)
        ids << s.movie.streamId;
    return ids;
}

// Adds a container with a handed-in catalogue to the loopback TMDB, the storage and the disk store
// that come from the base fixture. Tests that need no catalogue use the plain container() instead.
class MovieDetailCellsTest : public DiscoveryCellsFixture {
protected:
    // Uses the given list as both the raw and the canonical catalogue, so entry ids in the tests
    // are the ids the cells see. Passing std::nullopt for variants makes the alternative-source
    // lookup match by title; an index makes it go by group.
    std::unique_ptr<fw::ProviderContainer> withCatalogue(const QList<Movie> &raw, std::optional<SourceVariantIndex> variants)
    {
        auto c = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            localStorageProvider.overrideWithValue(storage), catalogDiskStoreProvider.overrideWithValue(store),
            tmdbEndpointsProvider.overrideWithValue(TmdbEndpoints{fake.apiBase(), fake.url(QStringLiteral(""))}),
            vodMoviesCatalogRawProvider.overrideWithValue(raw), vodMoviesCanonicalCatalogProvider.overrideWithValue(raw),
            movieSourceVariantIndexProvider.overrideWithValue(variants)});
        // Starts on kProfile, so that activating another profile later in a test is a real change;
        // the check on remembered picks depends on this.
        c->read(activeProfileIdProvider.notifier()).activate(kProfile, *storage);
        return c;
    }
};

TEST_F(MovieDetailCellsTest, CastIsKeptAndAFailedFetchIsAskedAgain)
{
    // Put in place before the container, so the test can step over creditsRetryAfter instead of
    // waiting for it.
    fw::ScopedFakeClock clock;
    fake.setMovieCredits(949, QJsonArray{QJsonObject{{"id", 1158}, {"name", "Al Pacino"}, {"character", "Vincent Hanna"}}});
    auto c = container();
    // An id of 0 is no identity and settles at no cast.
    EXPECT_EQ(runTask(c->readAsync(movieCreditsByTmdbIdProvider(0))), std::nullopt);
    const auto cast = runTask(c->readAsync(movieCreditsByTmdbIdProvider(949)));
    ASSERT_TRUE(cast);
    EXPECT_EQ(cast->first().value("name").toString(), "Al Pacino");
    // The title path has no id to start from: Heat with 1995 must first resolve to film 949, whose
    // single cast member set above is then returned.
    const auto byTitle = runTask(c->readAsync(movieCreditsByTitleProvider(EnrichMovieKey{QStringLiteral("Heat"), QStringLiteral("1995")})));
    ASSERT_TRUE(byTitle);
    EXPECT_EQ(byTitle->size(), 1);

    fake.setOutage(503);
    // The listener stays attached through the failure and the retry, so the cell seen at the end
    // is the same one that failed.
    fw::Subscription keep = c->listen(movieCreditsByTmdbIdProvider(11), [](const auto &) {});
    ASSERT_TRUE(waitUntil([&] { return !c->read(movieCreditsByTmdbIdProvider(11)).isLoading(); }));
    // A failed fetch settles as a value without a cast, not as an error, so the page can still be
    // drawn in the meantime.
    EXPECT_EQ(c->read(movieCreditsByTmdbIdProvider(11)).value(), std::nullopt);
    fake.setMovieCredits(11, QJsonArray{QJsonObject{{"id", 2}, {"name", "Sigourney Weaver"}}});
    fake.setOutage(0);
    // The cast is set and the outage lifted before time moves, because moving the clock makes the
    // retry due. In the opposite order the second request could meet the 503 again.
    clock->advance(moviedetail::creditsRetryAfter);
    ASSERT_TRUE(waitUntil([&] {
        const auto &v = c->read(movieCreditsByTmdbIdProvider(11));
        return v.hasValue() && v.value().has_value();
    }));
}

TEST_F(MovieDetailCellsTest, VariantGroupGivesTheOtherMembersOnly)
{
    const QList<Movie> raw{sourceFilm(1, "EN: Heat (1995)"), sourceFilm(2, "FR: Heat (1995)"), sourceFilm(3, "Heat 4K (1995)"),
                           sourceFilm(4, "Alien (1979)")};
    SourceVariantIndex index;
    // Id 99 belongs to the group but has no entry in raw, as when an index still names a title the
    // catalogue lacks. It must be skipped, which leaves 2 and 3 once the asked film 1 is taken
    // out.
    const QList<QJsonObject> group{{{"id", 1}}, {{"id", 2}}, {{"id", 3}}, {{"id", 99}}};
    // The whole group is stored under each member's id, so the lookup works from whichever copy is
    // opened.
    for (qint64 id : {1, 2, 3, 99})
        index.insert(id, catalogVariantsOf(group));
    index.insert(4, catalogVariantsOf({{{"id", 4}}}));
    auto c = withCatalogue(raw, index);
    const auto sources = runTask(c->readAsync(alternativeMovieSourcesProvider(MovieSourceKey{1, std::nullopt})));
    EXPECT_EQ(sourceIds(sources), (QList<qint64>{2, 3}));
    // The flag is read from the FR: prefix, and the same prefix and the year are stripped from the
    // shown title.
    EXPECT_EQ(sources.first().flag, flagEmojiForLanguage(u"fr"));
    EXPECT_EQ(sources.first().title.title, "Heat");
    // a group of one does not fall through to the title match
    EXPECT_TRUE(runTask(c->readAsync(alternativeMovieSourcesProvider(MovieSourceKey{4, std::nullopt}))).isEmpty());
}

TEST_F(MovieDetailCellsTest, WithoutVariantIndexTitlesAndTranslationsMatch)
{
    // Gives film 949 a French title that shares no word with "Heat", so entry 3 can be found
    // through the translation alone.
    fake.setTranslations(949, QJsonArray{QJsonObject{{"iso_639_1", "fr"}, {"iso_3166_1", "FR"}, {"data", QJsonObject{{"title", "Chaleur Urbaine"}}}}});
    const QList<Movie> raw{sourceFilm(1, "Heat (1995)"), sourceFilm(2, "EN: Heat (1995)"), sourceFilm(3, "Chaleur Urbaine (1995)"),
                           sourceFilm(4, "Heat (2013)"), sourceFilm(5, "Alien (1979)")};
    auto c = withCatalogue(raw, std::nullopt);
    const auto sources = runTask(c->readAsync(alternativeMovieSourcesProvider(MovieSourceKey{1, 949})));
    // Entry 2 matches by its own title and 3 by the French one with the same year. Entry 4 has the
    // right title but the year 2013, and 5 is another film.
    EXPECT_EQ(sourceIds(sources), (QList<qint64>{2, 3}));
    ASSERT_EQ(sources.size(), 2);
    // An entry found through a translation carries it along, and its region, FR, goes into the
    // flag. Entry 2 matched by the film's own title and so has none.
    ASSERT_TRUE(sources[1].translation);
    EXPECT_EQ(sources[1].translation->title, "Chaleur Urbaine");
    EXPECT_EQ(sources[1].flag, flagEmojiForLanguage(u"fr", QStringLiteral("FR")));
    EXPECT_FALSE(sources[0].translation);
}

TEST_F(MovieDetailCellsTest, DetailSourcesJoinTmdbTiedEntriesRankedAndPicksAreRemembered)
{
    const QList<Movie> raw{sourceFilm(1, "Heat (1995)", 949, "1995"), sourceFilm(2, "Heat 720p (1995)", 949, "1995"),
                           sourceFilm(3, "Heat 4K (1995)", 949, "1995"), sourceFilm(4, "Alien (1979)", 11, "1979")};
    SourceVariantIndex index;
    // The group holds 1 and 2 alone. Entry 3 shares the TMDB id 949 without being in it, so it can
    // reach the list only through the join with the same-film sources.
    const QList<QJsonObject> pair{{{"id", 1}}, {{"id", 2}}};
    index.insert(1, catalogVariantsOf(pair));
    index.insert(2, catalogVariantsOf(pair));
    auto c = withCatalogue(raw, index);
    fw::Subscription keep = c->listen(movieDetailSourcesProvider(MovieSourceKey{1, 949}), [](const auto &) {});
    // The list is built from lookups that finish at different times, so the test waits for both
    // entries before it looks at their order.
    ASSERT_TRUE(waitUntil([&] { return c->read(movieDetailSourcesProvider(MovieSourceKey{1, 949})).size() == 2; }));
    // the 4K entry of another group ranks ahead of the 720p twin
    EXPECT_EQ(sourceIds(c->read(movieDetailSourcesProvider(MovieSourceKey{1, 949}))), (QList<qint64>{3, 2}));
    // Without a TMDB id in the key there is nothing to tie entries to, even though 2 and 3 carry
    // the id of film 1.
    EXPECT_TRUE(runTask(c->readAsync(sameFilmMovieSourcesProvider(MovieSourceKey{1, std::nullopt}))).isEmpty());

    c->read(chosenMovieSourcesProvider.notifier()).choose(3);
    EXPECT_TRUE(c->read(chosenMovieSourcesProvider).contains(3));
    // Picks belong to a profile: after the switch to p2, the choice of 3 made under the first
    // profile no longer shows.
    c->read(activeProfileIdProvider.notifier()).activate(QStringLiteral("p2"), *storage);
    EXPECT_TRUE(c->read(chosenMovieSourcesProvider).isEmpty());
}

TEST_F(MovieDetailCellsTest, DoubtfulCopiesCountOnlyWhenTmdbResolvesThemToTheFilm)
{
    // A second film named Heat, of 2013, gives entry 3 something to resolve to other than 949.
    // Without it the test could not tell a wrong match from no match.
    fake.addMovie({.id = 5000, .title = QStringLiteral("Heat"), .date = QStringLiteral("2013-03-01"), .popularity = 5});
    // a copy without a year resolves to the film; one of another year resolves to another film
    auto c = withCatalogue({keyedFilm(1, "Heat (1995)", 949, "1995"), keyedFilm(2, "Heat"), keyedFilm(3, "Heat (2013)"),
                            keyedFilm(4, "Alien (1979)", 11, "1979")},
                           std::nullopt);
    EXPECT_EQ(sourceIds(runTask(c->readAsync(sameFilmMovieSourcesProvider(MovieSourceKey{1, 949})))), (QList<qint64>{2}));

    // only the first sixteen doubtful copies are looked up
    QList<Movie> many{keyedFilm(1, "Heat (1995)", 949, "1995")};
    // The loop makes twenty equal copies, ids 10 to 29. With sixteen checks, 10 to 25 are
    // confirmed, while 26 to 29 stay out although they would resolve to the same film.
    QList<qint64> firstSixteen;
    for (qint64 id = 10; id < 30; ++id) {
        many << keyedFilm(id, "Heat");
        if (firstSixteen.size() < kDoubtfulSameFilmChecks)
            firstSixteen << id;
    }
    // A new container is needed because the lookup below uses the same MovieSourceKey as the one
    // above; the old cell would answer for the old catalogue.
    c = withCatalogue(many, std::nullopt);
    EXPECT_EQ(sourceIds(runTask(c->readAsync(sameFilmMovieSourcesProvider(MovieSourceKey{1, 949})))), firstSixteen);
}

TEST_F(MovieDetailCellsTest, BorrowedArtworkPrefersTheOfficialArtOfTheFirstTwinsThenTheirOwn)
{
    Movie withArt = sourceFilm(2, "FR: Obscure Film (2001)");
    withArt.streamIcon = QStringLiteral("http://panel.example/p2.jpg");
    withArt.backdrop = QStringLiteral("http://panel.example/b2.jpg");
    Movie late = sourceFilm(8, "EN: Heat (1995)");
    SourceVariantIndex index;
    // Entry 2 has panel pictures of its own, while 3 is named after a film TMDB knows. Asked for
    // 1, the lookup must return the TMDB pictures from 3, although 2 comes first in the group.
    const QList<QJsonObject> obscure{{{"id", 1}}, {{"id", 2}}, {{"id", 3}}};
    for (qint64 id : {1, 2, 3})
        index.insert(id, catalogVariantsOf(obscure));
    // the film the sixth twin names is never looked up
    QList<QJsonObject> many;
    // The order counts here: 8 is put last, behind the Lone entries. It is the one name in this
    // group with TMDB artwork, so an empty result for 4 proves that the lookup stopped before
    // reaching it.
    for (qint64 id : {4, 5, 6, 7, 9, 8})
        many.append(QJsonObject{{"id", id}});
    for (qint64 id : {4, 5, 6, 7, 9, 8})
        index.insert(id, catalogVariantsOf(many));
    auto c = withCatalogue({sourceFilm(1, "Obscure Film (2001)"), withArt, sourceFilm(3, "EN: Heat (1995)"),
                            sourceFilm(4, "Lone (2003)"), sourceFilm(5, "Lone (2003)"), sourceFilm(6, "Lone (2003)"),
                            sourceFilm(7, "Lone (2003)"), sourceFilm(9, "Lone (2003)"), late},
                           index);
    const BorrowedArtwork official = runTask(c->readAsync(movieVariantArtworkProvider(MovieSourceKey{1, std::nullopt})));
    ASSERT_TRUE(official.posterUrl);
    EXPECT_TRUE(isTmdbArtworkUrl(official.posterUrl)) << official.posterUrl->toStdString();
    EXPECT_TRUE(isTmdbArtworkUrl(official.backdropUrl));

    const BorrowedArtwork own = runTask(c->readAsync(movieVariantArtworkProvider(MovieSourceKey{4, std::nullopt})));
    EXPECT_EQ(own, BorrowedArtwork{});
    // The first source has no picture at all and is passed over; poster and backdrop then both
    // come from the second.
    EXPECT_EQ(providerArtworkOfSources({AlternativeSource{sourceFilm(7, "x"), {}, {}, {}}, AlternativeSource{withArt, {}, {}, {}}}),
              (BorrowedArtwork{QStringLiteral("http://panel.example/p2.jpg"), QStringLiteral("http://panel.example/b2.jpg")}));
    // Merging works field by field: the poster of the first argument stays, and its missing
    // backdrop is filled from the second.
    EXPECT_EQ(mergeBorrowedArtwork({QStringLiteral("https://image.tmdb.org/t/p/w500/a.jpg"), std::nullopt},
                                   {QStringLiteral("http://p/1.jpg"), QStringLiteral("http://p/2.jpg")}),
              (BorrowedArtwork{QStringLiteral("https://image.tmdb.org/t/p/w500/a.jpg"), QStringLiteral("http://p/2.jpg")}));
}

TEST(MovieTitleIndex, MatchesOnCandidatesOfTheIndex)
{
    // Three thousand unrelated films surround the three that matter, with ids from 100 up so that
    // they cannot clash with 1, 2 and 3.
    QList<Movie> raw;
    for (int i = 0; i < 3000; ++i)
        raw << sourceFilm(100 + i, qPrintable(QStringLiteral("Film Number %1 (2001)").arg(i)));
    raw << sourceFilm(1, "The Long Goodbye (1973)") << sourceFilm(2, "EN: The Long Goodbye (1973)")
        << sourceFilm(3, "The Long Goodbye (1990)");
    const auto index = runTask(MovieTitleIndex::build(raw));
    // Film 1 is left out as the one being asked about, and 3 because its year is 1990, so one
    // match remains.
    const auto narrow = index->sameFilm(1, QStringLiteral("The Long Goodbye (1973)"), std::nullopt, {}, {});
    ASSERT_EQ(narrow.size(), 1);
    // A match holds a position in movies(), not a stream id.
    EXPECT_EQ(index->movies().at(narrow.first().position).streamId, 2);
    // A name made of a year alone has no title left; it must match nothing, not every film of
    // 1973.
    EXPECT_TRUE(index->sameFilm(1, QStringLiteral("(1973)"), std::nullopt, {}, {}).isEmpty());
    EXPECT_EQ(index->byId(3)->name, "The Long Goodbye (1990)");
    EXPECT_EQ(index->byId(7), nullptr);
}

TEST(MovieSourceTranslation, EqualKeyWinsElseMostSharedWords)
{
    const QList<MovieTranslationInfo> translations{{QStringLiteral("de"), std::nullopt, QStringLiteral("Der lange Abschied")},
                                                   {QStringLiteral("fr"), std::nullopt, QStringLiteral("Le Privé")}};
    // The key is normalised in two steps, title first and then for comparison. The result below is
    // an index into translations, so 1 means the French entry.
    const QString prive = normalizeForComparison(normalizeVodTitle(u"Le Privé").title);
    EXPECT_EQ(pickTranslationForEntry(prive, std::nullopt, translations, std::nullopt), 1);
    EXPECT_EQ(pickTranslationForEntry(QStringLiteral("unrelated"), std::nullopt, translations, std::nullopt), std::nullopt);
    EXPECT_EQ(pickTranslationForEntry(QStringLiteral("x"), std::nullopt, {}, std::nullopt), std::nullopt);
    EXPECT_EQ(movieSourceFlag(sourceFilm(1, "Heat (1995)")), std::nullopt);
    // the first language in sorted order, not in the order the name shows them
    EXPECT_EQ(movieSourceFlag(sourceFilm(1, "Heat [VF] [ENG]")), flagEmojiForLanguage(u"en"));
}

} // namespace

namespace {

TEST_F(MovieDetailCellsTest, ArtworkLookupsServeTheEnrichment)
{
    auto c = container();
    const auto home = makeEnrichmentHomeArtworkLookup(*c);
    const auto heat = runTask(home->movieArtworkByTitle(QStringLiteral("Heat"), QStringLiteral("1995")));
    ASSERT_TRUE(heat);
    EXPECT_EQ(heat->tmdbId, 949);
    EXPECT_EQ(heat->title, "Heat");
    EXPECT_TRUE(heat->posterUrl.has_value());
    // The entry has a language prefix and no TMDB id, yet it must lead to the same film as the
    // plain title and year.
    const auto byMovie = runTask(home->movieArtwork(sourceFilm(3, "EN: Heat (1995)")));
    ASSERT_TRUE(byMovie);
    EXPECT_EQ(byMovie->tmdbId, 949);
    EXPECT_FALSE(runTask(home->movieArtworkByTitle(QStringLiteral("No Such Film Anywhere"), std::nullopt)));
    // without an account there is no series information, and no failure either
    EXPECT_FALSE(runTask(home->seriesInfo(7)));

    const auto history = makeEnrichmentHistoryArtworkLookup(*c);
    // The history side returns just the poster address. Comparing it with the home result makes
    // sure that both places show the same picture for one film.
    EXPECT_EQ(runTask(history->enrichMoviePoster(QStringLiteral("Heat"), QStringLiteral("1995"))), heat->posterUrl);
    EXPECT_FALSE(runTask(history->enrichSeriesPoster(QStringLiteral("No Such Show Anywhere"))));
}

} // namespace

namespace {

TEST(MovieDetailBetterSource, OnlyAForeignOnlyFilmSwitchesToAFollowableSource)
{
    // Normalises the title from the same name as the film, so both parts of a source agree on
    // language and quality.
    const auto source = [](qint64 id, const char *name) {
        return AlternativeSource{sourceFilm(id, name), normalizeVodTitle(QString::fromUtf8(name)), std::nullopt, std::nullopt};
    };
    const QList<AlternativeSource> sources{source(2, "DE: Heat (1995)"), source(3, "EN: Heat (1995)"), source(4, "EN: Heat 4K (1995)")};
    const QStringList english{QStringLiteral("en-US")};
    // The German source is skipped, as the viewer follows English alone. Of the two English ones
    // the earlier wins, so 3 is picked and not the 4K entry. The viewer's en-US matches the plain
    // EN marker despite its region.
    const auto picked = watchableDetailSource(sourceFilm(1, "FR: Heat (1995)"), sources, english);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->streamId, 3);
    EXPECT_FALSE(watchableDetailSource(sourceFilm(1, "EN: Heat (1995)"), sources, english));
    EXPECT_FALSE(watchableDetailSource(sourceFilm(1, "Heat (1995)"), sources, english)) << "no language shown: not foreign";
    // A switch from French to German would not help this viewer, so the opened film stays.
    EXPECT_FALSE(watchableDetailSource(sourceFilm(1, "FR: Heat (1995)"), {source(2, "DE: Heat (1995)")}, english));
}

} // namespace
