// The sports hub's frame in a real window on the demo stack: the header's sport menu changes
// sport without leaving the hub, the arrows walk header, carousel and programme by their links
// and mirror in Arabic, never trapping the focus at the carousel's ends; the fabric falls back
// to its still wash when its program cannot load or motion is off; the help dialog opens and
// closes. Screenshots of the hub, light and dark, English and Arabic, small and large.
#include "app_window_test.h"
#include "core/prefs/appearance_preferences.h"
#include "framework/router.h"
#include "shared/visual_effects.h"
#include "features/sports/sports_marks_bridge.h"
#include "sports_window_lines.h"
#include "test_support.h"

#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSGRendererInterface>
#include <QTest>

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

class SportsHubFrameWindow : public AppWindowTest {
protected:
    void SetUp() override
    {
        panel.useDemoLiveCatalogue();
        seedDemoAccount();
        shotSettle = 700ms;
        openWindow(QStringLiteral("sports-hub"));
    }
    QObject *hub()
    {
        QQuickItem *screen = item(QStringLiteral("sportsScreen"));
        if (!screen)
            return nullptr;
        return screen->property("vm").value<QObject *>();
    }
    // Opens the football hub once its lines and featured matches are shown.
    QObject *openHub()
    {
        signInAndOpenProfile(QStringLiteral("Anna"));
        router->go(QStringLiteral("/sports"));
        QObject *vm = nullptr;
        const bool ready = waitUntil([&] {
            vm = hub();
            return vm && item(QStringLiteral("sportsLine0")) && vm->property("featured").toList().size() >= 2;
        }, 60s);
        if (!ready)
            shoot(QStringLiteral("debug-hub"));
        return ready ? vm : nullptr;
    }
    QString focusedName()
    {
        QQuickItem *it = window->activeFocusItem();
        return it ? it->objectName() : QString();
    }
    // One press of an arrow: whether a control of the window took it.
    bool press(int k)
    {
        QKeyEvent down(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &down);
        const bool taken = down.isAccepted();
        QKeyEvent up(QEvent::KeyRelease, k, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &up);
        QTest::qWait(keyPause.count());
        return taken;
    }
    // A press that neither moves the focus nor is let out of the hub traps it.
    void expectNoTrap(int k, const char *where)
    {
        QQuickItem *before = window->activeFocusItem();
        const bool taken = press(k);
        EXPECT_TRUE(!taken || window->activeFocusItem() != before) << where << ": key " << k << " kept on " << focusedName().toStdString();
    }
    void focus(const QString &name)
    {
        QQuickItem *it = waitForItem(name);
        ASSERT_NE(it, nullptr) << name.toStdString();
        it->forceActiveFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return window->activeFocusItem() == it; }, 2s));
    }
    int carouselIndex(QObject *vm) { return vm->property("carouselIndex").toInt(); }
    // Selects the league chip of that competition and waits for its table.
    bool selectLeague(const QString &key)
    {
        return selectHubLeague([this] { return hub(); },
                               [this](const QString &n, const std::function<bool()> &done) { return clickUntil(n, done); }, key);
    }
    // Presses the key until the focus is inside the named item; false after `most` presses.
    bool pressUntilIn(int k, const QString &name, int most)
    {
        for (int i = 0; i < most && !focusedIn(name); ++i)
            press(k);
        return focusedIn(name);
    }
    // The match of the programme line holding the focus; empty when no line has it.
    QString focusedFixture()
    {
        for (QQuickItem *it = window->activeFocusItem(); it; it = it->parentItem())
            if (it->objectName().startsWith(QStringLiteral("sportsLine")) && it->property("fixtureId").isValid())
                return it->property("fixtureId").toString();
        return {};
    }
};

TEST_F(SportsHubFrameWindow, ArrowsFollowTheHeaderLinksMirroredInArabicAndNeverTrapAtTheCarouselsEnds)
{
    QObject *vm = openHub();
    ASSERT_NE(vm, nullptr);
    ASSERT_FALSE(vm->property("leagues").toList().isEmpty());

    // from the page itself the first arrow reaches the first control, the back button
    focus(QStringLiteral("sportsScreen"));
    press(Qt::Key_Down);
    EXPECT_EQ(focusedName(), QStringLiteral("hubBack"));
    press(Qt::Key_Left);
    EXPECT_EQ(focusedName(), QStringLiteral("hubBack")) << "Left is held on the back button";
    press(Qt::Key_Right);
    EXPECT_EQ(focusedName(), QStringLiteral("hubSport"));
    press(Qt::Key_Right);
    EXPECT_EQ(focusedName(), QStringLiteral("sportsLeague0"));
    press(Qt::Key_Up);
    EXPECT_EQ(focusedName(), QStringLiteral("sportsLeague0")) << "Up stays in the header";
    press(Qt::Key_Right);
    EXPECT_EQ(focusedName(), QStringLiteral("sportsLeague1"));
    // the last chip holds Right
    const int chips = int(vm->property("leagues").toList().size());
    focus(QStringLiteral("sportsLeague%1").arg(chips - 1));
    press(Qt::Key_Right);
    EXPECT_EQ(focusedName(), QStringLiteral("sportsLeague%1").arg(chips - 1));
    focus(QStringLiteral("sportsLeague0"));
    press(Qt::Key_Left);
    EXPECT_EQ(focusedName(), QStringLiteral("hubSport"));
    press(Qt::Key_Left);
    EXPECT_EQ(focusedName(), QStringLiteral("hubBack"));

    // down from the header into the carousel, then on into the programme
    focus(QStringLiteral("hubSport"));
    press(Qt::Key_Down);
    QQuickItem *band = item(QStringLiteral("sportsFeatured"));
    ASSERT_NE(band, nullptr);
    EXPECT_TRUE(focusedIn(QStringLiteral("sportsFeatured"))) << focusedName().toStdString();
    for (int i = 0; i < 4 && focusedIn(QStringLiteral("sportsFeatured")); ++i)
        press(Qt::Key_Down);
    EXPECT_FALSE(focusedIn(QStringLiteral("sportsFeatured"))) << focusedName().toStdString();
    EXPECT_GT(window->activeFocusItem()->mapToScene(QPointF(0, 0)).y(), band->mapToScene(QPointF(0, band->height())).y() - 1);

    // the carousel's ends: a disabled arrow ignores Enter, and the arrows go on or let the key out
    focus(QStringLiteral("sportsCarouselNext"));
    const int cards = int(vm->property("featured").toList().size());
    for (int i = carouselIndex(vm); i < cards - 1; ++i) {
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return carouselIndex(vm) == i + 1; }, 5s));
    }
    key(Qt::Key_Return);
    QTest::qWait(100);
    EXPECT_EQ(carouselIndex(vm), cards - 1);
    shoot(QStringLiteral("hub-last-card"));
    expectNoTrap(Qt::Key_Right, "the next arrow at the last card");
    focus(QStringLiteral("sportsCarouselPrevious"));
    for (int i = carouselIndex(vm); i > 0; --i) {
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return carouselIndex(vm) == i - 1; }, 5s));
    }
    expectNoTrap(Qt::Key_Left, "the previous arrow at the first card");
    focus(QStringLiteral("sportsHeroWatch"));
    expectNoTrap(Qt::Key_Left, "the watch button");
    expectNoTrap(Qt::Key_Right, "the watch button");

    // the same walk mirrored
    setLanguage(QStringLiteral("arabic"));
    ASSERT_TRUE(waitUntil([&] { return (vm = hub()) != nullptr && item(QStringLiteral("hubBack")); }, 10s));
    focus(QStringLiteral("hubBack"));
    press(Qt::Key_Right);
    EXPECT_EQ(focusedName(), QStringLiteral("hubBack")) << "the start side is held, on the right in Arabic";
    press(Qt::Key_Left);
    EXPECT_EQ(focusedName(), QStringLiteral("hubSport"));
    press(Qt::Key_Left);
    EXPECT_EQ(focusedName(), QStringLiteral("sportsLeague0"));
    press(Qt::Key_Right);
    EXPECT_EQ(focusedName(), QStringLiteral("hubSport"));
    focus(QStringLiteral("sportsCarouselNext"));
    expectNoTrap(Qt::Key_Left, "the next arrow in Arabic");
    focus(QStringLiteral("sportsCarouselPrevious"));
    expectNoTrap(Qt::Key_Right, "the previous arrow in Arabic");
    shoot(QStringLiteral("hub-arabic-focus"));
    setLanguage(QStringLiteral("english"));
}

TEST_F(SportsHubFrameWindow, TheSportMenuChangesSportWithoutLeavingTheHub)
{
    QObject *vm = openHub();
    ASSERT_NE(vm, nullptr);
    const QVariantList sports = vm->property("sports").toList();
    ASSERT_GE(sports.size(), 2) << "the demo profile shows several sports";
    ASSERT_NE(waitForItem(QStringLiteral("hubSportChevron")), nullptr);
    shootAcross(QStringLiteral("hub"));

    focus(QStringLiteral("hubSport"));
    key(Qt::Key_Return);
    ASSERT_NE(waitForItem(QStringLiteral("hubSportMenu")), nullptr);
    // the hub's own sport is checked and focused
    int own = -1;
    for (int i = 0; i < sports.size(); ++i)
        if (sports[i].toMap().value("selected").toBool())
            own = i;
    ASSERT_GE(own, 0);
    ASSERT_TRUE(waitUntil([&] { return focusedName() == QStringLiteral("hubSportEntry%1").arg(own); }, 3s)) << focusedName().toStdString();
    shoot(QStringLiteral("hub-sport-menu"));
    // Escape closes it without a choice
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("hubSportMenu")) == nullptr; }, 3s));
    EXPECT_EQ(router->path(), QStringLiteral("/sports"));

    // another sport replaces the hub
    focus(QStringLiteral("hubSport"));
    key(Qt::Key_Return);
    ASSERT_NE(waitForItem(QStringLiteral("hubSportMenu")), nullptr);
    const int other = own == 0 ? 1 : 0;
    focus(QStringLiteral("hubSportEntry%1").arg(other));
    key(Qt::Key_Return);
    const QString route = sports[other].toMap().value("route").toString();
    ASSERT_TRUE(waitUntil([&] { return router->path() == route; }, 10s)) << router->path().toStdString();
    EXPECT_NE(waitForItem(QStringLiteral("hubSport"), 20s), nullptr);
}

TEST_F(SportsHubFrameWindow, TheFabricMovesOnlyWhileMotionIsAllowed)
{
    QObject *vm = openHub();
    ASSERT_NE(vm, nullptr);
    QQuickItem *fabric = waitForItem(QStringLiteral("sportsFabric"));
    ASSERT_NE(fabric, nullptr);
    EXPECT_TRUE(waitUntil([&] { return fabric->property("moving").toBool() && fabric->property("clockRunning").toBool(); }, 10s))
        << "animated " << fabric->property("animated").toBool() << ", failed " << fabric->property("programFailed").toBool()
        << ", graphics " << int(window->rendererInterface()->graphicsApi());
    EXPECT_FALSE(fabric->property("stillShown").toBool());
    // its clock moves it on
    const double before = fabric->property("time").toDouble();
    EXPECT_TRUE(waitUntil([&] { return fabric->property("time").toDouble() > before; }, 5s));

    // the lightest performance mode and reduced motion stop it on the still wash
    auto &performance = cells().read(performanceModeProvider.notifier());
    performance.setMode(PerformanceMode::animationsAndMemory);
    ASSERT_TRUE(waitUntil([&] { return !fabric->property("animated").toBool(); }, 5s));
    EXPECT_TRUE(fabric->property("stillShown").toBool());
    EXPECT_FALSE(fabric->property("clockRunning").toBool());
    EXPECT_NE(item(QStringLiteral("sportsHubTint")), nullptr);
    performance.setMode(PerformanceMode::off);
    ASSERT_TRUE(waitUntil([&] { return fabric->property("moving").toBool(); }, 5s));
    VisualEffects::instance()->setReducedMotion(true);
    EXPECT_TRUE(waitUntil([&] { return fabric->property("stillShown").toBool() && !fabric->property("clockRunning").toBool(); }, 5s));
    VisualEffects::instance()->setReducedMotion(false);
    EXPECT_TRUE(waitUntil([&] { return fabric->property("moving").toBool(); }, 5s));
}

TEST_F(SportsHubFrameWindow, AFabricProgramThatCannotLoadLeavesTheStillWashNeverBlack)
{
    // dark: the page colour is near black there, so a missing wash would show
    cells().read(appAppearanceModeProvider.notifier()).setMode(AppAppearanceMode::dark);
    SportsMarks::setFabricProgram(QStringLiteral("qrc:/TavoroTV/Sports/shaders/missing.frag.qsb"));
    const auto restore = qScopeGuard([] { SportsMarks::setFabricProgram(QStringLiteral("qrc:/TavoroTV/Sports/shaders/sports_fabric.frag.qsb")); });
    QObject *vm = openHub();
    ASSERT_NE(vm, nullptr);
    QQuickItem *fabric = waitForItem(QStringLiteral("sportsFabric"));
    ASSERT_NE(fabric, nullptr);
    ASSERT_FALSE(fabric->property("light").toBool());
    ASSERT_TRUE(waitUntil([&] { return fabric->property("programFailed").toBool(); }, 10s));
    EXPECT_TRUE(fabric->property("stillShown").toBool());
    EXPECT_FALSE(fabric->property("clockRunning").toBool());
    ASSERT_NE(item(QStringLiteral("sportsHubTint")), nullptr);
    const QColor upper = fabric->property("upper").value<QColor>();
    QImage shot;
    ASSERT_TRUE(waitUntil([&] {
        shot = window->grabWindow();
        const QColor top = shot.pixelColor(shot.width() / 2, 4);
        return std::abs(top.red() - upper.red()) + std::abs(top.green() - upper.green()) + std::abs(top.blue() - upper.blue()) < 24;
    }, 5s)) << "the top of the page shows the tint";
    const QColor top = shot.pixelColor(shot.width() / 2, 4);
    EXPECT_GT(top.red() + top.green() + top.blue(), 40) << "not black";
    shoot(QStringLiteral("hub-fabric-failed"));
}

TEST_F(SportsHubFrameWindow, TheHelpButtonOpensTheSportsHelpAndItsCloseControlClosesIt)
{
    QObject *vm = openHub();
    ASSERT_NE(vm, nullptr);
    click(waitForItem(QStringLiteral("hubHelp")));
    ASSERT_NE(waitForItem(QStringLiteral("sportsHelpClose")), nullptr);
    shoot(QStringLiteral("hub-help"));
    key(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return item(QStringLiteral("sportsHelpClose")) == nullptr; }, 5s));
    // by keys: the help button, then Escape
    focus(QStringLiteral("hubHelp"));
    key(Qt::Key_Return);
    ASSERT_NE(waitForItem(QStringLiteral("sportsHelpClose")), nullptr);
    key(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return item(QStringLiteral("sportsHelpClose")) == nullptr; }, 5s));
    EXPECT_EQ(router->path(), QStringLiteral("/sports"));
}

TEST_F(SportsHubFrameWindow, ArrowsWalkHeroDaysLinesAndTableToTheFullPageMirroredInArabic)
{
    QObject *vm = openHub();
    ASSERT_NE(vm, nullptr);
    ASSERT_TRUE(selectLeague(QStringLiteral("UEFA Champions League")));
    ASSERT_NE(waitForItem(QStringLiteral("sportsTableTab2")), nullptr) << "the cup's three groups";
    // the table below the programme
    window->resize(1024, 640);
    QTest::qWait(300);
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "arabic" : "english");
        setLanguage(arabic ? QStringLiteral("arabic") : QStringLiteral("english"));
        ASSERT_TRUE(waitUntil([&] { return (vm = hub()) != nullptr && item(QStringLiteral("sportsTableTab2")); }, 20s));
        const int toStart = arabic ? Qt::Key_Right : Qt::Key_Left;
        const int toEnd = arabic ? Qt::Key_Left : Qt::Key_Right;

        // the hero's watch button, then down to the day tabs
        focus(QStringLiteral("sportsHeroWatch"));
        ASSERT_TRUE(pressUntilIn(Qt::Key_Down, QStringLiteral("sportsDays"), 4)) << focusedName().toStdString();
        const int days = int(vm->property("days").toList().size());
        ASSERT_GE(days, 2);
        focus(QStringLiteral("sportsDay0"));
        press(Qt::Key_Up);
        EXPECT_EQ(focusedName(), QStringLiteral("sportsDay0")) << "Up stays on the tabs";
        press(toStart);
        EXPECT_EQ(focusedName(), QStringLiteral("sportsDay0")) << "the first tab holds the start side";
        press(toEnd);
        EXPECT_EQ(focusedName(), QStringLiteral("sportsDay1"));
        focus(QStringLiteral("sportsDay%1").arg(days - 1));
        press(toEnd);
        EXPECT_EQ(focusedName(), QStringLiteral("sportsDay%1").arg(days - 1)) << "the last tab holds the end side";
        // Enter on a tab chooses its day
        const int today = [&] {
            const QVariantList list = vm->property("days").toList();
            for (int i = 0; i < list.size(); ++i)
                if (list[i].toMap().value("selected").toBool())
                    return i;
            return -1;
        }();
        ASSERT_GE(today, 0);
        focus(QStringLiteral("sportsDay%1").arg(today));

        // down into the lines, which hold the sides
        press(Qt::Key_Down);
        ASSERT_TRUE(focusedName().startsWith(QStringLiteral("sportsLineFocus"))) << focusedName().toStdString();
        const QString line = focusedName();
        press(Qt::Key_Left);
        press(Qt::Key_Right);
        EXPECT_EQ(focusedName(), line) << "a line keeps the focus on Left and Right";

        // on down through the lines to the table card under them
        const int lines = int(vm->property("lines").toList().size());
        ASSERT_TRUE(pressUntilIn(Qt::Key_Down, QStringLiteral("sportsTable"), lines + 4)) << focusedName().toStdString();
        shoot(QStringLiteral("hub-keys-table") + (arabic ? QStringLiteral("-arabic") : QString()));

        // the table's tabs walk with the layout; at the row's ends the arrows go on or out, never trap
        focus(QStringLiteral("sportsTableTab0"));
        press(toEnd);
        EXPECT_EQ(focusedName(), QStringLiteral("sportsTableTab1")) << "the end side is the next group";
        focus(QStringLiteral("sportsTableTab0"));
        expectNoTrap(toStart, "the first group tab");
        focus(QStringLiteral("sportsTableTab2"));
        expectNoTrap(toEnd, "the last group tab");
        focus(QStringLiteral("sportsTableTab2"));
        key(Qt::Key_Return);
        EXPECT_TRUE(waitUntil([&] { QQuickItem *t = item(QStringLiteral("sportsTableTab2")); return t && t->property("selected").toBool(); }))
            << "Enter chooses the group";
        press(Qt::Key_Down);
        EXPECT_EQ(focusedName(), QStringLiteral("sportsTableFooter"));
        expectNoTrap(toStart, "the footer");
        expectNoTrap(toEnd, "the footer");

        // the footer pushes the whole table; the page takes the focus, Escape pops back to the hub
        focus(QStringLiteral("sportsTableFooter"));
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/sports/table"); }, 5s)) << router->path().toStdString();
        ASSERT_NE(waitForItem(QStringLiteral("sportsTablePageGroup2")), nullptr);
        ASSERT_TRUE(waitUntil([&] { return focusedName() == QStringLiteral("sportsTableBack"); }, 3s)) << focusedName().toStdString();
        press(toStart);
        press(Qt::Key_Up);
        EXPECT_EQ(focusedName(), QStringLiteral("sportsTableBack")) << "the back button holds Up and the start side";
        shoot(QStringLiteral("hub-keys-table-page") + (arabic ? QStringLiteral("-arabic") : QString()));
        key(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/sports") && !item(QStringLiteral("sportsTablePage")); }, 5s));
        EXPECT_TRUE(waitUntil([&] { QQuickItem *t = item(QStringLiteral("sportsTableTab2")); return t && t->property("selected").toBool(); }))
            << "the card is as it was";
        EXPECT_TRUE(waitUntil([&] { return focusedName() == QStringLiteral("sportsTableFooter"); }, 3s))
            << "the focus is back on the footer, not " << focusedName().toStdString();
    }
    setLanguage(QStringLiteral("english"));
    window->resize(1280, 800);
}

TEST_F(SportsHubFrameWindow, AFocusedLineKeepsItsFocusWhenTheProgrammeIsBuiltAgain)
{
    QObject *vm = openHub();
    ASSERT_NE(vm, nullptr);
    // another line's reminder changes the day's lines, so every line is made anew; late in the
    // day only a later day has a match still to come
    int row = -1;
    QString other;
    const QVariantList days = vm->property("days").toList();
    bool found = false;
    for (int day = 0; day < days.size() && !found; ++day) {
        QMetaObject::invokeMethod(vm, "selectDay", Q_ARG(int, days[day].toMap().value(QStringLiteral("day")).toInt()));
        ASSERT_TRUE(waitUntil([&] { return daySelected(vm, day); }));
        found = waitUntil([&] { return firstLineOfferingReminder(vm, row, other) && vm->property("lines").toList().size() >= 2; }, 5s);
    }
    ASSERT_TRUE(found) << "a match still to come";
    const int lines = int(vm->property("lines").toList().size());
    ASSERT_GE(lines, 2);
    const int focused = row == lines - 1 ? row - 1 : row + 1;
    focus(QStringLiteral("sportsLineFocus%1").arg(focused));
    const QString fixture = focusedFixture();
    ASSERT_FALSE(fixture.isEmpty());
    ASSERT_NE(fixture, other);
    QPointer<QQuickItem> before = window->activeFocusItem();
    QMetaObject::invokeMethod(vm, "toggleReminder", Q_ARG(QString, other));
    ASSERT_TRUE(waitUntil([&] { return before.isNull(); }, 5s)) << "the lines were made again";
    EXPECT_EQ(focusedFixture(), fixture) << "on " << focusedName().toStdString();
    QMetaObject::invokeMethod(vm, "toggleReminder", Q_ARG(QString, other));
}

} // namespace
} // namespace tavoro::testing
