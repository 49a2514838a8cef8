// tavoro_fake_tmdb: serves the fake TMDB (API under /3 and the image host) on 127.0.0.1 until
// interrupted, with the titles of the fake panel's sample catalogue.
//   --port N      listen on N (default: a free port)
//   --api-key K   the key it accepts (default: the one the fake backend hands out)
// The first line on standard output is machine-readable:
//   TAVORO_FAKE_TMDB url=http://127.0.0.1:<port> port=<port>
#include "fake_film_library.h"
#include "fake_show_library.h"
#include "fake_process.h"
#include "fake_tmdb.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <memory>

namespace {
void addSampleTitles(tavoro::fakes::FakeTmdb &tmdb)
{
    using tavoro::fakes::FakeTmdbTitle;
    FakeTmdbTitle heat{.id = 949, .title = QStringLiteral("Heat"), .date = QStringLiteral("1995-12-15"), .genreIds = {28, 80, 53}};
    heat.voteAverage = 7.9;
    heat.overview = QStringLiteral("A group of high-end professional thieves start to feel the heat from the LAPD.");
    tmdb.addMovie(heat);
    FakeTmdbTitle ronin{.id = 8195, .title = QStringLiteral("Ronin"), .date = QStringLiteral("1998-09-25"), .genreIds = {28, 53}};
    ronin.voteAverage = 6.9;
    ronin.overview = QStringLiteral("A freelancer joins a team of mercenaries to steal a mysterious case.");
    tmdb.addMovie(ronin);
    FakeTmdbTitle bureau{.id = 62017, .title = QStringLiteral("The Bureau"), .originalTitle = QStringLiteral("Le Bureau des Légendes"),
                         .date = QStringLiteral("2015-04-27"), .genreIds = {18, 10768}};
    bureau.voteAverage = 8.1;
    bureau.originalLanguage = QStringLiteral("fr");
    bureau.overview = QStringLiteral("Agents of France's foreign intelligence service live under assumed identities.");
    tmdb.addShow(bureau);
    // the demo panel's film library
    const auto films = tavoro::fakes::fakeFilmLibrary(300);
    for (const FakeTmdbTitle &film : tavoro::fakes::fakeFilmTmdbTitles(films))
        tmdb.addMovie(film);
    tavoro::fakes::addFakeFilmDetails(tmdb, films);
    // the German release titles the fake backend's AI suggests some films under
    tavoro::fakes::addFakeFilmForeignTitles(tmdb, films);
    // and its series library
    for (const FakeTmdbTitle &show : tavoro::fakes::fakeShowTmdbTitles(tavoro::fakes::fakeShowLibrary(240)))
        tmdb.addShow(show);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    tavoro::fakes::catchStopSignals();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Fake TMDB on the loopback address"));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free port)."), QStringLiteral("port"),
                                  QStringLiteral("0"));
    const QCommandLineOption apiKey(QStringLiteral("api-key"), QStringLiteral("The API key accepted."), QStringLiteral("key"),
                                    QStringLiteral("fake-tmdb-key"));
    parser.addOptions({port, apiKey});
    parser.process(app);

    auto options = tavoro::fakes::FakeTmdb::defaultOptions();
    options.port = parser.value(port).toInt();
    std::unique_ptr<tavoro::fakes::FakeTmdb> tmdb;
    try {
        tmdb = std::make_unique<tavoro::fakes::FakeTmdb>(options);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "tavoro_fake_tmdb: %s\n", e.what());
        return 1;
    }
    tmdb->addApiKey(parser.value(apiKey));
    addSampleTitles(*tmdb);
    std::printf("TAVORO_FAKE_TMDB url=%s port=%d\n", qPrintable(tmdb->baseUrl()), int(tmdb->port()));
    std::fflush(stdout);

    return tavoro::fakes::serveUntilSignalled(app, *tmdb);
}
