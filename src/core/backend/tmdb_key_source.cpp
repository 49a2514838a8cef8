/*
 * Connects the TMDB cells to the backend: the API key is fetched through the current backend
 * client, and the API, video site and image addresses come from the backend configuration, with
 * unset entries leaving the existing values alone.
 */
#include "tmdb_key_source.h"

#include "backend_session_notifier.h"
#include "core/models/tmdb_image_host.h"
#include "core/tmdb/tmdb_cells.h"
#include "tavoro_backend_client.h"

namespace tavoro {

fw::Override backendTmdbKeySourceOverride()
{
    return tmdbKeySourceProvider.overrideWith([](fw::Ref &ref) -> TmdbKeySource {
        // the client is read at call time: a new session may replace it
        fw::ProviderContainer *container = &ref.container();
        return [container]() -> QCoro::Task<QString> {
            // The shared pointer keeps this client alive until the key arrives, even if the cell
            // is rebuilt meanwhile.
            const std::shared_ptr<TavoroBackendClient> client = container->read(tavoroBackendClientProvider);
            co_return co_await client->getTmdbApiKey();
        };
    });
}

namespace {
std::optional<QString> configuredRoot(const BackendConfiguration &configuration, const QString &key)
{
    auto url = configuredEndpointUrl(configuration, key);
    // Callers append paths that start with a slash: root// becomes root, and the API base then
    // root/3.
    while (url && url->endsWith(QLatin1Char('/')))
        url->chop(1);
    return url;
}

std::optional<QString> configuredTmdbRoot(const BackendConfiguration &configuration)
{
    return configuredRoot(configuration, backendconfigkeys::tmdbUrl);
}
} // namespace

fw::Override backendTmdbEndpointsOverride()
{
    return tmdbEndpointsProvider.overrideWith([](fw::Ref &ref) {
        TmdbEndpoints endpoints;
        // Watched, so a changed configuration rebuilds the endpoints.
        const BackendConfiguration &configuration = ref.watch(backendConfigurationProvider);
        if (const auto url = configuredTmdbRoot(configuration))
            endpoints.apiBase = QUrl(*url + QStringLiteral("/3"));
        if (const auto url = configuredRoot(configuration, backendconfigkeys::videoSiteUrl))
            endpoints.videoSiteBase = QUrl(*url);
        return endpoints;
    });
}

void applyConfiguredTmdbImageHost(const BackendConfiguration &configuration)
{
    // Images use the same root as the API, but without the /3.
    if (const auto url = configuredTmdbRoot(configuration))
        setTmdbImageBaseUrl(*url);
}

} // namespace tavoro
