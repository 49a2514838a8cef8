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
    if (!router)
        return;
    const auto sourcesOf = [router](std::initializer_list<QLatin1String> locations) {
        QList<QUrl> out;
        for (const QLatin1String location : locations)
            for (const QUrl &source : router->pageSourcesOf(fw::Location::parse(location)))
                if (!out.contains(source))
                    out.append(source);
        return out;
    };
    m_laterSources = sourcesOf({approutes::settings, approutes::hiddenCategories, approutes::offlineLibrary});
    connect(router, &fw::Router::locationChanged, this, &StartPageWarmup::routerMoved);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &StartPageWarmup::completeLoads);
    if (window) {
        m_sources = sourcesOf({approutes::profilePicker, approutes::home});
        m_frames = connect(window, &QQuickWindow::frameSwapped, this, &StartPageWarmup::frameShown, Qt::QueuedConnection);
    }
    routerMoved();
}

StartPageWarmup::~StartPageWarmup()
{
    completeLoads();
}

void StartPageWarmup::completeLoads()
{
    for (const QList<QQmlComponent *> *list : {&m_components, &m_later})
        for (QQmlComponent *component : *list)
            if (component->isLoading())
                QQmlComponent(&m_engine, component->url(), QQmlComponent::PreferSynchronous);
}

QList<QUrl> StartPageWarmup::laterLoads() const
{
    QList<QUrl> out;
    for (const QQmlComponent *component : m_later)
        out.append(component->url());
    return out;
}

void StartPageWarmup::frameShown()
{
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
    if (!m_router || m_router->path().isEmpty() || isEntryPath(m_router->path())) {
        // the profile's pages are being built: the later loads wait for the shell again
        m_laterSettle.stop();
        return;
    }
    qDeleteAll(m_components);
    m_components.clear();
    if (m_later.isEmpty() && !m_laterSettle.isActive())
        m_laterSettle.start(kLaterSettle, [this] { loadLater(); });
}

void StartPageWarmup::loadLater()
{
    // a page opened meanwhile has its types in the engine's cache already: asking again costs nothing
    for (const QUrl &source : std::as_const(m_laterSources))
        m_later.append(new QQmlComponent(&m_engine, source, QQmlComponent::Asynchronous, this));
}

} // namespace tavoro
