// Lets a QObject view model follow cells: C++ reads the cells, QML binds to the model's
// Q_PROPERTYs, and each bound cell emits the property's NOTIFY signal when it changes.
//
//   class CounterViewModel : public QObject {
//       Q_OBJECT
//       Q_PROPERTY(int count READ count NOTIFY countChanged)
//   public:
//       explicit CounterViewModel(fw::ProviderContainer &c) : m_cells(c)
//       {
//           m_cells.bind(counterProvider, this, &CounterViewModel::countChanged);
//       }
//       int count() const { return m_cells.readOr(counterProvider, 0); }
//   signals:
//       void countChanged();
//   private:
//       fw::QmlCellBridge m_cells;
//   };
#pragma once

#include "cells.h"

#include <QObject>
#include <QPointer>

namespace tavoro::fw {

class QmlCellBridge {
public:
    // On no container until attached (a view model QML makes gets its container after birth).
    QmlCellBridge() = default;
    explicit QmlCellBridge(ProviderContainer &container) : m_container(&container) {}
    void attach(ProviderContainer &container) { m_container = &container; }

    // Emits signal on object after each change of the cell (and keeps the cell alive).
    template<typename P, typename Obj, typename... SignalArgs>
    void bind(const P &provider, Obj *object, void (Obj::*signal)(SignalArgs...))
    {
        static_assert(std::is_base_of_v<QObject, Obj>, "bind a QObject's signal");
        QPointer<Obj> guard(object);
        using V = typename P::Value;
        m_subscriptions.push_back(m_container->listen(provider, [guard, signal](const V &value) {
            if (!guard)
                return;
            if constexpr (sizeof...(SignalArgs) == 0)
                (guard.data()->*signal)();
            else
                (guard.data()->*signal)(value);
        }));
    }

    // Calls fn(next) or fn(const V *previous, next) after each change of the cell.
    template<typename P, typename F>
    void bind(const P &provider, F &&fn)
    {
        m_subscriptions.push_back(m_container->listen(provider, std::forward<F>(fn)));
    }

    template<typename P>
    decltype(auto) read(const P &provider) const
    {
        return m_container->read(provider);
    }

    // For Q_PROPERTY getters: QML frames must never see an exception, so a failed build gives
    // the fallback (and a log line).
    template<typename P, typename V = typename P::Value>
    V readOr(const P &provider, V fallback) const
    {
        try {
            return m_container->read(provider);
        } catch (...) {
            logReadFailure(std::current_exception());
            return fallback;
        }
    }

    ProviderContainer &container() const { return *m_container; }
    // Drops every binding (e.g. before rebinding to other keys).
    void clear() { m_subscriptions.clear(); }

private:
    static void logReadFailure(std::exception_ptr error);

    ProviderContainer *m_container{nullptr};
    std::vector<Subscription> m_subscriptions;
};

} // namespace tavoro::fw
