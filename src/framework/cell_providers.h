// The kinds of cell: a provider object names one cell (or one family of cells by key) and how it
// is built. The container that holds the cells and the walk-through are in cells.h.
#pragma once

#include "cell_nodes.h"

#include <QHashFunctions>
#include <QThread>

#include <deque>
#include <initializer_list>
#include <unordered_map>

namespace tavoro::fw {

namespace detail {

template<typename V> class ChangeAwaiter;

template<typename Arg>
struct ArgHash {
    std::size_t operator()(const Arg &arg) const
    {
        if constexpr (requires { std::hash<Arg>{}(arg); })
            return std::hash<Arg>{}(arg);
        else
            return static_cast<std::size_t>(qHash(arg, 0));
    }
};

class FamilyTableBase {
public:
    virtual ~FamilyTableBase() = default;
    virtual void erase(const void *key) = 0;
    virtual void collect(std::vector<Ref *> &out) const = 0;
};

template<typename Arg>
class FamilyTable final : public FamilyTableBase {
public:
    void erase(const void *key) override
    {
        auto it = members.find(*static_cast<const Arg *>(key));
        if (it != members.end())
            members.erase(it);
    }
    void collect(std::vector<Ref *> &out) const override
    {
        for (const auto &[arg, node] : members)
            out.push_back(node);
    }
    std::unordered_map<Arg, Ref *, ArgHash<Arg>> members;
};

template<typename Handle> struct NotifierOf;

template<typename NodeT>
class SingleProvider : public ProviderBase {
public:
    using NodeType = NodeT;
    using Value = typename NodeT::Value;
    using Build = typename NodeT::Build;

    NodeT *nodeIn(ProviderContainer &c) const;
    NodeT *findIn(const ProviderContainer &c) const;
    // Replaces the build in one container.
    Override overrideWith(Build build) const { return Override(id(), std::make_shared<const Build>(std::move(build))); }

protected:
    SingleProvider(Build build, CellOptions options) : ProviderBase(options), m_build(std::move(build)) {}
    Build m_build;
};

template<typename Family>
class FamilyMember {
public:
    using NodeType = typename Family::NodeType;
    using Value = typename Family::Value;
    using Arg = typename Family::Arg;

    FamilyMember(const Family &family, Arg arg) : m_family(&family), m_arg(std::move(arg)) {}
    NodeType *nodeIn(ProviderContainer &c) const { return m_family->nodeIn(c, m_arg); }
    NodeType *findIn(const ProviderContainer &c) const { return m_family->findIn(c, m_arg); }
    auto notifier() const
        requires requires(NodeType *n) { n->notifier(); }
    {
        return NotifierOf<FamilyMember>{*this};
    }
    const Family &family() const { return *m_family; }
    const Arg &arg() const { return m_arg; }

private:
    const Family *m_family;
    Arg m_arg;
};

template<typename NodeT, typename ArgT>
class FamilyProvider : public ProviderBase {
public:
    using NodeType = NodeT;
    using Value = typename NodeT::Value;
    using Build = typename NodeT::Build;
    using Arg = ArgT;

    FamilyMember<FamilyProvider> operator()(Arg arg) const { return FamilyMember<FamilyProvider>(*this, std::move(arg)); }
    NodeT *nodeIn(ProviderContainer &c, const Arg &arg) const;
    NodeT *findIn(const ProviderContainer &c, const Arg &arg) const;
    Override overrideWith(Build build) const { return Override(id(), std::make_shared<const Build>(std::move(build))); }

protected:
    FamilyProvider(Build build, CellOptions options) : ProviderBase(options), m_build(std::move(build)) {}
    Build m_build;
};

// p.notifier(): read() gives the notifier object instead of its state.
template<typename Handle>
struct NotifierOf {
    Handle handle;
};

template<typename P>
struct SingleRef {
    using NodeType = typename P::NodeType;
    using Value = typename P::Value;
    const P *provider;
    NodeType *nodeIn(ProviderContainer &c) const { return provider->nodeIn(c); }
    NodeType *findIn(const ProviderContainer &c) const { return provider->findIn(c); }
};

template<typename N>
std::function<std::shared_ptr<N>()> defaultNotifierFactory()
{
    return [] { return std::make_shared<N>(); };
}

} // namespace detail

// A cell computed by a function of other cells.
template<typename T>
class Provider : public detail::SingleProvider<detail::FnNode<T, void>> {
public:
    using Build = typename detail::FnNode<T, void>::Build;
    explicit Provider(Build build, CellOptions options = {}) : detail::SingleProvider<detail::FnNode<T, void>>(std::move(build), options) {}
    Override overrideWithValue(T value) const
    {
        return this->overrideWith([v = std::move(value)](Ref &) { return v; });
    }
};

template<typename T, typename Arg>
class ProviderFamily : public detail::FamilyProvider<detail::FnNode<T, Arg>, Arg> {
public:
    using Build = typename detail::FnNode<T, Arg>::Build;
    explicit ProviderFamily(Build build, CellOptions options = {}) : detail::FamilyProvider<detail::FnNode<T, Arg>, Arg>(std::move(build), options) {}
};

// A cell owning mutable state through a notifier N (derived from Notifier<T>).
template<typename N, typename T = typename N::State>
class NotifierProvider : public detail::SingleProvider<detail::NotifierNode<N, void>> {
    static_assert(std::is_same_v<T, typename N::State>, "NotifierProvider<N, T>: T must be the notifier's state type");
    using Base = detail::SingleProvider<detail::NotifierNode<N, void>>;

public:
    using Build = typename Base::Build;
    explicit NotifierProvider(CellOptions options = {}) : Base(detail::defaultNotifierFactory<N>(), options) {}
    // A template, so a braced options list never tries to become a factory.
    template<typename F>
        requires std::is_constructible_v<Build, F>
    explicit NotifierProvider(F factory, CellOptions options = {}) : Base(Build(std::move(factory)), options) {}
    auto notifier() const { return detail::NotifierOf<detail::SingleRef<NotifierProvider>>{{this}}; }
    // Uses an existing notifier object (one cell at a time).
    Override overrideWithNotifier(std::shared_ptr<N> notifier) const
    {
        return this->overrideWith([notifier] { return notifier; });
    }
};

// One notifier cell per key; N derives from FamilyNotifier<T, Arg>.
template<typename N>
class NotifierProviderFamily : public detail::FamilyProvider<detail::NotifierNode<N, typename N::ArgType>, typename N::ArgType> {
    using Base = detail::FamilyProvider<detail::NotifierNode<N, typename N::ArgType>, typename N::ArgType>;

public:
    using Build = typename Base::Build;
    explicit NotifierProviderFamily(CellOptions options = {}) : Base(detail::defaultNotifierFactory<N>(), options) {}
    // A template, so a braced options list never tries to become a factory.
    template<typename F>
        requires std::is_constructible_v<Build, F>
    explicit NotifierProviderFamily(F factory, CellOptions options = {}) : Base(Build(std::move(factory)), options) {}
};

// An asynchronous cell: its value is AsyncValue<T>, built by a task.
template<typename T>
class FutureProvider : public detail::SingleProvider<detail::FutureNode<T, void>> {
    using Base = detail::SingleProvider<detail::FutureNode<T, void>>;

public:
    using Build = typename Base::Build;
    explicit FutureProvider(Build build, CellOptions options = {}) : Base(std::move(build), options) {}
    Override overrideWithValue(T value) const
    {
        return this->overrideWith([v = std::move(value)](Ref &) -> QCoro::Task<T> { co_return v; });
    }
};

template<typename T, typename Arg>
class FutureProviderFamily : public detail::FamilyProvider<detail::FutureNode<T, Arg>, Arg> {
    using Base = detail::FamilyProvider<detail::FutureNode<T, Arg>, Arg>;

public:
    using Build = typename Base::Build;
    explicit FutureProviderFamily(Build build, CellOptions options = {}) : Base(std::move(build), options) {}
};

// A cell fed by events: build(ref, sink) starts the source (a timer, a signal, a listener) and
// registers ref.onDispose to stop it; sink.add(value) publishes. Loading until the first event.
template<typename T>
class StreamProvider : public detail::SingleProvider<detail::StreamNode<T, void>> {
    using Base = detail::SingleProvider<detail::StreamNode<T, void>>;

public:
    using Build = typename Base::Build;
    explicit StreamProvider(Build build, CellOptions options = {}) : Base(std::move(build), options) {}
};

template<typename T, typename Arg>
class StreamProviderFamily : public detail::FamilyProvider<detail::StreamNode<T, Arg>, Arg> {
    using Base = detail::FamilyProvider<detail::StreamNode<T, Arg>, Arg>;

public:
    using Build = typename Base::Build;
    explicit StreamProviderFamily(Build build, CellOptions options = {}) : Base(std::move(build), options) {}
};

// An asynchronous notifier cell; N derives from AsyncNotifier<T>.
template<typename N>
class AsyncNotifierProvider : public detail::SingleProvider<detail::AsyncNotifierNode<N, void>> {
    using Base = detail::SingleProvider<detail::AsyncNotifierNode<N, void>>;

public:
    using Build = typename Base::Build;
    explicit AsyncNotifierProvider(CellOptions options = {}) : Base(detail::defaultNotifierFactory<N>(), options) {}
    // A template, so a braced options list never tries to become a factory.
    template<typename F>
        requires std::is_constructible_v<Build, F>
    explicit AsyncNotifierProvider(F factory, CellOptions options = {}) : Base(Build(std::move(factory)), options) {}
    auto notifier() const { return detail::NotifierOf<detail::SingleRef<AsyncNotifierProvider>>{{this}}; }
    Override overrideWithNotifier(std::shared_ptr<N> notifier) const
    {
        return this->overrideWith([notifier] { return notifier; });
    }
};

template<typename N>
class AsyncNotifierProviderFamily
    : public detail::FamilyProvider<detail::AsyncNotifierNode<N, typename N::ArgType>, typename N::ArgType> {
    using Base = detail::FamilyProvider<detail::AsyncNotifierNode<N, typename N::ArgType>, typename N::ArgType>;

public:
    using Build = typename Base::Build;
    explicit AsyncNotifierProviderFamily(CellOptions options = {}) : Base(detail::defaultNotifierFactory<N>(), options) {}
    // A template, so a braced options list never tries to become a factory.
    template<typename F>
        requires std::is_constructible_v<Build, F>
    explicit AsyncNotifierProviderFamily(F factory, CellOptions options = {}) : Base(Build(std::move(factory)), options) {}
};

} // namespace tavoro::fw
