// Search: the top bar's search finds a channel, a film and a series of the demo playlist, and
// each result opens what it is (the channel plays, the film's and the show's details open).
#include "journey.h"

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

} // namespace
} // namespace tavoro::journeys
