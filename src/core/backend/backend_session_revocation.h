// The application-wide signal that the account session was cleared because the backend
// definitively refused its refresh token. A plain listener list without state.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

namespace tavoro {

class BackendSessionRevocationNotifier {
public:
    using Listener = std::function<void()>;
    std::uint64_t addListener(Listener listener);
    void removeListener(std::uint64_t id);
    // Calls every listener registered now; listeners may add or remove listeners meanwhile.
    void notifyListeners();
    std::size_t listenerCount() const { return m_listeners.size(); }

private:
    std::uint64_t m_next{1};
    std::map<std::uint64_t, Listener> m_listeners;
};

BackendSessionRevocationNotifier &backendSessionRevoked();

} // namespace tavoro
