/*
 * Keeps callbacks under increasing ids and calls them in order of registration, through one
 * instance shared by the whole application.
 */
#include "backend_session_revocation.h"

#include <vector>

namespace tavoro {

std::uint64_t BackendSessionRevocationNotifier::addListener(Listener listener)
{
    const std::uint64_t id = m_next++;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void BackendSessionRevocationNotifier::removeListener(std::uint64_t id)
{
    m_listeners.erase(id);
}

void BackendSessionRevocationNotifier::notifyListeners()
{
    // Ids are collected first because a callback may change the map; one removed meanwhile is
    // skipped by the lookup.
    std::vector<std::uint64_t> ids;
    for (const auto &[id, listener] : m_listeners)
        ids.push_back(id);
    for (std::uint64_t id : ids) {
        auto it = m_listeners.find(id);
        if (it != m_listeners.end()) {
            // The copy stays valid even if the callback removes itself.
            Listener copy = it->second;
            copy();
        }
    }
}

BackendSessionRevocationNotifier &backendSessionRevoked()
{
    static BackendSessionRevocationNotifier notifier;
    return notifier;
}

} // namespace tavoro
