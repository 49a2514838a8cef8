// Frame cost of a page of 40 glass cards scrolling in a real window, per performance mode:
// each iteration moves the page and waits for the window to swap the frame. The lightest mode
// (no blur, no glow, no marquee motion, no resting card shadows) must cost at most a third of
// the richest per frame.
#include "app/app_entry.h"
#include "window_bench_main.h"
#include "shared/category_picker_model.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSurfaceFormat>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

// The cards lie in 8 columns and 5 rows: 5 * 260 + 4 * 16 = 1364 px, so the content is 1564 px
// high. The flick alias on the Window is how the C++ side reaches the Flickable.
const char *const kGlassPageQml = R"(
import QtQuick
import QtQuick.Window
import TavoroTV.Shared

Window {
    width: 1280; height: 800; visible: true
    color: Theme.background
    property alias flick: flick
    Item {
        id: ambient
        anchors.fill: parent
        Repeater {
            model: 6
            Rectangle {
                required property int index
                x: index * 230 - 80; y: (index % 3) * 220 - 60
                width: 420; height: 420; radius: 210; opacity: 0.4
                color: ["#ff6b3d", "#3d7bff", "#1fbf8f"][index % 3]
            }
        }
        Component.onCompleted: GlassBackdrop.layer = ambient
    }
    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: grid.height + 200
        Grid {
            id: grid
            x: 28; y: 28
            columns: 8
            spacing: 16
            Repeater {
                model: 40
                GlassCard {
                    required property int index
                    width: 140; height: 260
                    raised: true
                    hoverScale: 1.045
                    TvAwareBackdropBlur {
                        anchors.fill: parent
                        sigma: 16
                        radius: Theme.borderRadius
                    }
                    ShapeSurface {
                        anchors.fill: parent
                        radius: Theme.borderRadius
                        color: Theme.monoOverlay(0.08)
                        borderWidth: 1
                        borderColor: Theme.monoOverlay(0.12)
                    }
                    MarqueeText {
                        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 10 }
                        height: 18
                        text: "A title long enough to slide sideways in its card " + index
                    }
                }
            }
        }
    }
}
)";

// The pointers are null until glassPage() fills them. flick is an item inside window, so it is
// valid only as long as the window is.
struct GlassPage {
    QQmlApplicationEngine engine;
    QQuickWindow *window{nullptr};
    QObject *effects{nullptr};
    QQuickItem *flick{nullptr};
};

// Built on the first call and shared by every mode, so the runs differ in the mode and not in the
// page. The object is never deleted, so the reference stays valid until the process ends.
GlassPage &glassPage()
{
    static GlassPage *page = [] {
        auto *p = new GlassPage;
        p->window = openBenchWindow(p->engine, kGlassPageQml, "GlassPage.qml");
        // QML singletons exist once per engine, so this must come from the engine that loaded the
        // page: setting a property on another engine's instance would not reach these cards.
        p->effects = p->engine.singletonInstance<QObject *>(qmlTypeId("TavoroTV.Shared", 1, 0, "VisualEffects"));
        p->flick = p->window->property("flick").value<QQuickItem *>();
        return p;
    }();
    return *page;
}

// Moves the page one step and returns when the window has swapped the frame.
void glassScrollOneFrame(GlassPage &page, int step)
{
    bool swapped = false;
    const auto connection = QObject::connect(page.window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    const qreal range = page.flick->property("contentHeight").toReal() - page.window->height();
    // At a window height of 800 the range is 1564 - 800 = 764: step 109 gives 763, step 110 wraps
    // from 770 to 6. The lower bound of 1 keeps fmod from a zero divisor, which would give NaN.
    page.flick->setProperty("contentY", std::fmod(step * 7.0, std::max(1.0, range)));
    // Asks for a frame even when contentY keeps its value, as with step 0 on a page still at the
    // top; otherwise the wait below could have no swap to end it.
    page.window->update();
    while (!swapped)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The lambda holds a reference to the local flag, so the connection must not outlive this
    // call.
    QObject::disconnect(connection);
}

// Keyed by mode and read in main() after the runs. If the library repeats a mode with more
// iterations, the last run's figure replaces the earlier one.
std::map<int, double> g_msPerFrame;

void BM_GlassCardsScroll(benchmark::State &state)
{
    GlassPage &page = glassPage();
    const int mode = int(state.range(0));
    page.effects->setProperty("performanceMode", mode);
    for (int i = 0; i < 20; ++i) // settle: layers built for the mode
        glassScrollOneFrame(page, i);
    // Starts over for each mode, so all of them scroll through the same positions.
    int step = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        glassScrollOneFrame(page, ++step);
    // Nanoseconds to milliseconds, then per frame: 1.2e9 ns over 60 frames is 20 ms.
    const double ms = double(timer.nsecsElapsed()) / 1e6 / std::max<qint64>(1, state.iterations());
    state.counters["ms_per_frame"] = ms;
    g_msPerFrame[mode] = ms;
}
// 0: every effect, 1: fewer animations, 2: the lightest
BENCHMARK(BM_GlassCardsScroll)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(1.0);


// Typing into the category picker over 3,000 categories: one filter pass per keystroke
// (names are normalised once per list). Aim: under 5 ms per keystroke.
void BM_PickerFilterPerKeystroke(benchmark::State &state)
{
    std::vector<tavoro::PickerEntry> entries;
    const QStringList words{QStringLiteral("Sports"), QStringLiteral("Séries"), QStringLiteral("Kids"),
                            QStringLiteral("News"), QStringLiteral("Documentaries"), QStringLiteral("Music")};
    // Entry 13, for example, is named "Séries | 13 HD (6)".
    for (int i = 0; i < 3000; ++i)
        entries.push_back({QString::number(i), QStringLiteral("%1 | %2 HD (%3)").arg(words[i % 6]).arg(i).arg(i % 7)});
    tavoro::CategoryPickerModel model;
    // Called once ahead of the loop, so handing over the list is not part of the time per
    // keystroke.
    model.setRequest(entries, {}, 3, std::nullopt);
    const QString typed = QStringLiteral("series hd 1");
    int i = 0;
    for (auto _ : state) {
        // The query grows from 1 to 11 characters and then starts again: i = 0 gives "s", i = 10
        // the whole text, i = 11 "s" once more.
        model.applyQuery(typed.left(1 + i % typed.size()));
        ++i;
    }
}
BENCHMARK(BM_PickerFilterPerKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    int rc = 0;
    runWindowBenchmarks(argc, argv, [&rc] {
        // A command-line filter can leave a mode out. Without both figures there is no ratio, and
        // rc stays 0.
        if (g_msPerFrame.count(0) && g_msPerFrame.count(2)) {
            const double ratio = g_msPerFrame[0] / std::max(1e-6, g_msPerFrame[2]);
            std::printf("glass cards: richest %.2f ms, lightest %.2f ms per frame, %.1fx cheaper (aim: 3x)\n",
                        g_msPerFrame[0], g_msPerFrame[2], ratio);
            // 12 ms against 4 ms is 3.0 and passes; 10 ms against 4 ms is 2.5 and makes the exit
            // code 1.
            rc = ratio >= 3.0 ? 0 : 1;
        }
    });
    return rc;
}
