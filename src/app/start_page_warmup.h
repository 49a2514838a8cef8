// The pages a start leads to, loaded and compiled on the QML engine's loader thread while the
// intro plays: the first navigation to each then only makes its objects, instead of reading and
// linking its types on the UI thread between the intro's end and the home page. Then, once the
// shell has settled, the same for the pages opened from it whose types are the most to read.
#pragma once

#include "framework/clock.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class QQmlComponent;
class QQmlEngine;
class QQuickWindow;

namespace tavoro {

namespace fw {
class Router;
}

// The profile picker's, the shell's and the home page's components, asked for at the first frame
// once the start is ready (the first page is built by then, so its types never wait on these
// in the loader thread); they are let go once the router is past the entry pages (the pages hold
// their own by then). The settings (with its hidden categories) and the offline library are asked
// for once the router has been past the entry pages for kLaterSettle, and kept: read on the UI
// thread, their types held the first open for 15-17 ms.
class StartPageWarmup : public QObject {
public:
    // past the profile's opening and the home page's first rails
    static constexpr fw::Millis kLaterSettle{3000};

    // window: the start's pages are asked for at its first frame once ready() holds; without
    // one, only the later pages are loaded.
    StartPageWarmup(QQmlEngine &engine, fw::Router *router, std::function<bool()> ready, QQuickWindow *window);
    ~StartPageWarmup() override;

    // The pages asked for, whether or not the loads have started (for tests).
    QList<QUrl> sources() const { return m_sources; }
    bool started() const { return m_started; }
    QList<QUrl> laterSources() const { return m_laterSources; }
    // The later pages asked for so far, loading or loaded.
    QList<QUrl> laterLoads() const;

private:
    void frameShown();
    void routerMoved();
    void loadLater();
    // Loads still under way end here, on this thread: the engine's cache is cleared at the exit,
    // and clearing it under the loader thread's work crashed that thread.
    void completeLoads();

    QQmlEngine &m_engine;
    QPointer<fw::Router> m_router;
    std::function<bool()> m_ready;
    QList<QUrl> m_sources;
    QList<QQmlComponent *> m_components;
    QList<QUrl> m_laterSources;
    QList<QQmlComponent *> m_later;
    fw::Timer m_laterSettle;
    QMetaObject::Connection m_frames;
    bool m_started{false};
};

} // namespace tavoro
