// Settings: Arabic from the appearance settings mirrors the live TV screens (the channel grid,
// the player's bar and its channel tray), checked by where their controls are; English again;
// the 12-hour clock then shows in the guide and the player.
#include "journey.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>

namespace tavoro::journeys {
namespace {

class SettingsJourney : public Journey {
protected:
    // Arabic puts each named control where English has it, seen in a mirror: its leading edge
    // as far from the right as it was from the left (texts differ in width between the
    // languages, so their centres would not do), at the same height.
    void expectMirrored(const QMap<QString, QRectF> &english, const QMap<QString, QRectF> &arabic, const char *screenName)
    {
        for (auto it = english.begin(); it != english.end(); ++it) {
            ASSERT_TRUE(arabic.contains(it.key())) << screenName << ": " << it.key().toStdString() << " not shown in Arabic" << screen();
            const QRectF en = it.value();
            const QRectF ar = arabic.value(it.key());
            EXPECT_NEAR(window->width() - ar.right(), en.left(), 16.0)
                << screenName << ": " << it.key().toStdString() << " starts " << en.left() << " from the left in English, "
                << window->width() - ar.right() << " from the right in Arabic" << screen();
            EXPECT_NEAR(ar.center().y(), en.center().y(), 3.0) << screenName << ": " << it.key().toStdString() << screen();
        }
    }
    // A visible text that reads as a time of a 12-hour clock.
    bool twelveHourTimeShown()
    {
        static const QRegularExpression time(QStringLiteral("\\b\\d{1,2}:\\d{2}\\s?(AM|PM|am|pm)\\b"));
        bool found = false;
        std::function<void(QQuickItem *)> visit = [&](QQuickItem *at) {
            if (found || !at->isVisible() || at->opacity() <= 0)
                return;
            if (at->metaObject()->indexOfProperty("text") >= 0 && time.match(at->property("text").toString()).hasMatch())
                found = true;
            for (QQuickItem *child : at->childItems())
                visit(child);
        };
        visit(window->contentItem());
        return found;
    }
    // The player of the channel on the tile, its controls and its channel tray, at their places.
    QMap<QString, QRectF> playerPlaces()
    {
        QMap<QString, QRectF> places;
        if (!playerControl(QStringLiteral("playerGuideButton")))
            return places;
        places = settledBoxes({QStringLiteral("playerBack"), QStringLiteral("playerGuideButton"), QStringLiteral("playerLiveTitle")});
        return places;
    }
    QMap<QString, QRectF> trayPlaces()
    {
        if (!openFromControl(QStringLiteral("playerGuideButton"), QStringLiteral("liveTrayChip_all")))
            return {};
        return settledBoxes({QStringLiteral("liveTrayChip_all"), QStringLiteral("liveTrayClose")});
    }
    const QStringList liveNames{QStringLiteral("navHomeLogo"), QStringLiteral("navSettings"), QStringLiteral("liveTitle"),
                                QStringLiteral("liveModes"), QStringLiteral("liveTile-101")};
};

TEST_F(SettingsJourney, ArabicMirrorsTheLiveScreensAndTheTwelveHourClockShowsInTheGuideAndThePlayer)
{
    ASSERT_NO_FATAL_FAILURE(signInWithDemoAccount());
    ASSERT_NO_FATAL_FAILURE(openProfile(QStringLiteral("Anna")));

    // English: the live grid of a category, the player of its first channel and the tray
    ASSERT_NO_FATAL_FAILURE(openLiveCategory(QStringLiteral("1")));
    ASSERT_NE(waitShown(QStringLiteral("liveTile-101"), 30s), nullptr) << screen();
    const QMap<QString, QRectF> liveEnglish = settledBoxes(liveNames);
    step(QStringLiteral("live-english"));
    ASSERT_NO_FATAL_FAILURE(click(shown(QStringLiteral("liveTile-101"))));
    ASSERT_TRUE(waitFor([&] { return path().startsWith(QStringLiteral("/player/live/")); })) << screen();
    const QMap<QString, QRectF> playerEnglish = playerPlaces();
    ASSERT_FALSE(playerEnglish.isEmpty()) << screen();
    step(QStringLiteral("player-english"));
    const QMap<QString, QRectF> trayEnglish = trayPlaces();
    ASSERT_FALSE(trayEnglish.isEmpty()) << screen();
    step(QStringLiteral("tray-english"));
    leavePlayer();

    // Arabic from the settings
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(QStringLiteral("ar")));
    step(QStringLiteral("settings-arabic"));
    ASSERT_NO_FATAL_FAILURE(leaveSettings());
    ASSERT_TRUE(clickUntil(QStringLiteral("navTab-1"), [&] { return shown(QStringLiteral("liveTile-101")) != nullptr; })) << screen();
    expectMirrored(liveEnglish, settledBoxes(liveNames), "live TV");
    step(QStringLiteral("live-arabic"));
    ASSERT_NO_FATAL_FAILURE(click(shown(QStringLiteral("liveTile-101"))));
    ASSERT_TRUE(waitFor([&] { return path().startsWith(QStringLiteral("/player/live/")); })) << screen();
    expectMirrored(playerEnglish, playerPlaces(), "player");
    step(QStringLiteral("player-arabic"));
    expectMirrored(trayEnglish, trayPlaces(), "channel tray");
    step(QStringLiteral("tray-arabic"));
    leavePlayer();

    // English again
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(QStringLiteral("en")));
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);

    // the 12-hour clock: the guide's programme times and the player's
    ASSERT_NE(waitShown(QStringLiteral("switchRow-twelveHour")), nullptr) << screen();
    ASSERT_FALSE(twelveHourTimeShown()) << "the 24-hour clock first" << screen();
    ASSERT_NO_FATAL_FAILURE(click(shown(QStringLiteral("switchRow-twelveHour"))));
    step(QStringLiteral("twelve-hour-on"));
    ASSERT_NO_FATAL_FAILURE(leaveSettings());
    ASSERT_TRUE(clickUntil(QStringLiteral("navTab-1"), [&] { return shown(QStringLiteral("liveScreen")) != nullptr; })) << screen();
    ASSERT_TRUE(clickUntil(QStringLiteral("modeGuide"), [&] { return shown(QStringLiteral("liveGuide")) != nullptr; })) << screen();
    ASSERT_TRUE(waitFor([&] { return twelveHourTimeShown(); }, 30s)) << "the guide's times" << screen();
    step(QStringLiteral("guide-twelve-hour"));
    ASSERT_TRUE(clickUntil(QStringLiteral("liveRow-101"), [&] { return path().startsWith(QStringLiteral("/player/live/")); })) << screen();
    ASSERT_NE(playerControl(QStringLiteral("playerLiveTimeline"), 30s), nullptr) << screen();
    ASSERT_TRUE(waitFor([&] {
        wakeControls();
        return twelveHourTimeShown();
    }, 20s)) << "the player's times" << screen();
    step(QStringLiteral("player-twelve-hour"));
    leavePlayer();
}

} // namespace
} // namespace tavoro::journeys
