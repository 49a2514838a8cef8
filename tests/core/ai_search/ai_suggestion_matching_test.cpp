// Suggested titles against provider titles as panels write them.
#include "core/ai_search/ai_suggestion_matching.h"

#include <gtest/gtest.h>

namespace tavoro {
namespace {

// Always builds a film; the channel test changes the kind afterwards. The year 0 means that none
// is known.
AiSuggestion film(QString local, QString original, int year)
{
    AiSuggestion s;
    s.kind = AiSuggestionKind::movie;
    s.title = std::move(local);
    s.originalTitle = std::move(original);
    s.year = year;
    return s;
}

// The catalogue is a plain list of names, so the function that reads an entry's title returns the
// entry itself. The result is the chosen name, or nothing if none fits.
std::optional<QString> pick(const AiSuggestion &s, const QStringList &catalogue, const QStringList &languages = {QStringLiteral("en")})
{
    return matchAiSuggestion(s, catalogue, [](const QString &t) { return t; }, languages);
}

// Keys are lower case, without punctuation and without a year in brackets. "Heat (1995)" and
// "HEAT" both become "heat" and give one key, while the local and original titles of the first
// case differ and give two, the local one first.
TEST(AiSuggestionLookupKeys, LocalTitleFirstAndEachKeyOnce)
{
    EXPECT_EQ(aiSuggestionLookupKeys(film(QStringLiteral("Intouchables"), QStringLiteral("The Intouchables"), 2011)),
              (QStringList{QStringLiteral("intouchables"), QStringLiteral("the intouchables")}));
    EXPECT_EQ(aiSuggestionLookupKeys(film(QStringLiteral("Heat (1995)"), QStringLiteral("HEAT"), 1995)), QStringList{QStringLiteral("heat")});
    EXPECT_TRUE(aiSuggestionLookupKeys(film(QStringLiteral("?!"), QStringLiteral(" - "), 2000)).isEmpty());
    // A title of nothing but punctuation has no key, so it matches nothing, not even an entry
    // spelled exactly the same.
    EXPECT_FALSE(pick(film(QStringLiteral("?!"), QStringLiteral("..."), 2000), {QStringLiteral("?!")}));
}

// "FR: France 2 HD" must be looked up by the channel's name; with the prefix kept, the key would
// begin with "fr " and miss the same channel listed without it.
TEST(AiChannelLookupKeys, CountryPrefixesAreDropped)
{
    AiSuggestion channel = film(QStringLiteral("FR: France 2 HD"), QStringLiteral("France 2"), 0);
    channel.kind = AiSuggestionKind::channel;
    const QStringList keys = aiChannelLookupKeys(channel);
    ASSERT_FALSE(keys.isEmpty());
    EXPECT_FALSE(keys.first().startsWith(QLatin1String("fr ")));
}

// The installment is a pair of base title and number, so "rocky iv" and "rocky 4" both become
// rocky and 4 and can be compared.
TEST(AiFranchiseInstallment, ReadsNumbersAfterTheTitleOrAMarker)
{
    struct Case {
        const char *text;
        std::optional<FranchiseInstallment> expected;
    };
    // A number has to end the title or follow a marker such as part, chapitre or episode, and
    // after a marker more text may come. The refusals guard against false sequels: a number inside
    // the title, a base as short as "ab", and numbers as high as 31 or 2049. 13 is still accepted,
    // so "apollo 13" reads as an instalment.
    const Case cases[] = {
        {"rocky iv", FranchiseInstallment{QStringLiteral("rocky"), 4}},
        {"rocky 4", FranchiseInstallment{QStringLiteral("rocky"), 4}},
        {"harry potter part 2", FranchiseInstallment{QStringLiteral("harry potter"), 2}},
        {"dune part ii", FranchiseInstallment{QStringLiteral("dune"), 2}},
        {"les visiteurs chapitre 3", FranchiseInstallment{QStringLiteral("les visiteurs"), 3}},
        {"apollo 13", FranchiseInstallment{QStringLiteral("apollo"), 13}},
        {"2 fast 2 furious", std::nullopt},
        {"ab 2", std::nullopt},
        {"rocky", std::nullopt},
        {"blade runner 2049", std::nullopt},
        {"ocean s 31", std::nullopt},
        {"star wars episode v the empire strikes back", FranchiseInstallment{QStringLiteral("star wars"), 5}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(aimatch::franchiseInstallment(QString::fromUtf8(c.text)), c.expected) << c.text;
}

// The key must stand between spaces or at an edge of the text. In "preheat heat" the first "heat"
// is the end of another word, and the search does not go on to the second, so the answer is no.
TEST(AiContainsAsWords, OnlyTheFirstOccurrenceBetweenSpacesCounts)
{
    EXPECT_TRUE(aimatch::containsAsWords(QStringLiteral("heat the director s cut"), QStringLiteral("heat")));
    EXPECT_FALSE(aimatch::containsAsWords(QStringLiteral("heated rivalry"), QStringLiteral("heat")));
    EXPECT_FALSE(aimatch::containsAsWords(QStringLiteral("up"), QStringLiteral("up")));
    EXPECT_FALSE(aimatch::containsAsWords(QStringLiteral("preheat heat"), QStringLiteral("heat")));
    EXPECT_TRUE(aimatch::containsAsWords(QStringLiteral("the big heat"), QStringLiteral("big heat")));
}

// Each row sets a suggestion against names in catalogue order, and the expected name shows which
// kind of match goes first.
TEST(MatchAiSuggestion, PrecedenceOverProviderTitles)
{
    struct Case {
        const char *name;
        AiSuggestion suggestion;
        QStringList catalogue;
        std::optional<QString> expected;
        // Comes last with a default so that rows about English names can leave it out; the French
        // rows must set it, or their entries would count as foreign.
        QStringList languages{QStringLiteral("en")};
    };
    // An exact title wins from any place in the list and with any year: "Heat (1986)" is taken
    // although "Heat (1995)" follows. The weaker matches by words and by instalment need the year
    // as well, so "Rocky 4 (1986)" and a "Rocky 4" without a year are both refused. In between,
    // "A.melie" differs from the key by its punctuation alone and beats "Amelie from Montmartre",
    // which merely contains the word.
    const Case cases[] = {
        {"exact wins even after weaker ones",
         film(QStringLiteral("Heat"), QStringLiteral("Heat"), 1995),
         {QStringLiteral("Heat: The Director's Cut (1995)"), QStringLiteral("EN: Heat (1995) 1080p")},
         QStringLiteral("EN: Heat (1995) 1080p")},
        {"first exact wins whatever its year",
         film(QStringLiteral("Heat"), QStringLiteral("Heat"), 1995),
         {QStringLiteral("Heat (1986)"), QStringLiteral("Heat (1995)")},
         QStringLiteral("Heat (1986)")},
        {"words need the same year",
         film(QStringLiteral("Heat"), QStringLiteral("Heat"), 1995),
         {QStringLiteral("Heated Rivalry (1995)"), QStringLiteral("Heat - The Director's Cut (1996)")},
         std::nullopt},
        {"words with the same year",
         film(QStringLiteral("Heat"), QStringLiteral("Heat"), 1995),
         {QStringLiteral("Heated Rivalry (1995)"), QStringLiteral("Heat - The Director's Cut (1995)")},
         QStringLiteral("Heat - The Director's Cut (1995)")},
        {"folded beats words in any order",
         film(QStringLiteral("Amélie"), QStringLiteral("Le Fabuleux Destin d'Amélie Poulain"), 2001),
         {QStringLiteral("Amelie from Montmartre (2001)"), QStringLiteral("A.melie (2001)")},
         QStringLiteral("A.melie (2001)")},
        {"short keys never match by words",
         film(QStringLiteral("Up"), QStringLiteral("Up"), 2009),
         {QStringLiteral("Up in the Air (2009)")},
         std::nullopt},
        {"franchise numbers read alike",
         film(QStringLiteral("Rocky IV"), QStringLiteral("Rocky IV"), 1985),
         {QStringLiteral("Rocky 4 (1985)")},
         QStringLiteral("Rocky 4 (1985)")},
        {"franchise of another year",
         film(QStringLiteral("Rocky IV"), QStringLiteral("Rocky IV"), 1985),
         {QStringLiteral("Rocky 4 (1986)"), QStringLiteral("Rocky 4")},
         std::nullopt},
        {"franchise under a French marker",
         film(QStringLiteral("Les Visiteurs 3"), QStringLiteral("Les Visiteurs: La Révolution"), 2016),
         {QStringLiteral("FR: Les Visiteurs Chapitre 3 (2016)")},
         QStringLiteral("FR: Les Visiteurs Chapitre 3 (2016)"),
         {QStringLiteral("fr")}},
        {"part two as a numeral",
         film(QStringLiteral("Dune: Part Two"), QStringLiteral("Dune Part II"), 2024),
         {QStringLiteral("Dune 2 (2024) 4K")},
         QStringLiteral("Dune 2 (2024) 4K")},
        {"original title matches when the local one does not",
         film(QStringLiteral("Intocable"), QStringLiteral("Intouchables"), 2011),
         {QStringLiteral("FR: Intouchables (2011) MULTI")},
         QStringLiteral("FR: Intouchables (2011) MULTI"),
         {QStringLiteral("fr"), QStringLiteral("es")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pick(c.suggestion, c.catalogue, c.languages), c.expected) << c.name;
}

// Language is settled before precedence: the German entry comes first and has the exact title and
// year, and is still passed over for the English one.
TEST(MatchAiSuggestion, ForeignEntriesAreNeverReturned)
{
    const AiSuggestion heat = film(QStringLiteral("Heat"), QStringLiteral("Heat"), 1995);
    EXPECT_EQ(pick(heat, {QStringLiteral("DE: Heat (1995)"), QStringLiteral("EN: Heat (1995)")}, {QStringLiteral("en")}),
              QStringLiteral("EN: Heat (1995)"));
    // With nothing but a foreign entry left the result is empty; there is no falling back to it.
    EXPECT_FALSE(pick(heat, {QStringLiteral("DE: Heat (1995)")}, {QStringLiteral("en")}));
}

} // namespace
} // namespace tavoro
