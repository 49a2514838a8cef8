/*
 * Builds a made-up series catalogue and renders it in two forms: the JSON a panel lists and the
 * titles TMDB would know. fakeShowLibrary() computes each show from its index alone, with no
 * randomness, so runs agree and a longer list begins with the shorter one. Its result is then
 * passed to fakeShowSeries() and fakeShowTmdbTitles(), which must get the same list for their ids
 * to agree. The category table feeds all of them, so ids and genres match.
 */
#include "fake_show_library.h"

#include "fake_tmdb.h"

#include <QJsonObject>
#include <QSet>

namespace tavoro::fakes {

namespace {

struct ShowCategory {
    const char *id;
    const char *name;
    const char *genre;
    int tmdbGenre;
};

// Shows take rows by position, base % 6, so adding or moving a row changes the category of
// existing shows.
const ShowCategory kShowCategories[] = {
    {"300", "Series | Drama", "Drama", 18},
    {"301", "Series | Comedy", "Comedy", 35},
    {"302", "Series | Crime", "Crime, Mystery", 80},
    {"303", "Series | Sci-Fi & Fantasy", "Sci-Fi & Fantasy", 10765},
    {"304", "Series | Kids", "Kids, Animation", 10762},
    {"305", "Series | Documentary", "Documentary", 99},
};

// 12 places and 14 kinds make 168 distinct titles before numbers are needed.
const char *const kPlaces[] = {"Harbor", "Northwind", "Blackwater", "Saltmarsh", "Ashford", "Redhill", "Kingsbridge",
                               "Lowfield", "Greyhaven", "Stonebrook", "Eastgate", "Westmoor"};
const char *const kKinds[] = {"Station", "Chronicles", "Files", "Academy", "Heights", "Investigations", "Family",
                              "Division", "Diaries", "Road", "Manor", "Nights", "Unit", "Tales"};
const char *const kLanguagePrefix[] = {"EN: ", "FR: ", "DE: "};

} // namespace

// A count of 0 or less gives an empty list. Values taken from base are equal for a show and its
// twin; those taken from i differ between them.
QList<FakeShow> fakeShowLibrary(int count)
{
    QList<FakeShow> shows;
    const int categories = int(std::size(kShowCategories));
    const int distinct = int(std::size(kPlaces) * std::size(kKinds));
    for (int i = 0; i < count; ++i) {
        FakeShow s;
        s.seriesId = 9000 + i;
        // every fifth show comes again under another language prefix (the same show on TMDB)
        const int base = i % 5 == 4 ? i - 1 : i;
        // The place changes fastest: base 13 gives place 1 and kind 1, "Northwind Chronicles".
        // Index 14 falls back to base 13 and repeats that title.
        const int title = base % distinct;
        s.title = QStringLiteral("%1 %2").arg(QLatin1String(kPlaces[title % std::size(kPlaces)]),
                                             QLatin1String(kKinds[(title / std::size(kPlaces)) % std::size(kKinds)]));
        // past the word tables a show keeps a number: two shows of one title, years and ratings
        // apart, would be one show to TMDB and the catalogue
        if (base >= distinct)
            s.title += QStringLiteral(" %1").arg(base / distinct + 1);
        // Years run from 1995 to 2025; base 13 gives 143 % 31 = 19, so 2014.
        s.year = 1995 + (base * 11) % 31;
        // A twin's index is one further, modulo 3, than its original's, so their prefixes always
        // differ: 13 is "EN: ", 14 is "FR: ".
        s.name = QLatin1String(kLanguagePrefix[((i % 5 == 4 ? 1 : 0) + (base % 7 == 0 ? 2 : 0)) % 3]) + s.title;
        const ShowCategory &row = kShowCategories[base % categories];
        s.categoryId = QLatin1String(row.id);
        s.genre = QLatin1String(row.genre);
        // Ratings run from 5.5 to 9.4; base 13 gives 377 % 40 = 17, so 7.2.
        const double rating = 5.5 + double((base * 29) % 40) / 10.0;
        s.rating = QString::number(rating, 'f', 1);
        // Each sixth show writes its rating with a decimal comma, "5,5" for the first, so readers
        // meet both forms.
        if (i % 6 == 0)
            s.rating.replace(QLatin1Char('.'), QLatin1Char(','));
        // newest shows last in the list, as panels append them
        s.lastModified = 1700000000 + qint64(i) * 5400;
        // Built on base, so twins share the id while seriesId stays unique.
        s.tmdbId = 800000 + base;
        // one to three seasons of three or four episodes (at most ten per show: episode ids
        // are the series id times ten and on)
        const int seasonCount = 1 + i % 3;
        // Three seasons have 3 episodes each, 9 in all; two have 3 and 4 in some order; a single
        // one has 3 or 4. The count follows i, so twins can differ: 13 has two seasons, 14 three.
        for (int season = 1; season <= seasonCount; ++season)
            s.seasons.insert(season, seasonCount == 3 ? 3 : 3 + (i + season) % 2);
        shows.append(s);
    }
    return shows;
}

QJsonArray fakeShowCategories()
{
    QJsonArray out;
    for (const ShowCategory &row : kShowCategories)
        out.append(QJsonObject{{"category_id", row.id}, {"category_name", row.name}, {"parent_id", 0}});
    return out;
}

// posterBase is joined as it stands and should not end in a slash. Numbers and strings are mixed
// on purpose of the format: series_id is a number, while tmdb, year and last_modified are text.
QJsonArray fakeShowSeries(const QList<FakeShow> &shows, const QString &posterBase)
{
    QJsonArray out;
    int num = 1;
    for (const FakeShow &s : shows) {
        const QString art = posterBase + QStringLiteral("/posters/series-%1").arg(s.seriesId);
        out.append(QJsonObject{{"num", num++},
                               {"name", s.name},
                               {"series_id", s.seriesId},
                               {"cover", art + QStringLiteral(".bmp")},
                               {"plot", QStringLiteral("%1 follows a town through the seasons of one hard year.").arg(s.title)},
                               {"cast", "Anna Keller, Tom Hardy-Lane, Sofia Marin"},
                               {"director", "Jules Bernard"},
                               {"genre", s.genre},
                               {"releaseDate", QStringLiteral("%1-09-01").arg(s.year)},
                               {"last_modified", QString::number(s.lastModified)},
                               {"rating", s.rating},
                               {"rating_5based", s.rating.toDouble() / 2},
                               {"backdrop_path", QJsonArray{art + QStringLiteral("-backdrop.bmp")}},
                               {"youtube_trailer", ""},
                               {"episode_run_time", "45"},
                               {"category_id", s.categoryId},
                               {"tmdb", QString::number(s.tmdbId)},
                               {"year", QString::number(s.year)}});
    }
    return out;
}

QList<FakeTmdbTitle> fakeShowTmdbTitles(const QList<FakeShow> &shows)
{
    QList<FakeTmdbTitle> out;
    QSet<qint64> seen;
    for (const FakeShow &s : shows) {
        // Twins share one TMDB entry, made from whichever comes first in the list; its seriesId
        // sets the popularity.
        if (seen.contains(s.tmdbId))
            continue;
        seen.insert(s.tmdbId);
        FakeTmdbTitle t;
        t.id = s.tmdbId;
        t.title = s.title;
        t.date = QStringLiteral("%1-09-01").arg(s.year);
        // The show carries only its category id, so the TMDB genre is looked up through the table;
        // an unknown id leaves genreIds as it was.
        for (const ShowCategory &row : kShowCategories)
            if (s.categoryId == QLatin1String(row.id))
                t.genreIds = {row.tmdbGenre};
        t.voteAverage = QString(s.rating).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        t.popularity = double((s.seriesId * 17) % 100);
        t.posterPath = QStringLiteral("/show-%1.bmp").arg(s.tmdbId);
        t.backdropPath = QStringLiteral("/show-%1-backdrop.bmp").arg(s.tmdbId);
        t.overview = QStringLiteral("%1 follows a town through the seasons of one hard year.").arg(s.title);
        out.append(t);
    }
    return out;
}

} // namespace tavoro::fakes
