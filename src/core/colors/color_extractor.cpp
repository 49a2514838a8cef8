/*
 * Turns an artwork URL into one ambient colour, cached under a key built from the normalised URL
 * and a variant. extract() looks in memory, then in the box; on a miss it starts a job, or joins
 * the one already in flight for that key. A job waits for a slot, then downloads, decodes and
 * analyses the image, each step under its own time limit, and its colour is cached before joined
 * callers wake. Slots, queue, caches and jobs sit in one ColorExtractorState without a lock, so
 * everything except the work handed to fw::runInBackground has to stay on the UI thread.
 */
#include "color_extractor.h"

#include "core/models/tmdb_image_host.h"
#include "core/storage/local_storage.h"
#include "core/storage/local_storage.h"
#include "framework/background_job.h"
#include "framework/caught.h"
#include "framework/clock.h"
#include "framework/worker_pool.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaObject>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <coroutine>
#include <deque>
#include <functional>

namespace tavoro {

namespace {

// One-shot completion; waiters are resumed from the event loop, never inside fire().
struct PaletteSignal {
    bool fired{false};
    std::vector<std::coroutine_handle<>> waiters;

    // The waiters are moved out before the call is queued, and the lambda holds its own copy of
    // the handles, so the signal itself may be gone by the time they resume. Because resuming is
    // deferred, state can change between fire() and the waiter's next line; waiters must check
    // their condition again.
    void fire()
    {
        if (fired)
            return;
        fired = true;
        auto pending = std::exchange(waiters, {});
        if (pending.empty())
            return;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [pending] {
            for (auto waiter : pending)
                waiter.resume();
        }, Qt::QueuedConnection);
    }
};

struct PaletteSignalAwaiter {
    std::shared_ptr<PaletteSignal> signal;
    bool await_ready() const noexcept { return signal->fired; }
    // Only the bare handle is kept, so a signal dropped without fire() leaves its coroutine
    // suspended for good.
    void await_suspend(std::coroutine_handle<> h) { signal->waiters.push_back(h); }
    void await_resume() const noexcept {}
};

// One job per key, shared by every caller that wants it; stopped once none still does.
struct PaletteInFlight {
    // Fired after `result` is set, which is what lets joined callers read `result` as soon as they
    // wake.
    std::shared_ptr<PaletteSignal> done{std::make_shared<PaletteSignal>()};
    std::optional<QColor> result;
    // Callers that joined and have not cancelled. A caller that simply finishes does not lower it.
    int wanted{0};
    // Separate from the callers' own tokens, so that one caller cancelling does not stop the job
    // for the others.
    fw::CancelToken stop;
};

struct PaletteJobWaiter {
    QString key;
    bool prioritized{false};
    std::shared_ptr<PaletteSignal> signal;
};

struct ColorExtractorState {
    std::shared_ptr<PaletteImageSource> source;
    // The keys of `memory`, least recently used first. Both must change together, or eviction
    // removes the wrong entry.
    QStringList memoryOrder;
    QHash<QString, QColor> memory;
    QHash<QString, std::shared_ptr<PaletteInFlight>> inFlight;
    // Looked up when a slot is handed out, so a key added here while its job is already queued
    // still moves ahead.
    QSet<QString> priorityKeys;
    // Holds a key from the start of its prefetch until the prefetch ends, so running ones are
    // counted as well as waiting ones.
    QSet<QString> queuedPrefetchKeys;
    std::deque<PaletteJobWaiter> waitQueue;
    // Slots in use. A job keeps its slot through download, decode and analysis, not just the
    // decode.
    int running{0};
    int maxJobs{QThread::idealThreadCount() > 3 ? 2 : 1};
    // Set while an operation holds back new jobs, otherwise null.
    std::shared_ptr<PaletteSignal> hold;
};

// Never destroyed: destroyed at exit, it dropped the handles of jobs still waiting for a slot or
// for a hold, whose frames (and all they held) were then owned by nothing. A job still waiting
// when the process ends is simply never run.
ColorExtractorState &paletteState()
{
    static auto *state = new ColorExtractorState;
    return *state;
}

// Creates the network source on first use, unless setImageSource() has supplied one.
PaletteImageSource &paletteSource()
{
    auto &s = paletteState();
    if (!s.source)
        s.source = std::make_shared<NetworkPaletteImageSource>();
    return *s.source;
}

bool paletteIsHttpUrl(const QString &url)
{
    return !url.isEmpty() && (url.startsWith(QLatin1String("http://")) || url.startsWith(QLatin1String("https://")));
}

// ---- time-limited waits

template<typename T>
struct PaletteRace {
    std::shared_ptr<PaletteSignal> signal{std::make_shared<PaletteSignal>()};
    std::optional<T> value;
    bool settled{false};
    fw::CancelToken token;
};

// Runs the work and settles the race if nothing else has. The coroutine frame owns `start` and a
// share of `race`, so both outlive a paletteWithin() that has already returned on its time limit.
template<typename T>
QCoro::Task<> paletteRunRace(std::shared_ptr<PaletteRace<T>> race, std::function<QCoro::Task<T>(fw::CancelToken)> start)
{
    std::optional<T> value;
    try {
        QCoro::Task<T> task = start(race->token);
        value.emplace(co_await std::move(task));
    } catch (...) {
        // once the limit passed, the cancelled job's failure is expected
        if (!race->settled)
            fw::logCaught("tavoro.colors", "extracting a palette");
    }
    // The work, the timer and the stop token compete, and whoever sets `settled` first decides the
    // outcome. A late value is dropped here. After an exception `value` is empty, yet the race
    // still settles, or the waiter would never wake.
    if (!race->settled) {
        race->settled = true;
        race->value = std::move(value);
        race->signal->fire();
    }
}

// The value, or none on error, when the limit passes first or when `stop` is cancelled.
template<typename T>
QCoro::Task<std::optional<T>> paletteWithin(std::chrono::milliseconds limit, fw::CancelToken stop,
                                            std::function<QCoro::Task<T>(fw::CancelToken)> start)
{
    auto race = std::make_shared<PaletteRace<T>>();
    // Shared by the timer and the stop token. `settled` is set before cancelling, so that the
    // failure this may cause in the work is not logged.
    const auto giveUp = [race] {
        if (race->settled)
            return;
        race->settled = true;
        race->token.cancel();
        race->signal->fire();
    };
    fw::Timer timer;
    // A limit of zero or less means no time limit.
    if (limit.count() > 0)
        timer.start(limit, giveUp);
    const std::uint64_t stopped = stop.onCancel(giveUp);
    // The work is not started if giveUp has already run.
    if (!race->settled)
        paletteRunRace<T>(race, std::move(start));
    PaletteSignalAwaiter awaiter{race->signal};
    co_await awaiter;
    // The same token serves the following steps of the job, so the callback of a finished race
    // must not stay registered on it.
    stop.removeOnCancel(stopped);
    co_return std::move(race->value);
}

// Takes the source as a shared pointer by value: the coroutine frame then keeps it alive through
// the download, even if setImageSource() replaces it meanwhile.
QCoro::Task<QByteArray> paletteFetchBytes(std::shared_ptr<PaletteImageSource> source, QString url, fw::CancelToken token)
{
    QCoro::Task<QByteArray> task = source->imageBytes(std::move(url), std::move(token));
    co_return co_await std::move(task);
}

QCoro::Task<QImage> paletteDecode(QByteArray bytes, int width, fw::CancelToken token)
{
    auto decode = [width](const QByteArray &b) { return decodeImageAtWidth(b, width); };
    auto job = fw::runInBackground(fw::WorkerPool::shared(), std::move(bytes), decode, std::move(token));
    co_return co_await std::move(job);
}

QCoro::Task<std::optional<QColor>> paletteAnalyse(QImage image, bool logo, PaletteProfile profile, fw::CancelToken token)
{
    auto analyse = [logo, profile](const QImage &img) {
        return logo ? ColorExtractor::liveLogoColorFromPixels(img, profile.maxSwatches)
                    : ColorExtractor::posterColorFromPixels(img, profile.maxSwatches, profile.referenceSize);
    };
    auto job = fw::runInBackground(fw::WorkerPool::shared(), std::move(image), analyse, std::move(token));
    co_return co_await std::move(job);
}

// ---- caches

std::optional<QColor> paletteMemoryGet(const QString &key)
{
    auto &s = paletteState();
    auto it = s.memory.constFind(key);
    if (it == s.memory.constEnd())
        return std::nullopt;
    // A hit moves the key to the recent end, so colours in regular use are the last to be evicted.
    s.memoryOrder.removeOne(key);
    s.memoryOrder.append(key);
    return *it;
}

void palettePersistentPut(const QString &key, const QColor &color)
{
    // Failing to store is not an error for the caller: the colour is still served from memory, and
    // only a restart loses it.
    try {
        auto box = LocalStorage::cacheEntries(storagebox::paletteColorCache);
        if (!LocalStorage::fitsStoreStringKey(key) || !box)
            return;
        box->put(BoxKey(key), BoxValue(qint64(packArgb32(color))));
        // The box keeps keys sorted, so the smallest key goes, not the oldest.
        while (box->length() > colorextract::kBoxEntries)
            box->remove(box->keys().front());
    } catch (...) {
        fw::logCaught("tavoro.colors", "storing an extracted colour");
    }
}

// Removing the key before appending keeps it in the order list once; a leftover duplicate would
// later evict an entry that is still recent. With 96 colours held, a 97th key pushes out the first
// in the list. `persist` is false for colours that were just read from the box.
void paletteMemoryPut(const QString &key, const QColor &color, bool persist)
{
    auto &s = paletteState();
    s.memoryOrder.removeOne(key);
    s.memoryOrder.append(key);
    s.memory.insert(key, color);
    while (s.memoryOrder.size() > colorextract::kMemoryEntries)
        s.memory.remove(s.memoryOrder.takeFirst());
    if (persist)
        palettePersistentPut(key, color);
}

// A missing box, a missing key, a value that is not a number and an exception all count as a plain
// miss, so the colour is extracted again.
std::optional<QColor> palettePersistentGet(const QString &key)
{
    try {
        const auto box = LocalStorage::cacheEntries(storagebox::paletteColorCache);
        if (!box)
            return std::nullopt;
        const auto value = box->get(BoxKey(key));
        if (!value)
            return std::nullopt;
        const auto number = value->toInt();
        if (!number)
            return std::nullopt;
        return unpackArgb32(std::uint32_t(*number));
    } catch (...) {
        return std::nullopt;
    }
}

// A colour found only in the box is copied into memory, so the next lookup for it skips the box.
std::optional<QColor> paletteColorGet(const QString &key)
{
    if (auto c = paletteMemoryGet(key))
        return c;
    if (auto c = palettePersistentGet(key)) {
        paletteMemoryPut(key, *c, false);
        return c;
    }
    return std::nullopt;
}

// ---- decode slots

// Wakes the next waiter for a decode slot, if one is free.
void paletteWakeNext()
{
    auto &s = paletteState();
    if (s.waitQueue.empty() || s.running >= s.maxJobs)
        return;
    // The first waiter in queue order that is prioritised wins, either by its own flag or by a key
    // raised later; with none, the oldest waiter goes.
    auto it = std::find_if(s.waitQueue.begin(), s.waitQueue.end(), [&s](const PaletteJobWaiter &w) {
        return w.prioritized || s.priorityKeys.contains(w.key);
    });
    if (it == s.waitQueue.end())
        it = s.waitQueue.begin();
    // Copied before the erase, which invalidates the iterator. The slot is not reserved here: the
    // woken job raises `running` itself once it resumes.
    PaletteJobWaiter next = *it;
    s.waitQueue.erase(it);
    next.signal->fire();
}

void paletteReleaseJob()
{
    // The count drops first, because paletteWakeNext() does nothing while every slot is taken.
    --paletteState().running;
    paletteWakeNext();
}

// Waits for a decode slot; false, holding none, when `stop` is cancelled first: a job nobody
// wants any more leaves the queue at once instead of being fetched and decoded in its turn.
QCoro::Task<bool> paletteAcquireJob(QString key, bool prioritized, fw::CancelToken stop)
{
    auto &s = paletteState();
    // A loop, since a newer hold may have replaced the one just waited for. The awaiter has its
    // own share of the signal, which outlives the reset of `s.hold`.
    while (s.hold && !stop.isCancelled()) {
        PaletteSignalAwaiter holdAwaiter{s.hold};
        co_await holdAwaiter;
    }
    if (stop.isCancelled())
        co_return false;
    if (prioritized)
        s.priorityKeys.insert(key);
    // Waking is only an offer. With one slot, a job that arrives between fire() and this coroutine
    // resuming can take it, and this one then queues again at the back.
    while (s.running >= s.maxJobs) {
        PaletteJobWaiter waiter{key, prioritized, std::make_shared<PaletteSignal>()};
        s.waitQueue.push_back(waiter);
        // Entries are matched by signal, which is unique to each wait, while a key may be queued
        // again by a later job. Firing wakes the coroutine so it can return false; if a slot was
        // offered already, the entry is gone and fire() does nothing.
        const std::uint64_t stopped = stop.onCancel([signal = waiter.signal] {
            auto &queue = paletteState().waitQueue;
            std::erase_if(queue, [&](const PaletteJobWaiter &w) { return w.signal == signal; });
            signal->fire();
        });
        PaletteSignalAwaiter slotAwaiter{waiter.signal};
        co_await slotAwaiter;
        stop.removeOnCancel(stopped);
        if (stop.isCancelled()) {
            // a slot handed to this job as it was given up goes to the next
            paletteWakeNext();
            co_return false;
        }
    }
    // Nothing suspends between the last check of the loop and this line, so `running` cannot pass
    // the limit here.
    ++s.running;
    co_return true;
}

// Does the whole job inside one slot. The time limit applies to each of the three steps, not to
// their sum: at 6500 ms a job can hold its slot for up to about 19.5 s, and time spent queueing is
// not counted.
QCoro::Task<std::optional<QColor>> paletteDecodeOnce(QString key, QString url, bool logo, PaletteProfile profile,
                                                     fw::CancelToken stop)
{
    QCoro::Task<bool> acquiring = paletteAcquireJob(key, profile.prioritized, stop);
    const bool acquired = co_await std::move(acquiring);
    if (!acquired)
        co_return std::nullopt;
    std::optional<QColor> out;
    try {
        // One shared copy serves the whole job, so replacing the source affects only jobs that get
        // here later.
        auto source = paletteState().source;
        if (!source) {
            paletteSource();
            source = paletteState().source;
        }
        // Named before awaiting: g++ 12 may destroy temporaries of a co_await operand twice.
        std::function<QCoro::Task<QByteArray>(fw::CancelToken)> fetch = [source, url](fw::CancelToken t) {
            return paletteFetchBytes(source, url, std::move(t));
        };
        auto fetching = paletteWithin<QByteArray>(profile.timeLimit, stop, std::move(fetch));
        auto bytes = co_await std::move(fetching);
        if (bytes && !bytes->isEmpty()) {
            const QByteArray data = *bytes;
            const int width = profile.decodeWidth;
            std::function<QCoro::Task<QImage>(fw::CancelToken)> decode = [data, width](fw::CancelToken t) {
                return paletteDecode(data, width, std::move(t));
            };
            auto decoding = paletteWithin<QImage>(profile.timeLimit, stop, std::move(decode));
            auto image = co_await std::move(decoding);
            if (image && !image->isNull()) {
                const QImage frame = *image;
                std::function<QCoro::Task<std::optional<QColor>>(fw::CancelToken)> analyse =
                    [frame, logo, profile](fw::CancelToken t) { return paletteAnalyse(frame, logo, profile, std::move(t)); };
                auto analysing = paletteWithin<std::optional<QColor>>(profile.timeLimit, stop, std::move(analyse));
                auto color = co_await std::move(analysing);
                // Two layers of optional: the outer is empty when the step timed out, failed or
                // was stopped, the inner when the analysis found no fitting colour.
                if (color && *color && !stop.isCancelled())
                    out = representative::ambientExtractedColor(**color);
            }
        }
    } catch (...) {
        out.reset();
    }
    // Reached by every path that got a slot, as exceptions end in the handler above. Without it
    // the slot would be lost and the queue would stall.
    paletteReleaseJob();
    co_return out;
}

QCoro::Task<> paletteRunHold(QCoro::Task<> operation, std::shared_ptr<PaletteSignal> hold)
{
    try {
        co_await std::move(operation);
    } catch (...) {
        fw::logCaught("tavoro.colors", "running a held palette job");
    }
    auto &s = paletteState();
    // A newer hold may have taken its place and must stay. Our own must be cleared: waiting on a
    // signal that has fired does not suspend, so the loop in paletteAcquireJob() would spin
    // forever.
    if (s.hold == hold)
        s.hold.reset();
    hold->fire();
}

QCoro::Task<> paletteRunPrefetch(QString url, QString variant, PaletteProfile profile, QString key)
{
    ColorExtractor::Result task = ColorExtractor::extract(std::move(url), std::move(variant), profile);
    co_await std::move(task);
    // Removed whether or not a colour was found, so a failed image can be prefetched again.
    paletteState().queuedPrefetchKeys.remove(key);
}

QImage paletteRgba(const QImage &image)
{
    return image.format() == QImage::Format_RGBA8888_Premultiplied
               ? image
               : image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

// Copies row by row because a QImage line may be padded, while the palette code finds pixel (x, y)
// at y * width + x. The casts keep the size arithmetic out of int.
QByteArray paletteBytesOf(const QImage &rgba)
{
    QByteArray out;
    out.reserve(qsizetype(rgba.width()) * rgba.height() * 4);
    for (int y = 0; y < rgba.height(); ++y)
        out.append(reinterpret_cast<const char *>(rgba.constScanLine(y)), qsizetype(rgba.width()) * 4);
    return out;
}

} // namespace

QString ColorExtractor::normalizeUrl(const QString &url)
{
    const QString trimmed = url.trimmed();
    if (trimmed.isEmpty())
        return QString();
    if (!trimmed.contains(tmdbImageHostName()))
        return trimmed;
    static const QRegularExpression sizeSegment(QStringLiteral("/t/p/[^/]+"));
    QString out = trimmed;
    const auto match = sizeSegment.match(out);
    if (match.hasMatch())
        out.replace(match.capturedStart(), match.capturedLength(), QStringLiteral("/t/p/w500"));
    return out;
}

// Posters get "v8:<url>" and logos "v8:live-logo:<url>", so one image can have a colour of each
// kind. Changing the prefix makes every colour already in the box unreachable.
QString ColorExtractor::cacheKey(const QString &normalizedUrl, const QString &variant)
{
    if (variant.isEmpty())
        return colorextract::kKeyPrefix + QLatin1Char(':') + normalizedUrl;
    return colorextract::kKeyPrefix + QLatin1Char(':') + variant + QLatin1Char(':') + normalizedUrl;
}

ColorExtractor::Result ColorExtractor::extract(QString url, QString variant, PaletteProfile profile, fw::CancelToken cancel)
{
    const QString normalized = normalizeUrl(url);
    if (!paletteIsHttpUrl(normalized))
        co_return std::nullopt;
    const QString key = cacheKey(normalized, variant);
    // Checked before the cancel token, so even a cancelled caller gets a colour that is already
    // known.
    if (auto cached = paletteColorGet(key))
        co_return cached;
    if (cancel.isCancelled())
        co_return std::nullopt;
    auto &s = paletteState();
    // Done before joining, so a prioritised caller also lifts a job that a prefetch put in the
    // queue.
    if (profile.prioritized)
        s.priorityKeys.insert(key);
    // There is no suspension between this lookup and the insert, so two callers cannot both start
    // a job for one key.
    std::shared_ptr<PaletteInFlight> job = s.inFlight.value(key);
    const bool joined = job != nullptr;
    if (!joined) {
        job = std::make_shared<PaletteInFlight>();
        s.inFlight.insert(key, job);
    }
    // the last caller to give up stops the job; a later caller for the key starts its own
    ++job->wanted;
    // With two callers, the first cancel lowers `wanted` to 1 and the job goes on; the second
    // reaches 0 and stops it.
    const std::uint64_t givenUp = cancel.onCancel([job, key] {
        if (--job->wanted > 0)
            return;
        auto &state = paletteState();
        // The key may belong to a newer job by now, and that entry must stay. Ours is removed
        // before the cancel, so a later caller cannot join a job that is being stopped.
        if (state.inFlight.value(key) == job) {
            state.inFlight.remove(key);
            state.priorityKeys.remove(key);
        }
        job->stop.cancel();
    });
    // A joined caller gets what the first caller's profile produced; its own decode size and time
    // limit are not used.
    if (joined) {
        PaletteSignalAwaiter awaiter{job->done};
        co_await awaiter;
        cancel.removeOnCancel(givenUp);
        // A copy: co_return may move from what it is given, and other waiters read it too.
        std::optional<QColor> shared_result = job->result;
        co_return shared_result;
    }
    // A non-empty variant selects the logo analysis. The job runs on its own stop token, not on
    // this caller's.
    QCoro::Task<std::optional<QColor>> decoding = paletteDecodeOnce(key, normalized, !variant.isEmpty(), profile, job->stop);
    const std::optional<QColor> color = co_await std::move(decoding);
    cancel.removeOnCancel(givenUp);
    // Only a found colour is cached; after a failure the next request tries again.
    if (color)
        paletteMemoryPut(key, *color, true);
    auto &after = paletteState();
    if (after.inFlight.value(key) == job) {
        after.inFlight.remove(key);
        after.priorityKeys.remove(key);
    }
    // Must precede fire(). The cache was filled and the key removed before this, so a new caller
    // finds the colour instead of a finished job.
    job->result = color;
    job->done->fire();
    co_return color;
}

ColorExtractor::Result ColorExtractor::fromUrl(QString url)
{
    return extract(std::move(url), QString(), paletteprofile::poster);
}

// The profile is not part of the key, so this shares its colour with fromUrl(): whichever runs
// first decides what is cached.
ColorExtractor::Result ColorExtractor::fromUrlLowCost(QString url)
{
    return extract(std::move(url), QString(), paletteprofile::posterLowCost);
}

ColorExtractor::Result ColorExtractor::fromDisplayedUrlLowCost(QString url)
{
    // The displayed copy and the poster cache are one store here, so this is the low-cost path.
    return extract(url.trimmed(), QString(), paletteprofile::posterLowCost);
}

ColorExtractor::Result ColorExtractor::fromLiveLogoUrl(QString url)
{
    return extract(std::move(url), colorextract::kLiveLogoVariant, paletteprofile::logo);
}

ColorExtractor::Result ColorExtractor::fromLiveLogoUrlLowCost(QString url, fw::CancelToken cancel)
{
    return extract(std::move(url), colorextract::kLiveLogoVariant, paletteprofile::logoLowCost, std::move(cancel));
}

// Starts no job, so it can be called while painting; it may still read the box and copy the colour
// into memory.
std::optional<QColor> ColorExtractor::peek(const QString &url)
{
    const QString normalized = normalizeUrl(url);
    return normalized.isEmpty() ? std::nullopt : paletteColorGet(cacheKey(normalized));
}

std::optional<QColor> ColorExtractor::peekLiveLogo(const QString &url)
{
    const QString normalized = normalizeUrl(url);
    return normalized.isEmpty() ? std::nullopt : paletteColorGet(cacheKey(normalized, colorextract::kLiveLogoVariant));
}

namespace {

// Starts nothing; it only raises a job that is already known. Other keys are left out because no
// finishing job would ever remove them from `priorityKeys`.
void palettePrioritize(const QString &url, const QString &variant)
{
    if (!globalVisualEffectsEnabled())
        return;
    const QString normalized = ColorExtractor::normalizeUrl(url);
    if (!paletteIsHttpUrl(normalized))
        return;
    const QString key = ColorExtractor::cacheKey(normalized, variant);
    if (paletteColorGet(key))
        return;
    auto &s = paletteState();
    if (s.inFlight.contains(key) || s.queuedPrefetchKeys.contains(key))
        s.priorityKeys.insert(key);
}

void palettePrefetch(const std::optional<QString> &url, const QString &variant, PaletteProfile profile)
{
    if (!globalVisualEffectsEnabled())
        return;
    const QString normalized = ColorExtractor::normalizeUrl(url.value_or(QString()));
    if (!paletteIsHttpUrl(normalized))
        return;
    const QString key = ColorExtractor::cacheKey(normalized, variant);
    if (paletteColorGet(key))
        return;
    auto &s = paletteState();
    if (s.inFlight.contains(key) || s.queuedPrefetchKeys.contains(key))
        return;
    // The cap applies only while all slots are busy. With 2 of 2 slots running and 24 prefetches
    // pending, the next one is dropped rather than queued.
    if (s.running >= s.maxJobs && s.queuedPrefetchKeys.size() >= colorextract::kMaxQueuedPrefetches)
        return;
    // Inserted before the call, because a QCoro task starts running at once: should it finish
    // without suspending, it removes the key itself, and a later insert would block that key for
    // good.
    s.queuedPrefetchKeys.insert(key);
    paletteRunPrefetch(normalized, variant, profile, key);
}

} // namespace

void ColorExtractor::prioritize(const QString &url)
{
    palettePrioritize(url, QString());
}

void ColorExtractor::prioritizeLiveLogo(const QString &url)
{
    palettePrioritize(url, colorextract::kLiveLogoVariant);
}

void ColorExtractor::prefetch(const std::optional<QString> &url)
{
    palettePrefetch(url, QString(), paletteprofile::posterPrefetch);
}

void ColorExtractor::prefetchLiveLogo(const std::optional<QString> &url)
{
    palettePrefetch(url, colorextract::kLiveLogoVariant, paletteprofile::logoPrefetch);
}

void ColorExtractor::prefetchAll(const QStringList &urls)
{
    for (const QString &url : urls)
        prefetch(url);
}

void ColorExtractor::holdDecodesUntil(QCoro::Task<> operation)
{
    auto hold = std::make_shared<PaletteSignal>();
    // Set before the operation is awaited, as it may finish at once and clear the hold again. Jobs
    // already past the hold check carry on.
    paletteState().hold = hold;
    paletteRunHold(std::move(operation), hold);
}

std::optional<QColor> ColorExtractor::posterColorFromPixels(const QImage &image, int maxSwatches, int referenceSize)
{
    if (image.isNull())
        return std::nullopt;
    const QImage rgba = paletteRgba(image);
    // The reference square scaled to the frame width: the top square of a poster.
    const double scale = double(rgba.width()) / std::max(1, referenceSize);
    // A 320 by 480 frame with reference 280 gives scale 1.143 and side 320, so the top 320 by 320
    // is used. A wide 320 by 180 frame is cut to its full area by the intersection. A reference of
    // 0 gives an empty region, which the palette code treats as the whole frame.
    const int side = int(std::round(referenceSize * scale));
    const QRect region = QRect(0, 0, side, side).intersected(rgba.rect());
    const PaletteResult palette = generateMedianCutPalette(paletteBytesOf(rgba), rgba.width(), rgba.height(), region,
                                                           maxSwatches, &standardPaletteFilter);
    return representative::pickRepresentativeColor(palette);
}

// Tries the raw pixels first and builds a palette only if that finds nothing. The empty QRect
// stands for the whole frame, as a logo has no preferred area.
std::optional<QColor> ColorExtractor::liveLogoColorFromPixels(const QImage &image, int maxSwatches)
{
    if (image.isNull())
        return std::nullopt;
    const QImage rgba = paletteRgba(image);
    const QByteArray bytes = paletteBytesOf(rgba);
    if (auto c = representative::pickLiveLogoColorFromRaw(bytes, rgba.width(), rgba.height()))
        return c;
    const PaletteResult palette = generateMedianCutPalette(bytes, rgba.width(), rgba.height(), QRect(), maxSwatches,
                                                           &representative::liveLogoPaletteFilter);
    return representative::pickRepresentativeColor(palette);
}

// A null source brings back the default network source at the next use.
void ColorExtractor::setImageSource(std::shared_ptr<PaletteImageSource> source)
{
    paletteState().source = std::move(source);
}

int ColorExtractor::maxDecodeJobs()
{
    return paletteState().maxJobs;
}

void ColorExtractor::setMaxDecodeJobs(int jobs)
{
    // At least one slot must exist; with zero, every job would queue and none would ever be woken.
    paletteState().maxJobs = std::max(1, jobs);
}

int ColorExtractor::runningJobs()
{
    return paletteState().running;
}

int ColorExtractor::waitingJobs()
{
    return int(paletteState().waitQueue.size());
}

void ColorExtractor::resetForTests()
{
    // Resets the state held in memory; the image source and the colours stored in the box stay as
    // they are.
    auto &s = paletteState();
    s.memory.clear();
    s.memoryOrder.clear();
    s.inFlight.clear();
    s.priorityKeys.clear();
    s.queuedPrefetchKeys.clear();
    s.waitQueue.clear();
    s.running = 0;
    s.hold.reset();
    s.maxJobs = QThread::idealThreadCount() > 3 ? 2 : 1;
}

QCoro::Task<> prefetchImageFile(QString url)
{
    try {
        // Called only to make sure a source exists; the shared copy then keeps it alive during the
        // download. No decode slot is taken, so this neither waits for running jobs nor delays
        // them.
        paletteSource();
        auto source = paletteState().source;
        fw::CancelToken never;
        QCoro::Task<QByteArray> task = source->imageBytes(std::move(url), never);
        co_await std::move(task);
    } catch (...) {
        fw::logCaught("tavoro.colors", "prefetching an image for its colours");
    }
}

} // namespace tavoro
