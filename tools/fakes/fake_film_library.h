// A film library for the demo stack and the movie window tests: a few hundred films with
// real-looking names, genres, years, ratings and added dates in eight categories, each with a
// poster the serving fake draws on request; and the TMDB records of the same films.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QString>

namespace tavoro::fakes {

struct FakeTmdbTitle;
class FakeTmdb;

struct FakeFilm {
    qint64 streamId{0};
    QString name;
    QString title;
    int year{2000};
    QString genre;
    QString categoryId;
    double rating{0};
    qint64 added{0};
    qint64 tmdbId{0};
    QString extension{QStringLiteral("mp4")};
};

// count films, the same for the same count.
QList<FakeFilm> fakeFilmLibrary(int count);
QJsonArray fakeFilmCategories();
// The films as a panel's "get_vod_streams" entries, posters under posterBase + "/posters/<id>.bmp";
// every fourth film also stands a second time, in another quality or language and category.
QJsonArray fakeFilmStreams(const QList<FakeFilm> &films, const QString &posterBase);
// TMDB records of the films (poster "/film-<tmdb id>.bmp").
QList<FakeTmdbTitle> fakeFilmTmdbTitles(const QList<FakeFilm> &films);
// The TMDB extras of the films for the detail pages: a cast of five from a pool of actors (with
// their filmographies), eight recommendations from the same category, and a trailer.
void addFakeFilmDetails(FakeTmdb &tmdb, const QList<FakeFilm> &films);
// The five actors of a film of the library, by its position (the cast addFakeFilmDetails gives).
QStringList fakeFilmCast(int filmIndex);
// The films' names in another language: every tenth film (positions 7, 17, ...) is known on
// TMDB under a German original title ("Stille Hafen"), and a French title for every tenth film
// from position 3 ("Port silencieux"); empty for the others.
QString fakeFilmGermanTitle(int filmIndex);
QString fakeFilmFrenchTitle(int filmIndex);
// Gives the films with a German title that title as TMDB's original title (the fake's records
// are replaced), so a search under it finds the film's English title.
void addFakeFilmForeignTitles(FakeTmdb &tmdb, const QList<FakeFilm> &films);
// A poster picture (BMP) whose colours and pattern follow the seed.
QByteArray fakePosterImage(const QString &seed, int width = 120, int height = 180);
// A head-and-shoulders portrait (BMP) in colours that follow the seed, for cast photos.
QByteArray fakePortraitImage(const QString &seed, int width = 120, int height = 180);
// A club crest or competition emblem (BMP): a shield in two colours that follow the seed.
QByteArray fakeCrestImage(const QString &seed, int size = 96);

} // namespace tavoro::fakes
