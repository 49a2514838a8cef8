// Search: the top bar's search finds a channel, a film and a series of the demo playlist, and
// each result opens what it is (the channel plays, the film's and the show's details open). The
// AI search answers a prompt from the demo catalogue, a found title opens its detail, and once
// the demo account's daily searches are used up the quota message shows.
#include "journey.h"

#include "app/app_session.h"
#include "core/discovery/genre_browse_index.h"
#include "core/search/home_search_service.h"

#include <QFileInfo>
#include <QQuickItem>
#include <QTest>

namespace tavoro::journeys {
namespace {

class SearchJourney : public Journey {
protected:
    // Back to the shell's home page, where the search is.
    bool backHome()
    {
        return waitFor([&] {
            if (path() == QStringLiteral("/") && shown(QStringLiteral("navSearch")) && !shown(QStringLiteral("vodMovieDetail"))
                && !shown(QStringLiteral("seriesDetailPage")) && !shown(QStringLiteral("seriesDetailSheetPage")))
                return true;
            press(Qt::Key_Escape);
            QTest::qWait(300);
            return false;
        }, 20s);
    }
};

TEST_F(SearchJourney, TheTopBarFindsAChannelAFilmAndAShowAndOpensEach)
{
    ASSERT_NO_FATAL_FAILURE(signInWithDemoAccount());
    ASSERT_NO_FATAL_FAILURE(openProfile(QStringLiteral("Anna")));

    struct Case {
        QString query;
        QString group;
        QString stepName;
        std::function<bool()> opened;
    };
    const QList<Case> cases{
        {QStringLiteral("France 2"), QStringLiteral("home-search-live"), QStringLiteral("channel"),
         [&] { return path().startsWith(QStringLiteral("/player/live/")) && shown(QStringLiteral("playerScreen")); }},
        {QStringLiteral("Last Harbor"), QStringLiteral("home-search-movies"), QStringLiteral("film"),
         [&] { return shown(QStringLiteral("vodMovieDetail")) != nullptr; }},
        {QStringLiteral("Northwind Station"), QStringLiteral("home-search-series"), QStringLiteral("series"),
         [&] { return shown(QStringLiteral("seriesDetailPage")) || shown(QStringLiteral("seriesDetailSheetPage")); }},
    };
    for (const Case &c : cases) {
        currentStep = QStringLiteral("search ") + c.stepName;
        ASSERT_NO_FATAL_FAILURE(openSearchResult(c.query, c.group));
        ASSERT_TRUE(waitFor(c.opened, 30s)) << "the " << c.stepName.toStdString() << " result opens" << screen();
        step(QStringLiteral("opened-") + c.stepName);
        ASSERT_TRUE(backHome()) << screen();
    }
}

class AiSearchJourney : public SearchJourney {
protected:
    void SetUp() override
    {
        // the demo backend answers one AI search today, then refuses the next as over quota
        qputenv("TAVORO_DEMO_AI_DAILY_SEARCHES", "1");
        SearchJourney::SetUp();
    }
    void TearDown() override
    {
        SearchJourney::TearDown();
        qunsetenv("TAVORO_DEMO_AI_DAILY_SEARCHES");
    }
    void ask(const QString &prompt)
    {
        QQuickItem *field = waitShown(QStringLiteral("aiSearchPrompt"));
        ASSERT_NE(field, nullptr) << screen();
        click(field);
        press(Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_Backspace);
        type(prompt);
        press(Qt::Key_Return);
    }
};

TEST_F(AiSearchJourney, APromptIsAnsweredAResultOpensAndTheQuotaShows)
{
    ASSERT_NO_FATAL_FAILURE(signInWithDemoAccount());
    ASSERT_NO_FATAL_FAILURE(openProfile(QStringLiteral("Anna")));

    // as a user who lets the first playlist download end: a search made while the films are
    // still being indexed finds only what is already in
    currentStep = QStringLiteral("the films indexed");
    ASSERT_TRUE(waitFor([&] {
        const std::optional<HomeSearchConfig> config = app->session().container().read(homeSearchServiceConfigProvider);
        return config && config->moviesIndexPath && QFileInfo(*config->moviesIndexPath).size() > 0;
    }, 120s)) << screen();

    currentStep = QStringLiteral("open the AI search");
    ASSERT_TRUE(clickUntil(QStringLiteral("navAiSearch"), [&] { return shown(QStringLiteral("aiSearchScreen")) != nullptr; })) << screen();
    EXPECT_EQ(path(), QStringLiteral("/ai-search"));
    ASSERT_NE(waitShown(QStringLiteral("aiSearchExample1")), nullptr) << screen();
    step(QStringLiteral("ai-search-idle"));

    currentStep = QStringLiteral("a prompt answered");
    ASSERT_NO_FATAL_FAILURE(ask(QStringLiteral("the latest comedies")));
    ASSERT_TRUE(waitFor([&] { return shownWithPrefix(QStringLiteral("ai-movie-")) || shownWithPrefix(QStringLiteral("ai-series-")); }, 60s))
        << screen();
    step(QStringLiteral("ai-search-results"));

    currentStep = QStringLiteral("a result opened");
    QQuickItem *film = shownWithPrefix(QStringLiteral("ai-movie-"));
    QQuickItem *tile = film ? film : shownWithPrefix(QStringLiteral("ai-series-"));
    ASSERT_NE(tile, nullptr);
    click(tile);
    ASSERT_TRUE(waitFor([&] {
        return film ? shown(QStringLiteral("vodMovieDetail")) != nullptr
                    : (shown(QStringLiteral("seriesDetailPage")) || shown(QStringLiteral("seriesDetailSheetPage")));
    }, 30s)) << screen();
    step(QStringLiteral("ai-search-detail"));
    ASSERT_TRUE(waitFor([&] {
        if (!shown(QStringLiteral("vodMovieDetail")) && !shown(QStringLiteral("seriesDetailPage"))
            && !shown(QStringLiteral("seriesDetailSheetPage")) && shown(QStringLiteral("aiSearchScreen")))
            return true;
        press(Qt::Key_Escape);
        QTest::qWait(300);
        return false;
    }, 20s)) << screen();
    EXPECT_EQ(path(), QStringLiteral("/ai-search")) << "the detail closes back onto the results";

    currentStep = QStringLiteral("the quota shown");
    ASSERT_NO_FATAL_FAILURE(ask(QStringLiteral("seven more comedies")));
    ASSERT_TRUE(waitFor([&] { return shownText(QStringLiteral("You have used all of today's searches")) != nullptr; }, 30s)) << screen();
    step(QStringLiteral("ai-search-quota"));
}

} // namespace
} // namespace tavoro::journeys
