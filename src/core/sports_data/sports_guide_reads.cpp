/*
 * Answers sports guide requests from entries held in memory, then from slices stored on disk, then
 * from an XMLTV download. read() and warm() put an entry in the map before any work starts, so
 * later calls for the same key wait on that entry's one-shot result. Requests that must download
 * join the open pass for their source, and the pass runs on a later turn of the event loop, scans
 * the stream once and hands each filter its own slice. An entry without an expiry is still being
 * read. The wanted flag separates entries a caller asked for through read() from those only
 * warmed, and it decides whether a cancelled warm-up may stop the pass.
 */
#include "sports_guide_reads.h"

#include "core/api/xtream_errors.h"
#include "core/epg/xmltv_stream_scan.h"
#include "framework/caught.h"
#include "framework/clock.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tavoro {

template<typename T>
void SportsOneShot<T>::finish(std::optional<T> value, std::exception_ptr error)
{
    // The first outcome wins. run() relies on this when it fails every result after an error,
    // because those already completed keep their value.
    if (m_state->done)
        return;
    m_state->value = std::move(value);
    m_state->error = std::move(error);
    m_state->done = true;
    // The list is moved out and each waiter is resumed by a queued call, so no waiter's code runs
    // inside finish() or in the middle of the caller's loop. The captured state keeps the value
    // alive until that waiter has resumed.
    auto waiters = std::move(m_state->waiters);
    for (auto h : waiters)
        QMetaObject::invokeMethod(QCoreApplication::instance(), [h, state = m_state] { h.resume(); }, Qt::QueuedConnection);
}

// finish() is defined in this file and not in the header, so each type used with SportsOneShot
// needs its own instantiation here.
template class SportsOneShot<XmltvGuideRead>;
template class SportsOneShot<std::optional<SportsGuide>>;

// The three lists run in parallel: result i answers filter i, and needed i tells whether its
// requester still wants it. The returned copy shares its state with the stored one. Joining is
// only valid before run(), which builds its filter set once.
SportsOneShot<XmltvGuideRead> SportsGuideDownload::add(std::shared_ptr<const SportsGuideFilter> filter, std::function<bool()> needed)
{
    m_filters.append(std::move(filter));
    m_results.append(SportsOneShot<XmltvGuideRead>());
    m_needed.append(std::move(needed));
    return m_results.back();
}

QCoro::Task<> SportsGuideDownload::run()
{
    // Keeps the download alive across the waits below, even when every entry has let go of it.
    auto self = shared_from_this();
    try {
        // A pass cancelled before its turn came fails its requesters without opening the stream.
        if (m_cancel.isCancelled())
            throw XmltvScanCancelled();
        std::shared_ptr<const SportsGuideFilterSet> set;
        std::shared_ptr<const XmltvProgrammeFilter> filter;
        // With a single filter the whole scan result is already its slice, so no set is built and
        // nothing is split.
        if (m_filters.size() == 1) {
            filter = m_filters.front();
        } else {
            set = std::make_shared<const SportsGuideFilterSet>(m_filters);
            filter = set;
        }
        std::shared_ptr<XtreamByteStream> stream = co_await m_open();
        const XmltvGuideRead read = co_await scanXmltvStream(std::move(stream), filter, m_cancel);
        if (set) {
            // Slices come back in the order the filters joined. All of them take the completeness
            // of the one pass, so a scan that ends early makes every slice partial.
            const QList<QList<XmltvProgramme>> slices = set->split(read.programmes);
            for (qsizetype i = 0; i < m_results.size(); ++i)
                m_results[i].complete(XmltvGuideRead{slices.value(i), read.complete});
        } else {
            m_results.front().complete(read);
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        for (auto &r : m_results)
            r.fail(error);
    }
}

// The requesters are asked at the moment of the call, so a warmed entry that read() has picked up
// since the pass began counts as needed.
void SportsGuideDownload::cancel()
{
    for (const auto &needed : m_needed)
        if (needed && needed())
            return; // one requester that still wants it keeps the whole pass
    m_cancel.cancel();
}

// Returns an entry that is still being read or still fresh, and erases an expired one. The limit
// is exclusive: an entry fresh until 15:00 is no longer held at 15:00 exactly.
std::shared_ptr<SportsGuideReads::Entry> SportsGuideReads::held(const QString &key)
{
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return nullptr;
    if (!(*it)->freshUntil || fw::Clock::instance().now() < *(*it)->freshUntil)
        return *it;
    m_entries.erase(it);
    return nullptr;
}

// Applies the expiry rule of held() to the whole map before new entries go in, so keys that are
// not asked for again do not pile up.
void SportsGuideReads::prune()
{
    const QDateTime now = fw::Clock::instance().now();
    m_entries.removeIf([&now](const auto &it) { return it.value()->freshUntil && !(now < *it.value()->freshUntil); });
}

// A guide that was too large to read counts as finished, so its entry stays until its 3 h are
// over.
void SportsGuideReads::forgetUnfinished()
{
    // a read still under way (a stalled guide) goes too: a retry must ask the panel again, not
    // wait on the pass it is retrying; that read still ends and completes its own waiters
    m_entries.removeIf([](const auto &it) { return it.value()->unfinished || !it.value()->result.isDone(); });
}

std::optional<StoredSportsGuide> SportsGuideReads::freshStored(const SportsGuideRequest &request, const QString &storedKey) const
{
    auto stored = m_store.read(request.rule->id(), storedKey);
    if (!stored)
        return std::nullopt;
    // Stored times are in microseconds, so the clock's milliseconds are multiplied by 1000 and the
    // 3 h limit becomes 10,800,000,000.
    const qint64 nowMicros = fw::Clock::instance().now().toMSecsSinceEpoch() * 1000;
    if (!(nowMicros < stored->readAtMicros + kFreshSecs * 1000000))
        return std::nullopt;
    return stored;
}

std::shared_ptr<SportsGuideDownload> SportsGuideReads::openDownload(const void *source, SportsXmltvOpener open)
{
    auto download = std::make_shared<SportsGuideDownload>(source, std::move(open));
    m_open = download;
    ++m_downloadsStarted;
    // every read started in this turn of the event loop joins the same pass
    std::weak_ptr<bool> alive = m_alive;
    // The queued call closes the pass to newcomers before running it. It clears m_open only if
    // that is still this download: when a 31st request has opened a second pass, the first one's
    // turn must leave the second open. The weak flag guards the use of this, while the download
    // itself runs either way.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, alive, download] {
            if (alive.lock() && m_open == download)
                m_open.reset();
            download->run();
        },
        Qt::QueuedConnection);
    return download;
}

QCoro::Task<> SportsGuideReads::storedOrDownloaded(std::shared_ptr<Entry> entry, QString key, SportsGuideRequest request,
                                                  const void *source, SportsXmltvOpener open, std::optional<QString> buildKey,
                                                  bool tryStored)
{
    // The build key is part of the stored key, so a slice written under another build key is not
    // found. Without a build key the disk is neither read nor written.
    const QString storedKey = buildKey ? key + u'|' + *buildKey : QString();
    if (tryStored && buildKey) {
        if (auto stored = freshStored(request, storedKey)) {
            // Freshness counts from the original read, not from now: a slice read at 12:00 and
            // loaded at 14:00 expires at 15:00.
            entry->freshUntil = QDateTime::fromMSecsSinceEpoch(stored->readAtMicros / 1000, Qt::UTC).addSecs(kFreshSecs);
            entry->result.complete(SportsGuide::fromProgrammes(stored->programmes));
            co_return;
        }
    }
    std::shared_ptr<SportsGuideDownload> download =
        m_open && m_open->source() == source && m_open->size() < kFiltersPerDownload ? m_open : openDownload(source, std::move(open));
    entry->download = download;
    auto filter = std::make_shared<const SportsGuideFilter>(request.fixtures, request.guideIds, fw::Clock::instance().now().toUTC(),
                                                            request.rule, request.feedGuideIds);
    // The download keeps this callback and the entry keeps the download, so a strong pointer here
    // would tie them in a cycle.
    std::weak_ptr<Entry> weak = entry;
    const SportsOneShot<XmltvGuideRead> slice = download->add(std::move(filter), [weak] {
        const auto e = weak.lock();
        return e && e->wanted;
    });
    try {
        const XmltvGuideRead read = co_await slice;
        const QDateTime arrived = fw::Clock::instance().now();
        if (read.complete) {
            entry->freshUntil = arrived.addSecs(kFreshSecs);
            // Only complete slices are stored, since a partial one would later be loaded as if it
            // were whole.
            if (buildKey)
                m_store.write(request.rule->id(), storedKey, arrived.toMSecsSinceEpoch() * 1000, read.programmes);
        } else {
            // A partial guide is still handed out, but held for 10 minutes only: one that arrived
            // at 20:00 is read again from 20:10.
            entry->freshUntil = arrived.addSecs(kRetrySecs);
            entry->unfinished = true;
        }
        entry->download.reset();
        entry->result.complete(SportsGuide::fromProgrammes(read.programmes));
    } catch (const XtreamResponseTooLargeException &) {
        entry->freshUntil = fw::Clock::instance().now().addSecs(kFreshSecs);
        entry->download.reset();
        entry->result.complete(std::nullopt);
    } catch (...) {
        fw::logCaught("tavoro.sports", "reading the sports guide");
        // A failure somebody waits for is held as no guide for 10 minutes. One that was only
        // warmed, such as a cancelled warm-up, is dropped so that the next read starts at once.
        // The comparison protects a newer entry that may have taken the key after
        // forgetUnfinished().
        if (entry->wanted) {
            entry->freshUntil = fw::Clock::instance().now().addSecs(kRetrySecs);
            entry->unfinished = true;
        } else if (m_entries.value(key) == entry) {
            m_entries.remove(key);
        }
        entry->download.reset();
        entry->result.complete(std::nullopt);
    }
}

QCoro::Task<std::optional<SportsGuide>> SportsGuideReads::read(SportsGuideRequest request, std::optional<QString> buildKey,
                                                               const void *source, SportsXmltvOpener open, QString accountKey)
{
    const QString key = request.key + u'|' + accountKey;
    if (auto entry = held(key)) {
        // Also claims an entry started by warm(), so that leaving the warm-up no longer stops its
        // pass.
        entry->wanted = true;
        co_return co_await entry->result;
    }
    prune();
    auto entry = std::make_shared<Entry>();
    entry->wanted = true;
    m_entries.insert(key, entry);
    // Not awaited: the task runs at once up to its first wait, and its outcome arrives through the
    // entry's result.
    storedOrDownloaded(entry, key, std::move(request), source, std::move(open), std::move(buildKey), true);
    co_return co_await entry->result;
}

// Entries made here keep wanted false until read() asks for them, which is what lets the token
// stop the download.
QCoro::Task<> SportsGuideReads::warm(QList<SportsGuideRequest> requests, std::optional<QString> buildKey, fw::CancelToken disposed,
                                     const void *source, SportsXmltvOpener open, QString accountKey)
{
    QList<std::optional<StoredSportsGuide>> stored;
    for (const SportsGuideRequest &r : requests) {
        const QString key = r.key + u'|' + accountKey;
        stored.append(held(key) || !buildKey ? std::nullopt : freshStored(r, key + u'|' + *buildKey));
    }
    prune();
    QList<std::shared_ptr<Entry>> started;
    std::shared_ptr<Entry> firstDownloaded;
    for (qsizetype i = 0; i < requests.size(); ++i) {
        const QString key = requests[i].key + u'|' + accountKey;
        // Also skips a key that occurs twice in the list, because its first occurrence has just
        // been inserted.
        if (held(key))
            continue;
        auto entry = std::make_shared<Entry>();
        m_entries.insert(key, entry);
        started.append(entry);
        if (stored[i]) {
            entry->freshUntil = QDateTime::fromMSecsSinceEpoch(stored[i]->readAtMicros / 1000, Qt::UTC).addSecs(kFreshSecs);
            entry->result.complete(SportsGuide::fromProgrammes(stored[i]->programmes));
            continue;
        }
        storedOrDownloaded(entry, key, requests[i], source, open, buildKey, false);
        if (!firstDownloaded)
            firstDownloaded = entry;
    }
    // The entry's download is already set here, since storedOrDownloaded() assigns it before its
    // first wait. Once the read has ended the pointer is empty and a late cancel does nothing.
    if (firstDownloaded) {
        std::weak_ptr<Entry> weak = firstDownloaded;
        disposed.onCancel([weak] {
            if (const auto e = weak.lock(); e && e->download)
                e->download->cancel();
        });
    }
    // entries always complete with a guide or nothing, never with an error
    for (const auto &entry : started)
        co_await entry->result;
}

} // namespace tavoro
