// A view model's rebuild after the current turn, run once however many of its cells change
// meanwhile; a request made while its owner is being destroyed never runs.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace tavoro {

class CoalescedRebuild {
public:
    CoalescedRebuild(QObject *owner, std::function<void()> rebuild);
    ~CoalescedRebuild();
    CoalescedRebuild(const CoalescedRebuild &) = delete;
    CoalescedRebuild &operator=(const CoalescedRebuild &) = delete;

    void request();
    bool queued() const { return m_state->queued; }

private:
    struct State {
        bool queued{false};
        std::function<void()> rebuild;
    };
    QObject *m_owner;
    std::shared_ptr<State> m_state;
};

} // namespace tavoro
