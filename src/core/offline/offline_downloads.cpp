/*
 * Downloads movies and series episodes to disk for the active profile, keeping the stored records,
 * the kept tasks and the shown list in step. A start runs from startRecord through queuedTransfer,
 * which lets one transfer through at a time and waits for a slot, to runTransfer, which stores the
 * outcome. While a transfer runs, m_active holds its stop token and m_throttles its progress
 * timers. A profile change stops the running transfers and takes up the new profile's kept tasks
 * on a later turn of the event loop. Timer callbacks check m_alive before they touch the notifier.
 */
#include "offline_downloads.h"

#include "core/storage/local_storage.h"
#include "offline_download_repository.h"
#include "offline_desktop_notifications.h"
#include "offline_download_slots.h"
#include "offline_paths.h"
#include "offline_transfer.h"
#include "offline_transfer_queue.h"

#include "core/models/title_normalization.h"
#include "core/prefs/offline_download_folder.h"
#include "core/storage/local_storage_provider.h"
#include "framework/http_error.h"
#include "framework/scrubber.h"

#include <QFileInfo>

#include <algorithm>
#include <QLocale>

#include <QDebug>
#include <QTimer>

namespace tavoro {

namespace {

qint64 nowMs() { return fw::Clock::instance().nowMs(); }

// Runs a task that no one waits for; a failure is logged with the subsystem's tag.
void detach(QCoro::Task<> task)
{
    // The task is handed over as a parameter and not captured: the lambda object is gone at the
    // end of this statement, while a coroutine's parameters live on in its frame until it
    // finishes.
    [](QCoro::Task<> t) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (const std::exception &e) {
            qWarning().noquote() << "[Downloads] a background step failed:" << fw::scrubUrlsInText(QString::fromUtf8(e.what()));
        }
    }(std::move(task));
}

} // namespace


OfflineDownloadsNotifier::OfflineDownloadsNotifier() = default;

// The alive flag is cleared before the tokens are cancelled, so a callback or coroutine set off by
// a cancel sees a dead notifier and returns without using its members.
OfflineDownloadsNotifier::~OfflineDownloadsNotifier()
{
    *m_alive = false;
    for (const Active &a : std::as_const(m_active))
        a.cancel.cancel();
    dropAllTimers();
}

// Read anew while mounted. After that the storage last read is handed out, so a transfer that is
// still winding down can store its outcome. Null until a storage has been there, which callers
// have to reckon with.
LocalStorage *OfflineDownloadsNotifier::storage()
{
    if (mounted())
        m_storage = ref().read(localStorageProvider);
    return m_storage.get();
}

// Dereferences storage(), so it needs a storage to be present.
OfflineDownloadRepository OfflineDownloadsNotifier::repo() { return OfflineDownloadRepository(*storage()); }

// Null when there is no queue or it is not open. Downloads still run then, but leave no kept task
// from which they could be resumed.
OfflineTransferQueue *OfflineDownloadsNotifier::transferQueue()
{
    if (mounted())
        m_queue = ref().read(offlineTransferQueueProvider);
    return m_queue && m_queue->isOpen() ? m_queue.get() : nullptr;
}

// An empty id counts as no profile. Once unmounted the answer is none, so the checks of the form
// activeProfile() == profileId fail and the list is left alone.
std::optional<QString> OfflineDownloadsNotifier::activeProfile()
{
    if (!mounted())
        return std::nullopt;
    const auto id = ref().read(activeProfileIdProvider);
    return id && !id->isEmpty() ? id : std::nullopt;
}

// Only startRecord asks with create set; cleaning up and deleting ask for the location alone.
QString OfflineDownloadsNotifier::mediaRoot(bool create)
{
    const auto custom = mounted() ? ref().read(offlineDownloadDirectoryProvider) : std::nullopt;
    return create ? offlineMediaRootPath(custom) : offlineMediaRootLocation(custom);
}

// Runs again whenever a watched provider changes, so it must tell a real profile change from a
// mere refresh. A change stops the old transfers and returns an empty list, so the old profile's
// downloads do not show under the new one; a refresh keeps the current list. In both cases the
// reload is left to a zero timer, after build has returned.
QList<OfflineDownloadRecord> OfflineDownloadsNotifier::build()
{
    const auto profile = watchProfileScope(ref());
    ref().watch(offlineDownloadDirectoryProvider);
    // keeps the slots current, so a connection given back by playback wakes the waiting transfer
    ref().listen(offlineDownloadSlotsProvider, [](const int &) {});
    m_storage = ref().watch(localStorageProvider);
    // The cleaner holds the notifier weakly. The notifier itself keeps the storage in m_storage,
    // so a strong pointer here would make the two keep each other alive.
    if (m_storage)
        m_storage->setProfileDownloadsCleaner([self = std::weak_ptr(std::static_pointer_cast<OfflineDownloadsNotifier>(retainSelf()))](
                                                  QString profileId) -> QCoro::Task<> {
            if (auto s = self.lock())
                co_await s->cleanProfile(profileId);
        });
    // Empty and missing ids are made the same before the comparison, so going from one to the
    // other does not count as a profile change.
    const std::optional<QString> id = profile && !profile->isEmpty() ? profile : std::nullopt;
    const bool changed = !m_started || id != m_profileId;
    std::weak_ptr<bool> alive = m_alive;
    if (!m_started) {
        // the desktop's notifications speak the device's language, fixed for the session
        m_notifications = std::make_unique<OfflineNotificationPresenter>(
            offlineNotificationTexts(offlineNotificationLanguage(QLocale::system().name())),
            [](const OfflineNotification &n) { OfflineDesktopNotifications::instance().post(n); });
        OfflineDesktopNotifications::instance().ask();
        m_notificationUpdates = OfflineTransferUpdatesListener([this, alive](const OfflineTaskUpdate &update) {
            if (auto a = alive.lock(); a && *a && m_notifications)
                m_notifications->onUpdate(update);
        });
    }
    m_started = true;
    if (changed) {
        // a rename or an account pull re-reads the same profile: its transfers go on
        onProfile(id);
        QTimer::singleShot(0, [this, alive] {
            if (auto a = alive.lock(); a && *a)
                detach(afterProfileChange(a));
        });
        return {};
    }
    QTimer::singleShot(0, [this, alive] {
        if (auto a = alive.lock(); a && *a && mounted())
            reloadNow();
    });
    const auto *current = stateOrNull();
    return current ? *current : QList<OfflineDownloadRecord>{};
}

// Cancels without putting the keys in m_cancelRequested. That is how runTransfer knows that no one
// asked for the cancel, and keeps the partial file and the kept task.
void OfflineDownloadsNotifier::onProfile(const std::optional<QString> &profileId)
{
    m_profileId = profileId;
    for (const Active &a : std::as_const(m_active))
        a.cancel.cancel();
    dropAllTimers();
}

// The order matters. The kept tasks are picked first, so that reconcileInterrupted can spare their
// records, and the list is reloaded after the records are corrected. Each resume is detached,
// because it lasts as long as its transfer and would otherwise hold up the next one.
QCoro::Task<> OfflineDownloadsNotifier::afterProfileChange(std::shared_ptr<bool>)
{
    if (!mounted())
        co_return;
    const auto profile = activeProfile();
    if (!profile) {
        reloadNow();
        co_return;
    }
    const QList<OfflineTransferTask> kept = resumableTasks(*profile);
    reconcileInterrupted(*profile, kept);
    purgeOrphanFiles();
    reloadNow();
    for (const OfflineTransferTask &task : kept)
        detach(resumeTask(task));
}

// Picks the kept tasks that can go on and drops the stale ones from the queue. A task needs a
// record that is in flight or failed and names the same file; with another path it would go on
// with a file the record knows nothing of. A task whose key is in m_active is neither picked nor
// dropped, as its transfer has not wound down yet.
QList<OfflineTransferTask> OfflineDownloadsNotifier::resumableTasks(const QString &profileId)
{
    QList<OfflineTransferTask> out;
    auto *queue = transferQueue();
    if (!queue)
        return out;
    auto r = repo();
    for (const OfflineTransferTask &task : queue->tasksFor(profileId)) {
        const auto record = r.get(profileId, task.taskId);
        const bool resumable = record && !m_active.contains(task.taskId) && record->localPath == task.filePath
            && (record->isInFlight() || record->status == downloadstatus::failed);
        if (resumable)
            out.push_back(task);
        else if (!m_active.contains(task.taskId))
            queue->remove(profileId, task.taskId);
    }
    return out;
}

// Waiting for the key's lock can take long, so everything that resumableTasks found is checked
// again afterwards: the profile may have changed, or the download may have been completed,
// cancelled or started in the meantime. A failed record goes back to queued with its error
// cleared.
QCoro::Task<> OfflineDownloadsNotifier::resumeTask(OfflineTransferTask task)
{
    auto self = retainSelf();
    auto lock = keyLock(task.taskId);
    auto guard = co_await lock->lock();
    if (!mounted() || activeProfile() != task.profileId)
        co_return;
    const auto record = repo().get(task.profileId, task.taskId);
    if (!record || record->isCompleted() || record->status == downloadstatus::cancelled || m_active.contains(task.taskId))
        co_return;
    store(task.profileId, record->copyWith({.status = downloadstatus::queued, .updatedAtMs = nowMs(), .clearError = true}));
    reloadNow();
    co_await queuedTransfer(task.profileId, task.taskId, task.source);
}

// Marks as failed the in-flight records that nothing will carry on, such as one left at
// downloading when the app stopped and whose task is gone. Without this they would look busy for
// good, and startRecord would refuse to start them again because they are in flight.
void OfflineDownloadsNotifier::reconcileInterrupted(const QString &profileId, const QList<OfflineTransferTask> &live)
{
    QSet<QString> liveKeys;
    for (const auto &t : live)
        liveKeys.insert(t.taskId);
    auto r = repo();
    for (const OfflineDownloadRecord &rec : r.listForProfile(profileId)) {
        if (!rec.isInFlight())
            continue;
        const QString key = rec.innerKey();
        if ((m_active.contains(key) && m_active.value(key).profileId == profileId) || liveKeys.contains(key))
            continue;
        // the partial file and its path stay, so starting again resumes it
        r.put(profileId, key, rec.copyWith({.status = downloadstatus::failed, .error = downloaderror::interrupted, .updatedAtMs = nowMs()}));
    }
}

void OfflineDownloadsNotifier::purgeOrphanFiles()
{
    // a kept task of any profile may still need its partial file
    if (!m_active.isEmpty() || !m_waiting.isEmpty() || !storage())
        return;
    if (auto *queue = transferQueue(); queue && !queue->all().isEmpty())
        return;
    // No answer here differs from an empty list. Without knowing which files are named, each file
    // in the folder would look like a leftover, so nothing is deleted.
    const auto named = repo().filesNamedOnDevice();
    if (!named)
        return;
    if (const int n = deleteOrphanOfflineFiles(mediaRoot(false), *named); n > 0)
        qInfo().noquote() << "[Downloads] removed" << n << "leftover file(s) from the download folder";
}

// Called by each reload that has a profile, so a completed download whose file was deleted outside
// the app drops out of the list and can be started again.
void OfflineDownloadsNotifier::purgeCompletedWithMissingFiles(const QString &profileId)
{
    auto r = repo();
    for (const OfflineDownloadRecord &rec : r.listForProfile(profileId)) {
        if (!rec.isCompleted() || offlineLocalMediaFileExists(rec.localPath))
            continue;
        // a whole folder missing is an unplugged drive, not a deleted file
        if (offlineLocalMediaFolderExists(rec.localPath))
            r.remove(profileId, rec.innerKey());
    }
}

void OfflineDownloadsNotifier::reloadNow()
{
    if (!mounted() || !storage())
        return;
    const auto profile = activeProfile();
    if (!profile) {
        setState({});
        return;
    }
    purgeCompletedWithMissingFiles(*profile);
    setState(repo().listForProfile(*profile));
}

// One mutex per download key, made on first use. The shared pointer keeps it alive for a coroutine
// that is waiting on it.
std::shared_ptr<AsyncMutex> OfflineDownloadsNotifier::keyLock(const QString &innerKey)
{
    auto &lock = m_keyLocks[innerKey];
    if (!lock)
        lock = std::make_shared<AsyncMutex>();
    return lock;
}

QCoro::Task<> OfflineDownloadsNotifier::startVodDownload(OfflineMovieRequest movie)
{
    OfflineDownloadRecord record;
    record.contentKind = downloadkind::vod;
    record.streamId = movie.streamId;
    record.title = movie.name;
    record.poster = movie.poster;
    // The trimmed extension goes into both the record and the source, so file name and stream
    // request agree: " mkv " becomes "mkv", and a blank one becomes "mp4".
    record.ext = movie.ext.trimmed().isEmpty() ? QStringLiteral("mp4") : movie.ext.trimmed();
    co_await startRecord(record, {.kind = QStringLiteral("movie"), .streamId = movie.streamId, .ext = record.ext});
}

QCoro::Task<> OfflineDownloadsNotifier::startSeriesEpisodeDownload(OfflineEpisodeRequest episode)
{
    const IptvEpisodeTitleParts parts = parseIptvEpisodeTitleParts(episode.episodeTitle, episode.seriesName);
    OfflineDownloadRecord record;
    record.contentKind = downloadkind::seriesEpisode;
    record.streamId = episode.streamId;
    record.seriesId = episode.seriesId;
    record.seriesName = episode.seriesName;
    record.title = episode.seriesName + QStringLiteral(" - ") + episode.episodeTitle;
    record.episodeTitle = parts.title;
    // Numbers read from the title win over those in the request. A parsed season 2 replaces a
    // requested 1. An episode number must also be above zero, so a parsed 0 with a requested 5
    // gives 5.
    record.seasonNumber = parts.season ? qint64(*parts.season) : episode.seasonNumber;
    record.episodeNumber = parts.episode && *parts.episode > 0 ? qint64(*parts.episode) : episode.episodeNumber;
    record.poster = episode.poster;
    record.ext = episode.ext.trimmed().isEmpty() ? QStringLiteral("mp4") : episode.ext.trimmed();
    co_await startRecord(record, {.kind = QStringLiteral("series"), .streamId = episode.streamId, .ext = record.ext});
}

// Holds the key's lock until the transfer has ended, since the guard lives as long as this
// coroutine. A second start of the same title therefore waits, then finds the completed record and
// returns. If the first one failed or was cancelled, the second makes a new attempt.
QCoro::Task<> OfflineDownloadsNotifier::startRecord(OfflineDownloadRecord record, OfflineStreamRef source)
{
    auto self = retainSelf();
    const auto profile = activeProfile();
    if (!profile || record.streamId <= 0)
        co_return;
    // The extension becomes part of the file name, so it is checked before a path is built from it
    // or a record is stored.
    if (!isSafeMediaExtension(record.ext)) {
        qWarning().noquote() << "[Downloads] refused a download whose container extension cannot name a file";
        co_return;
    }
    const QString key = record.innerKey();
    auto lock = keyLock(key);
    auto guard = co_await lock->lock();
    if (!mounted())
        co_return;
    // Reloading first drops a completed record whose file is gone. Otherwise the check below would
    // still find it and refuse to download the title again.
    reloadNow();
    if (const auto existing = repo().get(*profile, key); existing && (existing->isInFlight() || existing->isCompleted()))
        co_return;
    const QString root = mediaRoot(true);
    const auto media = offlineMediaFilePath(root, key, record.ext);
    if (!media)
        co_return;
    if (record.poster && !record.poster->trimmed().isEmpty()) {
        if (const auto posterPath = offlinePosterFilePath(root, key)) {
            // A poster that cannot be fetched does not stop the download; the record just gets no
            // local poster path. The wait may outlast the notifier, hence the check after it.
            const bool ok = co_await downloadImageToFile(*posterPath, *record.poster);
            if (!mounted())
                co_return;
            if (ok)
                record.posterLocalPath = *posterPath;
        }
    }
    record.localPath = *media;
    record.status = downloadstatus::queued;
    record.updatedAtMs = nowMs();
    // The record is stored before the task is kept. If the app stops between the two, the next
    // opening finds an in-flight record without a task and marks it interrupted. A task without a
    // record would just be dropped, and the download would vanish without a trace.
    store(*profile, record);
    if (auto *queue = transferQueue())
        queue->add({.profileId = *profile, .taskId = key, .source = source, .filePath = *media, .createdAtMs = record.updatedAtMs});
    publish(*profile, record, OfflineTaskStatus::enqueued);
    reloadNow();
    co_await queuedTransfer(*profile, key, source);
}

// Waits for two things in turn: the mutex shared by all downloads, then a free connection slot.
// The mutex is held until runTransfer returns, so a paused transfer also keeps its place ahead of
// the ones behind it.
QCoro::Task<> OfflineDownloadsNotifier::queuedTransfer(QString profileId, QString innerKey, OfflineStreamRef source)
{
    auto self = retainSelf();
    // held while it waits its turn, so a held stray cancel of the same download does not fail it
    struct Waiting {
        QSet<QString> &set;
        QString key;
        ~Waiting() { set.remove(key); }
    };
    m_waiting.insert(innerKey);
    std::optional<Waiting> waiting{Waiting{m_waiting, innerKey}};
    auto guard = co_await m_transferQueue.lock();
    if (!mounted() || m_removedProfiles.contains(profileId))
        co_return;
    co_await ref().read(offlineDownloadSlotsProvider.notifier()).waitForSlot(fw::CancelToken());
    if (!mounted())
        co_return;
    // Read again, because cancelDownload may have stored a cancelled record, or removeDownload
    // deleted it, during the wait. Either way the transfer does not start and its kept task goes,
    // unless a running transfer has the same key.
    const auto record = repo().get(profileId, innerKey);
    if (!record || record->isTerminal()) {
        if (auto *queue = transferQueue(); queue && !m_active.contains(innerKey))
            queue->remove(profileId, innerKey);
        co_return;
    }
    const OfflineDownloadRecord downloading = record->copyWith({.status = downloadstatus::downloading, .updatedAtMs = nowMs()});
    store(profileId, downloading);
    publish(profileId, downloading, OfflineTaskStatus::running);
    if (activeProfile() == profileId)
        reloadNow();
    waiting.reset();
    co_await runTransfer(profileId, downloading, source);
}

// Runs one transfer to its end, with a round of the loop for each pause, and turns the result into
// a stored record. The parameters are taken by value, because the coroutine outlives many
// suspensions and cannot lean on the caller's variables.
QCoro::Task<> OfflineDownloadsNotifier::runTransfer(QString profileId, OfflineDownloadRecord record, OfflineStreamRef source)
{
    auto self = retainSelf();
    const QString key = record.innerKey();
    const QString path = record.localPath.value_or(QString());
    fw::CancelToken stop;
    m_active.insert(key, Active{profileId, stop});
    std::weak_ptr<bool> alive = m_alive;
    // Shared between the progress callback, which writes the latest byte counts, and this
    // coroutine, which reads them after the transfer stops. A pause thus stores the bytes reached
    // and not those from the start.
    auto working = std::make_shared<OfflineDownloadRecord>(record);
    const auto onProgress = [this, alive, working, profileId](qint64 bytes, qint64 total) {
        if (auto a = alive.lock(); !a || !*a)
            return;
        std::optional<double> progress;
        std::optional<qint64> totalBytes;
        // Without a known size there is no fraction to work out. With one, 50 of 200 bytes gives
        // 0.25, and the clamp holds the value at 1.0 if more bytes arrive than were announced.
        if (total >= 1) {
            progress = std::clamp(double(bytes) / double(total), 0.0, 1.0);
            totalBytes = total;
        }
        *working = working->copyWith({.status = downloadstatus::downloading, .progress = progress, .receivedBytes = bytes,
                                      .totalBytes = totalBytes, .updatedAtMs = nowMs()});
        patchThrottled(profileId, *working);
        scheduleStoreFlush(profileId, *working);
        publish(profileId, *working, std::nullopt);
    };

    std::exception_ptr failure;
    bool cancelled = false;
    qint64 length = 0;
    while (true) {
        // playback may take this transfer's connection: then it pauses, keeps its bytes and goes on later
        OfflineDownloadSlotsController::Running running{fw::CancelToken(), std::make_shared<bool>(false)};
        // The transfer listens to the round's pause token only, so a stop has to be passed on to
        // it. The link is removed after the round, or stop would gather a callback for each pause.
        const auto link = stop.onCancel([pause = running.pause] { pause.cancel(); });
        ref().read(offlineDownloadSlotsProvider.notifier()).transferStarted(running);
        // A pause leaves a cancellation behind in both variables, which must not be taken for the
        // result of the next round.
        failure = nullptr;
        cancelled = false;
        try {
            // Asked in each round, so a transfer that goes on after a long pause uses the address
            // that is valid for its account by then.
            const auto url = ref().read(offlineStreamUrlResolverProvider)(profileId, source);
            if (!url)
                throw OfflineStorageError("no provider account for this download");
            length = co_await downloadStreamToFile(running.pause, path, onProgress, *url);
        } catch (const fw::HttpError &e) {
            cancelled = e.kind() == fw::HttpFailureKind::cancel;
            failure = std::current_exception();
        } catch (const std::exception &) {
            failure = std::current_exception();
        }
        if (auto a = alive.lock(); !a || !*a)
            co_return;
        stop.removeOnCancel(link);
        auto &slots = ref().read(offlineDownloadSlotsProvider.notifier());
        slots.transferEnded(running.paused);
        // Only a pause goes round again. When playback takes the connection, the transfer is
        // cancelled, *paused is true and stop is untouched, so it waits for a slot. When the user
        // cancels, stop cancels the pause token through the link, and the loop ends.
        if (!(cancelled && *running.paused && !stop.isCancelled()))
            break;
        // A flush still pending carries the status downloading. storeProgress holds back only for
        // finished records, so it would later overwrite the queued status stored here.
        dropTimers(key);
        store(profileId, working->copyWith({.status = downloadstatus::queued, .updatedAtMs = nowMs()}));
        publish(profileId, *working, OfflineTaskStatus::paused);
        if (activeProfile() == profileId)
            reloadNow();
        // Waits with the stop token, so cancelling a paused download ends the wait at once and not
        // when playback gives the connection back.
        co_await slots.waitForSlot(stop);
        if (auto a = alive.lock(); !a || !*a)
            co_return;
        if (stop.isCancelled())
            continue; // the next round fails at once with a cancellation
        store(profileId, working->copyWith({.status = downloadstatus::downloading, .updatedAtMs = nowMs()}));
        publish(profileId, *working, OfflineTaskStatus::running);
        if (activeProfile() == profileId)
            reloadNow();
    }
    // Dropped before the outcome is settled: a late patch could put a removed download back into
    // the list, and a late flush could turn a queued record back to downloading.
    dropTimers(key);
    const QString root = QFileInfo(path).absolutePath();
    const bool removed = m_active.value(key).removed || m_removedProfiles.contains(profileId);
    // The mark is taken out first, whatever removed says. With the operands swapped, a removed
    // download would leave its mark behind, and a later stop of the same title would pass for a
    // requested cancel.
    const bool requested = m_cancelRequested.remove(key) || removed;
    if (cancelled && !requested) {
        // stopped without anyone asking (a profile switch): the partial file and the kept task
        // stay, so opening the profile again goes on from its bytes
        m_active.remove(key);
        store(profileId, working->copyWith({.status = downloadstatus::queued, .updatedAtMs = nowMs()}));
        publish(profileId, *working, OfflineTaskStatus::canceled);
        holdStrayCancel(profileId, key);
        if (activeProfile() == profileId)
            reloadNow();
        co_return;
    }
    OfflineDownloadRecord outcome = record.freshOfSameTitle();
    if (!failure) {
        OfflineDownloadRecord done = working->copyWith({.progress = 1.0, .receivedBytes = length, .updatedAtMs = nowMs()});
        // When the server gave no size, the length written becomes the total, so a finished record
        // has matching received and total bytes.
        if (!done.totalBytes)
            done.totalBytes = length;
        // A transfer can succeed and still bring only a playlist, a short text that points to the
        // media. It cannot be played offline, so it is deleted and reported as a failure of its
        // own kind.
        if (fileLooksLikeHlsManifest(path)) {
            deleteOfflineFile(root, path);
            outcome.status = downloadstatus::failed;
            outcome.error = downloaderror::hlsManifest;
        } else {
            outcome = done.copyWith({.status = downloadstatus::completed, .localPath = path, .clearError = true});
        }
    } else {
        // A real failure or a requested cancel gives up the partial file, unless another profile's
        // record names the same file.
        if (!repo().fileNamedByOtherProfile(profileId, key))
            deleteOfflineFile(root, path);
        if (cancelled) {
            outcome.status = downloadstatus::cancelled;
        } else {
            outcome.status = downloadstatus::failed;
            outcome.error = offlineErrorFromException(failure);
        }
    }
    outcome.updatedAtMs = nowMs();
    // The key leaves m_active before the outcome is stored and shown, so whatever looks at the
    // download from here on finds it no longer running.
    m_active.remove(key);
    if (auto *queue = transferQueue())
        queue->remove(profileId, key);
    // a removed download or a deleted profile leaves no record behind
    if (!removed)
        store(profileId, outcome);
    if (outcome.status == downloadstatus::completed)
        publish(profileId, outcome, OfflineTaskStatus::complete);
    else if (outcome.status == downloadstatus::failed)
        publish(profileId, outcome, OfflineTaskStatus::failed, outcome.error);
    else
        publish(profileId, outcome, OfflineTaskStatus::canceled, std::nullopt, true);
    if (activeProfile() == profileId)
        reloadNow();
}

// An update without a status reports progress only, and carries numbers only if the total size is
// known. The requested flag separates a cancel the user asked for from a transfer that was merely
// stopped.
void OfflineDownloadsNotifier::publish(const QString &profileId, const OfflineDownloadRecord &record,
                                       std::optional<OfflineTaskStatus> status, std::optional<QString> error, bool requested)
{
    OfflineTaskUpdate update;
    update.taskId = record.innerKey();
    update.metadata = offlineTaskMetadata(profileId);
    update.displayName = record.title;
    update.status = status;
    if (!status && record.totalBytes && *record.totalBytes >= 1) {
        update.progress = record.progress;
        update.expectedBytes = *record.totalBytes;
    }
    update.error = std::move(error);
    update.requested = requested;
    OfflineTransferUpdates::instance().publish(update);
}

// Gives a stopped transfer m_strayHold to be taken up again, for example by switching back to its
// profile. If the record is still queued after that, it becomes failed with a connection error, a
// status from which it can be started again.
void OfflineDownloadsNotifier::holdStrayCancel(const QString &profileId, const QString &innerKey)
{
    std::weak_ptr<bool> alive = m_alive;
    fw::Clock::instance().schedule(m_strayHold, [this, alive, profileId, innerKey] {
        if (auto a = alive.lock(); !a || !*a)
            return;
        // resumed meanwhile, or gone with its profile
        if (holds(innerKey) || m_removedProfiles.contains(profileId) || !storage())
            return;
        const auto record = repo().get(profileId, innerKey);
        if (!record || record->status != downloadstatus::queued)
            return;
        // the path stays, so starting it again resumes the partial file
        store(profileId, record->copyWith({.status = downloadstatus::failed, .error = downloaderror::connection, .updatedAtMs = nowMs()}));
        if (activeProfile() == profileId)
            reloadNow();
    });
}

// The single gate for writing records during a download. It ignores deleted profiles, so a
// transfer that is still winding down cannot bring back the record of a profile that cleanProfile
// has emptied.
void OfflineDownloadsNotifier::store(const QString &profileId, const OfflineDownloadRecord &record)
{
    if (profileId.isEmpty() || m_removedProfiles.contains(profileId) || !storage())
        return;
    repo().put(profileId, record.innerKey(), record);
}

void OfflineDownloadsNotifier::storeProgress(const QString &profileId, const OfflineDownloadRecord &record)
{
    if (!storage())
        return;
    // a progress write that arrives after the end never undoes it
    const auto stored = repo().get(profileId, record.innerKey());
    if (!stored || stored->isTerminal())
        return;
    store(profileId, record);
}

// Shows the first progress at once and then at most one per kPatchInterval. An update that comes
// 0.3 of an interval after the last patch is kept as pending and shown 0.7 of an interval later;
// further updates until then only replace the pending one, so the newest is shown.
void OfflineDownloadsNotifier::patchThrottled(const QString &profileId, const OfflineDownloadRecord &record)
{
    // another profile's transfer (waiting its turn from before a switch) never shows in this list
    if (activeProfile() != profileId)
        return;
    const QString key = record.innerKey();
    Throttle &t = m_throttles[key];
    auto &clock = fw::Clock::instance();
    const fw::Millis now = clock.monotonic();
    if (!t.lastPatchAt || now - *t.lastPatchAt >= kPatchInterval) {
        if (t.patchTimer)
            t.patchClock.cancel(std::exchange(t.patchTimer, 0));
        t.pending.reset();
        t.lastPatchAt = now;
        patchState(record);
        return;
    }
    t.pending = record;
    if (t.patchTimer)
        return;
    std::weak_ptr<bool> alive = m_alive;
    // Kept beside the timer id, so that a later cancel goes to the clock that issued it.
    t.patchClock = fw::ClockHandle(clock);
    t.patchTimer = clock.schedule(kPatchInterval - (now - *t.lastPatchAt), [this, alive, key, profileId] {
        if (auto a = alive.lock(); !a || !*a)
            return;
        Throttle &th = m_throttles[key];
        // Zero means that no timer is set. It is cleared before the early return, or later updates
        // would wait for a timer that has already fired.
        th.patchTimer = 0;
        auto pending = std::exchange(th.pending, std::nullopt);
        if (!pending || activeProfile() != profileId)
            return;
        th.lastPatchAt = fw::Clock::instance().monotonic();
        patchState(*pending);
    });
}

// Each call replaces the flush before it, so a burst of progress ends in one write,
// kStoreFlushDelay after its last update.
void OfflineDownloadsNotifier::scheduleStoreFlush(const QString &profileId, const OfflineDownloadRecord &record)
{
    const QString key = record.innerKey();
    Throttle &t = m_throttles[key];
    auto &clock = fw::Clock::instance();
    if (t.flushTimer)
        t.flushClock.cancel(t.flushTimer);
    std::weak_ptr<bool> alive = m_alive;
    t.flushClock = fw::ClockHandle(clock);
    t.flushTimer = clock.schedule(kStoreFlushDelay, [this, alive, key, profileId, record] {
        if (auto a = alive.lock(); !a || !*a)
            return;
        m_throttles[key].flushTimer = 0;
        try {
            storeProgress(profileId, record);
        } catch (const std::exception &e) {
            // the next flush or the final store repeats the data
            qDebug().noquote() << "[Downloads] storing progress failed:" << fw::scrubUrlsInText(QString::fromUtf8(e.what()));
        }
    });
}

// Works on a copy of the list and hands it over whole. A finished row is left as it is, so late
// progress cannot make it look running again; a download not yet listed is added at the end.
void OfflineDownloadsNotifier::patchState(const OfflineDownloadRecord &record)
{
    if (!mounted())
        return;
    const auto *current = stateOrNull();
    QList<OfflineDownloadRecord> next = current ? *current : QList<OfflineDownloadRecord>{};
    const QString key = record.innerKey();
    for (auto &r : next) {
        if (r.innerKey() == key) {
            if (r.isTerminal())
                return;
            r = record;
            setState(std::move(next));
            return;
        }
    }
    next.push_back(record);
    setState(std::move(next));
}

// Erasing the entry also forgets the pending record and the time of the last patch, so the first
// progress after a pause shows without delay.
void OfflineDownloadsNotifier::dropTimers(const QString &innerKey)
{
    const auto it = m_throttles.find(innerKey);
    if (it == m_throttles.end())
        return;
    if (it->patchTimer)
        it->patchClock.cancel(it->patchTimer);
    if (it->flushTimer)
        it->flushClock.cancel(it->flushTimer);
    m_throttles.erase(it);
}

void OfflineDownloadsNotifier::dropAllTimers()
{
    // The keys are copied first, because dropTimers erases from the map that would otherwise be
    // walked.
    const QStringList keys = m_throttles.keys();
    for (const QString &k : keys)
        dropTimers(k);
}

void OfflineDownloadsNotifier::deleteFilesOf(const QString &profileId, const OfflineDownloadRecord &record)
{
    // the file is named by the title alone: keep it while another profile's record names it
    if (repo().fileNamedByOtherProfile(profileId, record.innerKey()))
        return;
    const QString root = mediaRoot(false);
    // Uses the folder the file lies in and not the current download folder, since that setting may
    // have changed after the record was written. Without a path it falls back to the current root.
    const auto inRoot = [&](const std::optional<QString> &p) {
        return p && !p->isEmpty() ? QFileInfo(*p).absolutePath() : root;
    };
    deleteOfflineFile(inRoot(record.localPath), record.localPath);
    deleteOfflineFile(inRoot(record.posterLocalPath), record.posterLocalPath);
}

bool OfflineDownloadsNotifier::askEngineToCancel(const QString &innerKey)
{
    const auto it = m_active.find(innerKey);
    if (it == m_active.end())
        return false;
    it->cancel.cancel();
    // gone from the kept tasks at once: a restart before the transfer has wound down must not
    // take the download up again
    if (auto *queue = transferQueue())
        queue->remove(it->profileId, innerKey);
    return true;
}

// A transfer counts as held while its token is not cancelled or its task is still among the kept
// ones. Being in m_active alone is not enough, as the entry stays there until runTransfer has
// wound down.
bool OfflineDownloadsNotifier::engineStillHolds(const QString &innerKey)
{
    const auto it = m_active.find(innerKey);
    if (it == m_active.end())
        return false;
    if (!it->cancel.isCancelled())
        return true;
    auto *queue = transferQueue();
    if (!queue)
        return false;
    const auto kept = queue->tasksFor(it->profileId);
    return std::any_of(kept.begin(), kept.end(), [&](const OfflineTransferTask &t) { return t.taskId == innerKey; });
}

// The answer comes from the first request: false means that nothing was running under this key,
// and cancelDownload then has to store the cancelled record itself. The repeats are bounded by
// kCancelRepeats.
bool OfflineDownloadsNotifier::cancelTask(const QString &innerKey)
{
    const bool accepted = askEngineToCancel(innerKey);
    for (int again = 0; again < kCancelRepeats && engineStillHolds(innerKey); ++again)
        askEngineToCancel(innerKey);
    return accepted;
}

QCoro::Task<> OfflineDownloadsNotifier::cancelDownload(QString innerKey)
{
    auto self = retainSelf();
    // Marked before the cancel, because runTransfer looks for the mark when its transfer ends and
    // without it would keep the download for resuming.
    m_cancelRequested.insert(innerKey);
    if (cancelTask(innerKey))
        co_return; // the transfer's end stores the cancelled record
    // no transfer will report this cancel: a later stop of a fresh start of the same title is not
    // taken for it
    m_cancelRequested.remove(innerKey);
    const auto profile = activeProfile();
    if (!profile)
        co_return;
    const auto record = repo().get(*profile, innerKey);
    if (!record || record->isTerminal())
        co_return;
    // Files go first, while the record still has their paths; the copy stored below clears them. A
    // transfer still waiting its turn reads the cancelled status in queuedTransfer and does not
    // start.
    deleteFilesOf(*profile, *record);
    if (auto *queue = transferQueue())
        queue->remove(*profile, innerKey);
    store(*profile, record->copyWith({.status = downloadstatus::cancelled, .progress = 0.0, .receivedBytes = 0, .updatedAtMs = nowMs(),
                                      .clearLocalPath = true, .clearPosterLocalPath = true, .clearError = true}));
    reloadNow();
}

QCoro::Task<> OfflineDownloadsNotifier::removeDownload(QString innerKey)
{
    auto self = retainSelf();
    const auto profile = activeProfile();
    if (!profile)
        co_return;
    if (const auto it = m_active.find(innerKey); it != m_active.end()) {
        // Set before the cancel, so that runTransfer, which ends later, stores no outcome and the
        // record deleted below does not come back.
        it->removed = true;
        m_cancelRequested.insert(innerKey);
        cancelTask(innerKey);
    }
    // The paths are known only from the record, so the files are deleted before it.
    if (const auto record = repo().get(*profile, innerKey))
        deleteFilesOf(*profile, *record);
    repo().remove(*profile, innerKey);
    if (auto *queue = transferQueue())
        queue->remove(*profile, innerKey);
    reloadNow();
}

QCoro::Task<> OfflineDownloadsNotifier::cleanProfile(QString profileId)
{
    auto self = retainSelf();
    // from here on nothing of this profile is written again
    m_removedProfiles.insert(profileId);
    // These transfers need no cancel mark, since runTransfer treats a profile in m_removedProfiles
    // as a requested removal. One still waiting its turn finds the profile there too, or finds its
    // record gone.
    for (const Active &a : std::as_const(m_active))
        if (a.profileId == profileId)
            a.cancel.cancel();
    if (!storage())
        co_return;
    auto r = repo();
    // Walks the records before they are deleted, as they hold the file paths. Files that another
    // profile's records also name stay on disk.
    for (const OfflineDownloadRecord &rec : r.listForProfile(profileId))
        deleteFilesOf(profileId, rec);
    r.deleteAllForProfile(profileId);
    if (auto *queue = transferQueue())
        queue->removeAllFor(profileId);
    co_return;
}

} // namespace tavoro
