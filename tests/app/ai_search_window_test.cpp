// The AI search page in the real window (Xvfb) against the demo stack: the keyboard alone opens
// it from the top bar, walks its controls (back, prompt, clear, submit, the examples, the result
// tiles) by Tab and the arrows, uses an example, searches, opens a result and closes the page;
// its effects stand still in the lightest performance mode and under reduced motion and move
// otherwise; screenshots idle, loading and with results, light and dark, English and Arabic, at
// 1024×640 and 1920×1080.
#include "app_window_test.h"
#include "core/prefs/appearance_preferences.h"
#include "fake_film_library.h"
#include "shared/visual_effects.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineF>
#include <QQuickItem>
#include <QTest>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

class AiSearchWindow : public AppWindowTest {
protected:
    void SetUp() override
    {
        panel.useFilmLibrary(60);
        panel.useShowLibrary(20);
        backend.setAiLibrary(60, 20);
        // three films of the panel's library answer every prompt, so the grid is known
        QJsonArray reply;
        const QList<fakes::FakeFilm> films = fakes::fakeFilmLibrary(60);
        for (int i : {3, 7, 12})
            reply.append(QJsonObject{{"kind", "movie"}, {"title_local", films[i].title}, {"title_original", films[i].title},
                                     {"year", films[i].year}});
        backend.setAiReply(reply);
        seedDemoAccount();
        shotSettle = 900ms;
        openWindow(QStringLiteral("ai_search"));
    }
    void TearDown() override
    {
        VisualEffects::instance()->setReducedMotion(false);
        if (app.session)
            cells().read(performanceModeProvider.notifier()).setMode(PerformanceMode::off);
        AppWindowTest::TearDown();
    }

    QQuickItem *screen() { return item(QStringLiteral("aiSearchScreen")); }
    QObject *vm() { return screen()->property("vm").value<QObject *>(); }
    QString status() { return screen() ? vm()->property("status").toString() : QString(); }
    QQuickItem *prompt() { return item(QStringLiteral("aiSearchPrompt")); }
    QQuickItem *firstTile()
    {
        QQuickItem *movies = item(QStringLiteral("aiSearchMovies"));
        for (QQuickItem *child : movies ? movies->childItems() : QList<QQuickItem *>())
            if (child->objectName().startsWith(QStringLiteral("ai-movie-")) && child->isVisible())
                return child;
        return nullptr;
    }

    // From the home page by the top bar's AI button; the reveal has finished when this returns.
    void openByMouse()
    {
        ASSERT_TRUE(clickUntil(QStringLiteral("navAiSearch"), [&] { return screen() != nullptr; })) << router->path().toStdString();
        ASSERT_TRUE(waitUntil([&] { return screen()->property("reveal").toDouble() >= 1; }, 5s));
    }
    void typeText(const QString &text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::qWait(keyPause.count());
    }
    // Pixels of the area clearly off the page's background (at its bottom-left corner).
    static int litPixels(const QImage &shot, const QRect &area)
    {
        const QColor background = shot.pixelColor(2, shot.height() - 3);
        int lit = 0;
        for (int y = area.top(); y <= area.bottom() && y < shot.height(); ++y)
            for (int x = area.left(); x <= area.right() && x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) + std::abs(c.blue() - background.blue()) > 30)
                    ++lit;
            }
        return lit;
    }
    // The property stays where it is for a while.
    bool staysPut(QObject *object, const char *property)
    {
        const QVariant before = object->property(property);
        QTest::qWait(400);
        return object->property(property) == before;
    }
};

TEST_F(AiSearchWindow, KeysAloneReachEveryControlUseAnExampleSearchOpenAResultAndClose)
{
    ASSERT_NO_FATAL_FAILURE(signInAndOpenProfile(QStringLiteral("Anna")));

    // open: Tab to the top bar's AI button, Enter
    ASSERT_TRUE(tabTo(QStringLiteral("navAiSearch")));
    key(Qt::Key_Return);
    ASSERT_NE(waitForItem(QStringLiteral("aiSearchScreen")), nullptr);
    EXPECT_EQ(router->path(), QStringLiteral("/ai-search"));
    EXPECT_GT(screen()->property("origin").toRectF().width(), 0) << "the reveal starts at the button";
    ASSERT_TRUE(waitUntil([&] { return screen()->property("reveal").toDouble() >= 1; }, 5s));
    ASSERT_TRUE(waitUntil([&] { return status() == QStringLiteral("examples"); }, 90s)) << status().toStdString();

    // Tab reaches back, the prompt, submit and the four examples, in that order
    for (const QString &name : {QStringLiteral("aiSearchBack"), QStringLiteral("aiSearchPrompt"), QStringLiteral("aiSearchSubmit"),
                                QStringLiteral("aiSearchExample1"), QStringLiteral("aiSearchExample2"),
                                QStringLiteral("aiSearchExample3"), QStringLiteral("aiSearchExample4")})
        ASSERT_TRUE(tabTo(name)) << name.toStdString();

    // arrows: up the examples into the prompt, down again, back up to the back button and down
    ASSERT_TRUE(tabTo(QStringLiteral("aiSearchExample1"), Qt::Key_Up));
    key(Qt::Key_Up);
    EXPECT_TRUE(focusedIn(QStringLiteral("aiSearchPrompt")));
    key(Qt::Key_Down);
    EXPECT_TRUE(focusedIn(QStringLiteral("aiSearchExample1")));
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_TRUE(focusedIn(QStringLiteral("aiSearchExample3")));

    // Enter uses the example: its text in the prompt, caret at the end, focus there; no search
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return focusedIn(QStringLiteral("aiSearchPrompt")); }, 2s));
    const QString example = prompt()->property("text").toString();
    EXPECT_TRUE(example.startsWith(QStringLiteral("The best "))) << example.toStdString();
    EXPECT_EQ(prompt()->property("cursorPosition").toInt(), example.size());
    EXPECT_EQ(status(), QStringLiteral("examples"));

    // with text the clear button joins the walk; Enter on it empties the prompt and focuses it
    ASSERT_TRUE(tabTo(QStringLiteral("aiSearchClear")));
    key(Qt::Key_Return);
    EXPECT_TRUE(prompt()->property("text").toString().isEmpty());
    EXPECT_TRUE(focusedIn(QStringLiteral("aiSearchPrompt")));

    // Enter in the prompt searches and takes the focus out of the field
    typeText(QStringLiteral("the latest comedies"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return status() == QStringLiteral("results"); }, 60s)) << status().toStdString();
    EXPECT_FALSE(prompt()->hasActiveFocus());
    ASSERT_NE(firstTile(), nullptr);

    // the results: down from the prompt to the first tile, along the row, up back to the prompt
    ASSERT_TRUE(tabTo(QStringLiteral("aiSearchPrompt")));
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn(firstTile()->objectName()));
    const QString first = firstTile()->objectName();
    key(Qt::Key_Up);
    EXPECT_TRUE(focusedIn(QStringLiteral("aiSearchPrompt")));
    ASSERT_TRUE(tabTo(first));
    shoot(QStringLiteral("results-tile-focused"));

    // Enter opens the film's page over the results; Escape brings the results back
    key(Qt::Key_Return);
    ASSERT_NE(waitForItem(QStringLiteral("vodMovieDetail"), 30s), nullptr);
    ASSERT_TRUE(waitUntil([&] {
        if (!item(QStringLiteral("vodMovieDetail")) && screen())
            return true;
        key(Qt::Key_Escape);
        QTest::qWait(300);
        return false;
    }, 20s));
    EXPECT_EQ(router->path(), QStringLiteral("/ai-search"));

    // Escape closes the page (the reveal run backwards) onto the home page
    ASSERT_TRUE(tabTo(QStringLiteral("aiSearchBack")));
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/"); }, 5s)) << router->path().toStdString();
    ASSERT_TRUE(waitUntil([&] { return screen() == nullptr; }, 3s));
}

// However the page is left (its back button, Escape, a location the app goes to, as when the
// session ends), the reveal runs backwards over the page now on top, which already has the
// keys; the orb flies in from the button while the page opens, and back while it closes onto
// the shell; the idle header folds up by its height, held to its bottom edge, when a search
// starts, and unfolds when it ends.
TEST_F(AiSearchWindow, LeftAnyWayThePageClosesByTheRevealTheOrbFliesAndTheHeaderFolds)
{
    ASSERT_NO_FATAL_FAILURE(signInAndOpenProfile(QStringLiteral("Anna")));

    // the flight: from the button's rectangle into the header's orb, hidden once landed; the
    // button's tip goes with the click instead of lying over the page as it opens
    // the top bar's parts come a few frames after the shell
    QQuickItem *navButton = waitForItem(QStringLiteral("navAiSearch"));
    ASSERT_NE(navButton, nullptr);
    QQuickItem *tip = nullptr;
    for (QQuickItem *child : navButton->childItems())
        if (child->property("wanted").isValid())
            tip = child;
    ASSERT_NE(tip, nullptr);
    QTest::mouseMove(window, navButton->mapToScene(QPointF(navButton->width() / 2, navButton->height() / 2)).toPoint());
    ASSERT_TRUE(waitUntil([&] { return tip->property("wanted").toBool(); }, 5s)) << "pointed at, the button shows its tip";
    // checked before any event is handled: the page is there, the button beneath still hovered
    click(navButton);
    ASSERT_NE(screen(), nullptr);
    EXPECT_FALSE(tip->property("wanted").toBool()) << "the tip still shows over the opening page";
    ASSERT_TRUE(waitUntil([&] { return screen()->property("reveal").toDouble() >= 1; }, 5s));
    ASSERT_TRUE(waitUntil([&] { return status() == QStringLiteral("examples"); }, 90s)) << status().toStdString();
    QQuickItem *flight = screen()->findChild<QQuickItem *>(QStringLiteral("aiSearchFlightOrb"));
    QQuickItem *headerOrb = item(QStringLiteral("aiSearchHeader"))->property("orb").value<QQuickItem *>();
    ASSERT_NE(flight, nullptr);
    EXPECT_FALSE(flight->isVisible()) << "landed";
    EXPECT_EQ(headerOrb->opacity(), 1);
    const QRectF button = screen()->property("origin").toRectF();
    const QRectF landing = headerOrb->mapRectToScene(QRectF(0, 0, headerOrb->width(), headerOrb->height()));
    screen()->setProperty("reveal", 0.02);
    QTest::qWait(50);
    EXPECT_TRUE(flight->isVisible());
    EXPECT_EQ(headerOrb->opacity(), 0) << "the flying orb stands in for the header's";
    QRectF box = flight->mapRectToScene(QRectF(0, 0, flight->width(), flight->height()));
    EXPECT_LT(QLineF(box.center(), button.center()).length(), 40) << "it sets off from the button";
    screen()->setProperty("reveal", 0.5);
    QTest::qWait(50);
    box = flight->mapRectToScene(QRectF(0, 0, flight->width(), flight->height()));
    EXPECT_GT(box.width(), button.width());
    EXPECT_LT(box.width(), landing.width());
    EXPECT_LT(QLineF(box.center(), landing.center()).length(), QLineF(button.center(), landing.center()).length());
    EXPECT_TRUE(window->grabWindow().save(shots + QStringLiteral("/orb-flight-halfway.png")));
    screen()->setProperty("reveal", 1);
    QTest::qWait(50);
    EXPECT_FALSE(flight->isVisible());
    EXPECT_EQ(headerOrb->opacity(), 1);

    // the header folds by its height, its content held to the bottom edge, and unfolds again
    backend.setAiDelay(3s);
    QQuickItem *header = item(QStringLiteral("aiSearchHeader"));
    QQuickItem *content = item(QStringLiteral("aiSearchHeaderContent"));
    const double full = header->height();
    ASSERT_GT(full, 100);
    click(prompt());
    typeText(QStringLiteral("a light comedy"));
    key(Qt::Key_Return);
    // the content follows the height: checked whenever it has moved midway
    const auto holdsToBottom = [&] { EXPECT_NEAR(content->y() + content->height() + 14, header->height(), 1.0); };
    const auto watch = QObject::connect(content, &QQuickItem::yChanged, header, [&] {
        if (header->height() > 0.05 * full && header->height() < 0.95 * full) {
            holdsToBottom();
            EXPECT_LT(header->opacity(), 1);
        }
    });
    ASSERT_TRUE(waitUntil([&] { return header->height() == 0; }, 3s));
    QObject::disconnect(watch);
    // a loaded machine may draw the whole fold in a frame or two: the midway look, set here
    header->setProperty("fold", 0.5);
    EXPECT_NEAR(header->height(), 0.5 * full, 1.0);
    holdsToBottom();
    EXPECT_NEAR(header->opacity(), 0.05 / 0.55, 1e-6) << "it fades over the fold's last 55 %";
    header->setProperty("fold", 0.0);
    EXPECT_FALSE(header->isVisible());
    click(item(QStringLiteral("aiSearchSubmit")));
    ASSERT_TRUE(waitUntil([&] { return header->height() == full && header->opacity() == 1; }, 3s)) << header->height();

    // left by the back button: the orb flies back onto the button while the disc shrinks
    click(item(QStringLiteral("aiSearchBack")));
    EXPECT_EQ(router->path(), QStringLiteral("/")) << "the location changes at once";
    ASSERT_NE(screen(), nullptr) << "the page stays while it closes";
    EXPECT_TRUE(screen()->property("departing").toBool());
    EXPECT_TRUE(screen()->property("flies").toBool()) << "back onto the shell, whose bar holds the button";
    ASSERT_TRUE(waitUntil([&] { return screen() == nullptr; }, 3s));

    // left by a location the app goes to: no flight (no button there), the reveal all the same,
    // and the new page has the keys at once
    ASSERT_NO_FATAL_FAILURE(openByMouse());
    router->go(QStringLiteral("/settings"));
    ASSERT_NE(screen(), nullptr);
    QQuickItem *leaving = screen();
    EXPECT_TRUE(leaving->property("departing").toBool());
    EXPECT_FALSE(leaving->hasActiveFocus());
    EXPECT_FALSE(leaving->property("flies").toBool());
    const double start = leaving->property("reveal").toDouble();
    // a loaded machine may run the whole close in a frame or two
    ASSERT_TRUE(waitUntil([&] { return !screen() || screen()->property("reveal").toDouble() < start; }, 3s));
    if (screen()) {
        EXPECT_FALSE(screen()->findChild<QQuickItem *>(QStringLiteral("aiSearchFlightOrb"))->isVisible());
        EXPECT_TRUE(window->grabWindow().save(shots + QStringLiteral("/leaving-for-settings.png")));
    }
    ASSERT_TRUE(waitUntil([&] { return screen() == nullptr; }, 3s));
    EXPECT_EQ(router->path(), QStringLiteral("/settings"));
}

TEST_F(AiSearchWindow, EffectsStandStillInTheLightestModeAndUnderReducedMotionAndMoveOtherwise)
{
    ASSERT_NO_FATAL_FAILURE(signInAndOpenProfile(QStringLiteral("Anna")));
    backend.setAiDelay(4s);
    struct Case {
        const char *name;
        PerformanceMode mode;
        bool reducedMotion;
        bool moves;
    };
    for (const Case &c : {Case{"lightest mode", PerformanceMode::animationsAndMemory, false, false},
                          Case{"reduced motion", PerformanceMode::off, true, false},
                          Case{"full effects", PerformanceMode::off, false, true}}) {
        SCOPED_TRACE(c.name);
        cells().read(performanceModeProvider.notifier()).setMode(c.mode);
        VisualEffects::instance()->setReducedMotion(c.reducedMotion);
        ASSERT_NO_FATAL_FAILURE(openByMouse());
        ASSERT_TRUE(waitUntil([&] { return status() == QStringLiteral("examples"); }, 90s)) << status().toStdString();

        QQuickItem *orb = item(QStringLiteral("aiSearchOrb"));
        QQuickItem *particles = item(QStringLiteral("aiSearchParticleField"));
        ASSERT_NE(orb, nullptr);
        ASSERT_NE(particles, nullptr);
        EXPECT_EQ(orb->property("moving").toBool(), c.moves);
        EXPECT_EQ(staysPut(orb, "phase"), !c.moves);
        EXPECT_EQ(particles->property("moving").toBool(), c.moves);
        EXPECT_EQ(staysPut(particles, "drift"), !c.moves);
        EXPECT_GT(particles->property("field").value<QObject *>()->property("dotCount").toInt(), 100) << "a still picture is drawn";
        // and shows: the motes light pixels of the page's empty left side
        EXPECT_GT(litPixels(window->grabWindow(), QRect(0, 100, 250, window->height() - 200)), 20);

        // a search: the motes gather and the halo lights, at once and still, or over time and moving
        click(prompt());
        typeText(QStringLiteral("a light comedy"));
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return status() == QStringLiteral("loading"); }, 5s));
        QObject *halo = item(QStringLiteral("aiGatheredHalo"))->property("halo").value<QObject *>();
        QQuickItem *label = item(QStringLiteral("aiSearchLoadingLabel"));
        if (!c.moves) {
            EXPECT_EQ(particles->property("gather").toDouble(), 1) << "gathering happens at once";
            EXPECT_EQ(halo->property("presence").toDouble(), 1) << "the halo shows at once";
            EXPECT_FALSE(halo->property("moving").toBool());
            EXPECT_TRUE(staysPut(halo, "motion"));
            EXPECT_FALSE(label->property("moving").toBool());
            EXPECT_TRUE(staysPut(label, "sheen"));
            EXPECT_TRUE(staysPut(item(QStringLiteral("aiSearchPromptBar")), "glowPhase"));
            EXPECT_GT(halo->property("field").value<QObject *>()->property("dotCount").toInt(), 1000);
        } else {
            EXPECT_LT(particles->property("gather").toDouble(), 1);
            ASSERT_TRUE(waitUntil([&] { return halo->property("presence").toDouble() >= 1; }, 3s)) << "lit and arrived";
            EXPECT_TRUE(halo->property("moving").toBool());
            EXPECT_FALSE(staysPut(halo, "motion"));
            EXPECT_TRUE(label->property("moving").toBool());
            EXPECT_FALSE(staysPut(item(QStringLiteral("aiSearchPromptBar")), "glowPhase"));
            EXPECT_EQ(particles->property("gather").toDouble(), 1);
            EXPECT_FALSE(particles->property("moving").toBool()) << "gathered motes stop drifting";
        }
        // stop: the halo goes (at once when still) and the motes come back
        click(item(QStringLiteral("aiSearchSubmit")));
        ASSERT_TRUE(waitUntil([&] { return status() == QStringLiteral("examples"); }, 5s));
        if (!c.moves)
            EXPECT_EQ(halo->property("presence").toDouble(), 0);
        ASSERT_TRUE(waitUntil([&] { return halo->property("presence").toDouble() == 0 && !halo->property("moving").toBool(); }, 3s));
        router->go(QStringLiteral("/"));
        ASSERT_TRUE(waitUntil([&] { return screen() == nullptr; }, 5s));
    }
}

TEST_F(AiSearchWindow, ScreenshotsIdleLoadingAndResults)
{
    ASSERT_NO_FATAL_FAILURE(signInAndOpenProfile(QStringLiteral("Anna")));
    // the reveal caught halfway: the disc growing from the button over the darkened home page
    ASSERT_NO_FATAL_FAILURE(openByMouse());
    screen()->setProperty("reveal", 0.45);
    QTest::qWait(300);
    EXPECT_TRUE(window->grabWindow().save(shots + QStringLiteral("/reveal-halfway.png")));
    screen()->setProperty("reveal", 1);
    ASSERT_TRUE(waitUntil([&] { return status() == QStringLiteral("examples"); }, 90s)) << status().toStdString();
    shootAcross(QStringLiteral("idle"));

    // long enough for the shots; the fake answers one request at a time, so the next search
    // waits until this answer has gone out
    backend.setAiDelay(25s);
    QElapsedTimer asked;
    asked.start();
    click(prompt());
    typeText(QStringLiteral("the latest comedies"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return status() == QStringLiteral("loading"); }, 5s));
    QTest::qWait(2500);
    shootAcross(QStringLiteral("loading"));
    click(item(QStringLiteral("aiSearchSubmit")));
    ASSERT_TRUE(waitUntil([&] { return status() == QStringLiteral("examples"); }, 5s));

    backend.setAiDelay(0ms);
    QTest::qWait(int(std::max<qint64>(0, 26000 - asked.elapsed())));
    // the prompt starts empty on every visit of the page (a language switch builds it anew)
    click(prompt());
    typeText(QStringLiteral("the latest comedies"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return status() == QStringLiteral("results"); }, 60s)) << status().toStdString();
    shootAcross(QStringLiteral("results"));
}

} // namespace
} // namespace tavoro::testing
