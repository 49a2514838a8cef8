// A cell's place in the dependency graph and the handle its build receives (Ref).
// Included through cells.h; see there for how cells are used.
#pragma once

#include "clock.h"

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavoro::fw {

class ProviderContainer;
class Ref;
namespace detail {
template<typename V> class ChangeAwaiter;
}

struct CellOptions {
    // Shown in error messages ("counterProvider").
    const char *name = nullptr;
    // Discard the cell when nothing watches, listens to or keeps it alive ...
    bool autoDispose = false;
    // ... after this long without any (only with autoDispose).
    Millis disposeDelay{0};
};

// Misuse of cells: a cycle, state set during a build, use of a disposed cell, a missing override.
class CellError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};
class CellCycleError final : public CellError {
public:
    using CellError::CellError;
};

// How a build that is still waiting ends when its cell is rebuilt or disposed first: the wait
// throws this, the build unwinds and whatever it would have given is dropped, so no coroutine
// stays parked for ever. Not a std::exception, so that a build's own catch of std::exception
// does not take it for a failure to recover from.
struct BuildSuperseded {};

// A container.listen() registration; closing or destroying it stops the callbacks.
class Subscription {
public:
    Subscription() = default;
    Subscription(Subscription &&other) noexcept { *this = std::move(other); }
    Subscription &operator=(Subscription &&other) noexcept;
    Subscription(const Subscription &) = delete;
    Subscription &operator=(const Subscription &) = delete;
    ~Subscription() { close(); }

    void close();
    bool isActive() const { return m_node != nullptr && !m_life.expired(); }

private:
    friend class ProviderContainer;
    template<typename> friend class detail::ChangeAwaiter;
    Subscription(std::weak_ptr<void> life, Ref *node, std::uint64_t id) : m_life(std::move(life)), m_node(node), m_id(id) {}

    std::weak_ptr<void> m_life;
    Ref *m_node{nullptr};
    std::uint64_t m_id{0};
};

// Keeps an auto-dispose cell alive until closed or destroyed.
class KeepAliveLink {
public:
    KeepAliveLink() = default;
    KeepAliveLink(KeepAliveLink &&other) noexcept { *this = std::move(other); }
    KeepAliveLink &operator=(KeepAliveLink &&other) noexcept;
    KeepAliveLink(const KeepAliveLink &) = delete;
    KeepAliveLink &operator=(const KeepAliveLink &) = delete;
    ~KeepAliveLink() { close(); }

    void close();
    bool isActive() const { return m_node != nullptr && !m_life.expired(); }

private:
    friend class Ref;
    KeepAliveLink(std::weak_ptr<void> life, Ref *node) : m_life(std::move(life)), m_node(node) {}

    std::weak_ptr<void> m_life;
    Ref *m_node{nullptr};
};

// Replaces a provider's build inside one container; made by provider.overrideWith...().
class Override {
public:
    Override(std::uint32_t providerId, std::shared_ptr<const void> build) : m_providerId(providerId), m_build(std::move(build)) {}
    std::uint32_t providerId() const { return m_providerId; }
    const std::shared_ptr<const void> &build() const { return m_build; }

private:
    std::uint32_t m_providerId;
    std::shared_ptr<const void> m_build;
};

namespace detail {

// Identity and options shared by every kind of provider and family.
class ProviderBase {
public:
    explicit ProviderBase(CellOptions options);
    std::uint32_t id() const { return m_id; }
    const CellOptions &options() const { return m_options; }
    std::string displayName() const;

private:
    std::uint32_t m_id;
    CellOptions m_options;
};

class SelectorBase {
public:
    virtual ~SelectorBase() = default;
    // Re-derives from the source's new value; true when the derived value differs.
    virtual bool changed(const Ref &source) = 0;
};

struct Edge {
    Ref *source{nullptr};
    std::uint32_t slot{0}; // index of the backlink in source->m_dependents
    bool plain{false};     // watched whole: any change rebuilds
    std::vector<std::unique_ptr<SelectorBase>> selectors;
};

// A source's view of an edge: the reader and the edge's index in its m_deps (or, with kOldEdge,
// in m_oldDeps while the reader rebuilds).
struct Backlink {
    Ref *reader;
    std::uint32_t edge;
};
inline constexpr std::uint32_t kOldEdge = 0x80000000u;

enum class Freshness : std::uint8_t { Clean, Check, Dirty };

template<typename V> class ValueNode;
template<typename T> class AsyncNodeBase;
template<typename T> class StateHolder;

} // namespace detail

// What a build (and a notifier) uses to reach other cells. It is the cell's own node, so it lives
// exactly as long as the cell.
class Ref {
public:
    Ref(const Ref &) = delete;
    Ref &operator=(const Ref &) = delete;
    virtual ~Ref();

    // Value of another cell; this cell rebuilds when it changes. Returns a reference that stays
    // valid until that cell changes (copy it to keep it).
    template<typename P> decltype(auto) watch(const P &provider);
    // Value (or, for p.notifier(), the notifier) without a dependency.
    template<typename P> decltype(auto) read(const P &provider);
    // Rebuilds this cell only when fn(value) changes; returns fn(value).
    template<typename P, typename F> auto select(const P &provider, F &&fn);
    // Callback on change while this build is current; fn(next) or fn(const V *previous, next).
    template<typename P, typename F> void listen(const P &provider, F &&fn, bool fireImmediately = false);
    // Waits for an asynchronous cell to settle (data or error) and watches it. Throws
    // BuildSuperseded when this cell is rebuilt or disposed first.
    template<typename P> auto watchAsync(const P &provider);
    // For a build with nothing to give until a cell it watches changes: waits until this cell is
    // rebuilt or disposed, then throws BuildSuperseded.
    auto untilRebuilt();

    template<typename P> void invalidate(const P &provider);
    void invalidateSelf();
    // Runs before the next rebuild and when the cell is disposed.
    void onDispose(std::function<void()> fn);
    // Keeps an auto-dispose cell alive until the link is closed.
    KeepAliveLink keepAlive();
    bool mounted() const { return !m_disposed; }
    ProviderContainer &container() const;
    std::string displayName() const;

protected:
    Ref(ProviderContainer &container, const detail::ProviderBase &origin, const void *familyKey);

    // Stores the build's result (calls commit()/commitError()).
    virtual void performBuild() = 0;
    virtual void storeError(std::exception_ptr error) = 0;
    // Calls the listeners of a change that happened since the last flush.
    virtual void deliver() = 0;
    virtual void removeListener(std::uint64_t id) = 0;
    // Async nodes with a running build keep their memory until it finishes.
    virtual bool orphanIfRunning() { return false; }

    // Graph bookkeeping after a committed change (marks dependents, queues listeners).
    void markChanged();
    // A state set from outside a build: checks it is allowed.
    void checkExternalSet() const;
    void flushContainer();
    void listenerAdded();
    void listenerRemoved();
    void throwIfDisposed() const;
    const void *familyKey() const { return m_familyKey; }

    ProviderContainer *m_container;
    const detail::ProviderBase *m_origin;
    std::exception_ptr m_error;
    std::uint32_t m_listenerCount{0};
    bool m_pendingNotify{false};

private:
    friend class ProviderContainer;
    friend class Subscription;
    friend class KeepAliveLink;
    template<typename V> friend class detail::ValueNode;
    template<typename T> friend class detail::StateHolder;

    std::size_t linkTo(Ref *source, bool plain);
    void unlink(detail::Edge &edge);
    detail::Edge &edgeAt(std::uint32_t index) { return index & detail::kOldEdge ? m_oldDeps[index & ~detail::kOldEdge] : m_deps[index]; }
    void runDisposers();
    bool isUnused() const { return m_listenerCount == 0 && m_dependents.empty() && m_keepAlive == 0; }

    const void *m_familyKey;
    std::vector<detail::Edge> m_deps;
    std::vector<detail::Edge> m_oldDeps; // previous build's edges while rebuilding
    std::vector<detail::Backlink> m_dependents;
    std::vector<std::function<void()>> m_disposers;
    std::vector<Subscription> m_subscriptions;
    ClockHandle m_disposeClock;
    TimerId m_disposeTimer{0};
    std::uint32_t m_keepAlive{0};
    std::uint32_t m_reuseCursor{0};
    detail::Freshness m_fresh{detail::Freshness::Dirty};
    bool m_building{false};
    bool m_disposed{false};
    bool m_queued{false};
};

namespace detail {

// One wake-up of a waiting coroutine, by whichever comes first: the awaited change or the end of
// the waiting build (which throws BuildSuperseded in the coroutine).
struct BuildWake {
    bool fired{false};
    bool superseded{false};
    // the waiting frame is gone: a resume already queued for it must not run
    bool waiterGone{false};
};

class UntilRebuilt {
public:
    explicit UntilRebuilt(Ref &ref) : m_ref(ref) {}
    bool await_ready() const noexcept { return !m_ref.mounted(); }
    void await_suspend(std::coroutine_handle<> h) { m_ref.onDispose([h] { h.resume(); }); }
    void await_resume() const { throw BuildSuperseded{}; }

private:
    Ref &m_ref;
};

} // namespace detail

inline auto Ref::untilRebuilt()
{
    return detail::UntilRebuilt(*this);
}

} // namespace tavoro::fw
