// What one screen family brings to the app, in one object: its routes (with the page each shows,
// or the placeholder while the page is planned), the layers it puts over every route, the
// services it serves other families and the ones it needs, and its cell overrides. The app keeps
// one list of these and builds its route table, its overlays and its wiring from that list.
#pragma once

#include "framework/cells.h"
#include "framework/router_routes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <any>
#include <functional>
#include <map>
#include <typeindex>
#include <vector>

namespace tavoro {

// The page properties of a match; the cells are the app's.
using FeatureRouteArguments = std::function<QVariantMap(const fw::RouteMatch &match, fw::ProviderContainer &cells)>;

struct FeatureRoute {
    // planned: the page is not built yet and the route shows a placeholder titled for it
    enum class Page { built, planned };

    QString path;       // a route pattern from shared/router/app_routes.h
    QString page;       // the page under qrc:/TavoroTV/, e.g. "Auth/TavoroAccountScreen.qml"
    QString titleKey;   // message key of the placeholder's title
    Page state{Page::built};
    // The route this one is stacked on (its full pattern); the path is then relative to it.
    QString parent;
    // The shell tab this route is the root of; -1: a full-screen route outside the shell.
    int branch{-1};
    // None: every path and query value under its own name.
    FeatureRouteArguments arguments;
    // A full-screen route gone to over the shell keeps the shell under it (fw::RouteDef's).
    bool keepsShellBelow{false};
};

// A layer over every route (a family's dialog layer, a transition), above the pages; toasts go
// through the one ToastHost the app places itself (shared/toast_service.h).
struct FeatureOverlay {
    QString component; // under qrc:/TavoroTV/, e.g. "Profiles/ProfileOpenOverlay.qml"
    int z{0};
};

// The services families serve each other, by type (the types live in shared/feature_services.h):
// every family provides first, then every family installs and takes what it needs.
class FeatureServices {
public:
    template <class Service>
    void provide(Service service)
    {
        m_services[std::type_index(typeid(Service))] = std::move(service);
    }
    // The service, or an empty one (recorded as missing) when no family serves it.
    template <class Service>
    Service need()
    {
        const auto it = m_services.find(std::type_index(typeid(Service)));
        if (it == m_services.end()) {
            m_missing.append(QString::fromLatin1(Service::kName));
            return {};
        }
        return std::any_cast<Service>(it->second);
    }
    // The service, or an empty one when no family serves it and the asker can do without.
    template <class Service>
    Service find() const
    {
        const auto it = m_services.find(std::type_index(typeid(Service)));
        return it == m_services.end() ? Service{} : std::any_cast<Service>(it->second);
    }
    QStringList missing() const { return m_missing; }

private:
    std::map<std::type_index, std::any> m_services;
    QStringList m_missing;
};

// What a family is handed when the app starts: the app's cells, its router's moves and the
// services of the other families.
struct FeatureContext {
    using Navigate = std::function<void(const QString &location)>;

    fw::ProviderContainer &cells;
    Navigate go;   // replaces the current location
    Navigate push; // adds one on top
    FeatureServices &services;
};

struct FeatureRegistration {
    QString name;
    QList<FeatureRoute> routes;
    QList<FeatureOverlay> overlays;
    // Cells the family serves in place of their defaults, from the app's start.
    std::function<std::vector<fw::Override>()> cellOverrides;
    // Serves the family's services to the others (before any family installs).
    std::function<void(FeatureContext &context)> provide;
    // Connects the family to the app and to the services it needs; returns how to undo that
    // (run before the cells go).
    std::function<std::function<void()>(FeatureContext &context)> install;
};

} // namespace tavoro
