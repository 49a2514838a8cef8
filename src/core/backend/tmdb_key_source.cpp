#include "tmdb_key_source.h"

#include "backend_session_notifier.h"
#include "core/tmdb/tmdb_cells.h"
#include "tavoro_backend_client.h"

namespace tavoro {

fw::Override backendTmdbKeySourceOverride()
{
    return tmdbKeySourceProvider.overrideWith([](fw::Ref &ref) -> TmdbKeySource {
        // the client is read at call time: a new session may replace it
        fw::ProviderContainer *container = &ref.container();
        return [container]() -> QCoro::Task<QString> {
            const std::shared_ptr<TavoroBackendClient> client = container->read(tavoroBackendClientProvider);
            co_return co_await client->getTmdbApiKey();
        };
    });
}

} // namespace tavoro
