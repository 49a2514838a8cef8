// The pages a start leads to, loaded and compiled on the QML engine's loader thread while the
// intro plays: the first navigation to each then only makes its objects, instead of reading and
// linking its types on the UI thread between the intro's end and the home page.
#pragma once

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
// their own by then).
class StartPageWarmup : public QObject {
public:
    StartPageWarmup(QQmlEngine &engine, fw::Router *router, std::function<bool()> ready, QQuickWindow *window);
    ~StartPageWarmup() override;

    // The pages asked for, whether or not the loads have started (for tests).
    QList<QUrl> sources() const { return m_sources; }
    bool started() const { return m_started; }

private:
    void frameShown();
    void routerMoved();
    // Loads still under way end here, on this thread: the engine's cache is cleared at the exit,
    // and clearing it under the loader thread's work crashed that thread.
    void completeLoads();

    QQmlEngine &m_engine;
    QPointer<fw::Router> m_router;
    std::function<bool()> m_ready;
    QList<QUrl> m_sources;
    QList<QQmlComponent *> m_components;
    QMetaObject::Connection m_frames;
    bool m_started{false};
};

} // namespace tavoro
