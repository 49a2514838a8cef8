// The screen families of the app, in one list. The route table, the layers over every route,
// the services families serve each other and the cell overrides all come from this list; a new
// family adds its registration here and nowhere else in src/app.
#pragma once

#include "shared/feature_registration.h"

#include <QVariantList>

#include <vector>

namespace tavoro {

const std::vector<FeatureRegistration> &appFeatures();

// Every family's cell overrides.
std::vector<fw::Override> featureCellOverrides(const std::vector<FeatureRegistration> &features);

// Every family's layers, lowest first, as {"url", "z"} maps for the root window.
QVariantList featureOverlays(const std::vector<FeatureRegistration> &features);

// Runs every family's provide, then every install; undoes them in reverse order when it goes.
class InstalledFeatures {
public:
    InstalledFeatures(const std::vector<FeatureRegistration> &features, FeatureContext::Navigate go, FeatureContext::Navigate push,
                      fw::ProviderContainer &cells);
    ~InstalledFeatures();
    InstalledFeatures(const InstalledFeatures &) = delete;
    InstalledFeatures &operator=(const InstalledFeatures &) = delete;

    // The services some family needs and none serves (empty when the list is complete).
    QStringList missingServices() const { return m_services.missing(); }
    // A service the app itself asks for; empty when no family serves it.
    template <class Service>
    Service service() const
    {
        return m_services.find<Service>();
    }

private:
    FeatureServices m_services;
    std::vector<std::function<void()>> m_undo;
};

} // namespace tavoro
