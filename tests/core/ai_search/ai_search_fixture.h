// The AI search over the fakes: a signed-in account on the fake backend (whose AI answers from
// the demo panel's libraries), the fake TMDB with those libraries' records and German titles,
// and search indexes written from the same films, shows and demo channels, all on one set of
// cells with an active profile and playlist.
#pragma once

#include "backend_test_support.h"
#include "core/ai_search/ai_search_notifier.h"
#include "core/api/xtream_providers.h"
#include "core/backend/backend_session_notifier.h"
#include "core/profiles/active_profile.h"
#include "core/search/home_search_service.h"
#include "core/tmdb/enrichment_cells.h"
#include "core/tmdb/tmdb_cells.h"
#include "fake_film_library.h"
#include "fake_show_library.h"
#include "fake_tmdb.h"
#include "fake_xtream_panel.h"
#include "framework/http_network_client.h"

#include <QFile>
#include <QJsonDocument>

namespace tavoro::testing {

// Writes one compact JSON object per line. Truncate empties a file that exists already, so an
// empty array leaves an index with no records, which the emptyIndexes case relies on. An element
// that is not an object would come out as {}, because toObject() gives an empty object for it.
inline void writeJsonLines(const QString &path, const QJsonArray &records)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (const QJsonValue &r : records)
        file.write(QJsonDocument(r.toObject()).toJson(QJsonDocument::Compact) + '\n');
}

// A test adjusts config, labelLanguage, backend or tmdb after SetUp, runs searchFor() and then
// checks state(), hits() and seen. The cells hold lambdas that capture this fixture, so they must
// not outlive its members.
class AiSearchTest : public BackendTest {
protected:
    // past 300 the films come again numbered: instalments
    static constexpr int kFilms = 400;
    // One count sizes the backend's shows, the TMDB records and the series index, so the three
    // cover the same shows.
    static constexpr int kShows = 240;
    // Registered with the fake TMDB and handed to the service as well; the two must be the same
    // key.
    inline static const QString kTmdbKey = QStringLiteral("fake-ai-tmdb-key");

    void SetUp() override
    {
        BackendTest::SetUp();
        signIn();
        HomeSearchService::resetShared();
        backend.setAiLibrary(kFilms, kShows);
        // A film's index in this list is its identity in the tests: filmPositions() reports it,
        // and the fake German and French titles are looked up by it.
        films = fakes::fakeFilmLibrary(kFilms);
        tmdb.addApiKey(kTmdbKey);
        for (const fakes::FakeTmdbTitle &t : fakes::fakeFilmTmdbTitles(films))
            tmdb.addMovie(t);
        fakes::addFakeFilmForeignTitles(tmdb, films);
        for (const fakes::FakeTmdbTitle &t : fakes::fakeShowTmdbTitles(fakes::fakeShowLibrary(kShows)))
            tmdb.addShow(t);

        // Tests that publish or break an index by way of a new configuration change this text too,
        // then invalidate homeSearchServiceConfigProvider.
        config->signature = QStringLiteral("p1|ai");
        config->moviesIndexPath = folder.file(QStringLiteral("movies.jsonl"));
        config->seriesIndexPath = folder.file(QStringLiteral("series.jsonl"));
        config->liveIndexPath = folder.file(QStringLiteral("live.jsonl"));
        writeJsonLines(*config->moviesIndexPath, fakes::fakeFilmStreams(films, QStringLiteral("http://127.0.0.1:1")));
        writeJsonLines(*config->seriesIndexPath, fakes::fakeShowSeries(fakes::fakeShowLibrary(kShows), QStringLiteral("http://127.0.0.1:1")));
        QJsonArray live;
        // The category id is the first two characters of the category's name, so a category called
        // "News" would get "Ne".
        for (const fakes::FakeDemoChannel &c : fakes::fakeDemoLiveChannels())
            live.append(QJsonObject{{"stream_id", c.streamId}, {"name", c.name}, {"category_id", c.categoryName.left(2)}});
        writeJsonLines(*config->liveIndexPath, live);

        // With the base address of the fake, the real service and HTTP client run unchanged and
        // their requests show up in tmdb.countFor().
        TmdbServiceOptions options;
        options.apiBase = tmdb.apiBase();
        tmdbService = std::make_shared<const TmdbService>(std::make_shared<fw::HttpNetworkClient>(), kTmdbKey, QStringLiteral("en-US"),
                                                          TmdbKeyRejected{}, options);
        // The lambdas for the configuration and the label language read the fixture's members when
        // their provider is evaluated, so a test can still change them after SetUp. A
        // configuration that was read before keeps its value until the provider is invalidated.
        cells = makeCells({homeSearchServiceConfigProvider.overrideWith([this](fw::Ref &) { return config; }),
                           tavoroBackendClientProvider.overrideWithValue(client),
                           tmdbServiceProvider.overrideWithValue(tmdbService),
                           catalogLabelLanguageProvider.overrideWith([this](fw::Ref &) -> QCoro::Task<std::optional<QString>> {
                               co_return labelLanguage;
                           })});
        cells->read(activeProfileIdProvider.notifier()).activate(QStringLiteral("p1"), *storage);
        // Without a playlist the search is blocked with noPlaylist, so the usual fixture needs one
        // even though no test here plays anything from it.
        Credential playlist;
        playlist.serverUrl = QStringLiteral("http://127.0.0.1:1");
        playlist.username = QStringLiteral("u");
        playlist.password = QStringLiteral("p");
        cells->read(credentialProvider.notifier()).set(playlist);
        // The subscription has to be stored, as it ends with its object. It records changes and
        // not the state at the start, so a first search yields "understanding" as the first entry
        // and not "idle".
        states = cells->listen(aiSearchProvider, [this](const AiSearchState &s) { seen.append(label(s)); });
    }

    void TearDown() override
    {
        // The listener goes first, since it writes to seen, then the container with its services.
        // The shared search service is reset after that, so the next test starts without this
        // one's indexes, and the base class ends last because the cells use its client.
        states = {};
        cells.reset();
        HomeSearchService::resetShared();
        BackendTest::TearDown();
    }

    AiSearchNotifier &notifier() { return cells->read(aiSearchProvider.notifier()); }
    const AiSearchState &state() { return cells->read(aiSearchProvider); }
    // Runs one search to its end.
    const AiSearchState &searchFor(const QString &prompt)
    {
        // The minute is a limit for the whole search, not a wait. A blocked or blank prompt also
        // finishes the task, so the state afterwards may be idle.
        runTask(notifier().search(prompt), std::chrono::seconds(60));
        return state();
    }
    // Idle, loading and failure all read as no hits here. A test that expects an empty result must
    // check for AiSearchData as well, as NothingFoundIsAnEmptyResult does. The static list gives
    // the returned reference something lasting to refer to.
    const QList<AiSearchHit> &hits()
    {
        static const QList<AiSearchHit> none;
        const auto *data = std::get_if<AiSearchData>(&state());
        return data ? data->hits : none;
    }
    static QString label(const AiSearchState &s)
    {
        if (std::holds_alternative<AiSearchIdle>(s))
            return QStringLiteral("idle");
        // The phase is used as an index, so this list must follow the order of the AiSearchPhase
        // values; a phase added in the middle would shift the labels after it.
        if (const auto *l = std::get_if<AiSearchLoading>(&s))
            return QStringList{QStringLiteral("understanding"), QStringLiteral("matching"), QStringLiteral("refining")}.at(int(l->phase));
        if (std::holds_alternative<AiSearchData>(s))
            return QStringLiteral("data");
        return QStringLiteral("failure");
    }
    // "movie:<name>", "series:<name>", "channels:<name>,<name>"
    static QString describe(const AiSearchHit &hit)
    {
        if (const Movie *m = hit.movie())
            return QStringLiteral("movie:") + m->name;
        if (const Series *s = hit.series())
            return QStringLiteral("series:") + s->name;
        // What is neither a film nor a show must hold channels. One hit can carry several of them,
        // and they are joined in their order, so a test checks the grouping too.
        QStringList names;
        for (const StreamItem &c : *hit.channels())
            names.append(c.name);
        return QStringLiteral("channels:") + names.join(QLatin1Char(','));
    }
    QStringList described()
    {
        QStringList out;
        for (const AiSearchHit &h : hits())
            out.append(describe(h));
        return out;
    }

    QList<fakes::FakeFilm> films;
    fakes::FakeTmdb tmdb;
    std::shared_ptr<const TmdbService> tmdbService;
    TempDir folder;
    // An empty optional stands for a profile with no catalogue; a present one with an empty path
    // stands for a kind whose index is not published.
    std::optional<HomeSearchConfig> config{HomeSearchConfig{}};
    std::optional<QString> labelLanguage;
    std::unique_ptr<fw::ProviderContainer> cells;
    fw::Subscription states;
    // Grows over all searches of a test and is not cleared between them, so counts and contains()
    // cover the whole test.
    QStringList seen;
};

} // namespace tavoro::testing
