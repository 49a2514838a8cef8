/*
 * Pins down the rules that choose a trailer, using plain values and no network. One part turns a
 * language tag and a title into a search query, another scores search results by title, year and
 * wording, and a third scores the videos TMDB lists. The pick functions build on these scores,
 * taking the best candidate or none if nothing is good enough. The exact numbers are part of the
 * tests, so a changed weight shows up here.
 */
#include "core/tmdb/trailer_scoring.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {
// Titles are read as UTF-8 because later tests pass Cyrillic, Japanese and Arabic. The default id
// has the eleven characters a valid one needs.
YoutubeSearchResult result(const char *title, const char *id = "abcdefghijk")
{
    return {QString::fromLatin1(id), QString::fromUtf8(title)};
}
} // namespace

TEST(TrailerScoring, LocalesAndQueries)
{
    // The underscore form is accepted like the hyphen form, and a blank tag falls back to English.
    EXPECT_EQ(preferredTrailerLanguageCode(QStringLiteral("pt_BR")), QStringLiteral("pt"));
    EXPECT_EQ(preferredTrailerLanguageCode(QStringLiteral("  ")), QStringLiteral("en"));
    // The region follows from the language, not from the tag: pt-BR gives PT. A language without
    // an entry, such as ja, gets the US English set.
    EXPECT_EQ(youtubeSearchLocale(QStringLiteral("pt-BR")),
              (YoutubeSearchLocale{QStringLiteral("PT"), QStringLiteral("pt"), QStringLiteral("trailer oficial")}));
    EXPECT_EQ(youtubeSearchLocale(QStringLiteral("ja")),
              (YoutubeSearchLocale{QStringLiteral("US"), QStringLiteral("en"), QStringLiteral("official trailer")}));
    // The year is cut out of a full date. "soon" contains none and is left out, and a blank title
    // gives no query at all.
    EXPECT_EQ(buildYoutubeTrailerSearchQuery(QStringLiteral("fr-FR"), QStringLiteral("Heat"), QStringLiteral("2019-05-01")),
              QStringLiteral("Heat 2019 bande annonce officielle"));
    EXPECT_EQ(buildYoutubeTrailerSearchQuery(QStringLiteral("fr-FR"), QStringLiteral("Heat"), QStringLiteral("soon")),
              QStringLiteral("Heat bande annonce officielle"));
    EXPECT_EQ(buildYoutubeTrailerSearchQuery(QStringLiteral("en"), QStringLiteral("  "), std::nullopt), QString());
}

TEST(TrailerScoring, SearchResultScores)
{
    const QString en = QStringLiteral("en-US");
    const auto year = std::optional<QString>(QStringLiteral("2019"));
    EXPECT_EQ(scoreYoutubeSearchResult(result("Stone Valley (2019) Official Trailer"), en, QStringLiteral("Stone Valley"), year), 143);
    // Differs from the line above by the word "Reaction", which costs 60: 143 - 60 = 83.
    EXPECT_EQ(scoreYoutubeSearchResult(result("Stone Valley 2019 Official Trailer Reaction"), en, QStringLiteral("Stone Valley"), year), 83);
    // A wrong year costs twice: the 20 points for a match are missing and 45 are taken off, giving
    // 78. With no year in the title, as on the next line, just the 20 are missing, giving 123.
    EXPECT_EQ(scoreYoutubeSearchResult(result("Stone Valley 2017 Official Trailer"), en, QStringLiteral("Stone Valley"), year), 143 - 20 - 45);
    EXPECT_EQ(scoreYoutubeSearchResult(result("Stone Valley Official Trailer"), en, QStringLiteral("Stone Valley"), year), 123);
    EXPECT_EQ(scoreYoutubeSearchResult(result("Trailer"), en, QStringLiteral("Stone Valley"), std::nullopt), -5);
    // The terms add up to -65, so naming the film in full does not save a video that is no
    // trailer.
    EXPECT_EQ(scoreYoutubeSearchResult(result("Stone Valley ending explained"), en, QStringLiteral("Stone Valley"), std::nullopt),
              70 - 20 - 60 - 55);
    // An unusable id sinks the result whatever its title says.
    EXPECT_EQ(scoreYoutubeSearchResult(result("Official Trailer", "short"), en, QStringLiteral("x"), std::nullopt), -100000);
    // a wanted title of one stop word keeps it
    EXPECT_EQ(_significantTitleWords(QStringLiteral("the")), QStringList{QStringLiteral("the")});
    EXPECT_EQ(scoreYoutubeSearchResult(result("Dune bande annonce"), QStringLiteral("fr"), QStringLiteral("Dune"), std::nullopt), 115);
}

TEST(TrailerScoring, PicksBestAboveThreshold)
{
    // The last two have the same title and so the same score; the earlier one must win.
    const QList<YoutubeSearchResult> results{result("Stone Valley reaction", "aaaaaaaaaaa"),
                                             result("Stone Valley 2019 Official Trailer", "bbbbbbbbbbb"),
                                             result("Stone Valley 2019 Official Trailer", "ccccccccccc")};
    const auto best = pickYoutubeSearchTrailer(results, QStringLiteral("en"), QStringLiteral("Stone Valley"), QStringLiteral("2019"));
    ASSERT_TRUE(best);
    EXPECT_EQ(best->videoId, QStringLiteral("bbbbbbbbbbb"));
    // Being the sole candidate is not enough, as the score must also reach the threshold.
    EXPECT_FALSE(pickYoutubeSearchTrailer({results[0]}, QStringLiteral("en"), QStringLiteral("Stone Valley"), std::nullopt));
    EXPECT_FALSE(pickYoutubeSearchTrailer({}, QStringLiteral("en"), QStringLiteral("Stone Valley"), std::nullopt));
}

TEST(TrailerScoring, NonLatinTitlesCompareByTheirOwnLetters)
{
    // Letters outside the Latin alphabet must survive. If they were stripped, this title would
    // shrink to "2" and match unrelated videos.
    EXPECT_EQ(normalizedTrailerText(QString::fromUtf8("Брат 2")), QString::fromUtf8("брат 2"));
    // The expected text is put in composed form, since an accented letter can be stored as one
    // character or as several.
    EXPECT_EQ(normalizedTrailerText(QString::fromUtf8("Ἰλιάς")), QString::fromUtf8("ἰλιάς").normalized(QString::NormalizationForm_C));
    const auto ru = pickYoutubeSearchTrailer({result("Брат 2 (2000) — официальный трейлер", "aaaaaaaaaaa"),
                                              result("Сестра — трейлер", "bbbbbbbbbbb")},
                                             QStringLiteral("ru-RU"), QString::fromUtf8("Брат 2"), QStringLiteral("2000"));
    ASSERT_TRUE(ru);
    EXPECT_EQ(ru->videoId, QStringLiteral("aaaaaaaaaaa"));
    // a title in another script does not match anything
    EXPECT_FALSE(pickYoutubeSearchTrailer({result("Heat Official Trailer", "aaaaaaaaaaa")}, QStringLiteral("ru"),
                                          QString::fromUtf8("Брат"), std::nullopt));
    // Japanese has no spaces between words, so the title has to be found inside the longer text,
    // here between its quotation brackets.
    const auto ja = pickYoutubeSearchTrailer({result("映画『千と千尋の神隠し』予告 Official Trailer", "ccccccccccc")},
                                             QStringLiteral("ja"), QString::fromUtf8("千と千尋の神隠し"), std::nullopt);
    ASSERT_TRUE(ja);
    const auto ar = pickYoutubeSearchTrailer({result("الرسالة 1976 الإعلان الرسمي", "ddddddddddd")}, QStringLiteral("ar"),
                                             QString::fromUtf8("الرسالة"), QStringLiteral("1976"));
    ASSERT_TRUE(ar);
}

TEST(TrailerScoring, TmdbVideoChoice)
{
    // Builds an entry shaped like TMDB's video list. The defaults for key and site are valid, so a
    // test changes just the field it is about.
    auto video = [](const char *type, const char *lang, bool official, const char *key = "abcdefghijk",
                    const char *site = "YouTube") {
        return QJsonObject{{"site", site}, {"key", key}, {"type", type}, {"iso_639_1", lang}, {"official", official},
                           {"name", "Trailer"}};
    };
    // The type weighs more than language and official status together: an official German teaser
    // gets 137, an unofficial English trailer 168, even for a German user.
    EXPECT_EQ(scoreTmdbTrailerCandidate(video("Teaser", "de", true), QStringLiteral("de-DE")), 137);
    EXPECT_EQ(scoreTmdbTrailerCandidate(video("Trailer", "en", false), QStringLiteral("de-DE")), 168);
    // The teaser is listed first, so the trailer wins by score and not by position.
    EXPECT_EQ(pickTmdbYoutubeTrailerKey({video("Teaser", "de", true, "teaserkey01"), video("Trailer", "en", false, "trailerkey1")},
                                        QStringLiteral("de-DE")),
              QStringLiteral("trailerkey1"));
    // These three get no score at all, so they cannot be picked even when alone: another site, a
    // key of ten characters and an unwanted type.
    EXPECT_FALSE(scoreTmdbTrailerCandidate(video("Trailer", "en", true, "abcdefghijk", "Vimeo"), QStringLiteral("en")));
    EXPECT_FALSE(scoreTmdbTrailerCandidate(video("Trailer", "en", true, "abcdefghij"), QStringLiteral("en")));
    EXPECT_FALSE(scoreTmdbTrailerCandidate(video("Featurette", "en", true), QStringLiteral("en")));
    EXPECT_EQ(pickTmdbYoutubeTrailerKey({}, QStringLiteral("en")), std::nullopt);
}
