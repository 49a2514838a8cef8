#include "sports_guide_cells.h"

#include "core/api/xtream_providers.h"
#include "core/api/xtream_throttle.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/catalog_store/catalog_compute_gate.h"
#include "core/profiles/active_profile.h"
#include "core/storage/local_storage.h"
#include "core/sports/sports_guide_apply.h"
#include "core/updates/app_update_cells.h"
#include "framework/caught.h"
#include "framework/clock.h"
#include "framework/time_limit.h"
#include "sports_data_cells.h"

namespace tavoro {

namespace {

constexpr std::chrono::milliseconds kGuideWait{1000};

SportsXmltvOpener xmltvOf(std::shared_ptr<XtreamService> service)
{
    return [service]() -> QCoro::Task<std::shared_ptr<XtreamByteStream>> { co_return co_await service->getXmltvStream(); };
}

} // namespace

const fw::Provider<std::shared_ptr<SportsGuideReads>> sportsGuideReadsProvider(
    [](fw::Ref &) { return std::make_shared<SportsGuideReads>(SportsGuideStore(LocalStorage::appDataDirectory().value_or(QString()))); },
    {.name = "sportsGuideReadsProvider"});

const fw::FutureProviderFamily<std::optional<SportsGuide>, SportsGuideRequest> sportsGuideProvider(
    [](fw::Ref &ref, const SportsGuideRequest &request) -> QCoro::Task<std::optional<SportsGuide>> {
        const std::optional<Credential> credential = ref.watch(credentialProvider);
        const std::shared_ptr<XtreamService> service = ref.watch(xtreamServiceProvider);
        if (!credential || !service || credential->isM3u() || !request.rule)
            co_return std::nullopt;
        const SportsGuideRequest asked = request;
        const std::shared_ptr<SportsGuideReads> reads = ref.watch(sportsGuideReadsProvider);
        const QString account = xtreamAccountKey(*credential);
        const std::optional<QString> buildKey = co_await appBuildKey(ref.container());
        co_return co_await reads->read(asked, buildKey, service.get(), xmltvOf(service), account);
    },
    {.name = "sportsGuideProvider", .autoDispose = true});

const fw::FutureProvider<SportsGuideInput> sportsGuideInputProvider(
    [](fw::Ref &ref) -> QCoro::Task<SportsGuideInput> {
        const SportsFixtureWindow window = co_await ref.watchAsync(sportsFixturesProvider);
        const QList<SportsMatch> matches = co_await ref.watchAsync(sportsMatchesProvider);
        co_return SportsGuideInput{window.fixtures, matches, footballGuideRule()};
    },
    {.name = "sportsGuideInputProvider", .autoDispose = true});

QCoro::Task<SportsGuideRequest> sportsGuideRequest(fw::Ref &ref, SportsGuideInput input)
{
    const QList<StreamItem> streams = co_await ref.watchAsync(liveStreamsCatalogProvider);
    const std::optional<QString> profile = ref.watch(activeProfileIdProvider);
    co_return SportsGuideRequest::of(input, streams, profile.value_or(QString()));
}

QCoro::Task<QList<SportsMatch>> sortMatchesOnGuide(fw::Ref &ref, SportsGuideInput input)
{
    if (input.fixtures.isEmpty() || !input.rule)
        co_return input.matches;
    const SportsGuideRequest request = co_await sportsGuideRequest(ref, input);
    const QList<StreamItem> streams = co_await ref.watchAsync(liveStreamsCatalogProvider);
    const auto sorted = [&](const std::optional<SportsGuide> &guide) {
        if (!guide || guide->isEmpty())
            return input.matches;
        return applySportsGuide(streams, input.fixtures, *guide, input.matches, fw::Clock::instance().now().toUTC(), *input.rule);
    };
    const auto cell = sportsGuideProvider(request);
    const fw::AsyncValue<std::optional<SportsGuide>> &now = ref.watch(cell);
    if (now.hasValue())
        co_return sorted(now.value());
    if (now.hasError())
        co_return input.matches;
    try {
        // the cell runs again when the guide comes later, and sorts then
        const auto guide = co_await fw::atMost(ref.watchAsync(cell), kGuideWait);
        co_return guide ? sorted(*guide) : input.matches;
    } catch (const fw::ClockStopped &) {
        throw;
    } catch (...) {
        co_return input.matches;
    }
}

const fw::FutureProvider<QList<SportsMatch>> sportsScreenMatchesProvider(
    [](fw::Ref &ref) -> QCoro::Task<QList<SportsMatch>> {
        SportsGuideInput input = co_await ref.watchAsync(sportsGuideInputProvider);
        co_return co_await sortMatchesOnGuide(ref, std::move(input));
    },
    {.name = "sportsScreenMatchesProvider", .autoDispose = true});

const fw::FutureProvider<bool> sportsGuideWarmupProvider(
    [](fw::Ref &ref) -> QCoro::Task<bool> {
        const std::optional<Credential> credential = ref.watch(credentialProvider);
        const std::shared_ptr<XtreamService> service = ref.watch(xtreamServiceProvider);
        if (!credential || !service || credential->isM3u())
            co_return true;
        if (!ref.watch(sportsEntryVisibleProvider))
            co_return true;
        fw::CancelToken disposed;
        ref.onDispose([disposed] { disposed.cancel(); });
        co_await awaitCatalogIsolateQuiet();
        if (disposed.isCancelled())
            co_return true;
        std::optional<SportsGuideInput> input;
        try {
            input = co_await ref.watchAsync(sportsGuideInputProvider);
        } catch (const fw::ClockStopped &) {
            throw;
        } catch (...) {
            fw::logCaught("tavoro.sports", "reading the football guide input");
        }
        if (disposed.isCancelled() || !input || input->fixtures.isEmpty())
            co_return true;
        const SportsGuideRequest request = co_await sportsGuideRequest(ref, *input);
        const std::optional<QString> buildKey = co_await appBuildKey(ref.container());
        if (disposed.isCancelled())
            co_return true;
        const std::shared_ptr<SportsGuideReads> reads = ref.read(sportsGuideReadsProvider);
        co_await reads->warm({request}, buildKey, disposed, service.get(), xmltvOf(service), xtreamAccountKey(*credential));
        co_return true;
    },
    {.name = "sportsGuideWarmupProvider", .autoDispose = true});

void retrySportsGuide(fw::ProviderContainer &container)
{
    container.read(sportsGuideReadsProvider)->forgetUnfinished();
    retrySportsData(container);
}

} // namespace tavoro
