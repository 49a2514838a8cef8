/*
 * Pins down how raw provider titles split into a clean title, a year and tags, and how comparison
 * keys, the same-film decision, episode parsing and letter folding behave. Tables of literal cases
 * carry most of the expectations. Generated titles check repeated tags and tag order, threads
 * check that concurrent calls agree with a single caller, and seeded random texts compare the
 * Indian language gate with a plain substring search.
 */
#include "core/models/title_normalization.h"
#include "core/models/vod_title_steps.h"

#include "model_test_printers.h"
#include "case_names.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

using namespace tavoro;

namespace {

// raw and title are UTF-8 and are decoded in the test body. Tags are compared as a list, so their
// order and repeats count. An empty year means that none was taken, even if digits stay in the
// title.
struct VodTitleCase {
    const char *raw;
    const char *title;
    std::optional<QString> year;
    QStringList tags;
};

// GoogleTest finds this by argument-dependent lookup and prints the raw title for a failing case
// instead of the bytes of the struct.
void PrintTo(const VodTitleCase &c, std::ostream *os) { *os << c.raw; }

class NormalizeVodTitle : public ::testing::TestWithParam<VodTitleCase> {};

TEST_P(NormalizeVodTitle, GivesCleanTitleYearAndTags)
{
    const auto &c = GetParam();
    const NormalizedTitle n = normalizeVodTitle(QString::fromUtf8(c.raw));
    EXPECT_EQ(n.title, QString::fromUtf8(c.title));
    EXPECT_EQ(n.year, c.year);
    EXPECT_EQ(n.tags, c.tags);
}

const QString y(const char *s) { return QString::fromLatin1(s); }

// A year in parentheses wins over a bare one: "Heat (1995) 2001" gives 1995 and keeps 2001 in the
// title. A code or year that is the whole title stays, so "FR - " gives "FR" and "1999" has no
// year. A trailing spaced code comes off "The Office FR" but not the all-capitals "THE OFFICE FR".
// Tags do not simply follow the text: "Le Parrain FRENCH HDRip x264" gives HDRIP, X264, then FR.
INSTANTIATE_TEST_SUITE_P(
    ProviderTitles, NormalizeVodTitle,
    ::testing::Values(
        VodTitleCase{"", "", std::nullopt, {}},
        VodTitleCase{"   ", "", std::nullopt, {}},
        VodTitleCase{"FR - The Matrix (1999) [MULTI] 1080p", "The Matrix", y("1999"), {"FR", "MULTI", "1080P"}},
        VodTitleCase{"|EN| Inception 2010", "Inception", y("2010"), {"EN"}},
        VodTitleCase{"Spider-Man: No Way Home", "Spider Man: No Way Home", std::nullopt, {}},
        VodTitleCase{"4K | FR | Dune Part Two (2024)", "Dune Part Two", y("2024"), {"4K", "FR"}},
        VodTitleCase{"Les Évadés | The Shawshank Redemption", "The Shawshank Redemption", std::nullopt, {}},
        VodTitleCase{"Amélie | 2001", "Amélie", y("2001"), {}},
        VodTitleCase{"The Office FR", "The Office", std::nullopt, {"FR"}},
        VodTitleCase{"THE OFFICE FR", "THE OFFICE FR", std::nullopt, {}},
        VodTitleCase{"FR - ", "FR", std::nullopt, {}},
        VodTitleCase{"Heat (1995) 2001", "Heat 2001", y("1995"), {}},
        VodTitleCase{"Some Film (1080)", "Some Film", y("1080"), {}},
        VodTitleCase{"🇫🇷 Le Dîner de cons", "Le Dîner de cons", std::nullopt, {"FR"}},
        VodTitleCase{"🇬🇧🇫🇷 Paddington", "Paddington", std::nullopt, {"EN", "FR"}},
        VodTitleCase{"Narcos-FR", "Narcos", std::nullopt, {"FR"}},
        VodTitleCase{"Dark-se", "Dark se", std::nullopt, {}},
        VodTitleCase{"Vikram (Tamil + English) 2022", "Vikram", y("2022"), {"TAMIL", "EN"}},
        VodTitleCase{"La Casa de Papel sub ita", "La Casa de Papel", std::nullopt, {"VOSTIT"}},
        VodTitleCase{"Joker [VOSTFR] [VOSTFR]", "Joker", std::nullopt, {"VOSTFR", "VOSTFR"}},
        VodTitleCase{"Le Parrain FRENCH HDRip x264", "Le Parrain", std::nullopt, {"HDRIP", "X264", "FR"}},
        VodTitleCase{"▎FR▎ Intouchables", "Intouchables", std::nullopt, {"FR"}},
        VodTitleCase{"(VOSTFR) Parasite", "Parasite", std::nullopt, {"VOSTFR"}},
        VodTitleCase{"[ ] Titanic ()", "Titanic", std::nullopt, {}},
        VodTitleCase{"1999", "1999", std::nullopt, {}},
        VodTitleCase{"| FR HEVC | Dune", "Dune", std::nullopt, {"FR", "HEVC"}},
        VodTitleCase{"EN - 1999", "1999", std::nullopt, {"EN"}},
        VodTitleCase{"🇫🇷 EN - 1999", "EN", y("1999"), {"FR"}},
        VodTitleCase{"Movie_FR", "Movie", std::nullopt, {"FR"}},
        VodTitleCase{"Some_Movie_FR", "Some Movie FR", std::nullopt, {}},
        VodTitleCase{"NF | The Crown", "The Crown", std::nullopt, {"NF"}},
        VodTitleCase{"S01 | Dark", "S01 Dark", std::nullopt, {}},
        VodTitleCase{"2023 | Film", "Film", y("2023"), {}},
        VodTitleCase{"Title (English)", "Title", std::nullopt, {"EN"}},
        VodTitleCase{"Title (Tamil)", "Title", std::nullopt, {"TAMIL"}},
        VodTitleCase{"Movie –", "Movie", std::nullopt, {}},
        VodTitleCase{"Film Full HD", "Film", std::nullopt, {"FULL HD"}},
        VodTitleCase{"Film SUB-ENG", "Film", std::nullopt, {"VOSTEN"}},
        VodTitleCase{"Le Fabuleux Destin FRANÇAIS", "Le Fabuleux Destin", std::nullopt, {"FR"}},
        VodTitleCase{"Naruto | ナルト", "Naruto", std::nullopt, {}},
        VodTitleCase{"Show | Some Longer Title", "Some Longer Title", std::nullopt, {"SHOW"}},
        VodTitleCase{"Les Évadés | The Shawshank | Redemption Story", "Redemption Story", std::nullopt, {}},
        // words the keyword, source-group and suffix shortcuts must still see
        VodTitleCase{"Film srv2", "Film", std::nullopt, {"SRV2"}},
        VodTitleCase{"Film h.264 WEB-DL", "Film", std::nullopt, {"H.264", "WEB-DL"}},
        VodTitleCase{"Film Server 12", "Film", std::nullopt, {"SERVER 12"}},
        VodTitleCase{"Film HD_", "Film HD", std::nullopt, {}},
        VodTitleCase{"Title (Telugu + English)", "Title", std::nullopt, {"TELUGU", "EN"}},
        VodTitleCase{"Tamil Story (2019)", "Tamil Story", y("2019"), {}},
        VodTitleCase{"Movie--fr", "Movie", std::nullopt, {"FR"}},
        VodTitleCase{"Film ſub ita", "Film ſub ita", std::nullopt, {}}),
    ::tavoro::testing::namedBy([](const VodTitleCase &c) { return std::string(c.raw); }));

// key is the whole expected result, with its accents and blanks; an empty key means that the input
// held nothing comparable.
struct ComparisonCase {
    const char *input;
    const char *key;
};

class NormalizeForComparison : public ::testing::TestWithParam<ComparisonCase> {};

TEST_P(NormalizeForComparison, KeepsOnlyComparableLetters)
{
    EXPECT_EQ(normalizeForComparison(QString::fromUtf8(GetParam().input)), QString::fromUtf8(GetParam().key));
}

// Punctuation acts as a word break, so "L'Été" gives "l été", and runs of blanks become one. Some
// accented letters keep their accent, as in "amélie", while others fold, as in "senor". One word
// can show both outcomes: "Færøerne" folds ø but keeps æ. A mark without a composed letter is
// dropped, so q with an acute accent is just q, and ß grows into two letters.
INSTANTIATE_TEST_SUITE_P(Keys, NormalizeForComparison,
                         ::testing::Values(ComparisonCase{"Amélie!", "amélie"}, ComparisonCase{"L'Été", "l été"},
                                           ComparisonCase{"Москва", "москва"}, ComparisonCase{"Ёлки 2", "елки 2"},
                                           // accented Latin letters beyond the twelve fold to their base letter
                                           ComparisonCase{"Señor", "senor"}, ComparisonCase{"Señor Москва", "senor москва"},
                                           ComparisonCase{"ČT24", "ct24"}, ComparisonCase{"Šport", "sport"},
                                           ComparisonCase{"Óčko", "ocko"}, ComparisonCase{"Göteborg", "goteborg"},
                                           ComparisonCase{"Łódź Kraków", "lodz krakow"}, ComparisonCase{"Færøerne", "færoerne"},
                                           ComparisonCase{"İstanbul Kırmızı", "istanbul kirmizi"},
                                           ComparisonCase{"Ångström Ǖ Ḗ", "angstrom u e"},
                                           // marks compose first, so decomposed text keys like composed text
                                           ComparisonCase{"C\u030cT24", "ct24"}, ComparisonCase{"Ame\u0301lie", "amélie"},
                                           ComparisonCase{"q\u0301uiz", "quiz"},
                                           // the twelve stay, other scripts keep their own letters
                                           ComparisonCase{"Café Москва", "café москва"}, ComparisonCase{"Йога", "йога"},
                                           ComparisonCase{"Straße", "strasse"},
                                           ComparisonCase{"  The   Matrix\u00a0Reloaded ", "the matrix reloaded"},
                                           ComparisonCase{"🎬🎬", ""}, ComparisonCase{"!!!", ""}),
    ::tavoro::testing::namedBy([](const ComparisonCase &c) { return std::string(c.input); }));

TEST(TitlesRepresentSameFilm, YearsAndContainmentDecide)
{
    // Returns an optional, as the year parameters need, and hides the QString helper of the same
    // name for this test.
    const auto y = [](const char *s) { return std::optional<QString>(QString::fromLatin1(s)); };
    // With equal keys the years may differ by one: 1999 and 2000 match, while 1999 and 2001 on the
    // next line do not.
    EXPECT_TRUE(titlesRepresentSameFilm(u"matrix", u"matrix", y("1999"), y("2000")));
    EXPECT_FALSE(titlesRepresentSameFilm(u"matrix", u"matrix", y("1999"), y("2001")));
    // Close years do not make up for different keys.
    EXPECT_FALSE(titlesRepresentSameFilm(u"matrix a", u"matrix b", y("1999"), y("2000")));
    // A year missing on one side does not block a match between equal keys.
    EXPECT_TRUE(titlesRepresentSameFilm(u"matrix", u"matrix", std::nullopt, y("2001")));
    // Without years, a long key contained in the other is enough; here only the leading "the"
    // differs.
    EXPECT_TRUE(titlesRepresentSameFilm(u"the lord of the rings the fellowship of the ring",
                                        u"lord of the rings the fellowship of the ring", std::nullopt,
                                        std::nullopt));
    // Containment alone does not decide: the letters of "alien" lie inside "aliens", yet these are
    // two films.
    EXPECT_FALSE(titlesRepresentSameFilm(u"alien", u"aliens", std::nullopt, std::nullopt));
}

TEST(TitlesRepresentSameFilm, EmptyKeysNeverMatch)
{
    // Emoji- or punctuation-only titles all give the empty key; they are not one film.
    EXPECT_FALSE(titlesRepresentSameFilm(u"", u"", std::nullopt, std::nullopt));
    // Equal years do not help either, or all symbol-only titles of one year would count as the
    // same film.
    EXPECT_FALSE(titlesRepresentSameFilm(u"", u"", QStringLiteral("2001"), QStringLiteral("2001")));
    // Every string contains the empty one, so a plain containment test would match an empty key
    // with any title.
    EXPECT_FALSE(titlesRepresentSameFilm(u"", u"matrix", std::nullopt, std::nullopt));
}

TEST(TitleYear, FirstStandaloneYearOnly)
{
    EXPECT_EQ(titleYear4(QStringLiteral("2019-05-01")), QStringLiteral("2019"));
    // The digits 1999 in "x19991" belong to a longer run and are passed over, so the search goes
    // on to 1984.
    EXPECT_EQ(titleYear4(QStringLiteral("x19991 1984")), QStringLiteral("1984"));
    // Four standalone digits are not enough here: 1850 is refused. normalizeVodTitle is looser
    // inside parentheses, where "Some Film (1080)" gives the year 1080.
    EXPECT_EQ(titleYear4(QStringLiteral("1850")), std::nullopt);
    EXPECT_EQ(titleYear4(std::nullopt), std::nullopt);
    EXPECT_EQ(titleForTmdbSearch(u"FR - "), QStringLiteral("FR"));
    // Empty brackets come off a title such as "[ ] Titanic ()", but here nothing else would
    // remain, so the search text is the trimmed input instead of an empty string.
    EXPECT_EQ(titleForTmdbSearch(u"  [ ]  "), QStringLiteral("[ ]"));
}

// expected is the title left once the episode code and show name are off. season and episode stay
// empty when the title has no code that gives both.
struct EpisodeCase {
    const char *title;
    const char *show;
    const char *expected;
    std::optional<int> season;
    std::optional<int> episode;
};

class ParseEpisodeTitle : public ::testing::TestWithParam<EpisodeCase> {};

TEST_P(ParseEpisodeTitle, SplitsCodeAndShowName)
{
    const auto &c = GetParam();
    const auto parts = parseIptvEpisodeTitleParts(QString::fromUtf8(c.title), QString::fromUtf8(c.show));
    EXPECT_EQ(parts.title, QString::fromUtf8(c.expected));
    EXPECT_EQ(parts.season, c.season);
    EXPECT_EQ(parts.episode, c.episode);
}

// "E03 - Finale" loses its prefix but sets neither number, because it names no season. "Dark S02
// E08" gives 2 and 8 yet keeps its full title, since taking off the show name and code would leave
// nothing. "Show Name - S02E10 - The End" loses the name, the code and both dashes, which leaves
// "The End".
INSTANTIATE_TEST_SUITE_P(
    Episodes, ParseEpisodeTitle,
    ::testing::Values(EpisodeCase{"Breaking Bad S01E02 Cat's in the Bag", "Breaking Bad", "Cat's in the Bag", 1, 2},
                      EpisodeCase{"1x05 - Pilot", "Lost", "Pilot", 1, 5},
                      EpisodeCase{"The Beginning", "Show", "The Beginning", std::nullopt, std::nullopt},
                      EpisodeCase{"E03 - Finale", "Show", "Finale", std::nullopt, std::nullopt},
                      EpisodeCase{"Dark S02 E08", "Dark", "Dark S02 E08", 2, 8},
                      EpisodeCase{"Show Name - S02E10 - The End", "Show Name", "The End", 2, 10}),
    ::tavoro::testing::namedBy([](const EpisodeCase &c) { return std::string(c.title); }));

TEST(FoldLetters, SuperscriptRunsBecomeSeparateWords)
{
    // U+1D34 and U+1D30 fold to H and D, and a blank goes in before them so that the tag does not
    // stick to "Title".
    EXPECT_EQ(foldSuperscriptLetters(QStringLiteral("Title\u1D34\u1D30")), QStringLiteral("Title HD"));
    // The result is not collapsed: a run at the very start still gets a blank before it, and the
    // blank added after it stands beside the one already there.
    EXPECT_EQ(foldSuperscriptLetters(QStringLiteral("\u1D34\u1D30 News")), QStringLiteral(" HD  News"));
    const QString plain = QStringLiteral("Plain");
    // Compares buffers, not text: with nothing to fold, the result must share the input's data
    // instead of allocating a copy.
    EXPECT_EQ(foldSuperscriptLetters(plain).constData(), plain.constData());
}

TEST(FoldLetters, LookalikesFoldOnlyInMixedWords)
{
    // "Nеtflix" with a Cyrillic е, and a whole Cyrillic word that must stay.
    EXPECT_EQ(foldLookalikeLetters(QStringLiteral("N\u0435tflix \u0421\u0410\u041c")),
              QStringLiteral("Netflix \u0421\u0410\u041c"));
    // All letters are Cyrillic, so the word is not mixed and stays as it is, although several of
    // them have Latin lookalikes.
    EXPECT_EQ(foldLookalikeLetters(QStringLiteral("\u041c\u043e\u0441\u043a\u0432\u0430")),
              QStringLiteral("\u041c\u043e\u0441\u043a\u0432\u0430"));
    // U+01A7 is a Latin letter that resembles S and U+0410 is the Cyrillic А. Together they make a
    // mixed word, so both fold.
    EXPECT_EQ(foldLookalikeLetters(QStringLiteral("\u01a7\u0410")), QStringLiteral("SA"));
}

TEST(FoldLetters, AccentTables)
{
    // A folded letter comes out in lower case even when it was a capital, while its plain
    // neighbours keep their case: É becomes e before "COLE". Œ grows into two letters.
    EXPECT_EQ(foldLatinAccents(QStringLiteral("ÉCOLE Œuvre Ñandú")), QStringLiteral("eCOLE oeuvre nandu"));
    // This key drops the blanks as well, so word boundaries do not count when two such keys are
    // compared.
    EXPECT_EQ(foldedTitleKey(u"la cité œuvre ñ"), QStringLiteral("laciteoeuvren"));
}

}  // namespace

namespace {

// unit must end in a zero, because fromUtf16 without a length reads up to the terminator.
QString repeated(const char16_t *unit, int times)
{
    QString out;
    for (int i = 0; i < times; ++i)
        out += QString::fromUtf16(unit);
    return out;
}

struct RepeatedTagCase {
    QString raw;
    QString title;
    QStringList tags;
};

// Titles made of thousands of tags read as the same title with one of them: the loops that
// take tags off move along the text (their time is a benchmark's concern, their result this one's).
TEST(NormalizeVodTitle, ThousandsOfTagsReadLikeOne)
{
    // Each repeated tag that is taken off must be listed once, so 5000 times "|FR| " gives a
    // single FR. That does not hold for every spelling: "Joker [VOSTFR] [VOSTFR]" in the table
    // above lists its tag twice. The row with U+017F begins with a letter that case folding
    // equates with s; it must come out unchanged, without the leading blanks.
    const std::vector<RepeatedTagCase> cases = {
        {repeated(u"|FR| ", 5000) + u"The Matrix"_qs, u"The Matrix"_qs, {u"FR"_qs}},
        {repeated(u"FR - ", 5000) + u"The Matrix"_qs, u"The Matrix"_qs, {u"FR"_qs}},
        {repeated(u"(VOSTFR) ", 3000) + u"The Matrix"_qs, u"The Matrix"_qs, {u"VOSTFR"_qs}},
        {repeated(u"AB|", 5000) + u"The Matrix"_qs, u"The Matrix"_qs, {u"AB"_qs}},
        {u"The Matrix"_qs + repeated(u" FR", 5000), u"The Matrix"_qs, {u"FR"_qs}},
        {u"The Matrix"_qs + repeated(u"-FR", 5000), u"The Matrix"_qs, {u"FR"_qs}},
        {u"  \u017ftar"_qs + repeated(u" FR", 3000), u"\u017ftar"_qs, {u"FR"_qs}},
        // only the first "_" may glue a code, and an all-capitals title keeps its spaced codes
        {u"The_Matrix"_qs + repeated(u"_FR", 3000), u"The Matrix"_qs + repeated(u" FR", 3000), {}},
        {u"THE MATRIX"_qs + repeated(u" FR", 3000), u"THE MATRIX"_qs + repeated(u" FR", 3000), {}},
    };
    for (const RepeatedTagCase &tc : cases) {
        const NormalizedTitle n = normalizeVodTitle(tc.raw);
        // EXPECT_EQ would print both titles whole on a failure, and some hold thousands of
        // letters, so the message shows only the first 40 of each.
        EXPECT_TRUE(n.title == tc.title) << tc.raw.left(40).toStdString() << " gave " << n.title.left(40).toStdString();
        EXPECT_EQ(n.tags, tc.tags) << tc.raw.left(40).toStdString();
    }
}

TEST(NormalizeVodTitle, ManyDifferentTagsKeepTheirFirstSeenOrder)
{
    QString raw = u"The Matrix"_qs;
    QStringList expected;
    for (int i = 0; i < 40; ++i) {
        // i % 30 brings numbers 0 to 9 round again for i from 30 to 39. The 40 tags written must
        // therefore give 30, each at the place where it was first seen.
        raw += u" server "_qs + QString::number(i % 30);
        if (i < 30)
            expected << u"SERVER "_qs + QString::number(i);
    }
    const NormalizedTitle n = normalizeVodTitle(raw);
    EXPECT_EQ(n.title, u"The Matrix");
    EXPECT_EQ(n.tags, expected);
}

TEST(NormalizeVodTitleThreads, WorkersGetTheSameResultsAsTheCallingThread)
{
    const QStringList titles{QStringLiteral("FR - The Matrix (1999) [MULTI] 1080p"), QStringLiteral("|EN| Inception 2010"),
                             QStringLiteral("4K | FR | Dune Part Two (2024)"), QStringLiteral("Narcos-FR"),
                             QStringLiteral("🇫🇷 Le Dîner de cons"), QStringLiteral("Vikram (Tamil + English) 2022")};
    // The calling thread works out the reference results before a worker starts, so the workers
    // have a finished list to compare with.
    QList<NormalizedTitle> expected;
    for (const QString &t : titles)
        expected << normalizeVodTitle(t);
    // Atomic because four workers may count at the same time. Together they make 4 x 500 x 6 =
    // 12,000 comparisons, and the total is checked once after the joins.
    std::atomic<int> mismatches{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&] {
            for (int round = 0; round < 500; ++round)
                for (qsizetype i = 0; i < titles.size(); ++i)
                    if (!(normalizeVodTitle(titles[i]) == expected[i]))
                        ++mismatches;
        });
    }
    // The lambdas hold references to the locals of this test, so each worker must end before those
    // go out of scope. Destroying a thread that is still joinable would also terminate the
    // program.
    for (auto &t : workers)
        t.join();
    EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace

// The Indian language gate of source groups finds a language's name anywhere in an ASCII text, in
// any case, as a search of the lower-cased text for each name does; other texts always pass.
TEST(VodTitleSteps, IndianLanguageGateFindsTheNamesAnywhereInAnyCase)
{
    // The reference for the gate: its answer for an ASCII text must equal a search for exactly
    // these names.
    const char *names[] = {"tamil", "telugu", "kannada", "malayalam", "bengali", "bangla", "marathi", "punjabi",
                           "gujarati", "urdu"};
    // Fragments that can join into a name, such as "ta" and "mil" or "bang" and "la", and also
    // form near misses. All are ASCII, so the rule that lets other texts pass cannot hide a wrong
    // answer.
    const char *pieces[] = {"ta", "mil", "TAM", "il", "te", "lugu", "u", "rdu", "URD", "bang", "la", "ali", "k",
                            "annada", "mal", "ayalam", "punj", "abi", "guj", "arati", " ", "(", ")", "2001", "x"};
    // The fixed seed makes a failing text come back on the next run.
    std::mt19937 rng(17);
    int yes = 0;
    for (int n = 0; n < 20000; ++n) {
        QString text;
        for (int k = int(rng() % 7); k > 0; --k)
            text += QString::fromUtf8(pieces[rng() % std::size(pieces)]);
        // About one text in eight gets a whole name at a random position, which may split another
        // fragment. The + 1 allows a place after the last letter and keeps the divisor above zero
        // when the text is empty.
        if (rng() % 8 == 0)
            text.insert(qsizetype(rng() % quint32(text.size() + 1)), QString::fromUtf8(names[rng() % std::size(names)]));
        // Raises about a third of the letters, so names appear in mixed case and the gate cannot
        // rely on one spelling.
        for (QChar &c : text)
            c = rng() % 3 ? c : c.toUpper();
        const QString lower = text.toLower();
        const bool expected = std::any_of(std::begin(names), std::end(names),
                                          [&lower](const char *name) { return lower.contains(QLatin1String(name)); });
        yes += expected ? 1 : 0;
        ASSERT_EQ(vodtitle::vodMayHoldIndianLanguage(text), expected) << text.toStdString();
    }
    // Both answers must be common among the 20,000 texts, or the comparison above could pass while
    // hardly trying one of them.
    EXPECT_GT(yes, 2000);
    EXPECT_LT(yes, 18000);
    // The é makes the text non-ASCII, so it passes although it names no language.
    EXPECT_TRUE(vodtitle::vodMayHoldIndianLanguage(u"Film (\u00e9t\u00e9)"));
}
