/*
 * Checks the short texts and image addresses shown for titles: durations, genres, dates, clocks,
 * ratings, flags and artwork. Most helpers take optional text and answer with no value when
 * nothing usable is left, so the cases mix good input with blank, malformed and out-of-range
 * input. Locale and clock style come in through a display context instead of global settings. The
 * last test drives promises by hand to fix the moment at which an asynchronous lookup may answer.
 */
#include "core/models/display_labels.h"
#include "core/models/tmdb_image_host.h"

#include "model_test_printers.h"
#include "case_names.h"

#include <QPromise>

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

const std::optional<QString> text(const char *s) { return QString::fromUtf8(s); }

struct DurationCase {
    const char *input;
    std::optional<QString> label;
};

class DurationLabel : public ::testing::TestWithParam<DurationCase> {};

TEST_P(DurationLabel, HoursAndMinutesPadded)
{
    EXPECT_EQ(durationHoursMinutesLabel(QString::fromUtf8(GetParam().input)), GetParam().label);
}

// A plain number is minutes: 95 is 60 + 35 and gives "01h35". With a colon the first part is hours
// and the second minutes, seconds are ignored, and hours may pass 24 as in "125h05". A length of
// zero counts as unknown and gives no label.
INSTANTIATE_TEST_SUITE_P(Durations, DurationLabel,
                         ::testing::Values(DurationCase{"95", text("01h35")}, DurationCase{"1:45:00", text("01h45")},
                                           DurationCase{"125:05", text("125h05")}, DurationCase{"45", text("00h45")},
                                           DurationCase{" 0 ", std::nullopt}, DurationCase{"0:00", std::nullopt},
                                           DurationCase{"-5", std::nullopt}, DurationCase{"abc", std::nullopt},
                                           DurationCase{"1:x", std::nullopt}, DurationCase{"", std::nullopt}),
    ::tavoro::testing::namedBy([](const DurationCase &c) { return std::string(c.input); }));

TEST(GenreList, TrimsDropsEmptyAndLimits)
{
    // The blank entry is dropped before counting, so it does not use up one of the two places
    // allowed by default.
    EXPECT_EQ(limitGenreList(text("Drama, , Action,Comedy")), text("Drama, Action"));
    EXPECT_EQ(limitGenreList(text("Drama, , Action,Comedy"), 3), text("Drama, Action, Comedy"));
    EXPECT_EQ(limitGenreList(text(" , ")), std::nullopt);
    EXPECT_EQ(limitGenreList(std::nullopt), std::nullopt);
}

TEST(ReleaseDateLabel, FirstRealDateElseFallbackYear)
{
    const DisplayContext en{QLocale(QLocale::English, QLocale::UnitedStates), false};
    // 30 February does not exist, so the first text is passed over and the second supplies the
    // year. Its leading blank and its time part do no harm.
    EXPECT_EQ(releaseDateLabel(en, {text("2021-02-30"), text(" 2019-05-01T00:00")}), text("2019"));
    EXPECT_EQ(releaseDateLabel(en, {text("2021-02-30"), std::nullopt}, text("  2019 ")), text("2019"));
    // Neither the year 1700 nor month 13 is accepted, and a blank fallback counts as none.
    EXPECT_EQ(releaseDateLabel(en, {text("1700-01-01"), text("2021-13-01")}, text("  ")), std::nullopt);
    const DisplayContext ja{QLocale(QLocale::Japanese, QLocale::Japan), false};
    EXPECT_EQ(releaseDateLabel(ja, {text("2019-05-01")}), QString::fromUtf8("2019年"));
}

TEST(ClockLabels, TwelveAndTwentyFourHour)
{
    const DisplayContext twelve{QLocale(QLocale::English, QLocale::UnitedStates), false};
    const DisplayContext twentyFour{QLocale(QLocale::English, QLocale::UnitedStates), true};
    // Given in local time, so the expected 20:45 does not depend on the time zone of the machine.
    const QDateTime evening(QDate(2024, 3, 1), QTime(20, 45), Qt::LocalTime);
    // ICU may put a narrow no-break space before the day period
    EXPECT_TRUE(clockLabel(twelve, evening).startsWith(QStringLiteral("8:45")));
    EXPECT_TRUE(clockLabel(twelve, evening).endsWith(QStringLiteral("PM")));
    EXPECT_EQ(clockLabel(twentyFour, evening), QStringLiteral("20:45"));
    EXPECT_EQ(epgClockLabel(twentyFour, text("Starts 20:45")), QStringLiteral("20:45"));
    EXPECT_TRUE(epgClockLabel(twelve, text("Starts 20:45")).startsWith(QStringLiteral("8:45")));
    EXPECT_EQ(epgClockLabel(twentyFour, text("2024-03-01 07:05:00")), QStringLiteral("07:05"));
    EXPECT_EQ(epgClockLabel(twentyFour, text("soon")), QString());
    // Overflowing times wrap around the day: 24:75 is 1515 minutes, less 1440 leaves 75, shown as
    // 01:15.
    EXPECT_EQ(epgClockLabel(twentyFour, text("at 24:75")), QStringLiteral("01:15"));
    EXPECT_EQ(epgClockLabel(twentyFour, std::nullopt), QString());
}

TEST(CardLabels, YearAndRatingSubtitle)
{
    // A rating of zero means not rated, so the year stands alone.
    EXPECT_EQ(mediaCardSubtitle(0.0, text("2019")), text("2019"));
    EXPECT_EQ(mediaCardSubtitle(8.25, std::nullopt), text("8.3 / 10"));
    EXPECT_EQ(mediaCardSubtitle(7.46, text("2001")), text("2001 - 7.5 / 10"));
    // Ratings above the scale are cut to 10.
    EXPECT_EQ(mediaCardSubtitle(12.0, std::nullopt), text("10.0 / 10"));
    EXPECT_EQ(mediaCardSubtitle(std::nullopt, std::nullopt), std::nullopt);
    // The first text with a usable year wins, even when the year sits inside other words; the
    // later "1999" is not looked at.
    EXPECT_EQ(mediaCardYear({std::nullopt, text("Released 2003-01-01"), text("1999")}), text("2003"));
    EXPECT_EQ(mediaCardYear({text("1850")}), std::nullopt);

    Movie m;
    m.name = QStringLiteral("Heat");
    m.releaseDate = QStringLiteral("1995-12-15");
    m.rating = 6.0;
    EXPECT_EQ(movieCardSubtitle(m, nullptr), text("1995 - 6.0 / 10"));
    // The metadata rating 8.3 takes the place of the movie's own 6.0, and its title is trimmed
    // before use.
    const CardMetadata meta{QStringLiteral("  Heat (1995) "), std::nullopt, std::nullopt, 8.3};
    EXPECT_EQ(movieCardSubtitle(m, &meta), text("1995 - 8.3 / 10"));
    EXPECT_EQ(mediaCardTitle(m.name, &meta), QStringLiteral("Heat (1995)"));
    EXPECT_EQ(mediaCardTitle(m.name, nullptr), QStringLiteral("Heat"));

    Series s;
    // A series holds its rating as text, so it is trimmed and parsed first; text that is no
    // number, like "n/a" below, counts as no rating.
    s.rating = QStringLiteral(" 7.04 ");
    EXPECT_EQ(seriesCardSubtitle(s, nullptr), text("7.0 / 10"));
    s.rating = QStringLiteral("n/a");
    s.year = QStringLiteral("2017");
    EXPECT_EQ(seriesCardSubtitle(s, nullptr), text("2017"));
}

TEST(FlagEmoji, CountryThenLanguageElseGlobe)
{
    EXPECT_EQ(flagEmojiForLanguage(u"en"), QString::fromUtf8("🇺🇸"));
    // A given country overrides the default flag of the language.
    EXPECT_EQ(flagEmojiForLanguage(u"en", text("gb")), QString::fromUtf8("🇬🇧"));
    EXPECT_EQ(flagEmojiForLanguage(u"xx"), QString::fromUtf8("🌐"));
    EXPECT_EQ(flagEmojiForLanguage(u"fr", text("FRA")), QString::fromUtf8("🇫🇷"));
    // "1A" is no country code and "xx" no known language, which leaves the globe.
    EXPECT_EQ(flagEmojiForLanguage(u"xx", text("1A")), QString::fromUtf8("🌐"));
}

TEST(ArtworkUrls, CleaningAndTmdbSizes)
{
    EXPECT_EQ(cleanArtworkUrl(text(" NULL ")), std::nullopt);
    EXPECT_EQ(cleanArtworkUrl(text(" http://x/a.jpg ")), text("http://x/a.jpg"));
    // Built from the configured base, so the test does not tie itself to one image host.
    const QString base = tmdbImageBaseUrl();
    const QString poster = base + QStringLiteral("/t/p/w342/abc.jpg");
    EXPECT_TRUE(isTmdbArtworkUrl(poster));
    EXPECT_FALSE(isTmdbArtworkUrl(text("http://panel/abc.jpg")));
    EXPECT_EQ(tmdbBackdropHeroUrl(poster), base + QStringLiteral("/t/p/w1280/abc.jpg"));
    EXPECT_EQ(tmdbPosterHeroUrl(std::nullopt), std::nullopt);
    EXPECT_EQ(tmdbBackdropTrendingHeroUrl(poster), base + QStringLiteral("/t/p/w1920/abc.jpg"));
    // Addresses of other hosts come back untouched, blanks included, even when their path has the
    // same size segment.
    EXPECT_EQ(tmdbBackdropHeroUrl(text(" http://panel/t/p/w342/a.jpg ")), text(" http://panel/t/p/w342/a.jpg "));
    EXPECT_EQ(tmdbImagePaletteUrl(QStringLiteral("  ") + poster), base + QStringLiteral("/t/p/w500/abc.jpg"));
    EXPECT_EQ(tmdbEpisodeStillUrl(QStringLiteral(" ")), QString());
    EXPECT_EQ(tmdbEpisodeStillUrl(poster), base + QStringLiteral("/t/p/w780/abc.jpg"));
}

TEST(FirstNonEmptyArtworkUrl, FirstUsableWinsFailuresCount)
{
    // With nothing to wait for, the future has to be finished at once; result() would otherwise
    // block the test.
    EXPECT_TRUE(firstNonEmptyArtworkUrl({}).isFinished());
    EXPECT_EQ(firstNonEmptyArtworkUrl({}).result(), std::nullopt);

    QPromise<std::optional<QString>> a, b, c;
    a.start();
    b.start();
    c.start();
    // No event loop runs here, so the combined future has to advance inside the finish() calls
    // below.
    auto result = firstNonEmptyArtworkUrl({a.future(), b.future(), c.future()});
    a.addResult(QStringLiteral(" "));
    a.finish();
    EXPECT_FALSE(result.isFinished());
    // A failed lookup counts as one without an address; its exception must not reach the combined
    // result.
    b.setException(std::make_exception_ptr(std::runtime_error("lookup failed")));
    b.finish();
    EXPECT_FALSE(result.isFinished());
    c.addResult(QStringLiteral(" http://x/p.jpg "));
    c.finish();
    // Asserted because result() on an unfinished future would wait forever.
    ASSERT_TRUE(result.isFinished());
    EXPECT_EQ(result.result(), text("http://x/p.jpg"));

    QPromise<std::optional<QString>> d, e;
    d.start();
    e.start();
    auto none = firstNonEmptyArtworkUrl({d.future(), e.future()});
    d.addResult(std::nullopt);
    d.finish();
    EXPECT_FALSE(none.isFinished());
    // The word "null" is no address, so the last answer ends the search without a value.
    e.addResult(QStringLiteral("null"));
    e.finish();
    ASSERT_TRUE(none.isFinished());
    EXPECT_EQ(none.result(), std::nullopt);
}

}  // namespace
