// What the transfer engine tells about its tasks while they run: one process-wide stream of
// status and progress updates, each carrying the task's metadata (the owning profile), so a
// listener can follow any profile's downloads. The notification layer listens to it; the
// records themselves are written by the downloads notifier.
#pragma once

#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace tavoro {

// The task states of the engine, in the transfer manager's terms: enqueued, running, waiting to
// retry and paused are live; the others are final.
enum class OfflineTaskStatus { enqueued, running, complete, notFound, failed, canceled, waitingToRetry, paused };
bool isLiveTaskStatus(OfflineTaskStatus status);

struct OfflineTaskUpdate {
    QString taskId;      // the record's inner key
    QString metadata;    // {"profileId": "..."}
    QString displayName; // the title the notifications show
    // none: a progress update
    std::optional<OfflineTaskStatus> status;
    // progress updates: the fraction (negative: not known) and the expected size (negative: not known)
    double progress{-1.0};
    qint64 expectedBytes{-1};
    // failed: the record's error code; canceled: whether the user asked for it
    std::optional<QString> error;
    bool requested{false};
};

// The metadata a task keeps: the id of the profile that owns its record.
QString offlineTaskMetadata(const QString &profileId);
// The profile of a task: none for empty metadata, metadata that is not a JSON object, or a
// "profileId" that is not a non-empty string.
std::optional<QString> profileIdFromTaskMetadata(const QString &metadata);

class OfflineTransferUpdates {
public:
    using Listener = std::function<void(const OfflineTaskUpdate &)>;

    // The stream of this process, made on first use.
    static OfflineTransferUpdates &instance();

    // Listeners run in the order they were added, on the publishing thread (the event loop).
    int listen(Listener listener);
    void unlisten(int id);
    void publish(const OfflineTaskUpdate &update);

private:
    std::map<int, Listener> m_listeners;
    int m_next{1};
};

// Stops listening when it goes.
class OfflineTransferUpdatesListener {
public:
    OfflineTransferUpdatesListener() = default;
    explicit OfflineTransferUpdatesListener(OfflineTransferUpdates::Listener listener)
        : m_id(OfflineTransferUpdates::instance().listen(std::move(listener)))
    {
    }
    ~OfflineTransferUpdatesListener() { close(); }
    OfflineTransferUpdatesListener(const OfflineTransferUpdatesListener &) = delete;
    OfflineTransferUpdatesListener &operator=(const OfflineTransferUpdatesListener &) = delete;
    OfflineTransferUpdatesListener(OfflineTransferUpdatesListener &&other) noexcept : m_id(std::exchange(other.m_id, 0)) {}
    OfflineTransferUpdatesListener &operator=(OfflineTransferUpdatesListener &&other) noexcept
    {
        close();
        m_id = std::exchange(other.m_id, 0);
        return *this;
    }
    void close()
    {
        if (m_id)
            OfflineTransferUpdates::instance().unlisten(std::exchange(m_id, 0));
    }

private:
    int m_id{0};
};

} // namespace tavoro
