/*
 * Fills the sports guide cache before a sports screen asks for it. The cell waits until the
 * catalogue work is quiet, collects the guide input of each shown sport, turns the usable ones
 * into requests and passes them all to one SportsGuideReads::warm() call, so they can share
 * downloads. Its cancel token is checked after the waits and handed on to warm(), so discarding or
 * rebuilding the cell ends the work early.
 */
#include "sports_guide_warmup.h"

#include "core/api/xtream_providers.h"
#include "core/catalog_store/catalog_compute_gate.h"
#include "core/updates/app_update_cells.h"
#include "framework/caught.h"
#include "framework/clock.h"
#include "formula1_cricket_cells.h"
#include "league_cells.h"
#include "sports_guide_cells.h"
#include "sports_recommendation_cells.h"

namespace tavoro {

namespace {

QCoro::Task<SportsGuideInput> inputCell(fw::Ref &ref, SportsEntry entry)
{
    switch (entry) {
    case SportsEntry::football: co_return co_await ref.watchAsync(sportsGuideInputProvider);
    case SportsEntry::formula1: co_return co_await ref.watchAsync(formula1GuideInputProvider);
    case SportsEntry::cricket: co_return co_await ref.watchAsync(cricketGuideInputProvider);
    default: break;
    }
    // An entry that is neither one of the three above nor a league gets an empty input, which the
    // warm-up drops for having no fixtures.
    const std::optional<SportKind> league = leagueOfEntry(entry);
    if (!league)
        co_return SportsGuideInput{};
    co_return co_await ref.watchAsync(leagueGuideInputProvider(*league));
}

// Joins the names into one string that select can compare by value. The order counts, so
// rearranging the sports changes it too.
QString entryNames(const QList<SportsEntry> &entries)
{
    QStringList names;
    for (const SportsEntry e : entries)
        names << sectionName(e);
    return names.join(u' ');
}

} // namespace

QCoro::Task<std::optional<SportsGuideInput>> sportsEntryGuideInput(fw::Ref &ref, SportsEntry entry)
{
    try {
        co_return co_await inputCell(ref, entry);
    } catch (const fw::ClockStopped &) {
        // A stopped clock must end the whole warm-up and not pass for a sport without input.
        throw;
    } catch (const std::exception &) {
        // one sport that cannot be read does not keep the others' guides cold
        fw::logCaught("tavoro.sports", "reading a sport's guide input for the warm-up");
    }
    co_return std::nullopt;
}

const fw::FutureProvider<bool> sportsGuideWarmupProvider(
    [](fw::Ref &ref) -> QCoro::Task<bool> {
        const std::optional<Credential> credential = ref.watch(credentialProvider);
        const std::shared_ptr<XtreamService> service = ref.watch(xtreamServiceProvider);
        if (!credential || !service || credential->isM3u())
            co_return true;
        // runs again only when the shown sports change, not on every rebuild of the list
        ref.select(sportsEntriesShownProvider, [](const QList<SportsEntry> &entries) { return entryNames(entries); });
        // Read and not watched, because the select above already subscribes to the part that
        // matters. Watching here would run the warm-up on every rebuild of the list.
        const QList<SportsEntry> entries = ref.read(sportsEntriesShownProvider);
        if (entries.isEmpty())
            co_return true;
        // The dispose callback and warm() hold copies of this token, and cancelling one is seen by
        // all.
        fw::CancelToken disposed;
        ref.onDispose([disposed] { disposed.cancel(); });
        co_await awaitCatalogIsolateQuiet();
        if (disposed.isCancelled())
            co_return true;
        // every sport's input is asked for at once; one that fails counts as absent
        std::vector<QCoro::Task<std::optional<SportsGuideInput>>> asked;
        // Tasks start when they are created, so this loop sets every input loading before the next
        // one waits for them in turn.
        for (const SportsEntry entry : entries)
            asked.push_back(sportsEntryGuideInput(ref, entry));
        QList<SportsGuideInput> inputs;
        for (auto &task : asked)
            if (std::optional<SportsGuideInput> input = co_await std::move(task); input && !input->fixtures.isEmpty() && input->rule)
                inputs.append(std::move(*input));
        if (disposed.isCancelled() || inputs.isEmpty())
            co_return true;
        QList<SportsGuideRequest> requests;
        // A request without guide channels could match no programme, so it is left out and does
        // not take up one of the places in a pass.
        for (const SportsGuideInput &input : inputs)
            if (SportsGuideRequest request = co_await sportsGuideRequest(ref, input); !request.guideIds.isEmpty())
                requests.append(std::move(request));
        if (disposed.isCancelled() || requests.isEmpty())
            co_return true;
        const std::optional<QString> buildKey = co_await appBuildKey(ref.container());
        if (disposed.isCancelled())
            co_return true;
        const std::shared_ptr<SportsGuideReads> reads = ref.read(sportsGuideReadsProvider);
        const auto open = [service]() -> QCoro::Task<std::shared_ptr<XtreamByteStream>> { co_return co_await service->getXmltvStream(); };
        // The service pointer serves as the source identity: a read made with the same service and
        // account key finds these entries or joins their open pass.
        co_await reads->warm(requests, buildKey, disposed, service.get(), open, xtreamAccountKey(*credential));
        co_return true;
    },
    {.name = "sportsGuideWarmupProvider", .autoDispose = true});

} // namespace tavoro
