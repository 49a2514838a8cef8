// A segment build that no client waits for any more ends at its next upstream read, so that
// abandoned builds never keep the build slots from the viewers still watching.
#pragma once

#include "core/relay/relay_source.h"

#include <chrono>
#include <functional>
#include <future>
#include <string>

namespace tavoro::relay {

// Raised by the reads of a build that was abandoned; such a build is never kept.
class RelayAbandoned : public RelayUpstreamError {
public:
    using RelayUpstreamError::RelayUpstreamError;
};

// Set on a build's thread for its duration: upstream reads made there ask `abandoned` every
// kEvery while they wait, and end with RelayAbandoned once it says so.
class AbandonWatch {
public:
    static constexpr std::chrono::milliseconds kEvery{200};

    explicit AbandonWatch(std::function<bool()> abandoned);
    ~AbandonWatch();
    AbandonWatch(const AbandonWatch &) = delete;
    AbandonWatch &operator=(const AbandonWatch &) = delete;

    // False on a thread without a watch.
    static bool abandonedHere();
    static void throwIfAbandoned();

private:
    std::function<bool()> m_abandoned;
    AbandonWatch *m_outer;
};

// Waits for a build another request started, giving up when `gone` says the waiting client has
// left (RelayAbandoned). A build the others abandoned in the meantime is reported the same way.
template <typename T>
const T &awaitShared(const std::shared_future<T> &future, const std::function<bool()> &gone)
{
    while (future.wait_for(AbandonWatch::kEvery) != std::future_status::ready)
        if (gone())
            throw RelayAbandoned("client gone");
    return future.get();
}

} // namespace tavoro::relay
