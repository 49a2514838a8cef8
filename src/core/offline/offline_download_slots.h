// How many downloads may run beside playback without exceeding the provider account's connection
// limit. Playback asks the slots to settle when it takes a connection: a transfer that would
// exceed the limit is paused (its partial file kept) and goes on when playback gives the
// connection back. Transfers wait here for a free slot before they start.
#pragma once

#include "framework/cancel_token.h"
#include "framework/cells.h"

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <memory>
#include <optional>
#include <vector>

namespace tavoro {

// The active account's connection limit as its panel states it, asked once per account.
QCoro::Task<std::optional<qint64>> buildAccountConnectionLimit(fw::Ref &ref);
inline const auto accountConnectionLimitProvider =
    fw::FutureProvider<std::optional<qint64>>(&buildAccountConnectionLimit, {.name = "accountConnectionLimitProvider"});

// The limit the slots use; none while unknown or when the panel could not be asked.
std::optional<qint64> buildProviderConnectionLimit(fw::Ref &ref);
inline const auto providerConnectionLimitProvider =
    fw::Provider<std::optional<qint64>>(&buildProviderConnectionLimit, {.name = "providerConnectionLimitProvider"});

// Slots from a limit (none counts as one connection) and whether playback holds one; at most one
// download runs at a time.
int offlineDownloadSlotsFor(std::optional<qint64> connectionLimit, bool playbackHoldsConnection);

class OfflineDownloadSlotsController : public fw::Notifier<int> {
public:
    ~OfflineDownloadSlotsController() override;
    int build() override;

    // Pauses running transfers beyond the slots; completes at once.
    virtual QCoro::Task<> settle();
    // Completes when a slot is free, or when stop is cancelled.
    QCoro::Task<> waitForSlot(fw::CancelToken stop);

    // A running transfer: `pause` is cancelled to pause it, and `paused` then reads true.
    struct Running {
        fw::CancelToken pause;
        std::shared_ptr<bool> paused;
    };
    void transferStarted(const Running &running);
    void transferEnded(const std::shared_ptr<bool> &paused);
    int running() const { return int(m_running.size()); }

private:
    void wakeWaiters();

    std::vector<Running> m_running;
    std::vector<std::shared_ptr<std::coroutine_handle<>>> m_waiters;
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

inline const auto offlineDownloadSlotsProvider =
    fw::NotifierProvider<OfflineDownloadSlotsController>({.name = "offlineDownloadSlotsProvider"});

} // namespace tavoro
