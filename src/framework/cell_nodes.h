// The typed cells behind each kind of provider, and the notifier base classes.
// Included through cells.h.
#pragma once

#include "async_value.h"
#include "cell_ref.h"

#include <optional>
#include <type_traits>

namespace tavoro::fw {

namespace detail {

// Listener callbacks accept (next) or (const V *previous, next).
template<typename V, typename F>
std::function<void(const V *, const V &)> wrapListener(F &&fn)
{
    if constexpr (std::is_invocable_v<F &, const V *, const V &>)
        return std::function<void(const V *, const V &)>(std::forward<F>(fn));
    else {
        static_assert(std::is_invocable_v<F &, const V &>, "listener must take (const V &) or (const V *, const V &)");
        return [f = std::forward<F>(fn)](const V *, const V &next) mutable { f(next); };
    }
}

void warnListenerFailure(const Ref &node, std::exception_ptr error);
[[noreturn]] void throwNullNotifier(const ProviderBase &origin);
// The count of an asynchronous cell's builds: a build whose number is no longer the latest is stale.
struct BuildGeneration {
    std::uint64_t generation{0};
};
// Makes the node's current build stale when its disposers run.
void staleOnDispose(Ref &node, std::shared_ptr<BuildGeneration> builds);
// Resumes h when the owner's build ends, unless the wake has fired; marks it superseded.
void wakeOnDispose(Ref &owner, const std::shared_ptr<BuildWake> &wake, std::coroutine_handle<> h);
[[noreturn]] void throwStateBeforeBuild(const Ref &node);

// The listener list of a cell, whatever its value's type: only the call into a listener depends
// on it, so the list's bookkeeping is compiled once rather than for every value type in every file.
class ListenedNode : public Ref {
public:
    // Resumes h at the next change, once (with onDispose below, whichever comes first).
    std::uint64_t addWakeListener(const std::shared_ptr<BuildWake> &wake, std::coroutine_handle<> h);

protected:
    struct ListenerEntry {
        explicit ListenerEntry(std::uint64_t listenerId) : id(listenerId) {}
        virtual ~ListenerEntry() = default;
        // prev may be null; next is the cell's current value.
        virtual void call(const void *prev, const void *next) = 0;
        std::uint64_t id;
        bool removed{false};
    };

    using Ref::Ref;
    ~ListenedNode() override;

    std::uint64_t nextListenerId() { return ++m_lastListenerId; }
    // A cell gone while its build still runs (an orphan) drops its listeners at once: a coroutine
    // waiting on it resumes now, not when the build happens to end.
    void dropListeners()
    {
        if (m_delivering == 0)
            m_listeners.clear();
    }
    std::uint64_t addListenerEntry(std::unique_ptr<ListenerEntry> entry);
    void removeListener(std::uint64_t id) final;
    void storeError(std::exception_ptr error) final;
    // Calls every listener with the value current at its turn (none while the cell holds an error).
    void deliverTo(const void *prev);
    virtual const void *deliverableValue() const = 0;

private:
    std::vector<std::unique_ptr<ListenerEntry>> m_listeners;
    std::uint64_t m_lastListenerId{0};
    int m_delivering{0};
    bool m_hasRemoved{false};
};

// A cell holding a value of type V (or the error its build threw).
template<typename V>
class ValueNode : public ListenedNode {
public:
    using Value = V;
    using ListenerFn = std::function<void(const V *, const V &)>;

    // The current value; rethrows the build's error.
    const V &get() const
    {
        if (m_error)
            std::rethrow_exception(m_error);
        return *m_value;
    }
    const V *valueOrNull() const { return m_error ? nullptr : (m_value ? &*m_value : nullptr); }

    std::uint64_t addListener(ListenerFn fn)
    {
        return addListenerEntry(std::make_unique<Listener>(nextListenerId(), std::move(fn)));
    }

    // A state set by a notifier or from outside a build.
    void setExternal(V next)
    {
        checkExternalSet();
        commit(std::move(next));
        flushContainer();
    }

protected:
    using ListenedNode::ListenedNode;

    void commit(V &&next)
    {
        if (m_value && !m_error) {
            if constexpr (kCellComparable<V>) {
                if (*m_value == next)
                    return;
            }
        }
        if (m_listenerCount > 0 && !m_pendingNotify && !m_error)
            m_notifyPrev = std::move(m_value);
        m_value.emplace(std::move(next));
        m_error = nullptr;
        markChanged();
    }

    void deliver() override
    {
        std::optional<V> prev = std::move(m_notifyPrev);
        m_notifyPrev.reset();
        if (m_error || !m_value)
            return;
        deliverTo(prev ? &*prev : nullptr);
    }

    const void *deliverableValue() const final { return valueOrNull(); }

    std::optional<V> m_value;

private:
    template<typename T> friend class StateHolder;

    struct Listener final : ListenerEntry {
        Listener(std::uint64_t listenerId, ListenerFn listenerFn) : ListenerEntry(listenerId), fn(std::move(listenerFn)) {}
        void call(const void *prev, const void *next) override { fn(static_cast<const V *>(prev), *static_cast<const V *>(next)); }
        ListenerFn fn;
    };
    std::optional<V> m_notifyPrev;
};

// An own copy of a family key: an async build may outlive the cell's entry in its family.
template<typename Arg>
struct ArgStore {
    explicit ArgStore(const void *key) : value(*static_cast<const Arg *>(key)) {}
    const void *ptr() const { return &value; }
    Arg value;
};
template<>
struct ArgStore<void> {
    explicit ArgStore(const void *) {}
    const void *ptr() const { return nullptr; }
};

template<typename F, typename Arg>
decltype(auto) callBuild(const F &build, Ref &ref, const void *key)
{
    if constexpr (std::is_void_v<Arg>)
        return build(ref);
    else
        return build(ref, *static_cast<const Arg *>(key));
}

template<typename T, typename Arg>
struct BuildFnOf {
    using type = std::function<T(Ref &, const Arg &)>;
};
template<typename T>
struct BuildFnOf<T, void> {
    using type = std::function<T(Ref &)>;
};
template<typename T, typename Arg>
using BuildFn = typename BuildFnOf<T, Arg>::type;

// Provider / ProviderFamily: the value is whatever the build function returns.
template<typename T, typename Arg>
class FnNode final : public ValueNode<T> {
public:
    using Build = BuildFn<T, Arg>;
    FnNode(ProviderContainer &c, const ProviderBase &origin, const Build &build, const void *key)
        : ValueNode<T>(c, origin, key), m_build(build)
    {
    }

private:
    void performBuild() override { this->commit(callBuild<Build, Arg>(m_build, *this, this->familyKey())); }
    const Build &m_build;
};

class NotifierBase : public std::enable_shared_from_this<NotifierBase> {
public:
    NotifierBase() = default;
    NotifierBase(const NotifierBase &) = delete;
    NotifierBase &operator=(const NotifierBase &) = delete;
    virtual ~NotifierBase() = default;

    // False once the cell is gone (e.g. after an await in a method).
    bool mounted() const { return m_ref != nullptr && m_ref->mounted(); }
    // Keeps this object alive across a co_await in a method; check mounted() afterwards.
    std::shared_ptr<NotifierBase> retainSelf() { return shared_from_this(); }

protected:
    Ref &ref() const
    {
        if (!m_ref)
            throw CellError("notifier is not attached to a cell");
        return *m_ref;
    }

private:
    template<typename N, typename Arg> friend class NotifierNode;
    template<typename N, typename Arg> friend class AsyncNotifierNode;
    template<typename T> friend class StateHolder;
    void attach(Ref *ref, const void *key);

    Ref *m_ref{nullptr};
    const void *m_key{nullptr};

protected:
    const void *argKey() const { return m_key; }
};

// state() / setState() of a notifier whose cell holds a T.
template<typename T>
class StateHolder : public NotifierBase {
public:
    using State = T;

    // The current state; throws before the first build finished or if it failed.
    const T &state() const
    {
        auto &node = static_cast<const ValueNode<T> &>(ref());
        if (node.m_error)
            std::rethrow_exception(node.m_error);
        if (!node.m_value)
            throwStateBeforeBuild(node);
        return *node.m_value;
    }
    const T *stateOrNull() const { return static_cast<const ValueNode<T> &>(ref()).valueOrNull(); }
    // Publishes a new state; listeners and dependents see it when it differs. Not allowed while a
    // build is running.
    void setState(T next) { static_cast<ValueNode<T> &>(ref()).setExternal(std::move(next)); }
};

template<typename N, typename Arg>
class NotifierNode final : public ValueNode<typename N::State> {
public:
    using Build = std::function<std::shared_ptr<N>()>;
    NotifierNode(ProviderContainer &c, const ProviderBase &origin, const Build &factory, const void *key)
        : ValueNode<typename N::State>(c, origin, key), m_notifier(factory())
    {
        if (!m_notifier)
            throwNullNotifier(origin);
        static_cast<NotifierBase &>(*m_notifier).attach(this, key);
    }
    ~NotifierNode() override { static_cast<NotifierBase &>(*m_notifier).attach(nullptr, nullptr); }
    N &notifier() const { return *m_notifier; }

private:
    void performBuild() override
    {
        if constexpr (std::is_void_v<Arg>)
            this->commit(m_notifier->build());
        else
            this->commit(m_notifier->build(*static_cast<const Arg *>(this->familyKey())));
    }
    std::shared_ptr<N> m_notifier;
};

// Asynchronous cells: the value is AsyncValue<T>; each build starts a task, and only the newest
// build's result is kept.
template<typename T>
class AsyncNodeBase : public ValueNode<AsyncValue<T>> {
public:
    ~AsyncNodeBase() override
    {
        if (m_slot->node == this)
            m_slot->node = nullptr;
    }

protected:
    AsyncNodeBase(ProviderContainer &c, const ProviderBase &origin, const void *key)
        : ValueNode<AsyncValue<T>>(c, origin, key), m_slot(std::make_shared<Slot>())
    {
        m_slot->node = this;
    }

    // A state set while a build runs shows at once; the build's result still replaces it (so a
    // build may publish partial data before it returns).
    virtual QCoro::Task<T> startBuild() = 0;

    bool orphanIfRunning() override
    {
        if (m_slot->running == 0)
            return false;
        m_slot->node = nullptr;
        m_slot->orphan.reset(this);
        this->dropListeners();
        return true;
    }

private:
    struct Slot : BuildGeneration {
        AsyncNodeBase *node{nullptr};
        int running{0};
        std::unique_ptr<Ref> orphan;
        bool inSyncBuild{false};
        std::optional<AsyncValue<T>> syncResult;
    };

    AsyncValue<T> pending() const
    {
        return this->m_value ? this->m_value->asLoading() : AsyncValue<T>::loading();
    }
    AsyncValue<T> failed(std::exception_ptr e) const
    {
        return this->m_value ? this->m_value->withError(std::move(e)) : AsyncValue<T>::error(std::move(e));
    }

    void performBuild() final
    {
        const std::uint64_t gen = ++m_slot->generation;
        // First among this build's disposers: a build that ends while they run (woken with
        // BuildSuperseded, or catching that) is already stale and commits nothing.
        staleOnDispose(*this, m_slot);
        m_slot->syncResult.reset();
        m_slot->inSyncBuild = true;
        try {
            run(m_slot, gen, startBuild());
        } catch (...) {
            m_slot->syncResult = failed(std::current_exception());
        }
        m_slot->inSyncBuild = false;
        if (m_slot->syncResult) {
            AsyncValue<T> result = std::move(*m_slot->syncResult);
            m_slot->syncResult.reset();
            this->commit(std::move(result));
        } else {
            this->commit(pending());
        }
    }

    static QCoro::Task<> run(std::shared_ptr<Slot> slot, std::uint64_t gen, QCoro::Task<T> task)
    {
        ++slot->running;
        std::optional<T> value;
        std::exception_ptr error;
        try {
            value.emplace(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
        --slot->running;
        AsyncNodeBase *node = slot->node;
        if (node && gen == slot->generation) {
            AsyncValue<T> result = value ? AsyncValue<T>::data(std::move(*value)) : node->failed(error);
            if (slot->inSyncBuild) {
                slot->syncResult = std::move(result);
            } else {
                node->commit(std::move(result));
                node->flushContainer();
            }
        }
        if (slot->running == 0)
            slot->orphan.reset();
    }

    std::shared_ptr<Slot> m_slot;
};

template<typename T, typename Arg>
class FutureNode final : public AsyncNodeBase<T> {
public:
    using Build = BuildFn<QCoro::Task<T>, Arg>;
    FutureNode(ProviderContainer &c, const ProviderBase &origin, const Build &build, const void *key)
        : AsyncNodeBase<T>(c, origin, key), m_build(build), m_arg(key)
    {
    }

private:
    QCoro::Task<T> startBuild() override { return callBuild<Build, Arg>(m_build, *this, m_arg.ptr()); }
    const Build &m_build;
    ArgStore<Arg> m_arg;
};

template<typename N, typename Arg>
class AsyncNotifierNode final : public AsyncNodeBase<typename N::ValueType> {
public:
    using Build = std::function<std::shared_ptr<N>()>;
    AsyncNotifierNode(ProviderContainer &c, const ProviderBase &origin, const Build &factory, const void *key)
        : AsyncNodeBase<typename N::ValueType>(c, origin, key), m_arg(key), m_notifier(factory())
    {
        if (!m_notifier)
            throwNullNotifier(origin);
        static_cast<NotifierBase &>(*m_notifier).attach(this, m_arg.ptr());
    }
    ~AsyncNotifierNode() override { static_cast<NotifierBase &>(*m_notifier).attach(nullptr, nullptr); }
    N &notifier() const { return *m_notifier; }

private:
    QCoro::Task<typename N::ValueType> startBuild() override
    {
        if constexpr (std::is_void_v<Arg>)
            return m_notifier->build();
        else
            return m_notifier->build(m_arg.value);
    }
    ArgStore<Arg> m_arg;
    std::shared_ptr<N> m_notifier;
};

template<typename T> class StreamNodeBase;

template<typename T>
struct StreamSlot {
    StreamNodeBase<T> *node{nullptr};
    std::uint64_t generation{0};
};

} // namespace detail

// Where a stream cell's build sends its events; copyable. Events from a build that was replaced,
// or after the cell is gone, are dropped.
template<typename T>
class StreamSink {
public:
    void add(T value) const;
    void addError(std::exception_ptr error) const;
    bool active() const { return m_slot && m_slot->node && m_slot->generation == m_generation; }

private:
    template<typename> friend class detail::StreamNodeBase;
    StreamSink(std::shared_ptr<detail::StreamSlot<T>> slot, std::uint64_t generation) : m_slot(std::move(slot)), m_generation(generation) {}
    std::shared_ptr<detail::StreamSlot<T>> m_slot;
    std::uint64_t m_generation;
};

namespace detail {

// Stream cells: loading until the first event, then the latest event (data or error).
template<typename T>
class StreamNodeBase : public ValueNode<AsyncValue<T>> {
public:
    ~StreamNodeBase() override { m_slot->node = nullptr; }

protected:
    StreamNodeBase(ProviderContainer &c, const ProviderBase &origin, const void *key)
        : ValueNode<AsyncValue<T>>(c, origin, key), m_slot(std::make_shared<StreamSlot<T>>())
    {
        m_slot->node = this;
    }
    virtual void startStream(StreamSink<T> sink) = 0;

private:
    friend class StreamSink<T>;

    void performBuild() final
    {
        const std::uint64_t gen = ++m_slot->generation;
        this->commit(this->m_value ? this->m_value->asLoading() : AsyncValue<T>::loading());
        startStream(StreamSink<T>(m_slot, gen));
    }
    void event(AsyncValue<T> value)
    {
        this->commit(std::move(value));
        this->flushContainer();
    }
    AsyncValue<T> failed(std::exception_ptr e) const
    {
        return this->m_value ? this->m_value->withError(std::move(e)) : AsyncValue<T>::error(std::move(e));
    }

    std::shared_ptr<StreamSlot<T>> m_slot;
};

template<typename T, typename Arg>
struct StreamBuildOf {
    using type = std::function<void(Ref &, const Arg &, StreamSink<T>)>;
};
template<typename T>
struct StreamBuildOf<T, void> {
    using type = std::function<void(Ref &, StreamSink<T>)>;
};

template<typename T, typename Arg>
class StreamNode final : public StreamNodeBase<T> {
public:
    using Build = typename StreamBuildOf<T, Arg>::type;
    StreamNode(ProviderContainer &c, const ProviderBase &origin, const Build &build, const void *key)
        : StreamNodeBase<T>(c, origin, key), m_build(build)
    {
    }

private:
    void startStream(StreamSink<T> sink) override
    {
        if constexpr (std::is_void_v<Arg>)
            m_build(*this, std::move(sink));
        else
            m_build(*this, *static_cast<const Arg *>(this->familyKey()), std::move(sink));
    }
    const Build &m_build;
};

template<typename V, typename S, typename F>
class Selector final : public SelectorBase {
public:
    Selector(F fn, S last) : m_fn(std::move(fn)), m_last(std::move(last)) {}
    bool changed(const Ref &source) override
    {
        const V *value = static_cast<const ValueNode<V> &>(source).valueOrNull();
        if (!value)
            return true;
        std::optional<S> next;
        try {
            next.emplace(std::invoke(m_fn, *value));
        } catch (...) {
            return true; // the rebuild will meet the same error and keep it
        }
        if (*next == m_last)
            return false;
        m_last = std::move(*next);
        return true;
    }

private:
    F m_fn;
    S m_last;
};

} // namespace detail

template<typename T>
void StreamSink<T>::add(T value) const
{
    if (active())
        m_slot->node->event(AsyncValue<T>::data(std::move(value)));
}

template<typename T>
void StreamSink<T>::addError(std::exception_ptr error) const
{
    if (active())
        m_slot->node->event(m_slot->node->failed(std::move(error)));
}

// A cell owning mutable state: build() gives the first state (and reruns when a watched cell
// changes); methods call setState(). ref() reaches other cells.
template<typename T>
class Notifier : public detail::StateHolder<T> {
public:
    virtual T build() = 0;
};

// One notifier per key of a family; build() receives the key, arg() returns it afterwards.
template<typename T, typename Arg>
class FamilyNotifier : public detail::StateHolder<T> {
public:
    using ArgType = Arg;
    virtual T build(const Arg &arg) = 0;
    const Arg &arg() const { return *static_cast<const Arg *>(this->argKey()); }
};

// A notifier whose build is a task; its state is AsyncValue<T>.
template<typename T>
class AsyncNotifier : public detail::StateHolder<AsyncValue<T>> {
public:
    using ValueType = T;
    virtual QCoro::Task<T> build() = 0;
    void setData(T value) { this->setState(AsyncValue<T>::data(std::move(value))); }
};

template<typename T, typename Arg>
class AsyncFamilyNotifier : public detail::StateHolder<AsyncValue<T>> {
public:
    using ValueType = T;
    using ArgType = Arg;
    virtual QCoro::Task<T> build(const Arg &arg) = 0;
    const Arg &arg() const { return *static_cast<const Arg *>(this->argKey()); }
    void setData(T value) { this->setState(AsyncValue<T>::data(std::move(value))); }
};

} // namespace tavoro::fw
