// State cells: named observable values in one application-wide ProviderContainer. A cell is built
// lazily from its provider, rebuilds when a cell it watched changes, and notifies its listeners.
// Single-threaded: use cells on the UI thread only.
//
//   inline const auto counterProvider = fw::Provider<int>([](fw::Ref &) { return 1; });
//   inline const auto doubledProvider = fw::Provider<int>([](fw::Ref &ref) { return ref.watch(counterProvider) * 2; });
//   class CountNotifier : public fw::Notifier<int> {
//   public:
//       int build() override { return ref().watch(counterProvider); }
//       void increment() { setState(state() + 1); }
//   };
//   inline const auto countProvider = fw::NotifierProvider<CountNotifier>({.name = "countProvider"});
//   inline const auto userProvider = fw::FutureProviderFamily<User, int>(
//       [](fw::Ref &ref, const int &id) -> QCoro::Task<User> { co_return co_await fetchUser(id); },
//       {.autoDispose = true, .disposeDelay = 300s});
//
//   fw::ProviderContainer c({counterProvider.overrideWithValue(5)});
//   c.read(countProvider.notifier()).increment();          // notifier of a NotifierProvider
//   fw::Subscription s = c.listen(doubledProvider, [](const int &v) { ... });
//   const fw::AsyncValue<User> &u = c.read(userProvider(42)); // loading / data / error
//
// Kinds: Provider<T>, NotifierProvider<N>, FutureProvider<T>, AsyncNotifierProvider<N>, and per key
// ProviderFamily<T, Arg>, FutureProviderFamily<T, Arg>, NotifierProviderFamily<N>,
// AsyncNotifierProviderFamily<N> (N from FamilyNotifier<T, Arg> / AsyncFamilyNotifier<T, Arg>;
// Arg needs == and std::hash or qHash), StreamProvider<T> / StreamProviderFamily<T, Arg> (the build
// gets a StreamSink<T>, starts a timer, signal or listener, stops it in ref.onDispose).
// Options: {.name, .autoDispose, .disposeDelay}. Ref: watch, read, select, listen, watchAsync,
// invalidate, invalidateSelf, onDispose, keepAlive. A cycle throws CellCycleError from the build;
// setting any state while a build runs throws CellError. References returned by read/watch stay
// valid until that cell changes. Coroutine builds should not capture: use ref and the key.
// A provider object is the cell's identity: declare it `inline const` in a header (a `static` copy
// per file would be a different cell). A cell without a value: FutureProvider<std::monostate>.
// QML side: QmlCellBridge (qml_cell_bridge.h) and CellListModel (cell_list_model.h).
#pragma once

#include "cell_providers.h"

#include <QHashFunctions>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThread>

#include <deque>
#include <unordered_map>

namespace tavoro::fw {

// Holds every cell of the application (or of one test).
class ProviderContainer {
public:
    ProviderContainer();
    ProviderContainer(std::initializer_list<Override> overrides);
    explicit ProviderContainer(std::vector<Override> overrides);
    ~ProviderContainer();
    ProviderContainer(const ProviderContainer &) = delete;
    ProviderContainer &operator=(const ProviderContainer &) = delete;

    // The cell's value (built if needed), or for p.notifier() its notifier. Rethrows a build error.
    template<typename P> decltype(auto) read(const P &provider);
    // fn(next) or fn(const V *previous, next) after each change; keeps the cell alive.
    template<typename P, typename F> [[nodiscard]] Subscription listen(const P &provider, F &&fn, bool fireImmediately = false);
    // Drops the value; the cell rebuilds when next read (at once if something listens).
    template<typename P> void invalidate(const P &provider);
    // invalidate() then read().
    template<typename P> decltype(auto) refresh(const P &provider);
    // Waits until an asynchronous cell settles; its data, or its error thrown. With the build
    // that waits (owner), the wait ends with BuildSuperseded when that build's cell is rebuilt or
    // disposed first.
    template<typename P> auto readAsync(const P &provider, Ref *owner = nullptr) -> QCoro::Task<typename P::Value::ValueType>;
    // Whether the cell currently exists (has not been disposed).
    template<typename P> bool exists(const P &provider) const;

    std::size_t cellCount() const { return m_cellCount; }
    // Expires when the container goes: for holders that may outlive it.
    std::weak_ptr<const void> lifeToken() const { return m_life; }

private:
    friend class Ref;
    friend class KeepAliveLink;
    template<typename> friend class detail::SingleProvider;
    template<typename, typename> friend class detail::FamilyProvider;
    template<typename> friend class detail::ChangeAwaiter;

    template<typename Build> const Build &buildFor(const detail::ProviderBase &p, const Build &own) const
    {
        const std::shared_ptr<const void> *o = findOverride(p.id());
        return o ? *static_cast<const Build *>(o->get()) : own;
    }
    const std::shared_ptr<const void> *findOverride(std::uint32_t id) const;
    Ref *&singleSlot(std::uint32_t id) { return id < m_singles.size() ? m_singles[id] : growSingles(id); }
    Ref *&growSingles(std::uint32_t id);
    Ref *singleAt(std::uint32_t id) const { return id < m_singles.size() ? m_singles[id] : nullptr; }
    template<typename Arg> detail::FamilyTable<Arg> &familyTable(std::uint32_t id);
    template<typename Arg> const detail::FamilyTable<Arg> *findFamilyTable(std::uint32_t id) const
    {
        return id < m_families.size() ? static_cast<const detail::FamilyTable<Arg> *>(m_families[id].get()) : nullptr;
    }
    std::unique_ptr<detail::FamilyTableBase> &familySlot(std::uint32_t id);

    Ref *adopt(Ref *node);
    void ensureFresh(Ref *node);
    void rebuild(Ref *node);
    // A build reads `source`: cycle check, then brings it up to date.
    void freshFor(Ref *source);
    void afterRead(Ref *node)
    {
        if (node->m_origin->options().autoDispose)
            scheduleDisposeIfUnused(node);
        if (!m_queue.empty())
            flush();
    }
    void invalidateNode(Ref *node);
    void markDirty(Ref *node);
    void markCheckBelow(Ref *node);
    void enqueue(Ref *node);
    void flush();
    void scheduleDisposeIfUnused(Ref *node);
    void cancelDispose(Ref *node);
    void dispose(Ref *node);
    std::vector<Ref *> allNodes() const;
    [[noreturn]] void throwCycle(Ref *node) const;

    template<typename P> decltype(auto) valueOf(const P &provider);
    template<typename V>
    static QCoro::Task<typename V::ValueType> awaitSettled(ProviderContainer &c, detail::ValueNode<V> *node, Subscription keep, Ref *owner);

    std::shared_ptr<int> m_life{std::make_shared<int>(0)};
    const QThread *m_thread{QThread::currentThread()};
    std::vector<std::shared_ptr<const void>> m_overrides; // by provider id
    std::vector<Ref *> m_singles;                          // by provider id
    std::vector<std::unique_ptr<detail::FamilyTableBase>> m_families; // by family id
    std::deque<Ref *> m_queue;
    std::vector<Ref *> m_buildStack;
    std::vector<Ref *> m_markStack;
    std::size_t m_cellCount{0};
    bool m_flushing{false};
    bool m_tearingDown{false};
};

// ---- implementation ----

namespace detail {

template<typename NodeT>
NodeT *SingleProvider<NodeT>::nodeIn(ProviderContainer &c) const
{
    Ref *&slot = c.singleSlot(id());
    if (!slot)
        slot = c.adopt(new NodeT(c, *this, c.buildFor<Build>(*this, m_build), nullptr));
    return static_cast<NodeT *>(slot);
}

template<typename NodeT>
NodeT *SingleProvider<NodeT>::findIn(const ProviderContainer &c) const
{
    return static_cast<NodeT *>(c.singleAt(id()));
}

template<typename NodeT, typename ArgT>
NodeT *FamilyProvider<NodeT, ArgT>::nodeIn(ProviderContainer &c, const Arg &arg) const
{
    auto &table = c.familyTable<Arg>(id());
    auto [it, inserted] = table.members.try_emplace(arg, nullptr);
    if (inserted) {
        try {
            it->second = c.adopt(new NodeT(c, *this, c.buildFor<Build>(*this, m_build), &it->first));
        } catch (...) {
            table.members.erase(it);
            throw;
        }
    }
    return static_cast<NodeT *>(it->second);
}

template<typename NodeT, typename ArgT>
NodeT *FamilyProvider<NodeT, ArgT>::findIn(const ProviderContainer &c, const Arg &arg) const
{
    const auto *table = c.findFamilyTable<Arg>(id());
    if (!table)
        return nullptr;
    auto it = table->members.find(arg);
    return it == table->members.end() ? nullptr : static_cast<NodeT *>(it->second);
}

template<typename T> struct IsNotifierOf : std::false_type {};
template<typename H> struct IsNotifierOf<NotifierOf<H>> : std::true_type {};
template<typename P>
concept FamilyHandle = requires { typename P::Arg; } && std::is_base_of_v<FamilyProvider<typename P::NodeType, typename P::Arg>, P>;

// Resumes a coroutine when a cell's value changes, or (with an owner) when the owner's build ends
// first, then throwing BuildSuperseded; so too when the cell's container goes first.
template<typename V>
class ChangeAwaiter {
public:
    ChangeAwaiter(ProviderContainer &c, ValueNode<V> *node, Ref *owner) : m_container(c), m_node(node), m_owner(owner) {}
    // a frame destroyed while it waits is not resumed when its wake goes
    ~ChangeAwaiter()
    {
        if (m_wake) {
            m_wake->fired = true;
            m_wake->waiterGone = true;
        }
    }
    ChangeAwaiter(const ChangeAwaiter &) = delete;
    ChangeAwaiter &operator=(const ChangeAwaiter &) = delete;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> h);
    void await_resume()
    {
        m_sub.close();
        if (m_wake && m_wake->superseded)
            throw BuildSuperseded{};
    }

private:
    ProviderContainer &m_container;
    ValueNode<V> *m_node;
    Ref *m_owner;
    Subscription m_sub;
    std::shared_ptr<BuildWake> m_wake;
};

} // namespace detail

template<typename Arg>
detail::FamilyTable<Arg> &ProviderContainer::familyTable(std::uint32_t id)
{
    if (id < m_families.size() && m_families[id])
        return *static_cast<detail::FamilyTable<Arg> *>(m_families[id].get());
    auto &slot = familySlot(id);
    slot = std::make_unique<detail::FamilyTable<Arg>>();
    return *static_cast<detail::FamilyTable<Arg> *>(slot.get());
}

template<typename P>
decltype(auto) ProviderContainer::valueOf(const P &provider)
{
    if constexpr (detail::IsNotifierOf<P>::value) {
        auto *node = provider.handle.nodeIn(*this);
        ensureFresh(node);
        afterRead(node);
        return node->notifier();
    } else {
        auto *node = provider.nodeIn(*this);
        ensureFresh(node);
        afterRead(node);
        return node->get();
    }
}

template<typename P>
decltype(auto) ProviderContainer::read(const P &provider)
{
    return valueOf(provider);
}

template<typename P, typename F>
Subscription ProviderContainer::listen(const P &provider, F &&fn, bool fireImmediately)
{
    using V = typename P::Value;
    auto *node = provider.nodeIn(*this);
    ensureFresh(node);
    auto wrapped = detail::wrapListener<V>(std::forward<F>(fn));
    const std::uint64_t id = node->addListener(wrapped);
    Subscription sub(m_life, node, id);
    if (fireImmediately) {
        if (const V *v = node->valueOrNull())
            wrapped(nullptr, *v);
    }
    flush();
    return sub;
}

template<typename P>
void ProviderContainer::invalidate(const P &provider)
{
    if constexpr (detail::FamilyHandle<P>) {
        const auto *table = findFamilyTable<typename P::Arg>(provider.id());
        if (!table)
            return;
        std::vector<Ref *> members;
        table->collect(members);
        for (Ref *n : members)
            invalidateNode(n);
    } else if (Ref *node = provider.findIn(*this)) {
        invalidateNode(node);
    }
    flush();
}

template<typename P>
decltype(auto) ProviderContainer::refresh(const P &provider)
{
    invalidate(provider);
    return read(provider);
}

template<typename P>
bool ProviderContainer::exists(const P &provider) const
{
    return provider.findIn(*this) != nullptr;
}

template<typename V>
bool detail::ChangeAwaiter<V>::await_suspend(std::coroutine_handle<> h)
{
    m_wake = std::make_shared<BuildWake>();
    if (m_owner && !m_owner->mounted()) {
        m_wake->superseded = true;
        return false;
    }
    const std::uint64_t id = m_node->addWakeListener(m_wake, h);
    m_sub = Subscription(m_container.m_life, m_node, id);
    if (m_owner)
        wakeOnDispose(*m_owner, m_wake, h);
    return true;
}

template<typename P>
auto ProviderContainer::readAsync(const P &provider, Ref *owner) -> QCoro::Task<typename P::Value::ValueType>
{
    using V = typename P::Value;
    auto *node = provider.nodeIn(*this);
    // Listening keeps an auto-dispose cell alive while we wait.
    Subscription keep = listen(provider, [](const V &) {});
    return awaitSettled<V>(*this, node, std::move(keep), owner);
}

template<typename V>
QCoro::Task<typename V::ValueType> ProviderContainer::awaitSettled(ProviderContainer &c, detail::ValueNode<V> *node, Subscription keep,
                                                                   Ref *owner)
{
    while (true) {
        c.ensureFresh(node);
        const V &v = node->get();
        if (!v.isLoading()) {
            if (v.hasError())
                std::rethrow_exception(v.error());
            co_return v.value();
        }
        detail::ChangeAwaiter<V> change(c, node, owner);
        co_await change;
    }
}

template<typename P>
decltype(auto) Ref::watch(const P &provider)
{
    static_assert(!detail::IsNotifierOf<P>::value, "watch the provider, read its notifier");
    throwIfDisposed();
    auto *source = provider.nodeIn(*m_container);
    linkTo(source, true);
    m_container->freshFor(source);
    return source->get();
}

template<typename P>
decltype(auto) Ref::read(const P &provider)
{
    throwIfDisposed();
    if constexpr (detail::IsNotifierOf<P>::value) {
        auto *source = provider.handle.nodeIn(*m_container);
        m_container->freshFor(source);
        m_container->afterRead(source);
        return source->notifier();
    } else {
        auto *source = provider.nodeIn(*m_container);
        m_container->freshFor(source);
        m_container->afterRead(source);
        return source->get();
    }
}

template<typename P, typename F>
auto Ref::select(const P &provider, F &&fn)
{
    using V = typename P::Value;
    using S = std::decay_t<std::invoke_result_t<F &, const V &>>;
    static_assert(detail::kCellComparable<S>, "select() needs a value with ==");
    throwIfDisposed();
    auto *source = provider.nodeIn(*m_container);
    const std::size_t edge = linkTo(source, false);
    m_container->freshFor(source);
    std::optional<S> selected;
    try {
        selected.emplace(std::invoke(fn, source->get()));
    } catch (...) {
        m_deps[edge].plain = true; // a failed select must still rebuild on the next change
        throw;
    }
    m_deps[edge].selectors.push_back(std::make_unique<detail::Selector<V, S, std::decay_t<F>>>(std::forward<F>(fn), *selected));
    return std::move(*selected);
}

template<typename P, typename F>
void Ref::listen(const P &provider, F &&fn, bool fireImmediately)
{
    throwIfDisposed();
    m_subscriptions.push_back(m_container->listen(provider, std::forward<F>(fn), fireImmediately));
}

template<typename P>
auto Ref::watchAsync(const P &provider)
{
    watch(provider);
    return m_container->readAsync(provider, this);
}

template<typename P>
void Ref::invalidate(const P &provider)
{
    throwIfDisposed();
    m_container->invalidate(provider);
}

// The value kinds of many cells, compiled once in cell_container.cpp rather than in each file
// that declares or reads such a cell.
extern template class detail::ValueNode<bool>;
extern template class detail::ValueNode<int>;
extern template class detail::ValueNode<QString>;
extern template class detail::ValueNode<QStringList>;
extern template class detail::ValueNode<QSet<QString>>;
extern template class detail::FnNode<bool, void>;
extern template class detail::SingleProvider<detail::FnNode<bool, void>>;
extern template class detail::FnNode<QString, void>;
extern template class detail::SingleProvider<detail::FnNode<QString, void>>;

} // namespace tavoro::fw
