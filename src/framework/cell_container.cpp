#include "cells.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <unordered_map>

namespace tavoro::fw {

namespace {
std::atomic<std::uint32_t> g_cellNextProviderId{0};
// Deeper nesting than this is a runaway (e.g. family(n) watching family(n + 1)), not a real app.
constexpr std::size_t kCellMaxBuildDepth = 400;

std::string cellErrorText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}
} // namespace

// ---- providers, notifiers, handles ----

detail::ProviderBase::ProviderBase(CellOptions options)
    : m_id(g_cellNextProviderId.fetch_add(1, std::memory_order_relaxed))
    , m_options(options)
{
}

std::string detail::ProviderBase::displayName() const
{
    return m_options.name ? std::string(m_options.name) : "cell#" + std::to_string(m_id);
}

void detail::warnListenerFailure(const Ref &node, std::exception_ptr error)
{
    qWarning("[CELLS] a listener of %s threw: %s", node.displayName().c_str(), cellErrorText(error).c_str());
}

detail::ListenedNode::~ListenedNode() = default;

void detail::throwNullNotifier(const ProviderBase &origin)
{
    throw CellError(origin.displayName() + ": notifier factory returned null");
}

void detail::throwStateBeforeBuild(const Ref &node)
{
    throw CellError(node.displayName() + ": state read before build() returned");
}

std::uint64_t detail::ListenedNode::addWakeListener(const std::shared_ptr<BuildWake> &wake, std::coroutine_handle<> h)
{
    struct WakeListener final : ListenerEntry {
        WakeListener(std::uint64_t listenerId, std::shared_ptr<BuildWake> w, std::coroutine_handle<> handle)
            : ListenerEntry(listenerId), wake(std::move(w)), h(handle)
        {
        }
        // The cell went with a coroutine still waiting on it (its container torn down): the
        // waiter resumes from the event loop with BuildSuperseded instead of staying parked.
        ~WakeListener() override
        {
            if (wake->fired)
                return;
            wake->fired = true;
            wake->superseded = true;
            if (QCoreApplication *app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app,
                    [wake = wake, waiter = h] {
                        if (!wake->waiterGone)
                            waiter.resume();
                    },
                    Qt::QueuedConnection);
        }
        void call(const void *, const void *) override
        {
            if (wake->fired)
                return;
            wake->fired = true;
            h.resume();
        }
        std::shared_ptr<BuildWake> wake;
        std::coroutine_handle<> h;
    };
    return addListenerEntry(std::make_unique<WakeListener>(nextListenerId(), wake, h));
}

void detail::staleOnDispose(Ref &node, std::shared_ptr<BuildGeneration> builds)
{
    node.onDispose([builds = std::move(builds)] { ++builds->generation; });
}

void detail::wakeOnDispose(Ref &owner, const std::shared_ptr<BuildWake> &wake, std::coroutine_handle<> h)
{
    // the owner's disposers run before it is rebuilt, disposed or torn down with its container
    owner.onDispose([wake, h] {
        if (wake->fired)
            return;
        wake->fired = true;
        wake->superseded = true;
        h.resume();
    });
}

void detail::ListenedNode::storeError(std::exception_ptr error)
{
    m_error = std::move(error);
    markChanged();
}

std::uint64_t detail::ListenedNode::addListenerEntry(std::unique_ptr<ListenerEntry> entry)
{
    const std::uint64_t id = entry->id;
    m_listeners.push_back(std::move(entry));
    listenerAdded();
    return id;
}

void detail::ListenedNode::deliverTo(const void *prev)
{
    ++m_delivering;
    // Callbacks may add listeners (they hear the next change) or remove some (kept until
    // delivery ends, so a running callback is never destroyed).
    const std::size_t count = m_listeners.size();
    for (std::size_t i = 0; i < count; ++i) {
        ListenerEntry &l = *m_listeners[i];
        const void *next = deliverableValue();
        if (l.removed || !next)
            continue;
        try {
            l.call(prev, next);
        } catch (...) {
            warnListenerFailure(*this, std::current_exception());
        }
    }
    if (--m_delivering == 0 && m_hasRemoved) {
        std::erase_if(m_listeners, [](const auto &l) { return l->removed; });
        m_hasRemoved = false;
    }
}

void detail::ListenedNode::removeListener(std::uint64_t id)
{
    for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
        if ((*it)->id != id || (*it)->removed)
            continue;
        if (m_delivering > 0) {
            (*it)->removed = true;
            m_hasRemoved = true;
        } else {
            m_listeners.erase(it);
        }
        listenerRemoved();
        return;
    }
}

void detail::NotifierBase::attach(Ref *ref, const void *key)
{
    if (ref && m_ref)
        throw CellError("notifier object is already attached to " + m_ref->displayName());
    m_ref = ref;
    m_key = key;
}

Subscription &Subscription::operator=(Subscription &&other) noexcept
{
    if (this != &other) {
        close();
        m_life = std::move(other.m_life);
        m_node = std::exchange(other.m_node, nullptr);
        m_id = other.m_id;
    }
    return *this;
}

void Subscription::close()
{
    Ref *node = std::exchange(m_node, nullptr);
    if (node && !m_life.expired())
        node->removeListener(m_id);
    m_life.reset();
}

KeepAliveLink &KeepAliveLink::operator=(KeepAliveLink &&other) noexcept
{
    if (this != &other) {
        close();
        m_life = std::move(other.m_life);
        m_node = std::exchange(other.m_node, nullptr);
    }
    return *this;
}

void KeepAliveLink::close()
{
    Ref *node = std::exchange(m_node, nullptr);
    if (node && !m_life.expired() && !node->m_disposed) {
        --node->m_keepAlive;
        node->m_container->scheduleDisposeIfUnused(node);
    }
    m_life.reset();
}

// ---- Ref ----

Ref::Ref(ProviderContainer &container, const detail::ProviderBase &origin, const void *familyKey)
    : m_container(&container)
    , m_origin(&origin)
    , m_familyKey(familyKey)
{
}

Ref::~Ref() = default;

ProviderContainer &Ref::container() const
{
    throwIfDisposed();
    return *m_container;
}

std::string Ref::displayName() const
{
    return m_origin->displayName();
}

void Ref::throwIfDisposed() const
{
    if (m_disposed)
        throw CellError(displayName() + ": the cell was disposed");
}

void Ref::invalidateSelf()
{
    throwIfDisposed();
    m_container->invalidateNode(this);
    m_container->flush();
}

void Ref::onDispose(std::function<void()> fn)
{
    throwIfDisposed();
    m_disposers.push_back(std::move(fn));
}

KeepAliveLink Ref::keepAlive()
{
    throwIfDisposed();
    ++m_keepAlive;
    m_container->cancelDispose(this);
    return KeepAliveLink(m_container->m_life, this);
}

void Ref::checkExternalSet() const
{
    throwIfDisposed();
    if (QThread::currentThread() != m_container->m_thread)
        throw CellError("state of " + displayName() + " set off the thread that owns the cells");
    const auto &stack = m_container->m_buildStack;
    if (!stack.empty())
        throw CellError("state of " + displayName() + " set while " + stack.back()->displayName()
                        + " builds; set it from a method, listener or timer instead");
}

void Ref::flushContainer()
{
    if (!m_disposed)
        m_container->flush();
}

void Ref::listenerAdded()
{
    ++m_listenerCount;
    m_container->cancelDispose(this);
}

void Ref::listenerRemoved()
{
    --m_listenerCount;
    m_container->scheduleDisposeIfUnused(this);
}

void Ref::markChanged()
{
    if (m_disposed)
        return;
    ProviderContainer &c = *m_container;
    for (std::size_t i = 0; i < m_dependents.size(); ++i) {
        Ref *reader = m_dependents[i].reader;
        if (reader->m_building || reader->m_fresh == detail::Freshness::Dirty)
            continue;
        detail::Edge &edge = reader->edgeAt(m_dependents[i].edge);
        bool dirty = edge.plain;
        for (std::size_t s = 0; !dirty && s < edge.selectors.size(); ++s)
            dirty = edge.selectors[s]->changed(*this);
        if (dirty)
            c.markDirty(reader);
    }
    if (m_listenerCount > 0) {
        m_pendingNotify = true;
        c.enqueue(this);
    }
}

std::size_t Ref::linkTo(Ref *source, bool plain)
{
    if (m_building) {
        // Builds usually watch the same cells in the same order: reuse the previous edge.
        if (m_reuseCursor < m_oldDeps.size() && m_oldDeps[m_reuseCursor].source == source) {
            detail::Edge &old = m_oldDeps[m_reuseCursor++];
            const auto index = static_cast<std::uint32_t>(m_deps.size());
            source->m_dependents[old.slot].edge = index;
            m_deps.push_back(detail::Edge{source, old.slot, plain, {}});
            old.source = nullptr;
            return index;
        }
    } else {
        // Outside a build (a notifier method) the same watch may repeat: keep one edge.
        for (std::size_t i = 0; i < m_deps.size(); ++i) {
            if (m_deps[i].source == source) {
                m_deps[i].plain = m_deps[i].plain || plain;
                return i;
            }
        }
    }
    const auto index = static_cast<std::uint32_t>(m_deps.size());
    m_deps.push_back(detail::Edge{source, static_cast<std::uint32_t>(source->m_dependents.size()), plain, {}});
    source->m_dependents.push_back(detail::Backlink{this, index});
    m_container->cancelDispose(source);
    return index;
}

void Ref::unlink(detail::Edge &edge)
{
    Ref *source = std::exchange(edge.source, nullptr);
    if (!source)
        return;
    auto &links = source->m_dependents;
    const std::uint32_t slot = edge.slot;
    if (slot + 1 != links.size()) {
        links[slot] = links.back();
        links[slot].reader->edgeAt(links[slot].edge).slot = slot;
    }
    links.pop_back();
    if (links.empty())
        m_container->scheduleDisposeIfUnused(source);
}

void Ref::runDisposers()
{
    if (!m_subscriptions.empty()) {
        auto subscriptions = std::move(m_subscriptions);
        m_subscriptions.clear();
    }
    if (m_disposers.empty())
        return;
    auto disposers = std::move(m_disposers);
    m_disposers.clear();
    for (auto &fn : disposers) {
        try {
            fn();
        } catch (...) {
            qWarning("[CELLS] onDispose of %s threw: %s", displayName().c_str(), cellErrorText(std::current_exception()).c_str());
        }
    }
}

// ---- container ----

ProviderContainer::ProviderContainer() = default;

ProviderContainer::ProviderContainer(std::initializer_list<Override> overrides)
    : ProviderContainer(std::vector<Override>(overrides))
{
}

ProviderContainer::ProviderContainer(std::vector<Override> overrides)
{
    for (auto &o : overrides) {
        if (o.providerId() >= m_overrides.size())
            m_overrides.resize(o.providerId() + 1);
        m_overrides[o.providerId()] = o.build();
    }
}

ProviderContainer::~ProviderContainer()
{
    m_tearingDown = true;
    // Dependents first, so their onDispose still finds what they used.
    std::vector<Ref *> nodes = allNodes();
    std::unordered_map<Ref *, std::size_t> readers;
    readers.reserve(nodes.size());
    std::vector<Ref *> ready;
    for (Ref *n : nodes) {
        readers[n] = n->m_dependents.size();
        if (n->m_dependents.empty())
            ready.push_back(n);
    }
    std::vector<Ref *> order;
    order.reserve(nodes.size());
    while (!ready.empty()) {
        Ref *n = ready.back();
        ready.pop_back();
        order.push_back(n);
        for (const auto &e : n->m_deps) {
            if (e.source && --readers[e.source] == 0)
                ready.push_back(e.source);
        }
    }
    if (order.size() != nodes.size()) {
        for (Ref *n : nodes) {
            if (std::find(order.begin(), order.end(), n) == order.end())
                order.push_back(n);
        }
    }
    for (Ref *n : order) {
        cancelDispose(n);
        n->runDisposers();
    }
    m_life.reset();
    for (Ref *n : order) {
        n->m_disposed = true;
        if (!n->orphanIfRunning())
            delete n;
    }
}

const std::shared_ptr<const void> *ProviderContainer::findOverride(std::uint32_t id) const
{
    if (id >= m_overrides.size() || !m_overrides[id])
        return nullptr;
    return &m_overrides[id];
}

Ref *&ProviderContainer::growSingles(std::uint32_t id)
{
    m_singles.resize(std::max<std::size_t>(id + 1, 64), nullptr);
    return m_singles[id];
}

std::unique_ptr<detail::FamilyTableBase> &ProviderContainer::familySlot(std::uint32_t id)
{
    if (id >= m_families.size())
        m_families.resize(std::max<std::size_t>(id + 1, 64));
    return m_families[id];
}

Ref *ProviderContainer::adopt(Ref *node)
{
    if (m_tearingDown) {
        delete node;
        throw CellError("cells read while their container is being destroyed");
    }
    ++m_cellCount;
    return node;
}

std::vector<Ref *> ProviderContainer::allNodes() const
{
    std::vector<Ref *> out;
    out.reserve(m_cellCount);
    for (Ref *n : m_singles) {
        if (n)
            out.push_back(n);
    }
    for (const auto &table : m_families) {
        if (table)
            table->collect(out);
    }
    return out;
}

void ProviderContainer::ensureFresh(Ref *node)
{
    using detail::Freshness;
    if (node->m_fresh == Freshness::Clean)
        return;
    if (node->m_building)
        throwCycle(node);
    if (node->m_fresh == Freshness::Check) {
        for (std::size_t i = 0; i < node->m_deps.size() && node->m_fresh == Freshness::Check; ++i)
            ensureFresh(node->m_deps[i].source);
        if (node->m_fresh == Freshness::Check) {
            node->m_fresh = Freshness::Clean;
            return;
        }
    }
    rebuild(node);
}

void ProviderContainer::rebuild(Ref *node)
{
    if (m_buildStack.size() >= kCellMaxBuildDepth)
        throw CellError("cells nested more than " + std::to_string(kCellMaxBuildDepth) + " deep at " + node->displayName());
    node->runDisposers();
    // The previous edges stay linked until the build is over, so reused ones never churn.
    node->m_oldDeps = std::move(node->m_deps);
    node->m_deps.clear();
    for (std::uint32_t i = 0; i < node->m_oldDeps.size(); ++i) {
        const detail::Edge &e = node->m_oldDeps[i];
        e.source->m_dependents[e.slot].edge = i | detail::kOldEdge;
    }
    node->m_reuseCursor = 0;
    node->m_building = true;
    m_buildStack.push_back(node);
    try {
        node->performBuild();
    } catch (...) {
        node->storeError(std::current_exception());
    }
    m_buildStack.pop_back();
    node->m_building = false;
    node->m_fresh = detail::Freshness::Clean;
    for (auto &e : node->m_oldDeps)
        node->unlink(e);
    node->m_oldDeps.clear();
}

void ProviderContainer::freshFor(Ref *source)
{
    if (source->m_building)
        throwCycle(source);
    ensureFresh(source);
}

void ProviderContainer::throwCycle(Ref *node) const
{
    std::string path;
    auto it = std::find(m_buildStack.begin(), m_buildStack.end(), node);
    for (; it != m_buildStack.end(); ++it)
        path += (*it)->displayName() + " -> ";
    path += node->displayName();
    throw CellCycleError("cell dependency cycle: " + path);
}

void ProviderContainer::invalidateNode(Ref *node)
{
    if (node->m_disposed)
        return;
    if (node->m_building)
        throw CellError(node->displayName() + " invalidated during its own build");
    node->runDisposers();
    markDirty(node);
}

void ProviderContainer::markDirty(Ref *node)
{
    if (node->m_fresh == detail::Freshness::Clean) {
        node->m_fresh = detail::Freshness::Dirty;
        markCheckBelow(node);
    } else {
        node->m_fresh = detail::Freshness::Dirty;
    }
    if (node->m_listenerCount > 0)
        enqueue(node);
}

void ProviderContainer::markCheckBelow(Ref *node)
{
    const std::size_t base = m_markStack.size();
    m_markStack.push_back(node);
    while (m_markStack.size() > base) {
        Ref *n = m_markStack.back();
        m_markStack.pop_back();
        for (const auto &link : n->m_dependents) {
            Ref *reader = link.reader;
            if (reader->m_building || reader->m_fresh != detail::Freshness::Clean)
                continue;
            reader->m_fresh = detail::Freshness::Check;
            if (reader->m_listenerCount > 0)
                enqueue(reader);
            m_markStack.push_back(reader);
        }
    }
}

void ProviderContainer::enqueue(Ref *node)
{
    if (!node->m_queued) {
        node->m_queued = true;
        m_queue.push_back(node);
    }
}

void ProviderContainer::flush()
{
    if (m_flushing || !m_buildStack.empty() || m_tearingDown)
        return;
    m_flushing = true;
    struct FlushGuard {
        bool &flag;
        ~FlushGuard() { flag = false; }
    } guard{m_flushing};
    while (!m_queue.empty()) {
        Ref *n = m_queue.front();
        m_queue.pop_front();
        n->m_queued = false;
        if (n->m_listenerCount > 0 && n->m_fresh != detail::Freshness::Clean)
            ensureFresh(n);
        if (n->m_pendingNotify) {
            n->m_pendingNotify = false;
            n->deliver();
        }
    }
}

void ProviderContainer::scheduleDisposeIfUnused(Ref *node)
{
    const CellOptions &options = node->m_origin->options();
    if (!options.autoDispose || node->m_disposed || node->m_disposeTimer != 0 || !node->isUnused() || m_tearingDown)
        return;
    Clock &clock = Clock::instance();
    node->m_disposeClock = ClockHandle(clock);
    node->m_disposeTimer = clock.schedule(options.disposeDelay, [this, node] {
        node->m_disposeTimer = 0;
        if (node->isUnused() && !node->m_building) {
            dispose(node);
            flush();
        }
    });
}

void ProviderContainer::cancelDispose(Ref *node)
{
    if (node->m_disposeTimer != 0) {
        node->m_disposeClock.cancel(node->m_disposeTimer);
        node->m_disposeTimer = 0;
    }
}

void ProviderContainer::dispose(Ref *node)
{
    if (node->m_disposed)
        return;
    cancelDispose(node);
    node->runDisposers();
    for (auto &e : node->m_deps)
        node->unlink(e);
    node->m_deps.clear();
    if (node->m_queued) {
        m_queue.erase(std::find(m_queue.begin(), m_queue.end(), node));
        node->m_queued = false;
    }
    const std::uint32_t id = node->m_origin->id();
    if (node->m_familyKey)
        m_families[id]->erase(node->m_familyKey);
    else
        m_singles[id] = nullptr;
    node->m_familyKey = nullptr;
    node->m_disposed = true;
    --m_cellCount;
    if (!node->orphanIfRunning())
        delete node;
}

template class detail::ValueNode<bool>;
template class detail::ValueNode<int>;
template class detail::ValueNode<QString>;
template class detail::ValueNode<QStringList>;
template class detail::ValueNode<QSet<QString>>;
template class detail::FnNode<bool, void>;
template class detail::SingleProvider<detail::FnNode<bool, void>>;
template class detail::FnNode<QString, void>;
template class detail::SingleProvider<detail::FnNode<QString, void>>;

} // namespace tavoro::fw
