// Sports: the hub opens from live TV's sports row, another sport is chosen from the hub's header
// by keys, and a match's feed picked from the featured match's watch button plays.
#include "journey.h"

#include <QQuickItem>

namespace tavoro::journeys {
namespace {

class SportsJourney : public Journey {};

TEST_F(SportsJourney, TheHubOpensChangesSportByKeysAndAMatchsFeedPlays)
{
    ASSERT_NO_FATAL_FAILURE(signInWithDemoAccount());
    ASSERT_NO_FATAL_FAILURE(openProfile(QStringLiteral("Anna")));

    // live TV's sports row leads to the football hub
    currentStep = QStringLiteral("sports row");
    ASSERT_TRUE(clickUntil(QStringLiteral("navTab-1"), [&] { return shown(QStringLiteral("liveScreen")) != nullptr; })) << screen();
    ASSERT_NE(waitShown(QStringLiteral("sportsRow"), 60s), nullptr) << screen();
    QQuickItem *card = scrollTo(QStringLiteral("sportsCard-football"), 30s);
    ASSERT_NE(card, nullptr) << screen();
    step(QStringLiteral("sports-row"));
    ASSERT_TRUE(clickUntil(QStringLiteral("sportsCard-football"), [&] { return path() == QStringLiteral("/sports"); })) << screen();
    ASSERT_NE(waitShown(QStringLiteral("hubSport"), 30s), nullptr) << screen();
    ASSERT_NE(waitShown(QStringLiteral("hubSportChevron"), 30s), nullptr) << "the sport pill opens the menu" << screen();
    step(QStringLiteral("football-hub"));

    // the sport menu, by keys: the hub's own sport has the focus, the next one is chosen
    currentStep = QStringLiteral("sport menu");
    ASSERT_TRUE(focusTo(QStringLiteral("hubSport"))) << screen();
    press(Qt::Key_Return);
    ASSERT_NE(waitShown(QStringLiteral("hubSportMenu")), nullptr) << screen();
    ASSERT_TRUE(waitFor([&] { return focusedIn(QStringLiteral("hubSportMenu")); }, 5s)) << screen();
    step(QStringLiteral("sport-menu"));
    const QString from = path();
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return path() != from; }, 15s)) << screen();
    const QString sportPath = path();
    ASSERT_TRUE(waitGone(QStringLiteral("hubSportMenu"))) << screen();
    ASSERT_NE(waitShown(QStringLiteral("hubSport"), 30s), nullptr) << screen();

    // the featured match's watch button opens its feed picker; the first feed plays
    currentStep = QStringLiteral("feed");
    ASSERT_NE(waitShown(QStringLiteral("sportsHeroWatch"), 60s), nullptr) << "the hub features a match" << screen();
    step(QStringLiteral("other-sport"));
    ASSERT_TRUE(waitFor([&] {
        if (shown(QStringLiteral("sportsFeedList")))
            return true;
        if (!focusedIn(QStringLiteral("sportsHeroWatch")) && !focusTo(QStringLiteral("sportsHeroWatch")))
            return false;
        press(Qt::Key_Return);
        return waitShown(QStringLiteral("sportsFeedList"), 3s) != nullptr;
    }, 60s)) << "the picker of the featured match on " << sportPath.toStdString() << screen();
    step(QStringLiteral("feed-picker"));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return path().startsWith(QStringLiteral("/player/live/")); }, 15s)) << screen();
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("playerScreen")) && !shown(QStringLiteral("playerSpinner")); }, 30s))
        << "the channel shows its picture" << screen();
    EXPECT_EQ(shown(QStringLiteral("playerError")), nullptr) << screen();
    step(QStringLiteral("playing"));
    ASSERT_TRUE(leavePlayer()) << screen();
}

} // namespace
} // namespace tavoro::journeys
