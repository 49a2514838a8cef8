#include "catalog_cold_window.h"

#include "core/catalog_store/catalog_compute_gate.h"
#include "framework/clock.h"

#include <memory>

namespace tavoro {

namespace {

constexpr fw::Millis kColdWindowPoll{2000};

}  // namespace

QCoro::Task<bool> awaitCatalogSettled(fw::Ref &ref)
{
    // Set before the caller's next rebuild and on disposal; ref is not touched once it is set.
    auto stale = std::make_shared<bool>(false);
    ref.onDispose([stale] { *stale = true; });
    fw::ProviderContainer *container = &ref.container();
    const auto windowOpen = [&] { return container->read(catalogColdWindowProvider).open; };
    for (;;) {
        while (windowOpen()) {
            // ends as the quiet wait below does, with ClockStopped when background waits end
            co_await fw::Clock::instance().delay(kColdWindowPoll, fw::backgroundWaits());
            if (*stale)
                co_return false;
        }
        co_await awaitCatalogIsolateQuiet();
        if (*stale)
            co_return false;
        if (!windowOpen())
            co_return true;
    }
}

template class fw::detail::ValueNode<CatalogColdWindowState>;
template class fw::detail::NotifierNode<CatalogColdWindowNotifier, void>;
template class fw::detail::SingleProvider<fw::detail::NotifierNode<CatalogColdWindowNotifier, void>>;

}  // namespace tavoro
