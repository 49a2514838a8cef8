/*
 * Decides whether a download may use one of the account's connections and parks transfers until it
 * may. The provider's value is 0 or 1 slots; waitForSlot compares it with the running transfers,
 * and settle pauses running ones when it has dropped. Waiting reserves nothing: a slot counts as
 * taken only once transferStarted is called, and transferEnded wakes the waiters to check again.
 */
#include "offline_download_slots.h"

#include "core/api/xtream_providers.h"
#include "core/platform/playback_capability.h"
#include "framework/scrubber.h"

#include <QDebug>

#include <QTimer>

#include <algorithm>

namespace tavoro {

QCoro::Task<std::optional<qint64>> buildAccountConnectionLimit(fw::Ref &ref)
{
    const auto service = ref.watch(xtreamServiceProvider);
    if (!service)
        co_return std::nullopt;
    try {
        const XtreamAccountInfo info = co_await service->getAccountInfo();
        co_return info.maxConnections;
    } catch (const std::exception &e) {
        // unknown counts as one connection: downloads then give way to playback
        qDebug().noquote() << "[Downloads] the account's connection limit is unknown:" << fw::scrubUrlsInText(QString::fromUtf8(e.what()));
        co_return std::nullopt;
    }
}

std::optional<qint64> buildProviderConnectionLimit(fw::Ref &ref)
{
    const auto &limit = ref.watch(accountConnectionLimitProvider);
    const auto *value = limit.valueOrNull();
    // Merges "no value yet" and "loaded but unknown" into nullopt.
    return value ? *value : std::nullopt;
}

int offlineDownloadSlotsFor(std::optional<qint64> connectionLimit, bool playbackHoldsConnection)
{
    // An unknown limit, 0 or a negative one counts as 1. During playback that leaves 1 - 1 = 0
    // slots, while a limit of 5 leaves 4, clamped to 1.
    const qint64 limit = connectionLimit && *connectionLimit >= 1 ? *connectionLimit : 1;
    const qint64 free = limit - (playbackHoldsConnection ? 1 : 0);
    return int(std::clamp<qint64>(free, 0, 1));
}

OfflineDownloadSlotsController::~OfflineDownloadSlotsController()
{
    *m_alive = false;
    // waiters resume nowhere: their frames are owned by tasks that end with the container
}

int OfflineDownloadSlotsController::build()
{
    const int slots = offlineDownloadSlotsFor(ref().watch(providerConnectionLimitProvider), ref().watch(playbackHoldsConnectionProvider));
    std::weak_ptr<bool> alive = m_alive;
    // Deferred because waiters read the provider, whose new value is what this build is about to
    // return.
    QTimer::singleShot(0, [this, alive] {
        if (auto a = alive.lock(); a && *a)
            wakeWaiters();
    });
    return slots;
}

QCoro::Task<> OfflineDownloadSlotsController::settle()
{
    const int slots = mounted() ? ref().container().read(offlineDownloadSlotsProvider) : 1;
    while (int(m_running.size()) > slots) {
        // Copied and removed before the cancel, newest first, so a transferEnded triggered by it
        // finds nothing left to erase. The flag is set earlier to mark the stop as a pause.
        Running last = m_running.back();
        m_running.pop_back();
        *last.paused = true;
        last.pause.cancel();
    }
    co_return;
}

QCoro::Task<> OfflineDownloadSlotsController::waitForSlot(fw::CancelToken stop)
{
    auto self = retainSelf();
    // A stop or an unmount ends the wait as well, so returning does not prove a slot is free.
    while (mounted() && !stop.isCancelled()) {
        if (ref().container().read(offlineDownloadSlotsProvider) > int(m_running.size()))
            co_return;
        auto slot = std::make_shared<std::coroutine_handle<>>();
        m_waiters.push_back(slot);
        // The timer keeps the coroutine from resuming, and removing this callback, while the token
        // is still running it.
        const auto id = stop.onCancel([this, alive = std::weak_ptr<bool>(m_alive)] {
            QTimer::singleShot(0, [this, alive] {
                if (auto a = alive.lock(); a && *a)
                    wakeWaiters();
            });
        });
        struct Park {
            std::shared_ptr<std::coroutine_handle<>> slot;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> h) { *slot = h; }
            void await_resume() const noexcept {}
        };
        co_await Park{slot};
        stop.removeOnCancel(id);
    }
}

void OfflineDownloadSlotsController::wakeWaiters()
{
    // Taken out first, since a resumed waiter that finds no slot adds itself to m_waiters again
    // during the loop.
    auto waiters = std::move(m_waiters);
    m_waiters.clear();
    for (auto &w : waiters)
        if (*w)
            w->resume();
}

void OfflineDownloadSlotsController::transferStarted(const Running &running) { m_running.push_back(running); }

void OfflineDownloadSlotsController::transferEnded(const std::shared_ptr<bool> &paused)
{
    // The shared flag's address identifies the transfer, not its value.
    std::erase_if(m_running, [&](const Running &r) { return r.paused == paused; });
    wakeWaiters();
}

} // namespace tavoro
