#include "core/relay/relay_abandon.h"

namespace tavoro::relay {

namespace {
thread_local AbandonWatch *t_watch = nullptr;
} // namespace

AbandonWatch::AbandonWatch(std::function<bool()> abandoned) : m_abandoned(std::move(abandoned)), m_outer(t_watch)
{
    t_watch = this;
}

AbandonWatch::~AbandonWatch()
{
    t_watch = m_outer;
}

bool AbandonWatch::abandonedHere()
{
    // an inner build is abandoned with the request that started the outer one
    for (AbandonWatch *w = t_watch; w; w = w->m_outer)
        if (w->m_abandoned && w->m_abandoned())
            return true;
    return false;
}

void AbandonWatch::throwIfAbandoned()
{
    if (abandonedHere())
        throw RelayAbandoned("no client waits for this build");
}

} // namespace tavoro::relay
