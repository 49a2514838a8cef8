/*
 * Checks the plain text functions that turn a title into search queries and weigh TMDB results
 * against it. Nothing here touches the network or storage, so each expected value follows from the
 * arguments alone. Fixed examples pin down query variants, scores, damaged labels and dates, while
 * seeded random texts compare the quick paths with simpler reference forms.
 */
#include "core/tmdb/tmdb_match.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <chrono>
#include <random>

using namespace tavoro;

TEST(TmdbMatch, QueryVariantsFollowTheCatalogueHabits)
{
    // Expected variants are joined with "|" in the order they are tried, the fullest first. A
    // final 1 is dropped when two words remain, but "Rook 1" loses it only if a year is known to
    // narrow the search. A number in mid-title is dropped too, except after a word like "Chapter".
    // Text in brackets is tried together with the rest, then each part alone, and last without a
    // leading code such as SV7.
    const struct {
        const char *title;
        std::optional<int> year;
        const char *variants;
    } cases[] = {
        {"Stone Valley 1", std::nullopt, "Stone Valley 1|Stone Valley"},
        {"Rook 1", std::nullopt, "Rook 1"},
        {"Rook 1", 2001, "Rook 1|Rook"},
        {"Stone Valley Vol 1", std::nullopt, "Stone Valley Vol 1"},
        {"Stone Valley 7 Silver Gates", std::nullopt, "Stone Valley 7 Silver Gates|Stone Valley Silver Gates"},
        {"Chapter 2 Silver Gates", std::nullopt, "Chapter 2 Silver Gates"},
        {"Silver Gates (SV7 The Stone Valley)", std::nullopt,
         "Silver Gates SV7 The Stone Valley|Silver Gates|SV7 The Stone Valley|The Stone Valley"},
        {"Silver Gates (2001)", std::nullopt, "Silver Gates 2001|Silver Gates"},
        {"Silver: Gates", std::nullopt, "Silver Gates"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(_movieSearchQueries(QString::fromUtf8(c.title), c.year).join(QLatin1Char('|')), QString::fromUtf8(c.variants));
    }
    // two variants that normalise alike are sent once
    EXPECT_EQ(_movieSearchQueries(QStringLiteral("Heat (HEAT)"), std::nullopt), QStringList{QStringLiteral("Heat HEAT")} + QStringList{QStringLiteral("Heat")});
}

TEST(TmdbMatch, NormalisationKeepsEveryScriptAndFoldsAccents)
{
    // The accent is folded, and the dash with its blanks shrinks to a single space.
    EXPECT_EQ(_normalizeForMatch(QString::fromUtf8("Amélie — Le Fabuleux")), QStringLiteral("amelie le fabuleux"));
    // Folding is not limited to Latin: Ё becomes е, while the script itself stays.
    EXPECT_EQ(_normalizeForMatch(QString::fromUtf8("Ёлки 2")), QString::fromUtf8("елки 2"));
    EXPECT_EQ(_normalizeForMatch(QString::fromUtf8("千と千尋の神隠し")), QString::fromUtf8("千と千尋の神隠し"));
    EXPECT_EQ(_normalizeForMatch(QString::fromUtf8("الرسالة!")), QString::fromUtf8("الرسالة"));
}

// The shortcuts for plain ASCII text and the word-overlap count must read exactly as the
// general steps: random ASCII titles, word lists and date texts against the general forms.
TEST(TmdbMatch, ShortcutsAgreeWithTheGeneralSteps)
{
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    // Every character lies within ASCII, including tabs, line ends and control characters, so the
    // random texts take the shortcut that is under test.
    const QString alphabet = QStringLiteral("aAbBzZ09 1-_:.()[]'!&\t\n\x7f\x01");
    const auto randomText = [&](int length) {
        QString t;
        for (int i = 0; i < length; ++i)
            t += alphabet.at(int(rng() % alphabet.size()));
        return t;
    };
    const QStringList fixed{QString(), QStringLiteral(" "), QStringLiteral("  The Stone -- Valley (2001) "),
                            QStringLiteral("STAR WARS: Episode IV"), QStringLiteral("9"), QStringLiteral("\t\nA\x01b")};
    for (const QString &t : fixed)
        EXPECT_EQ(_normalizeForMatch(t), _normalizeForMatchAnyScript(t)) << t.toStdString();
    for (int i = 0; i < 3000; ++i) {
        // Lengths run from 0 to 23, so the empty text comes up as well.
        const QString t = randomText(int(rng() % 24));
        ASSERT_EQ(_normalizeForMatch(t), _normalizeForMatchAnyScript(t)) << t.toStdString();
    }

    // "stone" and "stones" differ as words although one contains the other, which catches a count
    // that looks for parts of words.
    const QStringList vocabulary{QStringLiteral("stone"), QStringLiteral("valley"), QStringLiteral("the"),
                                 QStringLiteral("of"), QStringLiteral("stones"), QStringLiteral("2")};
    const auto randomWords = [&] {
        QStringList words;
        for (int n = int(rng() % 6); n > 0; --n)
            words.append(vocabulary.at(int(rng() % vocabulary.size())));
        // About one list in four is joined with double blanks, so empty pieces between them must
        // not count as words.
        return words.join(QString(rng() % 4 ? QStringLiteral(" ") : QStringLiteral("  ")));
    };
    // The plain form of the word score, on sets, so a repeated word counts once: 12 for each query
    // word found and minus 3 for each one missing. For the query "stone stone the" and the
    // candidate "stone of" that is 12 - 3 = 9.
    const auto setScore = [](const QString &candidate, const QString &query) {
        const QStringList qw = query.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QStringList cw = candidate.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QSet<QString> q(qw.begin(), qw.end());
        const QSet<QString> c(cw.begin(), cw.end());
        const qsizetype shared = (q & c).size();
        return 12.0 * double(shared) - 3.0 * double(q.size() - shared);
    };
    // a search weighs one query against many results in a row
    for (int i = 0; i < 3000; ++i) {
        const QString query = randomWords();
        for (int k = 0; k < 3; ++k) {
            const QString candidate = randomWords();
            // Equal, leading and contained titles are scored by other rules, so only pairs that
            // fall through to the word count are compared. An empty query is skipped here too,
            // since every text contains it.
            if (candidate == query || candidate.startsWith(query) || candidate.contains(query))
                continue;
            ASSERT_DOUBLE_EQ(_scoreNormalizedTitle(candidate, query), setScore(candidate, query))
                << candidate.toStdString() << " / " << query.toStdString();
        }
    }

    // Not anchored, so the first match counts even inside a longer run of digits: "x12019" gives
    // 2019.
    const QRegularExpression year(QStringLiteral(R"((19|20)\d{2})"));
    // So few characters make 19 and 20 turn up often; with a wide alphabet hardly any text would
    // hold a year.
    const QString dateAlphabet = QStringLiteral("0129-x ");
    for (int i = 0; i < 3000; ++i) {
        QString t;
        for (int n = int(rng() % 12); n > 0; --n)
            t += dateAlphabet.at(int(rng() % dateAlphabet.size()));
        const auto m = year.match(t);
        const std::optional<int> expected = m.hasMatch() ? std::optional<int>(m.captured(0).toInt()) : std::nullopt;
        ASSERT_EQ(_extractYear(t), expected) << t.toStdString();
    }
    EXPECT_EQ(_extractYear(QString::fromUtf8("Été 1987")), 1987);
    EXPECT_EQ(_extractYear(std::nullopt), std::nullopt);
}

TEST(TmdbMatch, ScoresTitleYearVotesAndPoster)
{
    TmdbMovie exact;
    exact.title = QStringLiteral("Stone Valley");
    exact.releaseDate = QStringLiteral("2001-05-01");
    exact.posterPath = QStringLiteral("/p.jpg");
    // The title alone gives 120, and the matching year with a poster present brings the other 20.
    // Without the poster 15 are lost, hence the 125 further down.
    EXPECT_DOUBLE_EQ(_scoreMovieMatch(exact, QStringLiteral("stone valley"), 2001), 140); // passes 135 without votes

    TmdbMovie prefix = exact;
    prefix.title = QStringLiteral("Stone Valley Returns");
    // A title that only begins with the query scores 20 less than an equal one.
    EXPECT_DOUBLE_EQ(_scoreMovieMatch(prefix, QStringLiteral("stone valley"), 2001), 120); // below 135

    TmdbMovie noPoster = exact;
    noPoster.posterPath.reset();
    EXPECT_DOUBLE_EQ(_scoreMovieMatch(noPoster, QStringLiteral("stone valley"), 2001), 125);

    TmdbMovie offByOne = exact;
    offByOne.releaseDate = QStringLiteral("2002-01-10");
    offByOne.voteAverage = 7;
    offByOne.voteCount = 99;
    // One year off still earns 12. The rating adds a tenth of itself, 0.7, and the votes add twice
    // the natural log of count plus one: 2 * ln(100) is about 9.21, so the sum is about 141.91.
    // The logarithm is why this compares with a tolerance.
    EXPECT_NEAR(_scoreMovieMatch(offByOne, QStringLiteral("stone valley"), 2001), 120 + 12 + 0.7 + 2 * std::log(100.0), 1e-9);

    TmdbMovie original = exact;
    original.title = QStringLiteral("La Vallée de pierre");
    original.originalTitle = QStringLiteral("Stone Valley");
    // The shown title shares no word with the query, so the full 120 must come from the original
    // title.
    EXPECT_DOUBLE_EQ(_titleMatchScore(original, QStringLiteral("stone valley")), 120);

    // Both query words are found, 2 * 12 = 24; the extra "of" in the candidate costs nothing. In
    // the next line both are missing, 2 * -3 = -6.
    EXPECT_DOUBLE_EQ(_scoreNormalizedTitle(QStringLiteral("valley of stone"), QStringLiteral("stone valley")), 24);
    EXPECT_DOUBLE_EQ(_scoreNormalizedTitle(QStringLiteral("the river"), QStringLiteral("stone valley")), -6);
    // With an empty query, year and poster must not earn points by themselves.
    EXPECT_DOUBLE_EQ(_scoreMovieMatch(exact, QString(), 2001), 0);

    TmdbShow show;
    show.name = QStringLiteral("Stone Valley");
    show.firstAirDate = QStringLiteral("1995-01-01");
    // 1995 against 2001 is six years apart, which takes 12 off the title score.
    EXPECT_DOUBLE_EQ(_scoreShowMatch(show, QStringLiteral("stone valley"), 2001), 120 - 12);
}

TEST(TmdbMatch, DamagedLabels)
{
    EXPECT_EQ(damagedLabelProbeQuery(QStringLiteral("he silver valley part ii")), QStringLiteral("he silver valley"));
    // The short probe is the second word, if long enough. "stone" with five letters yields none,
    // and the six letters of "valley" after it do not help.
    EXPECT_EQ(damagedLabelShortProbeQuery(QStringLiteral("he silver valley part ii")), QStringLiteral("silver"));
    EXPECT_EQ(damagedLabelShortProbeQuery(QStringLiteral("he stone valley part ii")), std::nullopt);
    EXPECT_EQ(damagedLabelProbeQuery(QStringLiteral("two words")), std::nullopt);

    // The label has lost just its first letter, "he" for "the", and the rest agrees.
    EXPECT_TRUE(titleMatchesDamagedLabel(QStringLiteral("he silver valley part ii"), QStringLiteral("the silver valley part ii"),
                                         QStringLiteral("The Silver Valley Part II")));
    // Here a letter is missing at both ends, which is one too many.
    EXPECT_FALSE(titleMatchesDamagedLabel(QStringLiteral("he silve"), QStringLiteral("the silver"), QStringLiteral("The Silver")));
    // The lost letter would be forgiven, but 2 against 3 names another part of the series.
    EXPECT_FALSE(titleMatchesDamagedLabel(QStringLiteral("he silver valley 2"), QStringLiteral("the silver valley 3"),
                                          QStringLiteral("The Silver Valley 3")));
    // two letters missing is not a damaged rendering
    EXPECT_FALSE(titleMatchesDamagedLabel(QStringLiteral("e silver valley"), QStringLiteral("the silver valley"),
                                          QStringLiteral("The Silver Valley")));
    // A lost blank and a folded accent together still read as damage to the same title.
    EXPECT_TRUE(_readsAsDamaged(QStringLiteral("ameliepoulain"), QString::fromUtf8("amélie poulain")));
}

TEST(TmdbMatch, LanguagesAndLateReleases)
{
    // Neither the region nor the kind of separator matters, only the language code in front.
    EXPECT_TRUE(_sameLanguage(QStringLiteral("fr-CA"), QStringLiteral("fr_FR")));
    EXPECT_FALSE(_sameLanguage(QStringLiteral("fr"), QStringLiteral("en-US")));
    EXPECT_EQ(_extractYear(QStringLiteral("Heat (1995)")), 1995);
    EXPECT_EQ(_extractYear(std::nullopt), std::nullopt);
    const QDateTime online(QDate(2010, 1, 1), QTime(0, 0), Qt::UTC);
    // 15 February is 45 days after the online date and counts as long after; 20 January, at 19
    // days, does not.
    EXPECT_TRUE(tmdbReleasedLongAfter(online, QStringLiteral("2010-02-15")));
    EXPECT_FALSE(tmdbReleasedLongAfter(online, QStringLiteral("2010-01-20")));
    // Without a release date nothing can be held against the match, so the answer is false.
    EXPECT_FALSE(tmdbReleasedLongAfter(online, std::nullopt));
}
