/*
 * Checks how films are merged into canonical groups, from single title helpers up to whole lists.
 * Small tests build a few films by hand, compare their identities in pairs or group them, and
 * state the expected ids. Larger tests draw a pseudo-random list from a seed and compare the
 * default grouping, the one-thread grouping and the rows form with each other. The last test
 * compares digests of the rows with stored values, so the generator's output is part of what it
 * pins down.
 */
#include "core/catalog/movie_grouping.h"

#include "catalog_test_printers.h"

#include <QCryptographicHash>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <random>
#include <span>

using namespace tavoro;

namespace {

// Fields that are not passed keep their defaults, so a test sets icon, backdrop or added date
// itself when it needs them. Without a tmdb id or year, the title is the main thing left to group
// on.
Movie groupingMovie(qint64 id, const char *name, std::optional<qint64> tmdb = std::nullopt,
                    std::optional<QString> year = std::nullopt)
{
    Movie m;
    m.streamId = id;
    m.name = QString::fromUtf8(name);
    m.tmdbId = tmdb;
    m.year = std::move(year);
    return m;
}

// Gives the added date as text holding whole seconds since the epoch, at midnight on the first of
// the month: 2021 and 9 give "1630454400". UTC keeps the value independent of the machine's time
// zone.
QString groupingAddedAt(int year, int month)
{
    return QString::number(QDateTime(QDate(year, month, 1), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch());
}

// Ids are sorted within a group but the groups stay in the order returned. Comparisons through
// this helper therefore check group order and membership, not the order of variants.
QList<QList<qint64>> groupedIds(const QList<CanonicalCatalogGroup<Movie>> &groups)
{
    QList<QList<qint64>> out;
    for (const auto &g : groups) {
        QList<qint64> ids;
        for (const Movie &m : g.variants)
            ids.append(m.streamId);
        std::sort(ids.begin(), ids.end());
        out.append(ids);
    }
    return out;
}

struct MoviePairCase {
    const char *a;
    const char *b;
    bool compatible;
};

}  // namespace

TEST(MovieGrouping, TitlePairsTable)
{
    // Numbers carry most of the difficulty. A trailing 1 separates "Rocky 1" from plain "Rocky",
    // yet it is accepted against "Rocky (1976)", until a second, different year appears. "Film
    // Part 1" must not match a bare "Film" either. The 100 after "epsilon" does not separate
    // titles, in line with three digits not counting as an ordinal below, and the X leading "X
    // Company" is no sequel number.
    const std::vector<MoviePairCase> cases = {
        {"Rocky", "Rocky II", false},
        {"Rocky", "Rocky 1", false},
        {"Rocky (1976)", "Rocky 1", true},
        {"Rocky (1976)", "Rocky 1 (1980)", false},
        {"Harry Potter 7 and the Deathly Hallows", "Harry Potter and the Deathly Hallows", true},
        {"Film Part 1", "Film Part 2", false},
        {"Film Part 1", "Film", false},
        {"Film Part 2", "Film", false},
        {"Kill Bill Volume 2", "Kill Bill Volume 1", false},
        {"Le Fabuleux Destin (Amelie Poulain)", "Amelie Poulain", true},
        {"Inception (2010)", "Inception", true},
        {"Inception (2010)", "Inception (2012)", false},
        {"X Company", "Company", true},
        {"alpha beta gamma delta epsilon", "alpha beta gamma delta epsilon 100", true},
        {"FR - Dune VF", "Dune [MULTI] 4K", true},
        {"|EN| Avatar", "Avatar 2", false},
    };
    for (const MoviePairCase &tc : cases) {
        const auto a = movieIdentity(groupingMovie(1, tc.a));
        const auto b = movieIdentity(groupingMovie(2, tc.b));
        EXPECT_EQ(movieIdentitiesCompatible(a, b), tc.compatible) << tc.a << " | " << tc.b;
        // Compatibility has to be symmetric, because the order of films in a list must not decide
        // whether two of them match.
        EXPECT_EQ(movieIdentitiesCompatible(b, a), tc.compatible) << tc.b << " | " << tc.a << " (swapped)";
    }
}

TEST(MovieGrouping, TmdbIdsDecideWhenBothHaveOne)
{
    const auto a = movieIdentity(groupingMovie(1, "Same Title", 10));
    const auto b = movieIdentity(groupingMovie(2, "Same Title", 11));
    const auto c = movieIdentity(groupingMovie(3, "Totally Different", 10));
    // Two different ids outweigh identical titles, and below, a shared id outweighs titles with
    // nothing in common.
    EXPECT_FALSE(movieIdentitiesCompatible(a, b));
    EXPECT_TRUE(movieIdentitiesCompatible(a, c));
}

TEST(MovieGrouping, IdentityPieces)
{
    using namespace movieid;
    // Each ordinal comes back as "kind:value", with Roman numerals turned into digits and the
    // French "chapitre" mapped to chapter. A number with no marker word before it is a tail, so
    // the final x of "malcolm x" reads as 10 even though it is part of the name.
    EXPECT_EQ(criticalMovieOrdinals(u"rocky ii"), (QStringList{u"tail:2"_qs}));
    EXPECT_EQ(criticalMovieOrdinals(u"kill bill volume 2"), (QStringList{u"volume:2"_qs}));
    EXPECT_EQ(criticalMovieOrdinals(u"le 1er chapitre"), (QStringList{u"chapter:1"_qs}));
    EXPECT_EQ(criticalMovieOrdinals(u"malcolm x"), (QStringList{u"tail:10"_qs}));
    // The relaxed key drops the 7 that stands inside the title, which lets the numbered and
    // unnumbered Harry Potter names meet. The 4 after "episode" stays, since there it tells one
    // film from another.
    EXPECT_EQ(relaxedMovieTitleKey(u"harry potter 7 and the deathly hallows"_qs),
              u"harry potter and the deathly hallows");
    EXPECT_EQ(relaxedMovieTitleKey(u"star wars episode 4 a new hope"_qs), u"star wars episode 4 a new hope");
    // The full token comes first, followed by the form without its leading letter, which covers a
    // French article whose apostrophe was lost. The split goes by spelling alone, so "deathly"
    // also yields "eathly".
    EXPECT_EQ(movieTokenVariants(u"lamour"_qs), (QStringList{u"lamour"_qs, u"amour"_qs}));
    EXPECT_EQ(movieTokenVariants(u"deathly"_qs), (QStringList{u"deathly"_qs, u"eathly"_qs}));
    // A leading zero is kept, so "02" and "2" are different strings at this level.
    EXPECT_EQ(ordinalValue(u"02"), u"02"_qs);
    EXPECT_EQ(ordinalValue(u"3rd"), u"3"_qs);
    EXPECT_EQ(ordinalValue(u"troisième"), u"3"_qs);
    EXPECT_EQ(ordinalValue(u"123"), std::nullopt);
    EXPECT_EQ(year4(u" (1999) "_qs), u"1999"_qs);
    EXPECT_EQ(year4(u"199"_qs), std::nullopt);
    // A bare year, a part marker or a lone article in brackets is no alternative title. Two
    // numbers together, as in "100 200", do count as one.
    EXPECT_FALSE(isMovieAliasParenthetical(u"2019"));
    EXPECT_FALSE(isMovieAliasParenthetical(u"Part 2"));
    EXPECT_FALSE(isMovieAliasParenthetical(u"The"));
    EXPECT_TRUE(isMovieAliasParenthetical(u"Alias Name"));
    EXPECT_TRUE(isMovieAliasParenthetical(u"100 200"));
}

TEST(MovieGrouping, DifferentTmdbIdsJoinThroughAMemberWithout)
{
    const QList<Movie> movies = {groupingMovie(1, "Inception", 1), groupingMovie(2, "Inception"),
                                 groupingMovie(3, "Inception", 2)};
    // Films 1 and 3 have conflicting ids and would not match as a pair. Film 2 has no id and fits
    // both, so grouping joins all three through it.
    EXPECT_EQ(groupedIds(canonicalMovieGroups(movies, {})), (QList<QList<qint64>>{{1, 2, 3}}));
}

TEST(MovieGrouping, KnownYearsSplitSameTmdbId)
{
    const QList<Movie> movies = {groupingMovie(1, "Dune", 5, u"2020"_qs), groupingMovie(2, "Dune", 5, u"2019"_qs),
                                 groupingMovie(3, "Dune")};
    // Years 2020 and 2019 keep films 1 and 2 apart despite the shared id 5. Film 3 has no year and
    // could fit either one, but it joins the first group and does not bridge the two.
    EXPECT_EQ(groupedIds(canonicalMovieGroups(movies, {})), (QList<QList<qint64>>{{1, 3}, {2}}));
}

TEST(MovieGrouping, AddedLongBeforeTheYearStartsAnotherGroup)
{
    Movie recent = groupingMovie(1, "Dune (2021)");
    recent.added = groupingAddedAt(2021, 9);
    Movie old = groupingMovie(2, "Dune");
    // March 2015 is six years before the 2021 release, so this entry has to be some earlier film
    // of the same name.
    old.added = groupingAddedAt(2015, 3);
    Movie sameTime = groupingMovie(3, "Dune");
    sameTime.added = groupingAddedAt(2021, 10);
    // An unreadable added value is unknown, never a reason to split.
    Movie unreadable = groupingMovie(4, "Dune");
    // Twenty nines do not fit in a 64-bit integer.
    unreadable.added = u"99999999999999999999"_qs;
    EXPECT_EQ(groupedIds(canonicalMovieGroups({recent, old, sameTime, unreadable}, {})),
              (QList<QList<qint64>>{{1, 3, 4}, {2}}));
}

TEST(MovieGrouping, GroupOrderAndRepresentativeArtwork)
{
    Movie a = groupingMovie(10, "Alien 1979");
    Movie b = groupingMovie(20, "Heat");
    Movie c = groupingMovie(30, "Alien (1979)", 348);
    // The padded address and the literal text "null" are both deliberate: the first must come out
    // trimmed when another film borrows it, and the second must count as no backdrop, so that the
    // one from film 40 is used.
    c.streamIcon = u"  http://img/alien.jpg "_qs;
    c.backdrop = u"null"_qs;
    Movie d = groupingMovie(40, "Alien");
    d.backdrop = u"http://img/alien-bg.jpg"_qs;
    const auto groups = canonicalMovieGroups({a, b, c, d}, {});
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].variants.size(), 3);
    EXPECT_EQ(groups[1].representative.name, u"Heat");
    const Movie &rep = groups[0].representative;
    const qint64 firstId = groups[0].variants.front().streamId;
    EXPECT_EQ(rep.streamId, firstId);
    // Which variant leads the group is left open here. The trimmed icon is only checked when the
    // representative had to borrow it from film 30.
    if (firstId != 30)
        EXPECT_EQ(rep.streamIcon, u"http://img/alien.jpg"_qs);
    EXPECT_EQ(rep.backdrop, u"http://img/alien-bg.jpg"_qs);
    // The id comes from film 30 and the year from the names, as none of the films has its year
    // field set.
    EXPECT_EQ(rep.tmdbId, 348);
    EXPECT_EQ(rep.year, u"1979"_qs);
    EXPECT_EQ(canonicalMovies({a, b, c, d}, {}).size(), 2);
}

TEST(MovieGrouping, SingleMovieIsOneGroupOfOne)
{
    const auto groups = canonicalMovieGroups({groupingMovie(7, "Solo")}, {});
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].variants.size(), 1);
    EXPECT_EQ(groups[0].representative.streamId, 7);
}

TEST(MovieGrouping, TagOnlyTitlesStandAlone)
{
    const auto groups = canonicalMovieGroups({groupingMovie(1, "[4K]"), groupingMovie(2, "[4K]")}, {});
    // Nothing is left of "[4K]" once the tag is removed. Equal but empty titles must not match, or
    // unrelated films would collapse into one group.
    EXPECT_EQ(groups.size(), 2);
}

namespace {

// A large provider list (enough for the text work to be shared between threads): films listed
// several times with prefixes, quality tags, years, alias brackets, TMDB ids and added dates.
QList<Movie> groupingLargeList(int count, unsigned seed)
{
    // The words include numbers, a part marker and articles so that random titles reach the
    // ordinal and alias rules. The doubled empty strings below make a bare name more likely: two
    // in six for prefixes, two in eight for suffixes.
    static const char *words[] = {"Night", "City", "Dark", "Amour", "Roi", "Kalo", "Mira", "Ten", "Sol", "Vidor",
                                  "Ne", "Pari", "Tuber", "Gan", "2", "III", "Part", "Le", "The", "Été"};
    static const char *prefixes[] = {"", "", "FR - ", "|EN| ", "4K-FR | ", "MULTI - "};
    static const char *suffixes[] = {"", "", " 4K", " [FHD]", " VOSTFR", " (Backup)", " (The Alias)", " (aka Other Name)"};
    // A given seed fixes the sequence of mt19937. Adding, removing or reordering a draw below
    // shifts those after it, which changes the lists behind the stored digests.
    std::mt19937 rng(seed);
    std::vector<QString> films;
    QList<Movie> out;
    for (int i = 0; i < count; ++i) {
        // The first pass always adds a title, so the later modulo by films.size() never divides by
        // zero. After that about two passes in three add one, and each row picks from the whole
        // pool, which produces the repeats.
        if (films.empty() || rng() % 3 != 0) {
            QString title;
            for (int w = 0, n = 1 + int(rng() % 3); w < n; ++w)
                title += (w ? QStringLiteral(" ") : QString()) + QString::fromUtf8(words[rng() % std::size(words)]);
            films.push_back(title);
        }
        Movie m;
        m.streamId = i + 1;
        m.name = QString::fromUtf8(prefixes[rng() % std::size(prefixes)]) + films[rng() % films.size()] +
                 QString::fromUtf8(suffixes[rng() % std::size(suffixes)]);
        // The year in the name and the year field are drawn separately from 1960 to 2019, so one
        // film can carry two that disagree.
        if (rng() % 2)
            m.name += QStringLiteral(" (%1)").arg(1960 + int(rng() % 60));
        // Ids run from 1 to 300 only, so in long lists unrelated titles often share one and equal
        // titles often conflict.
        if (rng() % 4 == 0)
            m.tmdbId = qint64(1 + rng() % 300);
        if (rng() % 5 == 0)
            m.year = QString::number(1960 + int(rng() % 60));
        if (rng() % 3 == 0)
            m.added = QString::number(1500000000 + rng() % 100000000);
        m.containerExtension = rng() % 2 ? QStringLiteral("mkv") : QStringLiteral("mp4");
        // The row index in the address makes each icon unique, so a comparison shows which film a
        // representative took its artwork from.
        if (rng() % 3)
            m.streamIcon = QStringLiteral("http://img.example.net/%1.jpg").arg(i);
        out.append(std::move(m));
    }
    return out;
}

TEST(MovieGrouping, SharedTextWorkAndMovedFilmsGiveTheOneThreadGroups)
{
    // the largest takes more chunks of text work than are held at once
    for (const int count : {100, 5000, 20000}) {
        const QList<Movie> movies = groupingLargeList(count, unsigned(count));
        const auto reference = moviegrouping::canonicalMovieGroupsOnOneThread(movies, {});
        // Guards against a trivial pass in which both sides hold next to nothing.
        ASSERT_GT(reference.size(), 10);
        EXPECT_TRUE(canonicalMovieGroups(movies, {}) == reference) << count;
        QList<Movie> moved = movies;
        // Detaching gives this list its own storage, so the grouping receives films that nobody
        // else refers to. The case below passes the opposite, a list whose storage is still
        // shared.
        moved.detach();
        EXPECT_TRUE(canonicalMovieGroups(std::move(moved), {}) == reference) << count;
        QList<Movie> shared = movies; // still shared with `movies`: that list is left as it was
        EXPECT_TRUE(canonicalMovieGroups(std::move(shared), {}) == reference) << count;
        // The list is generated again for this check, because a plain copy would share storage
        // with `movies` and could show the same damage.
        EXPECT_TRUE(movies == groupingLargeList(count, unsigned(count))) << count;
    }
}

// The rows form holds the list form's groups: each group's films in order, its first film the
// representative (which differs from its variant only in what it took from the others).
TEST(MovieGrouping, GroupRowsHoldTheListGroups)
{
    for (const int count : {1, 100, 5000, 20000}) {
        for (const unsigned seed : {1u, 7u}) {
            const QList<Movie> movies = groupingLargeList(count, unsigned(count) * seed);
            const auto reference = canonicalMovieGroups(movies, {});
            QList<Movie> shared = movies; // still shared with `movies`: that list is left as it was
            const MovieGroupRows rows = canonicalMovieGroupRows(std::move(shared), {});
            EXPECT_TRUE(movies == groupingLargeList(count, unsigned(count) * seed)) << count;
            // These assertions stop the test at once, since the loop below uses the same index for
            // both forms.
            ASSERT_EQ(rows.count(), reference.size()) << count;
            ASSERT_EQ(rows.items.size(), count);
            for (qsizetype d = 0; d < rows.count(); ++d) {
                const CanonicalCatalogGroup<Movie> &group = reference[d];
                const std::span<const Movie> members = rows.members(d);
                ASSERT_TRUE(rows.representative(d) == group.representative) << count << " group " << d;
                ASSERT_EQ(qsizetype(members.size()), group.variants.size()) << count << " group " << d;
                // The first film is compared field by field, on fields that are expected to stay
                // its own. A full comparison could fail, because this entry doubles as the
                // representative and may hold artwork, an id or a year from the others.
                const Movie &first = members.front();
                const Movie &firstVariant = group.variants.front();
                ASSERT_EQ(first.streamId, firstVariant.streamId);
                ASSERT_EQ(first.name, firstVariant.name);
                ASSERT_EQ(first.categoryId, firstVariant.categoryId);
                ASSERT_EQ(first.containerExtension, firstVariant.containerExtension);
                for (size_t j = 1; j < members.size(); ++j)
                    ASSERT_TRUE(members[j] == group.variants[qsizetype(j)]) << count << " group " << d << " film " << j;
            }
        }
    }
}

// The grouping hands back the normalised title of each representative's name, as normalising
// that name again would give it (names with alias brackets and stray spaces included).
TEST(MovieGrouping, GroupRowsGiveEachRepresentativesNormalisedTitle)
{
    for (const int count : {1, 3000, 40000}) {
        QList<Movie> movies = groupingLargeList(count, unsigned(count) + 3);
        // Pads the names at indexes 0, 13, 26 and so on, which includes the only film when count
        // is 1.
        for (qsizetype i = 0; i < movies.size(); i += 13)
            movies[i].name = u"  "_qs + movies[i].name + u" "_qs;
        std::vector<NormalizedTitleText> titles;
        // The list is given away here, so the names are read back from the rows afterwards. Entry
        // d of titles belongs to group d.
        const MovieGroupRows rows = canonicalMovieGroupRows(std::move(movies), {}, &titles);
        ASSERT_EQ(qsizetype(titles.size()), rows.count()) << count;
        for (qsizetype d = 0; d < rows.count(); ++d) {
            const QString &name = rows.representative(d).name;
            const NormalizedTitle expected = normalizeVodTitle(name);
            ASSERT_EQ(titles[size_t(d)].title, expected.title) << count << " group " << d;
            // the build's search text takes it as the clean title of the trimmed name
            ASSERT_EQ(titles[size_t(d)].title, normalizeVodTitle(textutil::trimmed(name)).title) << count;
            ASSERT_EQ(titles[size_t(d)].year, expected.year) << count << " group " << d;
        }
    }
}

}  // namespace

namespace {

// A digest of the groups: each group's films by stream id and its representative as the
// canonical file stores it.
QByteArray groupRowsDigest(const MovieGroupRows &rows)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray line;
    for (qsizetype d = 0; d < rows.count(); ++d) {
        line.clear();
        // Member ids are written in row order, so a reordering inside a group changes the digest
        // too. Films 1 and 3 give "1,3," followed by the representative's JSON and a line end.
        for (const Movie &m : rows.members(d))
            line += QByteArray::number(m.streamId) + ',';
        rows.representative(d).appendJsonText(line);
        line += '\n';
        hash.addData(line);
    }
    // Sixteen hex characters keep the first 64 bits of the hash.
    return hash.result().toHex().left(16);
}

// The groups are the ones the grouping has always given for these lists: a change of how the
// grouping holds its data never changes what it groups.
TEST(MovieGrouping, GroupRowsKeepTheirGroups)
{
    struct Case {
        int count;
        unsigned seed;
        const char *digest;
    };
    // Each digest depends on the generator, the grouping and the JSON text together, so a change
    // to any of them can alter it.
    const Case cases[] = {
        {300, 11u, "c32535f9648a5c48"},
        {5000, 12u, "22bf8ca6833bd357"},
        {40000, 13u, "314c7f3a959d0fb5"},
    };
    for (const Case &c : cases) {
        const MovieGroupRows rows = canonicalMovieGroupRows(groupingLargeList(c.count, c.seed), {});
        EXPECT_EQ(groupRowsDigest(rows), QByteArray(c.digest)) << c.count;
    }
}

}  // namespace
