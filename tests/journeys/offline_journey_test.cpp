// Offline: a film and an episode download from their details with their progress shown; the
// film library's downloads filter lists the film; with the panel gone, the film plays from its
// file.
#include "journey.h"

#include <QQuickItem>
#include <QTest>

namespace tavoro::journeys {
namespace {

class OfflineJourney : public Journey {};

TEST_F(OfflineJourney, AFilmAndAnEpisodeDownloadShowInTheLibraryAndPlayWithThePanelGone)
{
    ASSERT_NO_FATAL_FAILURE(signInWithDemoAccount());
    ASSERT_NO_FATAL_FAILURE(openProfile(QStringLiteral("Anna")));

    // an episode of a show, from the show's page
    ASSERT_NO_FATAL_FAILURE(openSearchResult(QStringLiteral("Northwind Station"), QStringLiteral("home-search-series")));
    currentStep = QStringLiteral("episode download");
    // the show's Download action: its episodes, each with its own download (clicked again only
    // while the picker is not up: a click outside it closes it)
    ASSERT_TRUE(clickUntil(QStringLiteral("action_download"), [&] { return shown(QStringLiteral("episodeList")) != nullptr; }, 30s))
        << screen();
    ASSERT_TRUE(waitFor([&] { return shownWithPrefix(QStringLiteral("episodeRow_")) != nullptr; }, 30s)) << screen();
    // aimed once the panel has come in: a click beside it closes it
    const auto episodeAction = [&] { return findWithPrefix(shownWithPrefix(QStringLiteral("episodeRow_")), QStringLiteral("primaryAction")); };
    ASSERT_NO_FATAL_FAILURE(click(standsStill(episodeAction(), episodeAction)));
    ASSERT_TRUE(waitFor([&] { return findWithPrefix(shownWithPrefix(QStringLiteral("episodeRow_")), QStringLiteral("episodeStatus")) != nullptr; }, 10s))
        << "the episode shows its progress" << screen();
    step(QStringLiteral("episode-downloading"));
    ASSERT_TRUE(waitFor([&] { return findWithPrefix(shownWithPrefix(QStringLiteral("episodeRow_")), QStringLiteral("doneMark")) != nullptr; }, 120s))
        << "the episode is downloaded" << screen();
    step(QStringLiteral("episode-downloaded"));
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitGone(QStringLiteral("episodeList"))) << screen();
    ASSERT_TRUE(waitFor([&] {
        if (path() == QStringLiteral("/") && !shown(QStringLiteral("seriesDetailPage")) && !shown(QStringLiteral("seriesDetailSheetPage")))
            return true;
        press(Qt::Key_Escape);
        QTest::qWait(300);
        return false;
    })) << screen();

    // the film: Download on its detail, its progress, then done
    ASSERT_NO_FATAL_FAILURE(openSearchResult(QStringLiteral("Last Harbor"), QStringLiteral("home-search-movies")));
    ASSERT_NE(waitShown(QStringLiteral("action_download"), 30s), nullptr) << screen();
    currentStep = QStringLiteral("film download");
    // the detail still coming in moves its actions: the click is made again once it stands
    ASSERT_TRUE(clickUntil(QStringLiteral("action_download"),
                           [&] { return shown(QStringLiteral("downloadProgress")) || shown(QStringLiteral("action_delete-download")); }, 30s))
        << "the download shows its progress" << screen();
    step(QStringLiteral("film-downloading"));
    ASSERT_NE(waitShown(QStringLiteral("action_delete-download"), 120s), nullptr) << "the film is downloaded" << screen();
    step(QStringLiteral("film-downloaded"));
    ASSERT_TRUE(waitFor([&] {
        if (!shown(QStringLiteral("vodMovieDetail")))
            return true;
        press(Qt::Key_Escape);
        return waitGone(QStringLiteral("vodMovieDetail"), 1500ms);
    })) << screen();

    // the film library's downloads filter
    currentStep = QStringLiteral("downloads filter");
    ASSERT_TRUE(clickUntil(QStringLiteral("navTab-2"), [&] { return shown(QStringLiteral("vodScreen")) != nullptr; })) << screen();
    ASSERT_TRUE(clickUntil(QStringLiteral("pillDownloaded"), [&] { return shownText(QStringLiteral("Last Harbor")) != nullptr; }, 30s))
        << "the downloaded film is listed" << screen();
    step(QStringLiteral("downloads-filter"));

    // with the panel gone, the film plays from its file
    ASSERT_TRUE(stack.stopPanel()) << "the panel stops";
    currentStep = QStringLiteral("offline playback");
    ASSERT_NO_FATAL_FAILURE(click(shownText(QStringLiteral("Last Harbor"))));
    ASSERT_NE(waitShown(QStringLiteral("action_play"), 30s), nullptr) << screen();
    ASSERT_TRUE(clickUntil(QStringLiteral("action_play"), [&] { return path().startsWith(QStringLiteral("/player/")); }, 30s)) << screen();
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("playerScreen")) && !shown(QStringLiteral("playerSpinner")) && !shown(QStringLiteral("playerError")); }, 40s))
        << "the film plays from its file" << screen();
    const bool failed = waitFor([&] { return shown(QStringLiteral("playerError")) != nullptr; }, 3s);
    EXPECT_FALSE(failed) << screen();
    step(QStringLiteral("offline-playing"));
    ASSERT_TRUE(leavePlayer()) << screen();
}

} // namespace
} // namespace tavoro::journeys
