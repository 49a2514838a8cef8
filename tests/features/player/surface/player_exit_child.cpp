// Child of the player exit test: plays a file in a window, lets the page go first (its picture's
// render context kept for the player's end), closes the player and quits right after, as a user
// who leaves the player and closes the app at once. Exits 0 when the quit neither hangs nor
// leaves the player half ended; the sanitized build's leak check reports anything left.
#include "core/libmpv/libmpv_loader.h"
#include "features/player/engine/mpv_core.h"
#include "features/player/engine/mpv_playback_engine.h"
#include "features/player/engine/playback_engine.h"
#include "gl_driver_kept.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>

#include <qcoro/qcorotask.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

using namespace tavoro;
using tavoro::testing::keepGlDriverLoaded;

namespace {

bool waitFor(QQuickWindow *window, const std::function<bool()> &done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) {
        if (window)
            window->grabWindow();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return done();
}

} // namespace

// argv: the file, then how the player goes: "closed" (its end under way at the quit),
// "deleted" (deleted without its end) or "core" (a bare player whose end is reported after the
// quit began).
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    if (argc < 3 || !libmpv::load())
        return 2;
    const char *mode = argv[2];
    MpvPlaybackEngine::setOptionOverrides({{"ao", "null"}});
    if (std::strcmp(mode, "core") == 0) {
        std::shared_ptr<MpvCore> core = MpvCore::create();
        if (!core)
            return 3;
        core->shutdown(MpvCore::End::offThread);
        core.reset();
        // the end runs on its thread and reports to a player nobody holds any more
        libmpv::finishLoading();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return 0;
    }
    auto window = std::make_unique<QQuickWindow>();
    window->resize(320, 240);
    auto engine = std::make_unique<MpvPlaybackEngine>(AudioPreset::original, std::nullopt, false, 32.0);
    std::unique_ptr<QQuickItem> page(engine->buildSurface(VideoAspectMode::stretch, 1.0));
    page->setParentItem(window->contentItem());
    page->setSize(window->size());
    window->show();
    const std::shared_ptr<MpvCore> core = engine->core();
    if (!waitFor(window.get(), [&] { return core->hasRenderContext(); }, 10000))
        return 3;
    auto open = [](PlaybackEngine &e, QString file) -> QCoro::Task<> { co_await e.open(file); }(*engine, QString::fromLocal8Bit(argv[1]));
    if (!waitFor(window.get(), [&] { return engine->hasShownFirstFrame(); }, 10000))
        return 3;
    page.reset();
    if (!waitFor(window.get(), [&] { return core->renderContextKept(); }, 5000))
        return 4;
    std::optional<QCoro::Task<>> end;
    if (std::strcmp(mode, "closed") == 0)
        end.emplace(engine->dispose());
    else
        engine.reset();
    // the app's close: the ends under way finish while the window still draws, then it goes
    const bool ended = libmpv::waitForEnds(std::chrono::seconds(5));
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    engine.reset();
    libmpv::finishLoading();
    keepGlDriverLoaded();
    if (!ended || !core->destroyed() || core->hasRenderContext()) {
        std::fprintf(stderr, "player_exit_child: ended %d, handle ended %d, render context left %d\n", int(ended),
                     int(core->destroyed()), int(core->hasRenderContext()));
        return 5;
    }
    return 0;
}
