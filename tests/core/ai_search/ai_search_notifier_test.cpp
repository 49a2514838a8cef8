// The AI search from prompt to hits against the fake backend, the fake TMDB and search indexes
// of the demo panel's libraries: phases, the generation guard, the counts sent back, the
// crossing's order, and every way it can fail.
#include "ai_search_fixture.h"

#include "core/ai_search/ai_search_crossing.h"
#include "core/catalog_store/catalog_cold_window.h"
#include "core/prefs/catalog_preferences_notifier.h"

#include <QDir>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;
using AiFailure = fakes::FakeTavoroBackend::AiFailure;

// Builds one element of the reply in the backend's form. Channels are given the year 0, as they
// have none.
QJsonObject suggestionJson(const char *kind, const QString &local, const QString &original, int year)
{
    return QJsonObject{{"kind", kind}, {"title_local", local}, {"title_original", original}, {"year", year}};
}

// Hits found for films of the library, by the film's position.
QList<int> filmPositions(const QList<AiSearchHit> &hits, const QList<fakes::FakeFilm> &films)
{
    // A hit belongs to a film when its name contains "title (year)", whatever prefix or suffix the
    // panel adds. "Heat 2 (1995)" is therefore not taken for "Heat (1995)", while "The Heat
    // (1995)" would be. Positions come in the order of the hits, and a film that was hit twice is
    // listed twice, so comparing with an exact list also checks order and duplicates.
    QList<int> out;
    for (const AiSearchHit &hit : hits)
        if (const Movie *m = hit.movie())
            for (int i = 0; i < films.size(); ++i)
                if (m->name.contains(films[i].title + QStringLiteral(" (%1)").arg(films[i].year)))
                    out.append(i);
    return out;
}

// Follows one prompt all the way: the label language becomes the request's locale, the backend's
// suggestions are matched against the index, and titles that miss there are looked up on TMDB and
// matched again.
TEST_F(AiSearchTest, APromptGoesThroughThePhasesToHitsFromTheCatalogue)
{
    labelLanguage = QStringLiteral("fr");
    const AiSearchState &end = searchFor(QStringLiteral("une comédie drôle"));
    ASSERT_TRUE(std::holds_alternative<AiSearchData>(end)) << seen.join(',').toStdString();
    // The list is compared whole, so a phase that is skipped, repeated or out of order fails the
    // test.
    EXPECT_EQ(seen, (QStringList{"understanding", "matching", "refining", "data"})) << seen.join(",").toStdString();
    const QList<int> found = filmPositions(hits(), films);
    // comedies are every eighth film from the second
    for (int i : found)
        EXPECT_EQ(films[i].categoryId, QStringLiteral("101")) << i;
    // Counting from 0, comedies sit at 1, 9, 17, 25, 33 and so on: 17 is 1 + 2 × 8 and 33 is 1 + 4
    // × 8.
    EXPECT_TRUE(found.contains(17)) << "known to the backend by its German title only, found through TMDB";
    EXPECT_TRUE(found.contains(33)) << "French title beside the original one";
    for (const AiSearchHit &hit : hits()) {
        // The match came through another title that TMDB supplied, yet the hit must still carry
        // the German title the backend suggested.
        if (hit.movie() && hit.movie()->name.contains(films[17].title))
            EXPECT_EQ(hit.suggestion.title, fakes::fakeFilmGermanTitle(17)) << "the hit keeps the suggestion that entered";
    }
    // Shows that the lookup really took place, as a direct match in the index would also have
    // produced hits.
    EXPECT_GT(tmdb.countFor(QStringLiteral("/3/search/movie")), 0);
    const auto requests = backend.aiRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].locale, QStringLiteral("fr"));
    EXPECT_EQ(requests[0].scope, QStringLiteral("all"));
    EXPECT_EQ(requests[0].limit, 50);
    // No search has been answered before this one, so there are no counts to send back.
    EXPECT_FALSE(requests[0].previousKept);
    EXPECT_FALSE(requests[0].previousReturned);
}

// Position 321 is 1 + 40 × 8, a comedy, and lies past the 300 films after which the titles come
// again with a number. The suggestion writes that number as a Roman numeral, so this checks that
// both spellings are read as the same instalment.
TEST_F(AiSearchTest, FranchiseInstalmentsAreFoundUnderTheirNumber)
{
    searchFor(QStringLiteral("comedy"));
    const QList<int> found = filmPositions(hits(), films);
    ASSERT_TRUE(found.contains(321)) << described().join(" | ").toStdString() << "\n" << "suggested as '" << fakes::fakeFilmGermanTitle(321).toStdString() << films[321].title.toStdString()
                                     << "' with a Roman numeral";
}

// Four searches in a row: "crime" sets the counts, the first "drama" fails on the server, the
// second is answered, and the third is answered but cannot read the catalogue.
TEST_F(AiSearchTest, TheCountsOfAnAnswerGoWithTheNextRequestUntilOneIsAnswered)
{
    searchFor(QStringLiteral("crime"));
    ASSERT_TRUE(std::holds_alternative<AiSearchData>(state()));
    // Both optionals are checked with ASSERT because they are dereferenced just below.
    ASSERT_TRUE(notifier().previousReturned() && notifier().previousKept());
    const int returned = *notifier().previousReturned();
    const int kept = *notifier().previousKept();
    EXPECT_GT(returned, 0);
    EXPECT_LE(kept, returned);

    // The failure is meant for one request. Requests 1 and 2 must then both carry the counts of
    // "crime": request 1 because that was the last answer, request 2 because the failed one in
    // between must not use them up.
    backend.failAiNext(AiFailure::serverError);
    searchFor(QStringLiteral("drama"));
    searchFor(QStringLiteral("drama"));
    const auto requests = backend.aiRequests();
    ASSERT_EQ(requests.size(), 3);
    for (int i : {1, 2}) {
        EXPECT_EQ(requests[i].previousKept, kept) << i;
        EXPECT_EQ(requests[i].previousReturned, returned) << i;
    }
    EXPECT_NE(notifier().previousReturned(), std::nullopt);

    // answered, but the crossing fails: cleared and not set again
    QFile::remove(*config->moviesIndexPath);
    // A directory now stands where the films' file was, so the path exists but cannot be read as
    // an index. The backend still answers, and the error arises in the crossing after it.
    QDir().mkpath(*config->moviesIndexPath);
    // The earlier searches have already used the old indexes, so the configuration gets a new
    // signature and is invalidated before the next search.
    config->signature = QStringLiteral("p1|broken");
    cells->invalidate(homeSearchServiceConfigProvider);
    searchFor(QStringLiteral("drama"));
    EXPECT_TRUE(std::holds_alternative<AiSearchFailure>(state()));
    // The answer clears the old counts, and the failed crossing has no new ones to put in their
    // place. Keeping the old ones would report the same search twice.
    EXPECT_EQ(notifier().previousKept(), std::nullopt);
    EXPECT_EQ(notifier().previousReturned(), std::nullopt);
}

// Two searches overlap. The older one's answer arrives when a newer one has taken over, and the
// notifier must drop it without a change of state.
TEST_F(AiSearchTest, ANewerPromptWinsAndTheOlderPublishesNothing)
{
    backend.setAiDelay(400ms);
    QCoro::Task<> first = notifier().search(QStringLiteral("horror"));
    // The first request must have reached the backend before the delay is set back to 0, or the
    // order of the two answers would be left to chance.
    ASSERT_TRUE(waitUntil([&] { return backend.aiRequests().size() == 1; }));
    backend.setAiDelay(0ms);
    runTask(notifier().search(QStringLiteral("BBC News")), 60s);
    // The older task is run to its end as well. Without this the test could finish before the late
    // answer had any chance to publish.
    runTask(std::move(first), 60s);
    EXPECT_EQ(seen.count(QStringLiteral("data")), 1) << seen.join(',').toStdString();
    ASSERT_FALSE(hits().isEmpty());
    // "BBC News" names a channel, so a film among the hits could only come from "horror".
    for (const AiSearchHit &hit : hits())
        EXPECT_FALSE(hit.movie()) << "only the second prompt's hits: " << describe(hit).toStdString();
    // The older prompt was sent too; it is its answer that is discarded, not its request.
    EXPECT_EQ(backend.aiRequests().size(), 2);
}

TEST_F(AiSearchTest, CancelWhileRefiningGoesBackToIdleForGood)
{
    // The cancel is queued and so runs from the event loop after this listener has returned, not
    // in the middle of the notifier publishing its own state. The subscription lives until the
    // test ends.
    fw::Subscription cancelOnRefine = cells->listen(aiSearchProvider, [this](const AiSearchState &s) {
        if (const auto *l = std::get_if<AiSearchLoading>(&s); l && l->phase == AiSearchPhase::refining)
            QMetaObject::invokeMethod(
                qApp, [this] { notifier().cancel(); }, Qt::QueuedConnection);
    });
    searchFor(QStringLiteral("comedy"));
    EXPECT_TRUE(std::holds_alternative<AiSearchIdle>(state())) << seen.join(',').toStdString();
    // Idle must be the last entry: the crossing that was under way may not publish its hits after
    // the cancel.
    EXPECT_EQ(seen.last(), QStringLiteral("idle"));
    EXPECT_FALSE(seen.contains(QStringLiteral("data")));
    // The search was cancelled already, so the second cancel finds nothing loading and must leave
    // the generation as it is.
    const int generation = notifier().generation();
    notifier().cancel();
    EXPECT_EQ(notifier().generation(), generation) << "cancel outside loading does nothing";
}

// What is changed in the fixture before the search. Four of these are reasons to refuse the search
// beforehand; unreadableIndex is there to show what is not treated as one.
enum class BlockSetup { noPlaylist, rawEntries, noCatalogue, emptyIndexes, unreadableIndex };
struct BlockCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores.
    const char *name;
    BlockSetup setup;
    // Empty means the search may start.
    std::optional<AiSearchBlock> block;
};

class AiSearchBlocks : public AiSearchTest, public ::testing::WithParamInterface<BlockCase> {};

// The block is checked twice: as the provider reports it, and by its effect on a search that is
// started all the same.
TEST_P(AiSearchBlocks, BlockedSearchesReturnToIdleWithoutAskingTheBackend)
{
    switch (GetParam().setup) {
    case BlockSetup::noPlaylist:
        cells->read(credentialProvider.notifier()).set(std::nullopt);
        break;
    case BlockSetup::rawEntries:
        cells->read(catalogProfilePreferencesProvider.notifier()).setShowRawIptvSources(true);
        break;
    case BlockSetup::noCatalogue:
        // The overridden provider returns this optional, so from the next evaluation on there is
        // no configuration at all.
        config.reset();
        break;
    case BlockSetup::emptyIndexes:
        // The files stay in place with no lines, so this is a catalogue that exists but holds
        // nothing, unlike noCatalogue.
        for (const auto &path : {config->moviesIndexPath, config->seriesIndexPath, config->liveIndexPath})
            writeJsonLines(*path, {});
        break;
    case BlockSetup::unreadableIndex:
        // The folder "missing" is never created, so this file cannot be opened. That does not
        // count as an empty catalogue: no block is reported, and the error is left for the search
        // itself to meet.
        config->moviesIndexPath = folder.file(QStringLiteral("missing/movies.jsonl"));
        break;
    }
    // Needed by the cases that changed config, since a value that was computed earlier would hide
    // the change.
    cells->invalidate(homeSearchServiceConfigProvider);
    EXPECT_EQ(runTask(cells->readAsync(aiSearchBlockProvider)), GetParam().block);
    // The unreadable index is not blocked, so the checks below, which expect no request, do not
    // apply to it.
    if (!GetParam().block)
        return;
    searchFor(QStringLiteral("comedy"));
    EXPECT_TRUE(std::holds_alternative<AiSearchIdle>(state()));
    // A blocked search still counts as one and moves the generation from 0 to 1, while a blank
    // prompt leaves it at 0.
    EXPECT_EQ(notifier().generation(), 1);
    EXPECT_TRUE(backend.aiRequests().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, AiSearchBlocks,
                         ::testing::Values(BlockCase{"noPlaylist", BlockSetup::noPlaylist, AiSearchBlock::noPlaylist},
                                           BlockCase{"rawEntries", BlockSetup::rawEntries, AiSearchBlock::rawSources},
                                           BlockCase{"noCatalogue", BlockSetup::noCatalogue, AiSearchBlock::catalogMissing},
                                           BlockCase{"emptyIndexes", BlockSetup::emptyIndexes, AiSearchBlock::catalogEmpty},
                                           BlockCase{"unreadableIndex", BlockSetup::unreadableIndex, std::nullopt}),
                         [](const auto &info) { return std::string(info.param.name); });

// A first catalogue: the channels' index is published, the films' is still being written beside
// its place and the shows' not begun. Until every kind is built the search is not ready, rather
// than an empty result for films it cannot see yet.
TEST_F(AiSearchTest, AFirstCatalogueIsNotReadyUntilEveryKindsIndexIsPublished)
{
    // The paths are copied first because the slots in config are emptied below, and publish()
    // needs them to put the files back.
    const QString movies = *config->moviesIndexPath;
    const QString series = *config->seriesIndexPath;
    // The films' and shows' records wait beside their final place under .tmp, so publishing later
    // is a rename.
    ASSERT_TRUE(QFile::rename(movies, movies + QStringLiteral(".tmp")));
    ASSERT_TRUE(QFile::rename(series, series + QStringLiteral(".tmp")));
    config->moviesIndexPath.reset();
    config->seriesIndexPath.reset();
    config->signature = QStringLiteral("p1|live");
    auto &window = cells->read(catalogColdWindowProvider.notifier());
    // While the window is open, the marks decide whether the search is ready. Here channels are
    // finished, films have their raw records but no index, and shows have no mark at all.
    window.open();
    window.mark(QStringLiteral("live"), ColdCatalogStage::canonicalReady);
    window.mark(QStringLiteral("movies"), ColdCatalogStage::rawReady);
    cells->invalidate(homeSearchServiceConfigProvider);
    // the kind's index takes its place; the real configuration looks again at each kind built
    const auto publish = [&](const QString &kind, const QString &path, std::optional<QString> &slot) {
        // An ASSERT inside a lambda leaves the lambda alone and not the test, so the calls are
        // wrapped in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(QFile::rename(path + QStringLiteral(".tmp"), path));
        slot = path;
        // The signature grows with each kind, from "p1|live" to "p1|live|movies" and then
        // "p1|live|movies|series", so no two stages share one.
        config->signature += QLatin1Char('|') + kind;
        cells->invalidate(homeSearchServiceConfigProvider);
        // The mark comes last: once the window calls a kind ready, the configuration must already
        // hold the path of its index.
        window.mark(kind, ColdCatalogStage::canonicalReady);
    };

    EXPECT_EQ(runTask(cells->readAsync(aiSearchBlockProvider)), AiSearchBlock::catalogNotReady);
    searchFor(QStringLiteral("crime"));
    EXPECT_TRUE(std::holds_alternative<AiSearchIdle>(state())) << seen.join(',').toStdString();
    // Being not ready has to stop the search before the backend is asked, or a request would be
    // spent on a catalogue that cannot be matched yet.
    EXPECT_TRUE(backend.aiRequests().isEmpty());

    // the films' index published: the shows' is still to come
    ASSERT_NO_FATAL_FAILURE(publish(QStringLiteral("movies"), movies, config->moviesIndexPath));
    EXPECT_EQ(runTask(cells->readAsync(aiSearchBlockProvider)), AiSearchBlock::catalogNotReady);

    ASSERT_NO_FATAL_FAILURE(publish(QStringLiteral("series"), series, config->seriesIndexPath));
    // The window is still open here. Three finished kinds are enough to lift the block, without
    // waiting for it to close.
    EXPECT_EQ(runTask(cells->readAsync(aiSearchBlockProvider)), std::nullopt);
    searchFor(QStringLiteral("crime"));
    ASSERT_TRUE(std::holds_alternative<AiSearchData>(state())) << seen.join(',').toStdString();
    EXPECT_FALSE(filmPositions(hits(), films).isEmpty()) << described().join(" | ").toStdString();
}

// A kind whose build failed never becomes ready in the window; the end of the refresh closes it
// and the search runs over what was published.
TEST_F(AiSearchTest, AFirstCatalogueThatEndedWithAKindMissingCanBeSearched)
{
    // The shows' index is gone from the disk and from the configuration, as after a build that
    // failed.
    QFile::remove(*config->seriesIndexPath);
    config->seriesIndexPath.reset();
    config->signature = QStringLiteral("p1|live|movies");
    auto &window = cells->read(catalogColdWindowProvider.notifier());
    window.open();
    window.mark(QStringLiteral("live"), ColdCatalogStage::canonicalReady);
    window.mark(QStringLiteral("movies"), ColdCatalogStage::canonicalReady);
    // Shows stay at rawReady for the rest of the test, so the marks alone would block the search
    // for good.
    window.mark(QStringLiteral("series"), ColdCatalogStage::rawReady);
    cells->invalidate(homeSearchServiceConfigProvider);
    EXPECT_EQ(runTask(cells->readAsync(aiSearchBlockProvider)), AiSearchBlock::catalogNotReady);
    // Nothing is invalidated between the two checks, so the block provider has to notice the
    // closing by itself.
    window.close();
    EXPECT_EQ(runTask(cells->readAsync(aiSearchBlockProvider)), std::nullopt);
    searchFor(QStringLiteral("crime"));
    ASSERT_TRUE(std::holds_alternative<AiSearchData>(state())) << seen.join(',').toStdString();
    // The missing kind must not take the others with it: films are still found.
    EXPECT_FALSE(filmPositions(hits(), films).isEmpty()) << described().join(" | ").toStdString();
}

// Where the search breaks: in the backend's reply, in the wait for it, or in the catalogue after a
// good reply.
enum class FailureSetup { backend, timeout, worker };
struct FailureCase {
    const char *name;
    FailureSetup setup;
    // Used by the backend setup alone. The timeout and worker rows have to fill the field, and
    // their serverError has no effect.
    fakes::FakeTavoroBackend::AiFailure failure;
    // The delay the fake sends along with a quota failure; 0 in the rows that expect no delay.
    int retryAfter;
    AiSearchFailure expected;
};

class AiSearchFailures : public AiSearchTest, public ::testing::WithParamInterface<FailureCase> {};

// Each row must leave loading with a failure that matches in all its parts: kind, quota scope,
// delay and cause.
TEST_P(AiSearchFailures, EveryFailureEndsLoadingWithItsKind)
{
    const FailureCase &c = GetParam();
    switch (c.setup) {
    case FailureSetup::backend:
        // the HTTP layer tries a dropped connection again by itself
        backend.failAiNext(c.failure, c.failure == AiFailure::dropped ? 5 : 1, c.retryAfter);
        break;
    case FailureSetup::timeout:
        // The client waits 300 ms and the backend takes 3 s, so the timeout comes well before any
        // answer.
        client->setAiSuggestionsReceiveTimeout(300ms);
        backend.setAiDelay(3s);
        break;
    case FailureSetup::worker:
        // Same trick as in the counts test: a directory in place of the file makes the index
        // unreadable. No search has run in this test yet, so the signature is left as it is.
        QFile::remove(*config->moviesIndexPath);
        QDir().mkpath(*config->moviesIndexPath);
        break;
    }
    searchFor(QStringLiteral("crime"));
    const auto *failure = std::get_if<AiSearchFailure>(&state());
    ASSERT_TRUE(failure) << seen.join(',').toStdString() << " requests " << backend.aiRequests().size();
    EXPECT_EQ(*failure, c.expected);
    // No counts in either case: a request that got no answer sets none, and an answer whose
    // crossing failed has its counts cleared.
    EXPECT_EQ(notifier().previousKept(), std::nullopt);
}

// Shortens the rows below in which the backend did answer, as opposed to a lost connection, a
// timeout or a catalogue that could not be searched.
constexpr auto kService = AiSearchFailureCause::service;
// The quota rows come in pairs, with the delay in the body or in a header, and both must give the
// same shape of failure with the number unchanged, such as 7200 in and 7200 out. The last four
// rows share the generic kind and differ in their cause.
INSTANTIATE_TEST_SUITE_P(
    Cases, AiSearchFailures,
    ::testing::Values(
        FailureCase{"unavailable", FailureSetup::backend, AiFailure::unavailable, 0,
                    {AiSearchFailureKind::unavailable, std::nullopt, std::nullopt, kService}},
        FailureCase{"dailyQuotaInBody", FailureSetup::backend, AiFailure::quotaDayInBody, 3600,
                    {AiSearchFailureKind::quota, AiQuotaScope::day, 3600, kService}},
        FailureCase{"burstQuotaInBody", FailureSetup::backend, AiFailure::quotaMinuteInBody, 20,
                    {AiSearchFailureKind::quota, AiQuotaScope::minute, 20, kService}},
        FailureCase{"dailyQuotaDelayInHeader", FailureSetup::backend, AiFailure::quotaDayInHeader, 7200,
                    {AiSearchFailureKind::quota, AiQuotaScope::day, 7200, kService}},
        FailureCase{"burstQuotaDelayInHeader", FailureSetup::backend, AiFailure::quotaMinuteInHeader, 9,
                    {AiSearchFailureKind::quota, AiQuotaScope::minute, 9, kService}},
        FailureCase{"serverError", FailureSetup::backend, AiFailure::serverError, 0,
                    {AiSearchFailureKind::generic, std::nullopt, std::nullopt, kService}},
        FailureCase{"connectionDropped", FailureSetup::backend, AiFailure::dropped, 0,
                    {AiSearchFailureKind::generic, std::nullopt, std::nullopt, AiSearchFailureCause::connection}},
        FailureCase{"noAnswerInTime", FailureSetup::timeout, AiFailure::serverError, 0,
                    {AiSearchFailureKind::generic, std::nullopt, std::nullopt, AiSearchFailureCause::timeout}},
        FailureCase{"catalogueWorkerFailed", FailureSetup::worker, AiFailure::serverError, 0,
                    {AiSearchFailureKind::generic, std::nullopt, std::nullopt, AiSearchFailureCause::catalogSearch}}),
    [](const auto &info) { return std::string(info.param.name); });

// Reports of one context are kept to one per 10 minutes in a process: a suite of its own.
class AiSearchReports : public AiSearchTest {};

// Three failures, two reports. The quota failure runs first, so a report made for it by mistake
// would be there by the time the reports are counted.
TEST_F(AiSearchReports, BackendFailuresAreReportedButQuotaIsNot)
{
    backend.failAiNext(AiFailure::quotaDayInBody);
    searchFor(QStringLiteral("crime"));
    backend.failAiNext(AiFailure::unavailable);
    searchFor(QStringLiteral("crime"));
    backend.failAiNext(AiFailure::serverError);
    searchFor(QStringLiteral("crime"));
    // Reports arrive after the search has ended, so the test waits for the one that was caused
    // last before it looks at the others.
    ASSERT_TRUE(waitUntil([&] { return reported(QStringLiteral("ai_suggestions_failed")); }));
    EXPECT_TRUE(reported(QStringLiteral("ai_suggestions_unavailable")));
    EXPECT_EQ(reports.size(), 2u);
}

// One bad element must not cost the whole reply, so five unusable ones stand before a good one.
TEST_F(AiSearchTest, UnreadableSuggestionsAreDroppedOneByOne)
{
    // In order: an unknown kind, a year given as text, two blank titles, a year far outside the
    // range of an int, and an element that is no object. Films 5 and 6 have real titles, so
    // finding either would show that a bad year had been let through.
    QJsonArray reply{QJsonObject{{"kind", "podcast"}, {"title_local", "Harbor Talk"}, {"year", 2020}},
                     QJsonObject{{"kind", "movie"}, {"title_local", films[5].title}, {"year", "nineteen"}},
                     QJsonObject{{"kind", "movie"}, {"title_local", ""}, {"title_original", " "}, {"year", 2001}},
                     QJsonObject{{"kind", "movie"}, {"title_local", films[6].title}, {"year", 1e300}},
                     QJsonValue("not an object"),
                     suggestionJson("movie", films[4].title, films[4].title, films[4].year)};
    backend.setAiReply(reply);
    searchFor(QStringLiteral("anything"));
    EXPECT_EQ(filmPositions(hits(), films), QList<int>{4});
    // The count is taken after the unreadable elements are dropped: 1, not the 6 that were sent.
    EXPECT_EQ(notifier().previousReturned(), 1);
    EXPECT_EQ(notifier().previousKept(), 1);
}

// Five suggestions give three hits. The second names the first one's film in French, and
// "Eurosport" already brings Eurosport 2 along, so the suggestion for that channel has nothing new
// to show.
TEST_F(AiSearchTest, ATitleFoundTwiceAndChannelsShownAlreadyAppearOnce)
{
    const fakes::FakeFilm &f = films[33];
    backend.setAiReply(QJsonArray{suggestionJson("movie", f.title, f.title, f.year),
                                  suggestionJson("movie", fakes::fakeFilmFrenchTitle(33), f.title, f.year),
                                  suggestionJson("channel", "Eurosport", "Eurosport", 0),
                                  suggestionJson("channel", "Eurosport 2", "Eurosport 2", 0),
                                  suggestionJson("channel", "France 2", "France 2", 0)});
    searchFor(QStringLiteral("zzz"));
    // The first three hits are compared and no more, since channels found from the prompt itself
    // may follow the suggestions.
    EXPECT_EQ(described().mid(0, 3), (QStringList{QStringLiteral("movie:") + f.name, QStringLiteral("channels:Eurosport 1 HD,Eurosport 2 HD"),
                                                 QStringLiteral("channels:FR: France 2 HD")}))
        << described().join(" | ").toStdString();
    // Film, Eurosport and France 2 are kept: 5 returned less the 2 that added nothing.
    EXPECT_EQ(notifier().previousKept(), 3);
    EXPECT_EQ(notifier().previousReturned(), 5);
}

// The backend suggests nothing, so the hits must come from the prompt, which is looked up as if it
// were a channel suggestion of its own.
TEST_F(AiSearchTest, ChannelsOfThePromptsThemeCloseTheHits)
{
    backend.setAiReply(QJsonArray{});
    searchFor(QStringLiteral("Canal+ Sport"));
    ASSERT_FALSE(hits().isEmpty()) << "the prompt itself names a channel";
    const AiSearchHit &last = hits().last();
    ASSERT_TRUE(last.channels());
    // This hit has no suggestion from the backend, so it carries one made from the prompt: kind
    // channel, the prompt as title and year 0.
    EXPECT_EQ(last.suggestion.kind, AiSuggestionKind::channel);
    EXPECT_EQ(last.suggestion.title, QStringLiteral("Canal+ Sport"));
    EXPECT_EQ(last.suggestion.year, 0);
}

// The plus sign must not spoil the lookup. The whole hit is compared, so a further channel grouped
// with this one would fail the test too.
TEST_F(AiSearchTest, ABrandWithAPlusFindsItsChannels)
{
    backend.setAiReply(QJsonArray{suggestionJson("channel", "Canal+ Sport", "Canal+ Sport", 0)});
    searchFor(QStringLiteral("zzz"));
    ASSERT_FALSE(described().isEmpty());
    EXPECT_EQ(described().first(), QStringLiteral("channels:Canal+ Sport"));
}

// Eight films are suggested by their German titles, which the index does not have, so they all go
// to TMDB. With six to a batch, the first takes six and the second the remaining two.
TEST_F(AiSearchTest, MissesAskTmdbSixAtATime)
{
    QJsonArray reply;
    QList<int> german;
    // Takes positions 7, 17, 27 and so on up to 77, eight in all and below the 300 where the
    // numbered films begin.
    for (int i = 7; german.size() < 8; i += 10) {
        german.append(i);
        // The German title also stands in for the original one; with the real original the film
        // would be found without TMDB.
        reply.append(suggestionJson("movie", fakes::fakeFilmGermanTitle(i), fakes::fakeFilmGermanTitle(i), films[i].year));
    }
    backend.setAiReply(reply);
    // Each answer is held back long enough for the requests of a batch to overlap, otherwise the
    // peak could stay at 1 even when they are sent together.
    tmdb.setResponseDelay(150ms);
    searchFor(QStringLiteral("zzz"));
    // The hits must follow the order of the suggestions, in whatever order the answers of a batch
    // arrive.
    EXPECT_EQ(filmPositions(hits(), films), german);
    EXPECT_GT(tmdb.peakInFlight(), 1) << "a batch asks at once";
    EXPECT_LE(tmdb.peakInFlight(), aisearch::kTmdbBatch);
    EXPECT_EQ(notifier().previousKept(), 8);
}

// A search without matches ends in data with an empty list, not in a failure. The next request can
// then say that 1 suggestion was returned and 0 were kept.
TEST_F(AiSearchTest, NothingFoundIsAnEmptyResult)
{
    backend.setAiReply(QJsonArray{suggestionJson("movie", "Qwxyz Unknown", "Qwxyz Unknown", 1990)});
    searchFor(QStringLiteral("qwxyz"));
    ASSERT_TRUE(std::holds_alternative<AiSearchData>(state()));
    EXPECT_TRUE(hits().isEmpty());
    EXPECT_EQ(notifier().previousKept(), 0);
    EXPECT_EQ(notifier().previousReturned(), 1);
}

// The backend returns nothing here, so the films found come from TMDB's discover request, which a
// prompt about the latest films sets off.
TEST_F(AiSearchTest, NewReleasesJoinAfterTheBackendsSuggestionsAndCountAsNotKept)
{
    fw::ScopedFakeClock clock;
    // What counts as new depends on today's date. The clock is fixed so that the films of 2025 in
    // the library remain the new ones whenever the test runs.
    clock->setNow(QDateTime(QDate(2025, 6, 1), QTime(12, 0), Qt::UTC));
    backend.setAiReply(QJsonArray{});
    searchFor(QStringLiteral("the latest films"));
    const QList<int> found = filmPositions(hits(), films);
    ASSERT_FALSE(found.isEmpty());
    for (int i : found)
        EXPECT_EQ(films[i].year, 2025) << i;
    // One request for films and none for shows, because the prompt speaks of films.
    EXPECT_EQ(tmdb.countFor(QStringLiteral("/3/discover/movie")), 1);
    EXPECT_EQ(tmdb.countFor(QStringLiteral("/3/discover/tv")), 0);
    // The counts tell the backend about its own suggestions, so hits from new releases stay out of
    // both.
    EXPECT_EQ(notifier().previousKept(), 0);
    EXPECT_EQ(notifier().previousReturned(), 0);
}

// Spaces alone are not a search: no state change, no request, and the generation stays at 0, where
// a blocked search would move it to 1.
TEST_F(AiSearchTest, ABlankPromptChangesNothing)
{
    searchFor(QStringLiteral("   "));
    EXPECT_TRUE(std::holds_alternative<AiSearchIdle>(state()));
    EXPECT_EQ(notifier().generation(), 0);
    EXPECT_TRUE(backend.aiRequests().isEmpty());
}

} // namespace
} // namespace tavoro::testing
