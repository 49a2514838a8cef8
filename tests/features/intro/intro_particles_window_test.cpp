// The intro in a real window (Xvfb): its particles and ripple at three moments (swirling in,
// landing with the glow, the ripple rings running out from the lit mark), its bloom's pixels,
// and the whole intro on the fake clock at three moments; its clock starts at its first frame
// shown; once ended, its cover is let go.
#include "app/app_entry.h"
#include "qml_harness.h"
#include "test_support.h"
#include "window_shots.h"

#include "features/intro/intro_timeline.h"
#include "framework/clock.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace tavoro::testing {

namespace {
const QByteArray kIntroHost = R"(
import QtQuick
import TavoroTV.Intro
Rectangle {
    width: 1280
    height: 800
    color: "black"
    IntroParticleLayer { objectName: "particles"; anchors.fill: parent; t: 0 }
}
)";

const QByteArray kGateHost = R"(
import QtQuick
import TavoroTV.Intro
Rectangle {
    width: 1280
    height: 800
    color: "#3060a0"
    IntroGate {
        objectName: "introGate"
        anchors.fill: parent
        soundEnabled: false
        Rectangle { objectName: "underIntro"; anchors.fill: parent; color: "#3060a0" }
    }
}
)";

// Runs the fake clock in frame steps until the intro's time reaches ms (or stops moving).
void runIntroTo(fw::FakeClock &clock, QObject *gate, double ms)
{
    for (int i = 0; i < 1000 && gate->property("t").toDouble() < ms; ++i)
        clock.advance(std::chrono::milliseconds(16));
}

// The bloom's colour added over black at a distance r (in radii) from its centre.
QColor expectedBloom(double r, double strength)
{
    struct Stop { double at, red, green, blue, alpha; };
    const Stop inner{0, 255, 255, 255, 0.45}, middle{0.45, 255, 127, 166, 0.2}, outer{1, 255, 127, 166, 0};
    const auto [a, b] = r < 0.45 ? std::pair{inner, middle} : std::pair{middle, outer};
    const double f = std::clamp((r - a.at) / (b.at - a.at), 0.0, 1.0);
    const double alpha = r >= 1 ? 0 : (a.alpha + (b.alpha - a.alpha) * f) * strength;
    auto channel = [&](double x, double y) { return int(std::lround((x + (y - x) * f) * alpha)); };
    return QColor(channel(a.red, b.red), channel(a.green, b.green), channel(a.blue, b.blue));
}

const QByteArray kBloomHost = R"(
import QtQuick
Rectangle {
    width: 800
    height: 600
    color: "black"
    // a grey band under the right half: the bloom adds its light to what is there
    Rectangle { x: 400; y: 0; width: 400; height: 600; color: "#404040" }
    ShaderEffect {
        objectName: "bloom"
        x: 400 - 250; y: 300 - 250; width: 500; height: 500
        property real strength: 1
        fragmentShader: "qrc:/TavoroTV/Intro/shaders/introbloom.frag.qsb"
    }
}
)";

} // namespace

TEST(IntroGateWindow, BloomIsARadialGradientOfLightAddedOverWhatIsUnderIt)
{
    auto harness = openTestWindow(kBloomHost);
    ASSERT_TRUE(harness);
    QQuickItem *bloom = harness->find(QStringLiteral("bloom"));
    ASSERT_TRUE(bloom);
    const QPointF centre(400, 300);
    const double radius = 250;
    for (const double strength : {1.0, std::exp(-2.5)}) {
        bloom->setProperty("strength", strength);
        waitUntil([] { return false; }, std::chrono::milliseconds(300));
        const QImage shot = harness->window()->grabWindow().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(shot.isNull());
        const double dpr = shot.devicePixelRatio();
        // the same colour in every direction at the same distance, down to the rim; on the grey
        // half the grey and the bloom add up
        for (const double r : {0.0, 0.2, 0.45, 0.6, 0.8, 0.95, 1.05}) {
            const QColor bloomed = expectedBloom(r, strength);
            for (const QPointF direction : {QPointF(-1, 0), QPointF(-0.6, -0.8), QPointF(0.6, 0.8), QPointF(1, 0)}) {
                const QPointF at = centre + direction * r * radius;
                const int under = at.x() >= 400 ? 0x40 : 0;
                const QColor got = shot.pixelColor(int(at.x() * dpr), int(at.y() * dpr));
                EXPECT_NEAR(got.red(), std::min(255, under + bloomed.red()), 3) << "strength " << strength << " r " << r;
                EXPECT_NEAR(got.green(), std::min(255, under + bloomed.green()), 3) << "strength " << strength << " r " << r;
                EXPECT_NEAR(got.blue(), std::min(255, under + bloomed.blue()), 3) << "strength " << strength << " r " << r;
            }
        }
    }
    EXPECT_TRUE(harness->errors().isEmpty()) << harness->errors().toStdString();
}

// In the intro the bloom is a disc 0.95 of the mark's height in radius around the mark's centre:
// swelling to 35 % from 1100 to 1400 ms, full at 1400, then fading; faint during the hold.
TEST(IntroGateWindow, BloomStandsAroundTheMarkAndFades)
{
    fw::ScopedFakeClock clock;
    auto harness = openTestWindow(kGateHost);
    ASSERT_TRUE(harness);
    QObject *gate = harness->find(QStringLiteral("introGate"));
    QQuickItem *bloom = harness->find(QStringLiteral("introBloom"));
    ASSERT_TRUE(gate && bloom);
    const double scale = 800 * 0.32 / 84.83; // the mark stands 32 % of the window's height
    struct Moment {
        double t;
        double strength;
    };
    for (const Moment &m : {Moment{1000, 0.0}, Moment{1250, 0.175}, Moment{1404, 1.0}, Moment{2200, std::exp(-2.5)}}) {
        runIntroTo(*clock, gate, m.t);
        const double t = gate->property("t").toDouble();
        EXPECT_NEAR(bloom->property("strength").toDouble(), m.strength, 0.05) << t;
        EXPECT_EQ(bloom->isVisible(), m.strength >= 0.01) << t;
        EXPECT_NEAR(bloom->width() / 2, 84.83 * 0.95 * scale, 0.5);
        const QPointF centre = bloom->mapToScene(QPointF(bloom->width() / 2, bloom->height() / 2));
        EXPECT_NEAR(centre.x(), 640, 0.5);
        EXPECT_NEAR(centre.y(), 400, 0.5);
    }
}

// The intro as it plays while the app gets ready: particles swirling in, the mark lit in its
// bloom with the ripple running out, and the hold with its faint bloom; then the fly-through.
TEST(IntroGateWindow, ShotsAtItsMoments)
{
    fw::ScopedFakeClock clock;
    auto harness = openTestWindow(kGateHost);
    ASSERT_TRUE(harness);
    WindowShots shots(*harness, QStringLiteral("intro-gate"));
    QObject *gate = harness->find(QStringLiteral("introGate"));
    ASSERT_TRUE(gate);
    for (const auto &[t, name] : {std::pair{700.0, "swirl"}, {1480.0, "bloom"}, {2200.0, "hold"}}) {
        runIntroTo(*clock, gate, t);
        shots.shoot(QLatin1String(name));
    }
    gate->setProperty("ready", true);
    runIntroTo(*clock, gate, 2650);
    shots.shoot(QStringLiteral("fly-through"));
    runIntroTo(*clock, gate, 3050);
    clock->advance(std::chrono::milliseconds(100));
    EXPECT_FALSE(harness->findVisible(QStringLiteral("introCover")));
    EXPECT_TRUE(harness->errors().isEmpty()) << harness->errors().toStdString();
}

// On a slow start the window draws its first frame well after the intro is built: the intro
// waits at its beginning until that frame is shown, then plays from there.
TEST(IntroGateWindow, ItsClockStartsAtItsFirstFrameShown)
{
    fw::ScopedFakeClock clock;
    prepareViews();
    QmlHarness harness;
    QQmlComponent component(&harness.engine());
    component.setData(kGateHost, QUrl(QStringLiteral("qrc:/harness/Gate.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    QObject *root = component.create();
    ASSERT_TRUE(root);
    QObject *gate = root->findChild<QObject *>(QStringLiteral("introGate"));
    ASSERT_TRUE(gate);
    QObject *timeline = gate->property("timeline").value<QObject *>();
    clock->advance(std::chrono::milliseconds(1500));
    EXPECT_EQ(gate->property("t").toDouble(), 0);
    EXPECT_FALSE(timeline->property("finished").toBool());

    ASSERT_TRUE(harness.adopt(root));
    const auto playing = QVariant::fromValue(IntroTimeline::Phase::Playing);
    ASSERT_TRUE(waitUntil([&] { return timeline->property("phase") == playing; }));
    clock->advance(std::chrono::milliseconds(700));
    EXPECT_NEAR(gate->property("t").toDouble(), 700, 20);
    EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().toStdString();
}

// Once the intro has ended its cover never shows again: the cover and everything drawing on it
// (the mark picture, the particles, the shaders) are let go instead of staying hidden behind the
// app, whether the intro played or was turned off.
TEST(IntroGateWindow, LetsGoOfItsCoverOnceEnded)
{
    const QStringList drawn{QStringLiteral("introCover"), QStringLiteral("introFlyThrough"),
                            QStringLiteral("introParticles"), QStringLiteral("introBloom"), QStringLiteral("introMark")};
    for (const bool played : {true, false}) {
        SCOPED_TRACE(played ? "played" : "turned off");
        fw::ScopedFakeClock clock;
        QByteArray host = kGateHost;
        if (!played)
            host.replace("soundEnabled: false", "soundEnabled: false; enabled: false");
        auto harness = openTestWindow(host);
        ASSERT_TRUE(harness);
        QObject *gate = harness->find(QStringLiteral("introGate"));
        ASSERT_TRUE(gate);
        std::vector<QPointer<QQuickItem>> items;
        if (played) {
            runIntroTo(*clock, gate, 1480);
            for (const QString &name : drawn) {
                items.emplace_back(harness->find(name));
                EXPECT_TRUE(items.back()) << name.toStdString();
            }
            gate->setProperty("ready", true);
            runIntroTo(*clock, gate, 3050);
            clock->advance(std::chrono::milliseconds(100));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(gate->property("timeline").value<QObject *>()->property("finished").toBool());
        for (const QString &name : drawn)
            EXPECT_FALSE(harness->find(name)) << name.toStdString();
        for (const QPointer<QQuickItem> &item : items)
            EXPECT_TRUE(item.isNull()) << "still alive: " << (item ? item->objectName().toStdString() : std::string());
        EXPECT_TRUE(harness->findVisible(QStringLiteral("underIntro")));
        EXPECT_TRUE(harness->errors().isEmpty()) << harness->errors().toStdString();
    }
}

TEST(IntroParticlesWindow, SwirlLandingAndRipple)
{
    auto harness = openTestWindow(kIntroHost);
    ASSERT_TRUE(harness);
    WindowShots shots(*harness, QStringLiteral("intro-particles"));
    QQuickItem *layer = harness->find(QStringLiteral("particles"));
    ASSERT_TRUE(layer);
    int previous = -1;
    for (const auto &[t, name] : {std::pair{650.0, "swirl"}, {1300.0, "landing"}, {1480.0, "ripple"}, {2300.0, "after"}}) {
        layer->setProperty("t", t);
        const int count = layer->property("dotCount").toInt();
        if (t < 2250)
            EXPECT_GT(count, 0) << name;
        else
            EXPECT_EQ(count, 0);
        EXPECT_NE(count, previous);
        previous = count;
        shots.shoot(QLatin1String(name));
    }
}

} // namespace tavoro::testing
