// Live TV: a category's channel plays, five channels are zapped by the keyboard without a
// restart or a failure card, the channel tray and its guide open, a channel is favourited into
// a new folder, and a past programme plays from the catch-up menu.
#include "journey.h"

#include <QLoggingCategory>
#include <QQuickItem>
#include <QSet>
#include <QTest>

namespace tavoro::journeys {
namespace {

class LiveJourney : public Journey {
protected:
    void SetUp() override
    {
        // the live recovery's reopen lines
        QLoggingCategory::setFilterRules(QStringLiteral("tavoro.player.debug=true"));
        Journey::SetUp();
    }
    // The channel plays: its picture is up (no spinner) and no failure card is shown; then, for a
    // while, it neither starts over nor fails.
    void expectPlaysSteadily(const QString &channel)
    {
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("playerScreen")) && !shown(QStringLiteral("playerSpinner")); }, 30s))
            << channel.toStdString() << " shows its picture" << screen();
        const int reopensBefore = logLines(QStringLiteral("[LIVE] reopen")).size();
        // a spinner may come and go on a busy machine; a failure card or a reopen may not
        const bool trouble = waitFor([&] { return shown(QStringLiteral("playerError")) != nullptr; }, 2500ms);
        EXPECT_FALSE(trouble) << channel.toStdString() << " went on playing" << screen();
        EXPECT_EQ(logLines(QStringLiteral("[LIVE] reopen")).size(), reopensBefore)
            << channel.toStdString() << " was reopened: " << logLines(QStringLiteral("[LIVE] reopen")).join(QLatin1Char('\n')).toStdString();
    }
};

TEST_F(LiveJourney, ACategoryPlaysZapsFiveChannelsFavouritesIntoAFolderAndReplaysAProgramme)
{
    ASSERT_NO_FATAL_FAILURE(signInWithDemoAccount());
    ASSERT_NO_FATAL_FAILURE(openProfile(QStringLiteral("Anna")));
    ASSERT_NO_FATAL_FAILURE(openLiveCategory(QStringLiteral("1")));
    ASSERT_NE(waitShown(QStringLiteral("liveTile-101"), 30s), nullptr) << screen();
    step(QStringLiteral("category"));

    // the first channel, then five more by the keyboard
    ASSERT_NO_FATAL_FAILURE(click(shown(QStringLiteral("liveTile-101"))));
    ASSERT_TRUE(waitFor([&] { return path() == QStringLiteral("/player/live/101"); })) << screen();
    ASSERT_NO_FATAL_FAILURE(expectPlaysSteadily(QStringLiteral("101")));
    step(QStringLiteral("playing"));
    QStringList zapped{path()};
    for (int zap = 1; zap <= 5; ++zap) {
        currentStep = QStringLiteral("zap %1").arg(zap);
        const QString before = path();
        press(Qt::Key_PageDown);
        ASSERT_TRUE(waitFor([&] { return path().startsWith(QStringLiteral("/player/live/")) && path() != before; }, 10s)) << screen();
        zapped.append(path());
        ASSERT_NO_FATAL_FAILURE(expectPlaysSteadily(path()));
        step(QStringLiteral("zap-%1").arg(zap));
    }
    EXPECT_EQ(QSet<QString>(zapped.begin(), zapped.end()).size(), 6) << zapped.join(QLatin1Char(' ')).toStdString();

    // the tray and its guide
    ASSERT_TRUE(openFromControl(QStringLiteral("playerGuideButton"), QStringLiteral("liveTrayChip_all"))) << screen();
    step(QStringLiteral("tray"));
    ASSERT_TRUE(clickUntil(QStringLiteral("liveTrayMode_guide"), [&] { return shown(QStringLiteral("liveTrayGuide")) != nullptr; }))
        << screen();
    ASSERT_TRUE(waitFor([&] { return shownWithPrefix(QStringLiteral("liveTrayRow_")) != nullptr; }, 30s)) << screen();
    step(QStringLiteral("tray-guide"));
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitGone(QStringLiteral("liveTrayGuide"))) << screen();
    ASSERT_TRUE(leavePlayer()) << screen();

    // a favourite, filed into a new folder from its menu
    currentStep = QStringLiteral("favourite");
    QQuickItem *tile = waitShown(QStringLiteral("liveTile-1003"), 30s);
    ASSERT_NE(tile, nullptr) << screen();
    ASSERT_TRUE(waitFor([&] {
        if (!menuRow(QStringLiteral("Add to favorites")))
            rightClick(shown(QStringLiteral("liveTile-1003")));
        return menuRow(QStringLiteral("Add to favorites")) != nullptr;
    }, 10s)) << screen();
    ASSERT_NO_FATAL_FAILURE(click(menuRow(QStringLiteral("Add to favorites"))));
    // the new favourite is offered a folder at once
    ASSERT_NE(waitShown(QStringLiteral("folderPickerList")), nullptr) << screen();
    step(QStringLiteral("folder-picker"));
    // the last row makes a new folder
    QQuickItem *newFolder = nullptr;
    for (int i = 0; i < 20; ++i) {
        if (QQuickItem *row = shown(QStringLiteral("folderRow-%1").arg(i)))
            newFolder = row;
    }
    ASSERT_NO_FATAL_FAILURE(click(newFolder));
    QQuickItem *field = waitShown(QStringLiteral("folderNameField"));
    ASSERT_NE(field, nullptr) << screen();
    ASSERT_TRUE(waitFor([&] { return focusedIn(QStringLiteral("folderNameField")); }, 5s)) << screen();
    type(QStringLiteral("Evening"));
    step(QStringLiteral("new-folder"));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitGone(QStringLiteral("folderNameField"))) << screen();
    ASSERT_TRUE(clickUntil(QStringLiteral("pillFavorites"), [&] { return shown(QStringLiteral("folderPill-folder-Evening")) != nullptr; }))
        << screen();
    ASSERT_TRUE(clickUntil(QStringLiteral("folderPill-folder-Evening"), [&] { return shown(QStringLiteral("liveTile-1003")) != nullptr; }))
        << "the channel is in its new folder" << screen();
    step(QStringLiteral("folder"));

    // catch-up: a past programme of France 2 from the player's menu
    currentStep = QStringLiteral("catch-up");
    ASSERT_NO_FATAL_FAILURE(openLiveCategory(QStringLiteral("1")));
    ASSERT_TRUE(clickUntil(QStringLiteral("liveTile-101"), [&] { return path() == QStringLiteral("/player/live/101"); })) << screen();
    ASSERT_TRUE(openFromControl(QStringLiteral("playerCatchupButton"), QStringLiteral("catchupProgramme-0"), 60s))
        << "the archive's programmes" << screen();
    // just after midnight today holds only the programme on air: yesterday's are one day on
    if (!waitFor([&] { return shown(QStringLiteral("catchupProgramme-1")) != nullptr; }, 3s)) {
        ASSERT_NE(shown(QStringLiteral("catchupDay-1")), nullptr) << "an earlier day in the archive" << screen();
        press(Qt::Key_Right);
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("catchupProgramme-1")) != nullptr; }, 10s)) << screen();
    }
    step(QStringLiteral("catch-up-menu"));
    // a programme before the one on air
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return path().startsWith(QStringLiteral("/player/catchup/")); }, 15s)) << screen();
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("playerScreen")) && !shown(QStringLiteral("playerSpinner")); }, 30s))
        << "the recording plays" << screen();
    EXPECT_EQ(shown(QStringLiteral("playerError")), nullptr) << screen();
    step(QStringLiteral("catch-up-playing"));
    ASSERT_TRUE(leavePlayer()) << screen();
}

} // namespace
} // namespace tavoro::journeys
