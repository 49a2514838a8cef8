/*
 * Pins how language tags and preferences turn into scores, and how those scores order catalogue
 * picks and search results. The first tests fix exact points for tags, given directly or read from
 * a title. The later ones build small lists and check the resulting order, including ties, the
 * size limit and search scores that lie close together. The exact numbers are part of the
 * contract, so a change in the scoring table shows up here.
 */
#include "core/models/preferred_language_ranking.h"

#include "model_test_printers.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

TEST(LanguageBoost, SingleLanguageTableAndMulti)
{
    EXPECT_EQ(vodCatalogLanguageBoostFromTags(u"fr-FR", {"VF", "FR"}), 220);
    // MULTI lifts 220 to 245. The same 25 is all that sv-SE gets below, where the SE tag adds
    // nothing.
    EXPECT_EQ(vodCatalogLanguageBoostFromTags(u"fr-FR", {"VF", "FR", "MULTI"}), 245);
    EXPECT_EQ(vodCatalogLanguageBoostFromTags(u"FR_ca", {"vf", "french"}), 210);
    EXPECT_EQ(vodCatalogLanguageBoostFromTags(u"en", {"VO"}), 35);
    EXPECT_EQ(vodCatalogLanguageBoostFromTags(u"ru-RU", {"RU"}), 100);
    EXPECT_EQ(vodCatalogLanguageBoostFromTags(u"sv-SE", {"SE", "MULTI"}), 25);
    EXPECT_EQ(vodCatalogLanguageBoost(u"fr-FR", u"FR - The Matrix (1999) [MULTI]"), 125);
}

TEST(LanguageBoost, PreferredOrderOutranksTagPoints)
{
    const QStringList prefs{QStringLiteral("fr-FR"), QStringLiteral("en-US")};
    // EN matches the second preference and gets 1100, while VOSTFR reaches 2045 through the first.
    // MULTI names no language, so it earns its 25 points and no bonus for place.
    EXPECT_EQ(vodCatalogPreferredLanguageBoostFromTags(prefs, {"EN"}), 1100);
    EXPECT_EQ(vodCatalogPreferredLanguageBoostFromTags(prefs, {"VOSTFR"}), 2045);
    EXPECT_EQ(vodCatalogPreferredLanguageBoostFromTags(prefs, {"MULTI"}), 25);
    EXPECT_EQ(vodCatalogPreferredLanguageBoostFromTags(prefs, {}), 0);
    EXPECT_EQ(vodCatalogPreferredLanguageBoostFromTags({}, {"EN"}), 1100);
    // Region and surrounding space are dropped and repeats merge, so both Portuguese entries
    // become one pt; the unfamiliar zz is kept.
    EXPECT_EQ(preferredLanguageBaseCodes({QStringLiteral(" pt_BR"), QStringLiteral("pt-PT"), QStringLiteral("zz")}),
              (QStringList{"pt", "zz"}));
    EXPECT_EQ(vodCatalogPreferredLanguageBoost(prefs, u"|EN| Inception 2010"), 1100);
}

TEST(TitleForCatalogSearch, CleanTitleThenRawName)
{
    // The cleaned title comes first, then the trimmed raw name; when the two are equal, as below,
    // the text is written once.
    EXPECT_EQ(titleForCatalogSearch(u"  FR - Heat  "), QStringLiteral("Heat FR - Heat"));
    EXPECT_EQ(titleForCatalogSearch(u" Heat "), QStringLiteral("Heat"));
}

Movie movie(qint64 id, const char *name)
{
    Movie m;
    m.streamId = id;
    m.name = QString::fromUtf8(name);
    return m;
}

TEST(PickTopByCatalogLanguage, ScoreThenIdAtMostTwenty)
{
    QList<Movie> movies;
    // Ids go in from 25 down to 1, so finding 1 and 2 right after the French title proves that
    // ties are sorted by id and not left in input order. With the two titles below there are 27
    // candidates for 20 places.
    for (int i = 25; i >= 1; --i)
        movies << movie(i, "Plain");
    movies << movie(100, "FR - Heat") << movie(50, "EN - Heat");
    const auto top = pickTopMoviesByCatalogLanguage(movies, u"fr");
    ASSERT_EQ(top.size(), 20);
    EXPECT_EQ(top[0].streamId, 100);
    EXPECT_EQ(top[1].streamId, 1);
    EXPECT_EQ(top[2].streamId, 2);
    EXPECT_TRUE(pickTopMoviesByCatalogLanguage({}, u"fr").isEmpty());
    Series s;
    s.seriesId = 3;
    s.name = QStringLiteral("Dark MULTI");
    EXPECT_EQ(pickTopSeriesByCatalogLanguage({s}, u"sv").size(), 1);
}

TEST(PrioritizeSearch, CloseScoresOrderByLanguage)
{
    const QStringList prefs{QStringLiteral("fr-FR")};
    // A gap of 0.03 counts as close, so the French title wins despite its lower score. At 0.85 the
    // gap is 0.05 and the score decides again.
    QList<SearchResult<Movie>> results{{movie(1, "EN - Heat"), 0.90}, {movie(2, "FR - Heat"), 0.87}};
    auto ordered = prioritizeMovieSearchByPreferredLanguages(results, prefs);
    EXPECT_EQ(ordered[0].item.streamId, 2);
    results[1].score = 0.85;
    ordered = prioritizeMovieSearchByPreferredLanguages(results, prefs);
    EXPECT_EQ(ordered[0].item.streamId, 1);
    // equal score and language: lower id first
    QList<SearchResult<Movie>> ties{{movie(9, "Heat"), 0.9}, {movie(4, "Heat"), 0.9}};
    EXPECT_EQ(prioritizeMovieSearchByPreferredLanguages(ties, prefs)[0].item.streamId, 4);
}

TEST(PrioritizeSearch, ChainedCloseScoresStaySafeAndComplete)
{
    // 0.90 ~ 0.87 ~ 0.84 but 0.90 > 0.84: the order is not transitive; every result stays.
    QList<SearchResult<Movie>> results;
    // Scores fall in steps of 0.03 from 1.0 to 0.52 and every third title is French, which makes
    // long chains of close neighbours. Such an order breaks what std::sort requires of a
    // comparison, so it cannot be handed to it directly.
    for (int i = 0; i < 300; ++i)
        results.append({movie(i, i % 3 == 0 ? "FR - X" : "X"), 1.0 - 0.03 * (i % 17)});
    const auto ordered = prioritizeMovieSearchByPreferredLanguages(results, {QStringLiteral("fr")});
    ASSERT_EQ(ordered.size(), results.size());
    // A set drops repeats, so 300 distinct ids show that no result was duplicated in place of
    // another, which the size check alone would miss.
    QSet<qint64> ids;
    for (const auto &r : ordered)
        ids.insert(r.item.streamId);
    EXPECT_EQ(ids.size(), 300);
}

}  // namespace
