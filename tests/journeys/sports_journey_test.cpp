// Sports: the hub opens from live TV's sports row; the demo viewer's club is followed, so its
// league's table opens round it, with the clubs' crests, and its footer pushes the whole table,
// which Escape closes; another sport is chosen from the hub's header by keys, and a match's feed
// picked from the featured match's watch button plays.
#include "journey.h"

#include <QQuickItem>

namespace tavoro::journeys {
namespace {

// Some crest below the item has loaded its picture.
bool crestShownIn(const QQuickItem *item)
{
    if (item->property("url").toString().startsWith(QLatin1String("http")) && item->property("ready").toBool())
        return true;
    for (const QQuickItem *child : item->childItems())
        if (crestShownIn(child))
            return true;
    return false;
}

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

    // the followed club's league, by keys along the league chips: its table opens round the club
    currentStep = QStringLiteral("followed table");
    ASSERT_TRUE(focusTo(QStringLiteral("hubSport"))) << screen();
    const auto onLigue1 = [&] {
        QQuickItem *chip = window->activeFocusItem();
        return chip && (chip->property("semanticLabel").toString() + textOf(chip)).contains(QStringLiteral("Ligue 1"));
    };
    for (int i = 0; i < 12 && !onLigue1(); ++i)
        press(Qt::Key_Right);
    ASSERT_TRUE(onLigue1()) << screen();
    press(Qt::Key_Return);
    QQuickItem *followed = waitShown(QStringLiteral("sportsTableFollowed"), 30s);
    ASSERT_NE(followed, nullptr) << "the demo viewer follows a Ligue 1 club" << screen();
    EXPECT_TRUE(waitFor([&] { return crestShownIn(followed); }, 20s)) << "the club's crest loads from the demo's image server" << screen();
    // down the page by arrows: hero, the day's tab, the lines, then the table's footer
    ASSERT_TRUE(focusTo(QStringLiteral("sportsTableFooter"), Qt::Key_Down)) << screen();
    step(QStringLiteral("followed-table"));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return path() == QStringLiteral("/sports/table"); })) << screen();
    ASSERT_NE(waitShown(QStringLiteral("sportsTablePageGroup0")), nullptr) << screen();
    step(QStringLiteral("full-table"));
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return path() == QStringLiteral("/sports"); })) << screen();
    ASSERT_NE(waitShown(QStringLiteral("sportsTableFollowed")), nullptr) << "back on the hub as it was" << screen();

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
