/*
 * Streams HTTP bodies to pull-style readers, with a worker thread per transfer filling a queue
 * that the reader empties. An open tries the remembered address first, otherwise walks the
 * redirects from the source; each hop builds a new HttpBody, waits for its head and hands it on as
 * the response body. Range and size reads are built on the same open and turn upstream failures
 * into none, while an abandoned read passes through as an exception. The object's mutex guards
 * only the remembered address and the closed flag, and is never held during network traffic.
 */
#include "core/relay/relay_upstream.h"

#include "core/relay/relay_abandon.h"

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <thread>

namespace tavoro::relay {

namespace {

bool isRedirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

// One transfer on its own thread; chunks wait in a bounded queue until the reader takes them.
class HttpBody : public ChunkSource {
public:
    // State that the worker and the reader share; the fields are touched only under the mutex, and
    // changes the other side may wait for are announced through `changed`.
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<QByteArray> chunks;
        qsizetype queued{0};
        bool headReady{false};
        bool finished{false};
        bool cancelled{false};
        QString error;
        int status{0};
        QList<std::pair<QByteArray, QByteArray>> headers;
        // Counted apart because UpstreamResponse::header() returns the first match and would hide
        // a second Location.
        qsizetype locationCount{0};
    };

    HttpBody(const QUrl &url, const std::optional<QByteArray> &range)
        : m_shared(std::make_shared<Shared>())
    {
        const QByteArray origin = url.toEncoded(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
        m_client = std::make_unique<httplib::Client>(origin.toStdString());
        // Redirects must come back as plain responses, since open() follows them itself and
        // remembers where they end.
        m_client->set_follow_location(false);
        // Bodies pass on as they were sent; unpacking them here would make them disagree with the
        // lengths and ranges in the copied headers.
        m_client->set_decompress(false);
        m_client->set_connection_timeout(CastRelayUpstream::kConnectTimeout);
        m_client->set_read_timeout(CastRelayUpstream::kHeadTimeout);
        m_client->set_keep_alive(false);
        QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
        if (target.isEmpty())
            target = "/";
        httplib::Headers headers{{"User-Agent", "VLC/3.0.18 LibVLC/3.0.18"}, {"Accept", "*/*"}};
        if (range)
            headers.emplace("Range", range->toStdString());
        // The worker keeps its own reference to the shared state but only a raw pointer to the
        // client, so the client must outlive the thread; the destructor's join guarantees that.
        m_thread = std::thread([shared = m_shared, client = m_client.get(), target = target.toStdString(), headers] {
            auto onHead = [&](const httplib::Response &r) {
                std::lock_guard lock(shared->mutex);
                shared->status = r.status;
                for (const auto &[name, value] : r.headers) {
                    const QByteArray lower = QByteArray::fromStdString(name).toLower();
                    shared->headers.append({lower, QByteArray::fromStdString(value)});
                    if (lower == "location")
                        ++shared->locationCount;
                }
                shared->headReady = true;
                shared->changed.notify_all();
                return !shared->cancelled;
            };
            auto onData = [&](const char *data, size_t size) {
                std::unique_lock lock(shared->mutex);
                // Back-pressure: the worker sleeps here, and so stops reading the socket, until
                // the queue falls below the limit. The limit is tested before adding, so the queue
                // can exceed it by up to one chunk.
                shared->changed.wait(lock, [&] { return shared->cancelled || shared->queued < CastRelayUpstream::kQueuedBytes; });
                if (shared->cancelled)
                    return false;
                shared->chunks.emplace_back(data, qsizetype(size));
                shared->queued += qsizetype(size);
                shared->changed.notify_all();
                return true;
            };
            const httplib::Result result = client->Get(target, headers, onHead, onData);
            std::lock_guard lock(shared->mutex);
            // A cancelled transfer also ends without a result, but that is the reader's own doing
            // and is not recorded as an error.
            if (!result && !shared->cancelled)
                shared->error = QString::fromStdString(httplib::to_string(result.error()));
            shared->finished = true;
            shared->changed.notify_all();
        });
    }

    ~HttpBody() override
    {
        // Cancelling first wakes a worker that waits for queue space or on the socket; without it
        // the join could block for a long time.
        cancel();
        if (m_thread.joinable())
            m_thread.join();
    }

    // Waits for the status and headers; throws on a failure or after the head time-out.
    void waitForHead(UpstreamResponse &into)
    {
        std::unique_lock lock(m_shared->mutex);
        const bool ready = waitFor(lock, [&] { return m_shared->headReady || m_shared->finished; });
        // Finishing without a head means that the connection or request failed, so the worker's
        // error is reported; not being ready at all means the time ran out.
        if (!ready || !m_shared->headReady) {
            const QString error = ready ? m_shared->error : QStringLiteral("no answer in time");
            // cancel() takes the same non-recursive mutex, so the lock has to be released first.
            lock.unlock();
            cancel();
            throw RelayUpstreamError("Upstream failed: " + error.toStdString());
        }
        if (m_shared->locationCount > 1) {
            lock.unlock();
            cancel();
            throw RelayUpstreamError("Upstream sent several locations");
        }
        into.status = m_shared->status;
        into.headers = m_shared->headers;
    }

    std::optional<QByteArray> nextChunk() override
    {
        std::unique_lock lock(m_shared->mutex);
        // The time-out applies to each wait for a chunk, not to the whole transfer, so a long
        // download may run as long as data keeps coming.
        const bool ready = waitFor(lock, [&] { return !m_shared->chunks.empty() || m_shared->finished || m_shared->cancelled; });
        if (!ready) {
            lock.unlock();
            cancel();
            throw RelayUpstreamError("Upstream stalled");
        }
        // Queued data goes out before any error: if a transfer breaks after three chunks, the
        // reader gets all three and the next call throws.
        if (!m_shared->chunks.empty()) {
            QByteArray chunk = std::move(m_shared->chunks.front());
            m_shared->chunks.pop_front();
            m_shared->queued -= chunk.size();
            m_shared->changed.notify_all();
            return chunk;
        }
        if (!m_shared->error.isEmpty() && !m_shared->cancelled)
            throw RelayUpstreamError("Upstream failed: " + m_shared->error.toStdString());
        return std::nullopt;
    }

    // Can be called repeatedly and from either side of a wait; later calls return early. Unread
    // chunks are dropped, so a following nextChunk() returns none.
    void cancel() override
    {
        {
            std::lock_guard lock(m_shared->mutex);
            if (m_shared->cancelled)
                return;
            m_shared->cancelled = true;
            m_shared->chunks.clear();
            m_shared->queued = 0;
            m_shared->changed.notify_all();
        }
        // Called after the mutex is released, because the worker's callbacks need it to finish.
        m_client->stop();
    }

private:
    // Up to the head time-out, in slices so that a build no one waits for stops reading.
    template <typename Ready>
    bool waitFor(std::unique_lock<std::mutex> &lock, Ready ready)
    {
        // The deadline is checked after each slice, so a wait may overrun it by up to one slice.
        // True means that the condition holds; the lock is held again on every way out.
        const auto until = std::chrono::steady_clock::now() + CastRelayUpstream::kHeadTimeout;
        while (!m_shared->changed.wait_for(lock, AbandonWatch::kEvery, ready)) {
            if (std::chrono::steady_clock::now() >= until)
                return false;
            lock.unlock();
            const bool abandoned = AbandonWatch::abandonedHere();
            if (abandoned)
                cancel();
            lock.lock();
            if (abandoned)
                throw RelayAbandoned("no client waits for this read");
        }
        return true;
    }

    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<httplib::Client> m_client;
    std::thread m_thread;
};

} // namespace

CastRelayUpstream::CastRelayUpstream(QUrl source) : m_source(std::move(source)) {}

CastRelayUpstream::~CastRelayUpstream() = default;

void CastRelayUpstream::close()
{
    std::lock_guard lock(m_mutex);
    m_closed = true;
}

// Performs one request without following redirects. Any HTTP status, 404 included, is returned as
// a response; only a failed transfer, a closed relay or an unusable address throws.
UpstreamResponse CastRelayUpstream::hop(const QUrl &url, const std::optional<QByteArray> &range)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_closed)
            throw RelayUpstreamError("Relay stopped");
    }
    AbandonWatch::throwIfAbandoned();
    // Runs for redirect targets as well, so a Location with another scheme ends the walk here.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) || url.host().isEmpty())
        throw RelayUpstreamError("Not an HTTP address");
    auto body = std::make_unique<HttpBody>(url, range);
    UpstreamResponse response;
    body->waitForHead(response);
    response.body = std::move(body);
    response.finalUrl = url;
    return response;
}

UpstreamResponse CastRelayUpstream::open(const std::optional<QByteArray> &range, const std::optional<QUrl> &url)
{
    const QUrl target = url.value_or(m_source);
    // Opens of another URL neither use nor change the remembered address.
    const bool fromSource = target == m_source;
    if (fromSource) {
        std::optional<QUrl> resolved;
        {
            std::lock_guard lock(m_mutex);
            // The age counts from the walk that found the address; using it does not renew it.
            if (m_resolved && std::chrono::steady_clock::now() - m_resolvedAt < kResolvedFor)
                resolved = m_resolved;
        }
        if (resolved) {
            try {
                UpstreamResponse r = hop(*resolved, range);
                // Any other status, such as a 403 from an address that has expired, drops the
                // address and starts again at the source.
                if (r.status >= 200 && r.status <= 299)
                    return r;
            } catch (const RelayAbandoned &) {
                // Leaves before the reset below, so an abandoned read does not forget the address.
                throw;
            } catch (const RelayUpstreamError &) {
                // the remembered address no longer answers: the walk from the source decides
            }
            std::lock_guard lock(m_mutex);
            m_resolved.reset();
        }
    }
    QUrl current = target;
    UpstreamResponse response = hop(current, range);
    // Follows at most five redirects, which makes six requests; a further redirect, or one without
    // a Location, is returned to the caller with its 3xx status.
    for (int followed = 0; followed < kMaxRedirects && isRedirect(response.status); ++followed) {
        const QByteArray location = response.header("location").value_or(QByteArray()).trimmed();
        if (location.isEmpty())
            break;
        response.body->cancel();
        current = current.resolved(QUrl::fromEncoded(location));
        response = hop(current, range);
        if (fromSource && !isRedirect(response.status)) {
            std::lock_guard lock(m_mutex);
            m_resolved = current;
            m_resolvedAt = std::chrono::steady_clock::now();
        }
    }
    return response;
}

std::optional<QByteArray> CastRelayUpstream::readRange(std::int64_t start, std::int64_t length)
{
    if (start < 0 || length <= 0)
        return std::nullopt;
    try {
        // The last byte of a range is inclusive: start 0 and length 262144 ask for bytes=0-262143.
        UpstreamResponse r = open("bytes=" + QByteArray::number(start) + "-" + QByteArray::number(start + length - 1));
        // a 200 is the whole file: only a range from byte 0 may take its head
        bool usable = r.status < 400 && (r.status != 200 || start == 0) && (r.status == 200 || r.status == 206);
        if (usable && r.status == 206) {
            const QByteArray range = r.header("content-range").value_or(QByteArray());
            // "bytes 100-199/5000" is cut to "100-199" and parsed as a request range, whose first
            // byte must equal start. A 206 without the header is accepted.
            const auto asked = parseByteRange("bytes=" + range.mid(6).split('/').value(0));
            usable = range.isEmpty() || (asked && asked->first == start);
        }
        if (!usable) {
            r.body->cancel();
            return std::nullopt;
        }
        QByteArray bytes;
        // The reservation is capped so that a huge requested length does not claim its memory up
        // front.
        bytes.reserve(qsizetype(std::min<std::int64_t>(length, 32 * 1024 * 1024)));
        while (bytes.size() < length) {
            auto chunk = r.body->nextChunk();
            if (!chunk)
                break;
            bytes += *chunk;
        }
        // Ends a transfer that has more to give, as when a 200 sends the whole file for a short
        // range from 0.
        r.body->cancel();
        if (bytes.isEmpty())
            return std::nullopt;
        bytes.truncate(qsizetype(std::min<std::int64_t>(length, bytes.size())));
        return bytes;
    } catch (const RelayAbandoned &) {
        // not a failure of the source: nothing may be concluded about it from this read
        throw;
    } catch (const RelayUpstreamError &) {
        return std::nullopt;
    }
}

std::optional<std::int64_t> CastRelayUpstream::totalBytes()
{
    try {
        UpstreamResponse r = open(QByteArray("bytes=0-0"));
        r.body->cancel();
        const auto range = r.header("content-range");
        if (!range)
            return std::nullopt;
        const qsizetype slash = range->indexOf('/');
        if (slash < 0)
            return std::nullopt;
        bool ok = false;
        // "bytes 0-0/5000" gives 5000; an unknown size, written as "*", does not parse and gives
        // none.
        const std::int64_t total = range->mid(slash + 1).trimmed().toLongLong(&ok);
        if (!ok || total < 0)
            return std::nullopt;
        return total;
    } catch (const RelayAbandoned &) {
        // not a failure of the source: nothing may be concluded about it from this read
        throw;
    } catch (const RelayUpstreamError &) {
        return std::nullopt;
    }
}

} // namespace tavoro::relay
