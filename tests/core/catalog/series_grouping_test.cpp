/*
 * Checks how series records are grouped into shows, from the pairwise test of two identities up to
 * whole groups with a representative. The first tests pin the rules by hand: which titles are
 * compatible, how years split a group, and what a representative borrows from its variants. The
 * last one builds random lists and requires the rows form to give the same groups as the list
 * form, which serves as the reference there. Movie identities are checked beside the series ones
 * because the two kinds judge some titles differently.
 */
#include "core/catalog/series_grouping.h"

#include "catalog_test_printers.h"
#include "core/catalog/movie_grouping.h"

#include <gtest/gtest.h>

#include <random>
#include <span>

using namespace tavoro;

namespace {

Series groupingSeries(qint64 id, const char *name, std::optional<QString> year = std::nullopt)
{
    Series s;
    s.seriesId = id;
    s.name = QString::fromUtf8(name);
    s.year = std::move(year);
    return s;
}

// One title pair with the verdict expected from the series rules and from the movie rules; the
// names carry no separate year or TMDB id, so the text alone decides.
struct SeriesPairCase {
    const char *a;
    const char *b;
    bool asSeries;
    bool asMovies;
};

}  // namespace

TEST(SeriesGrouping, TitlePairsTable)
{
    // Series are stricter about short and numeric words. "X Company" and "Company" differ by one
    // letter word, and "100 200" in parentheses is digits only, so neither pair joins as series
    // though both do as movies. A worded alias such as "Money Heist" joins in both.
    const std::vector<SeriesPairCase> cases = {
        {"X Company", "Company", false, true},
        {"alpha beta gamma delta epsilon", "alpha beta gamma delta epsilon 100", false, true},
        {"24", "25 Hours", false, false},
        {"Show 2", "Show 3", false, false},
        {"Breaking Bad", "FR - Breaking Bad (VOSTFR)", true, true},
        {"La Casa de Papel (Money Heist)", "Money Heist", true, true},
        {"Show (100 200)", "100 200", false, true},
    };
    for (const SeriesPairCase &tc : cases) {
        const auto a = seriesIdentity(groupingSeries(1, tc.a));
        const auto b = seriesIdentity(groupingSeries(2, tc.b));
        EXPECT_EQ(seriesIdentitiesCompatible(a, b), tc.asSeries) << tc.a << " | " << tc.b;
        // Compatibility has to be symmetric, or the grouping could depend on which show comes
        // first in the list.
        EXPECT_EQ(seriesIdentitiesCompatible(b, a), tc.asSeries) << tc.b << " | " << tc.a << " (swapped)";
        Movie ma;
        ma.name = QString::fromUtf8(tc.a);
        Movie mb;
        mb.name = QString::fromUtf8(tc.b);
        EXPECT_EQ(movieIdentitiesCompatible(movieIdentity(ma), movieIdentity(mb)), tc.asMovies)
            << "as movies: " << tc.a << " | " << tc.b;
    }
}

TEST(SeriesGrouping, VetoAndBuckets)
{
    using namespace seriesgrouping;
    EXPECT_TRUE(seriesFuzzyShortTokensVetoed(u"24", u"25 hours"));
    EXPECT_TRUE(seriesFuzzyShortTokensVetoed(u"x company", u"company"));
    // "the" is also a short word present on one side only, yet it must not veto, unlike the "x"
    // above.
    EXPECT_FALSE(seriesFuzzyShortTokensVetoed(u"the office", u"office"));
    EXPECT_EQ(seriesBucketKeys({u"the walking dead"_qs}), (QStringList{u"walking dead"_qs}));
    EXPECT_EQ(seriesBucketKeys({u"dark"_qs}), (QStringList{u"dark"_qs}));
    EXPECT_FALSE(isSeriesAliasParenthetical(u"100 200"));
    EXPECT_TRUE(isSeriesAliasParenthetical(u"Money Heist"));
}

TEST(SeriesGrouping, YearsKeepSameKeyApartAndYearlessJoinsTheFirst)
{
    const QList<Series> list = {groupingSeries(1, "Doctor Who", u"1963"_qs),
                                groupingSeries(2, "Doctor Who", u"2005"_qs), groupingSeries(3, "Doctor Who")};
    const auto groups = canonicalSeriesGroups(list, {});
    ASSERT_EQ(groups.size(), 2);
    QList<qint64> first;
    for (const Series &s : groups[0].variants)
        first.append(s.seriesId);
    // Sorted because the order of the variants is not what is tested here, only that show 3 landed
    // with 1963 and not with 2005.
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (QList<qint64>{1, 3}));
}

TEST(SeriesGrouping, RepresentativeKeepsItsYearAndBorrowsArtwork)
{
    // Only this show has a year and only the next one has artwork and a TMDB id, so the checks
    // below can tell which of the two a value came from.
    Series a = groupingSeries(1, "Dark", u"2017"_qs);
    Series b = groupingSeries(2, "Dark");
    b.cover = u"http://img/dark.jpg"_qs;
    b.backdrop = u"http://img/dark-bg.jpg"_qs;
    b.tmdbId = 70523;
    const auto groups = canonicalSeriesGroups({a, b}, {});
    ASSERT_EQ(groups.size(), 1);
    const Series &rep = groups[0].representative;
    const Series &first = groups[0].variants.front();
    EXPECT_EQ(rep.year, first.year);
    EXPECT_EQ(rep.cover, u"http://img/dark.jpg"_qs);
    EXPECT_EQ(rep.backdrop, u"http://img/dark-bg.jpg"_qs);
    EXPECT_EQ(rep.tmdbId, 70523);
    EXPECT_EQ(canonicalSeries({a, b}, {}).size(), 1);
}

// The rows form holds the list form's groups: each group's shows in order, its first show the
// representative (which differs from its variant only in the artwork and TMDB id it took).
TEST(SeriesGrouping, GroupRowsHoldTheListGroups)
{
    static const char *words[] = {"Dark", "Night", "City", "Roi", "Kalo", "Mira", "Sol", "2", "III", "The", "Été"};
    static const char *decorations[] = {"%1", "FR - %1", "%1 (2019)", "%1 [4K]", "|EN| %1 MULTI", "%1 S01"};
    for (const int count : {1, 300, 4000}) {
        // Seeding with the count makes each size repeat the same shows on each run.
        std::mt19937 rng{unsigned(count)};
        QList<Series> shows;
        for (int i = 0; i < count; ++i) {
            QString title;
            // One or two of the eleven words give 11 + 121 = 132 possible texts, so 4000 shows
            // repeat titles about thirty times and form large groups.
            for (int w = 0, n = 1 + int(rng() % 2); w < n; ++w)
                title += (w ? u" "_qs : QString()) + QString::fromUtf8(words[rng() % std::size(words)]);
            Series s = groupingSeries(i + 1, "");
            s.name = QString::fromUtf8(decorations[rng() % std::size(decorations)]).arg(title);
            if (rng() % 3)
                s.categoryId = QString::number(rng() % 9);
            if (rng() % 3 == 0)
                s.cover = QStringLiteral("http://img/%1.jpg").arg(i);
            if (rng() % 4 == 0)
                s.backdrop = QStringLiteral("http://img/bg%1.jpg").arg(i);
            // Ids come from 1 to 200 regardless of title, so equal titles often carry different
            // ids and unrelated ones the same.
            if (rng() % 3 == 0)
                s.tmdbId = qint64(1 + rng() % 200);
            shows.append(std::move(s));
        }
        const auto reference = canonicalSeriesGroups(shows, {});
        QList<Series> shared = shows; // still shared with `shows`: that list is left as it was
        // Filled by the call below with one entry per group, in the order of the rows, which is
        // why index d serves rows, reference and titles alike.
        std::vector<NormalizedTitleText> titles;
        const CatalogGroupRows<Series> rows = canonicalSeriesGroupRows(std::move(shared), {}, &titles);
        ASSERT_EQ(shows.size(), count);
        ASSERT_EQ(rows.count(), reference.size()) << count;
        ASSERT_EQ(rows.items.size(), count);
        ASSERT_EQ(qsizetype(titles.size()), rows.count()) << count;
        for (qsizetype d = 0; d < rows.count(); ++d) {
            const CanonicalCatalogGroup<Series> &group = reference[d];
            const std::span<const Series> members = rows.members(d);
            ASSERT_TRUE(rows.representative(d) == group.representative) << count << " group " << d;
            // the normalised title of the representative's name, worked out while grouping
            const NormalizedTitle normalized = normalizeVodTitle(group.representative.name);
            ASSERT_EQ(titles[size_t(d)].title, normalized.title) << count << " group " << d;
            ASSERT_EQ(titles[size_t(d)].year, normalized.year) << count << " group " << d;
            ASSERT_EQ(qsizetype(members.size()), group.variants.size()) << count << " group " << d;
            // The first show is compared by field, as a full comparison would fail once it has
            // taken a cover from another variant. The loop over the others therefore starts at 1
            // and compares whole records.
            ASSERT_EQ(members.front().seriesId, group.variants.front().seriesId);
            ASSERT_EQ(members.front().name, group.variants.front().name);
            ASSERT_EQ(members.front().categoryId, group.variants.front().categoryId);
            for (size_t j = 1; j < members.size(); ++j)
                ASSERT_TRUE(members[j] == group.variants[qsizetype(j)]) << count << " group " << d << " show " << j;
        }
    }
}
