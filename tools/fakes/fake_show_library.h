// A series library for the demo stack and the series window tests: a few hundred shows with
// real-looking names (some under two language prefixes, as panels list them), genres, years,
// ratings with a decimal comma now and then, TMDB ids and seasons of episodes, in six
// categories; covers the serving fake draws on request; and the TMDB records of the same shows.
#pragma once

#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QString>

namespace tavoro::fakes {

struct FakeTmdbTitle;

struct FakeShow {
    qint64 seriesId{0};
    QString name;
    QString title;
    int year{2000};
    QString genre;
    QString categoryId;
    QString rating;
    qint64 lastModified{0};
    qint64 tmdbId{0};
    // season number -> episode count
    QMap<int, int> seasons;
};

// count shows, the same for the same count.
QList<FakeShow> fakeShowLibrary(int count);
QJsonArray fakeShowCategories();
// The shows as a panel's "get_series" entries, covers under posterBase + "/posters/series-<id>.bmp".
QJsonArray fakeShowSeries(const QList<FakeShow> &shows, const QString &posterBase);
// TMDB records of the shows (poster "/show-<tmdb id>.bmp").
QList<FakeTmdbTitle> fakeShowTmdbTitles(const QList<FakeShow> &shows);

} // namespace tavoro::fakes
