/*
 * Collects the page sources of two routes up front, then on the first shown frame for which the
 * ready callback returns true starts one asynchronous component per source. The components are
 * deleted when the router reports a path beyond the entry pages. The destructor and the
 * application's aboutToQuit both finish loads still running.
 */
#include "start_page_warmup.h"

#include "entry_graphics_release.h"
#include "framework/router.h"
#include "shared/router/app_routes.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

namespace tavoro {

StartPageWarmup::StartPageWarmup(QQmlEngine &engine, fw::Router *router, std::function<bool()> ready, QQuickWindow *window)
    : QObject(window), m_engine(engine), m_router(router), m_ready(std::move(ready))
{
    if (!router || !window)
        return;
    for (const QString &location : {QString(approutes::profilePicker), QString(approutes::home)})
        for (const QUrl &source : router->pageSourcesOf(fw::Location::parse(location)))
            if (!m_sources.contains(source))
                m_sources.append(source);
    // The scene graph may emit frameSwapped on its render thread; queuing runs frameShown on this
    // object's thread, where the components must be made.
    m_frames = connect(window, &QQuickWindow::frameSwapped, this, &StartPageWarmup::frameShown, Qt::QueuedConnection);
    connect(router, &fw::Router::locationChanged, this, &StartPageWarmup::routerMoved);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &StartPageWarmup::completeLoads);
}

StartPageWarmup::~StartPageWarmup()
{
    completeLoads();
}

void StartPageWarmup::completeLoads()
{
    for (QQmlComponent *component : std::as_const(m_components))
        if (component->isLoading())
            QQmlComponent(&m_engine, component->url(), QQmlComponent::PreferSynchronous);
}

void StartPageWarmup::frameShown()
{
    // The connection stays until the start is ready, so each later frame asks again.
    if (m_started || !m_router || !m_ready())
        return;
    m_started = true;
    disconnect(m_frames);
    // a start that went past the entry pages has built them already
    if (!isEntryPath(m_router->path()))
        return;
    for (const QUrl &source : m_sources)
        m_components.append(new QQmlComponent(&m_engine, source, QQmlComponent::Asynchronous, this));
}

void StartPageWarmup::routerMoved()
{
    if (!m_router || m_router->path().isEmpty() || isEntryPath(m_router->path()))
        return;
    qDeleteAll(m_components);
    m_components.clear();
}

} // namespace tavoro
