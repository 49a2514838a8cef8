/*
 * Takes each request through the token check, picks a handler by path prefix, and answers either
 * from bytes in memory or with a copy pulled from the upstream while it is being sent. Built
 * segments go through one shared table, so clients asking for the same key at once share one
 * build. Live segments need the live playlist to be served first, because that fills the set of
 * addresses the relay will fetch. One mutex guards the table and another the set, and neither is
 * held during a build or an upstream read. An exception before sending becomes a 502; once a copy
 * runs, a failure can only end the connection.
 */
#include "core/relay/cast_relay.h"

#include "core/relay/byte_ranges.h"
#include "core/relay/client_presence.h"
#include "core/relay/relay_abandon.h"
#include "core/relay/local_serving.h"
#include "framework/scrubber.h"

#include <QRandomGenerator>
#include <QUrlQuery>

#include <httplib.h>

namespace tavoro::relay {

namespace {

constexpr const char *kPlaylistType = "application/vnd.apple.mpegurl";

void reply(httplib::Response &res, int status, const QByteArray &text)
{
    res.status = status;
    res.set_content(text.toStdString(), "text/plain; charset=utf-8");
}

std::optional<QByteArray> rangeHeader(const httplib::Request &req)
{
    if (!req.has_header("Range"))
        return std::nullopt;
    return QByteArray::fromStdString(req.get_header_value("Range"));
}

void replyUnsatisfiable(httplib::Response &res, const QByteArray &contentRange)
{
    reply(res, 416, "Range not satisfiable");
    // The value is empty when the upstream refused a range without telling the size, and the
    // header is then left out.
    if (!contentRange.isEmpty())
        res.set_header("Content-Range", contentRange.toStdString());
}

// Sent from the bytes themselves, without a second copy for the server; `hold` lives until
// the reply has been sent. A Range header is answered with its slice.
void replyBytes(const httplib::Request &req, httplib::Response &res, const char *type, const QByteArray &bytes,
                std::shared_ptr<void> hold = {})
{
    // The size is known here, so a plan other than 416 has a length and can be dereferenced below.
    const RangeReply plan = planRange(rangeHeader(req), bytes.size());
    if (plan.status == 416)
        return replyUnsatisfiable(res, plan.contentRange);
    res.status = plan.status;
    if (!plan.contentRange.isEmpty())
        res.set_header("Content-Range", plan.contentRange.toStdString());
    const qsizetype start = qsizetype(plan.offset);
    // The lambda's QByteArray shares the buffer by reference count and keeps it alive after the
    // caller returns. The server's offset counts from the start of the slice, hence the added
    // start, and it calls again until the length is sent, at most 256 KiB a time.
    res.set_content_provider(size_t(*plan.length), type, [bytes, start, hold](size_t offset, size_t length, httplib::DataSink &sink) {
        return sink.write(bytes.constData() + start + qsizetype(offset), std::min<size_t>(length, 256 * 1024));
    });
}

// Waiting for a free slot ends too when no one wants the build any more.
struct BuildSlot {
    explicit BuildSlot(std::counting_semaphore<> &s) : slots(s)
    {
        // If the check throws, the constructor has not finished and the destructor does not run,
        // so a slot that was not taken is not given back.
        while (!slots.try_acquire_for(AbandonWatch::kEvery))
            AbandonWatch::throwIfAbandoned();
    }
    ~BuildSlot() { slots.release(); }
    std::counting_semaphore<> &slots;
};

std::optional<int> queryInt(const httplib::Request &req, const char *name)
{
    if (!req.has_param(name))
        return std::nullopt;
    bool ok = false;
    const int v = QString::fromStdString(req.get_param_value(name)).toInt(&ok);
    // A missing parameter, "abc" and a number too large for an int all come out as none.
    return ok ? std::optional(v) : std::nullopt;
}

} // namespace

QString randomUrlToken()
{
    QByteArray bytes(16, '\0');
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    // 16 bytes give 22 characters once the two padding signs are gone. The URL alphabet has no
    // slash, so the token stays a single path segment.
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

std::unique_ptr<CastRelay> CastRelay::start(const QUrl &source, CastRelayOptions options)
{
    const std::optional<QHostAddress> address = options.bindAddress ? options.bindAddress : localAddressFacing(QString());
    if (!address)
        return nullptr;
    std::unique_ptr<CastRelay> relay(new CastRelay);
    relay->m_options = std::move(options);
    relay->m_token = randomUrlToken();
    relay->m_upstream = std::make_unique<CastRelayUpstream>(source);
    // Both segmenters are given a reference to the upstream reader, so it has to exist first. It
    // is also declared before them in the class and is therefore destroyed after them.
    relay->m_tsHls = std::make_unique<CastRelayTsHls>(*relay->m_upstream, relay->m_options.log);
    relay->m_mkvHls = std::make_unique<CastRelayMkvHls>(*relay->m_upstream, relay->m_options.log);
    // The relay lives on the heap, so this pointer stays valid when the unique_ptr is moved to the
    // caller. The destructor stops the server before the members go.
    CastRelay *raw = relay.get();
    relay->m_server = LocalHttpServer::start(
        *address, [raw](const httplib::Request &req, httplib::Response &res) { raw->handle(req, res); }, relay->m_options.threads);
    if (!relay->m_server)
        return nullptr;
    // The port is read from the running server, so the address can only be put together after the
    // start.
    relay->m_baseUrl = QStringLiteral("http://%1:%2/%3/tavoro-cast").arg(address->toString()).arg(relay->m_server->port()).arg(relay->m_token);
    return relay;
}

CastRelay::~CastRelay()
{
    stop();
}

void CastRelay::stop()
{
    // The exchange lets one caller through, so a stop followed by the destructor closes everything
    // once.
    if (m_stopped.exchange(true))
        return;
    // The flag is already set, so running copies end at their next check. The null tests matter
    // when start gave up before it had a server.
    if (m_upstream)
        m_upstream->close();
    if (m_server)
        m_server->stop();
}

void CastRelay::say(const QString &line) const
{
    // Scrubbing happens here, so callers may pass lines with full upstream addresses.
    if (m_options.log)
        m_options.log(fw::scrubUrlsInText(line));
}

void CastRelay::handle(const httplib::Request &req, httplib::Response &res)
{
    // Ranges are answered here (byte_ranges.h); the server applying them again would cut the
    // slice a second time. The request object itself is not const.
    const_cast<httplib::Request &>(req).ranges.clear();
    res.set_header("Cache-Control", "no-store");
    const QString path = QString::fromStdString(req.path);
    const QString prefix = QLatin1Char('/') + m_token;
    // The slash after the token makes it match as a whole segment: with the token "abc", a path
    // under "/abcd/" is refused. A wrong token gets the same answer as an unknown path.
    if (m_stopped || !path.startsWith(prefix + QLatin1Char('/'))) {
        reply(res, 404, "Not found");
        return;
    }
    try {
        // Cutting off the prefix keeps the slash that follows it, which the comparisons in route
        // expect.
        route(path.mid(prefix.size()), req, res);
    } catch (const std::exception &e) {
        // nothing was sent yet: the television must see a failure, never an empty success
        say(QStringLiteral("Relay request failed: ") + QString::fromUtf8(e.what()));
        // A provider and a type may have been set before the throw; they are cleared so that the
        // error text alone makes up the body.
        res.content_provider_ = nullptr;
        res.headers.erase("Content-Type");
        reply(res, 502, "Upstream failed");
    }
}

void CastRelay::route(const QString &path, const httplib::Request &req, httplib::Response &res)
{
    // Paths match by their beginning, so the order counts: seg.ts must be tested before the bare
    // seg of live segments, which would match it too.
    if (path.startsWith(QLatin1String("/tavoro-cast/mkv"))) {
        serveMkvHls(path, req, res);
    } else if (path.startsWith(QLatin1String("/tavoro-cast/hls.m3u8"))) {
        if (const auto text = m_tsHls->playlist(m_baseUrl))
            replyBytes(req, res, kPlaylistType, text->toUtf8());
        else
            reply(res, 404, "Not a transport stream");
    } else if (path.startsWith(QLatin1String("/tavoro-cast/seg.ts"))) {
        const auto index = queryInt(req, "i");
        if (!index)
            return reply(res, 404, "Bad segment");
        try {
            const int i = *index;
            // The key carries the kind because both segmenters share one table: "ts:3" and "mkv:3"
            // are different entries.
            if (const auto bytes = sharedSegment(QStringLiteral("ts:%1").arg(i), req, [this, i] { return m_tsHls->segment(i); }))
                replyBytes(req, res, "video/mp2t", *bytes);
            else
                reply(res, 404, "Past end");
        } catch (const RelayUpstreamError &) {
            // The client gets the same answer as from handle, but without a log line; other
            // exceptions go on to handle.
            reply(res, 502, "Upstream failed");
        }
    } else if (path.startsWith(QLatin1String("/tavoro-cast/vod"))) {
        proxyVod(req, res);
    } else if (path.startsWith(QLatin1String("/tavoro-cast/live.m3u8"))) {
        serveLivePlaylist(req, res);
    } else if (path.startsWith(QLatin1String("/tavoro-cast/seg"))) {
        proxyLiveSegment(req, res);
    } else {
        reply(res, 404, "Not found");
    }
}

void CastRelay::serveMkvHls(const QString &path, const httplib::Request &req, httplib::Response &res)
{
    if (path.startsWith(QLatin1String("/tavoro-cast/mkv.m3u8"))) {
        const auto text = m_mkvHls->masterPlaylist(m_baseUrl);
        return text ? replyBytes(req, res, kPlaylistType, text->toUtf8()) : reply(res, 404, "Not a playable Matroska");
    }
    if (path.startsWith(QLatin1String("/tavoro-cast/mkv-media.m3u8"))) {
        const auto text = m_mkvHls->mediaPlaylist(m_baseUrl);
        return text ? replyBytes(req, res, kPlaylistType, text->toUtf8()) : reply(res, 404, "Not a playable Matroska");
    }
    // Whatever else begins with the mkv prefix is taken as a segment request, and a missing or
    // unreadable index is looked up as -1.
    const bool init = path.startsWith(QLatin1String("/tavoro-cast/mkv-init.mp4"));
    const int i = init ? -1 : queryInt(req, "i").value_or(-1);
    const auto bytes = init ? sharedSegment(QStringLiteral("mkv-init"), req, [this] { return m_mkvHls->initSegment(); })
                            : sharedSegment(QStringLiteral("mkv:%1").arg(i), req, [this, i] { return m_mkvHls->segment(i); });
    if (bytes)
        replyBytes(req, res, "video/mp4", *bytes);
    else
        reply(res, 404, "Not found");
}

// The first client to ask for a key puts a future in the table and builds outside the lock; later
// ones find that future and wait on it. The loop repeats only for a waiter whose build was
// abandoned while it was still there itself.
CastRelay::SegmentBytes CastRelay::sharedSegment(const QString &key, const httplib::Request &req,
                                                 const std::function<std::optional<QByteArray>()> &build)
{
    ClientPresence client = ClientPresence::of(req, m_server->port());
    for (;;) {
        // Declared inside the loop so that each round starts empty; a future left from the last
        // round would still be valid and stop a new build.
        std::shared_future<SegmentBytes> future;
        std::shared_ptr<std::atomic<int>> others;
        std::optional<std::promise<SegmentBytes>> mine;
        std::uint64_t id = 0;
        {
            std::lock_guard lock(m_sharedMutex);
            for (const SharedBuild &entry : m_shared)
                if (entry.key == key) {
                    future = entry.bytes;
                    others = entry.otherWaiters;
                }
            if (!future.valid()) {
                mine.emplace();
                future = mine->get_future().share();
                others = std::make_shared<std::atomic<int>>(0);
                // The id tells builds of the same key apart. If build 7 was pushed out of the
                // table and build 9 took over its key, a failure of 7 must not remove the entry of
                // 9.
                id = ++m_nextSharedId;
                m_shared.append({key, id, future, others});
                // The oldest entry goes, by time of insertion and not of last use, even if its
                // build is still running. Its waiters hold their own copies of the future and the
                // counter, so they still get the result.
                if (m_shared.size() > kKeptSegments)
                    m_shared.removeFirst();
            } else {
                ++*others;
            }
        }
        if (mine) {
            try {
                // the build goes on for the others when its own client leaves
                AbandonWatch watch([&client, others] { return *others == 0 && client.gone(); });
                BuildSlot slot(m_builds);
                std::optional<QByteArray> bytes = build();
                // None is a result and not a failure: it is kept as a null pointer, and later
                // askers learn that there is no such segment without another build.
                mine->set_value(bytes ? std::make_shared<const QByteArray>(std::move(*bytes)) : nullptr);
            } catch (...) {
                // a failed or abandoned build is not kept: the next client tries again
                mine->set_exception(std::current_exception());
                std::lock_guard lock(m_sharedMutex);
                m_shared.removeIf([id](const SharedBuild &entry) { return entry.id == id; });
            }
            // Rethrows what the catch block stored, so the client that ran the build fails in the
            // same way as those waiting for it.
            return future.get();
        }
        // Takes this client out of the count on every way out, be it a return, an exception or
        // another round, since a count left too high would keep an unwanted build going.
        struct Leave {
            std::atomic<int> &count;
            ~Leave() { --count; }
        } leave{*others};
        try {
            // A build that failed for another reason than being abandoned throws out of the loop
            // here, so its waiters do not retry it.
            return awaitShared<SegmentBytes>(future, [&client] { return client.gone(); });
        } catch (const RelayAbandoned &) {
            // given up by the others just as this client came: build it again, unless it left too
            if (client.gone())
                throw;
        }
    }
}

void CastRelay::pipe(std::shared_ptr<UpstreamResponse> upstream, httplib::Response &res, const char *contentType, std::int64_t skip,
                     std::optional<std::int64_t> length)
{
    // The server calls the provider once per piece and may copy it, so the progress sits in one
    // shared object and not in the lambda.
    struct Cut {
        std::int64_t skip;
        std::int64_t left; // -1: to the end of the body
    };
    auto cut = std::make_shared<Cut>(Cut{skip, length.value_or(-1)});
    auto provider = [this, upstream, cut](size_t, httplib::DataSink &sink) {
        try {
            while (true) {
                if (m_stopped)
                    return false;
                const auto chunk = upstream->body->nextChunk();
                if (!chunk) {
                    if (cut->left > 0) {
                        // the length is already sent: a short body must end the connection
                        say(QStringLiteral("Relay upstream ended early"));
                        return false;
                    }
                    // A chunked reply needs this call to write its closing chunk; with a fixed
                    // length the sink may have no such function.
                    if (sink.done)
                        sink.done();
                    return true;
                }
                // Tested again because the read above may have taken a while and the relay may
                // have been stopped meanwhile.
                if (m_stopped)
                    return false;
                qsizetype from = 0, size = chunk->size();
                // With 1000 bytes to skip and chunks of 600, the first chunk is dropped whole and
                // leaves 400; the second is sent from byte 400, 200 bytes long.
                if (cut->skip > 0) {
                    from = qsizetype(std::min<std::int64_t>(cut->skip, size));
                    cut->skip -= from;
                    size -= from;
                }
                // Drops what the upstream sends beyond the slice, as when it answers with the
                // whole file.
                if (cut->left >= 0)
                    size = qsizetype(std::min<std::int64_t>(size, cut->left));
                // The chunk was skipped entirely, so the next one is read before going back to the
                // server.
                if (size == 0)
                    continue;
                if (!sink.write(chunk->constData() + from, size_t(size))) {
                    say(QStringLiteral("Cast receiver dropped a connection"));
                    return false;
                }
                if (cut->left >= 0)
                    cut->left -= size;
                // One write per call; the server calls again until the length is reached or done
                // has been called.
                return true;
            }
        } catch (const std::exception &e) {
            // The head of the reply is already out, so no error status can follow; false makes the
            // server drop the connection.
            say(QStringLiteral("Relay copy ended: ") + QString::fromUtf8(e.what()));
            return false;
        }
    };
    // Runs after success and failure alike, and its capture keeps the upstream response alive
    // until then.
    auto release = [upstream](bool) { upstream->body->cancel(); };
    // A known length is announced to the client, an unknown one needs chunks. The provider ignores
    // the offset because Cut holds the position, so it works only when called in sequence.
    if (length)
        res.set_content_provider(size_t(*length), contentType,
                                 [provider](size_t offset, size_t, httplib::DataSink &sink) { return provider(offset, sink); }, release);
    else
        res.set_chunked_content_provider(contentType, [provider](size_t offset, httplib::DataSink &sink) { return provider(offset, sink); },
                                         release);
}

// Works in three steps: ask the upstream, find where its body lies in the whole file, then plan
// the client's slice and cut it out of that body. The upstream may thus ignore the range or send
// more than was asked.
void CastRelay::proxyVod(const httplib::Request &req, httplib::Response &res)
{
    const std::optional<QByteArray> asked = rangeHeader(req);
    const auto asks = asked ? parseRangeHeader(*asked) : std::nullopt;
    // one range goes upstream as the client wrote it; several or a malformed one ask for the whole
    const std::optional<QByteArray> single = asks && asks->size() == 1 ? asked : std::nullopt;
    auto upstream = std::make_shared<UpstreamResponse>(m_upstream->open(single));
    const auto upstreamRange = parseContentRange(upstream->header("content-range").value_or(QByteArray()));
    if (upstream->status == 416) {
        upstream->body->cancel();
        const bool total = upstreamRange && !upstreamRange->range && upstreamRange->total;
        return replyUnsatisfiable(res, total ? "bytes */" + QByteArray::number(*upstreamRange->total) : QByteArray());
    }
    if (upstream->status >= 400) {
        upstream->body->cancel();
        say(QStringLiteral("Relay upstream answered %1 for %2").arg(upstream->status).arg(upstream->finalUrl.toString()));
        return reply(res, upstream->status, "Upstream error " + QByteArray::number(upstream->status));
    }
    // where the upstream body lies in the whole file, and the whole's size when known
    std::int64_t bodyStart = 0;
    std::optional<std::int64_t> bodyLength, total;
    if (upstream->status == 206) {
        // Without a readable range there is no telling where this body belongs in the file.
        if (!upstreamRange || !upstreamRange->range) {
            upstream->body->cancel();
            return reply(res, 502, "Upstream failed");
        }
        bodyStart = upstreamRange->range->first;
        // "bytes 100-199/1000" gives a start of 100, a length of 100 and a total of 1000.
        bodyLength = upstreamRange->range->second - bodyStart + 1;
        total = upstreamRange->total;
    } else if (const auto declared = upstream->header("content-length")) {
        // A missing or unreadable length leaves both sizes unknown; the plan is then a 200 without
        // a length, and the body goes out in chunks.
        bool ok = false;
        const std::int64_t n = declared->trimmed().toLongLong(&ok);
        if (ok && n >= 0)
            bodyLength = total = n;
    }
    RangeReply plan = planRange(single, total);
    if (upstream->status == 206 && !total) {
        // a slice of a whole of unknown size: usable as it is when it starts where asked
        const ByteRangeAsk &ask = asks->front();
        // A suffix such as "-500" cannot be placed without the total, so it is refused along with
        // a wrong start.
        if (!ask.first || *ask.first != bodyStart) {
            upstream->body->cancel();
            return reply(res, 502, "Upstream failed");
        }
        // The upstream may send less than was asked: for 0-999 and a body of 0-499, last becomes
        // 499 and the length 500.
        const std::int64_t last = std::min(ask.last.value_or(bodyStart + *bodyLength - 1), bodyStart + *bodyLength - 1);
        plan = {206, bodyStart, last - bodyStart + 1, "bytes " + QByteArray::number(bodyStart) + '-' + QByteArray::number(last) + "/*"};
    }
    // Reached when the upstream ignored the range and sent the whole, but the asked start lies
    // past its end, such as "6000-" of 5000 bytes.
    if (plan.status == 416) {
        upstream->body->cancel();
        return replyUnsatisfiable(res, plan.contentRange);
    }
    // The slice must lie inside the body: a plan for 100-199 fails if the body starts at 150. With
    // an unknown body length only the start can be compared.
    const bool covered = plan.offset >= bodyStart
        && (!bodyLength || (plan.length && plan.offset + *plan.length <= bodyStart + *bodyLength));
    if (!covered) {
        upstream->body->cancel();
        say(QStringLiteral("Relay upstream answered another range than asked"));
        return reply(res, 502, "Upstream failed");
    }
    res.status = plan.status;
    res.set_header("Accept-Ranges", "bytes");
    if (!plan.contentRange.isEmpty())
        res.set_header("Content-Range", plan.contentRange.toStdString());
    // HEAD gets the same head: the server sends no body, and the releaser ends the download
    const std::string type = upstream->header("content-type").value_or("video/mp4").toStdString();
    // For 1000-1999 out of a full 5000-byte answer, 1000 bytes are skipped and 1000 sent; if the
    // upstream honoured the range, the skip is 0. The check above keeps it from being negative.
    pipe(upstream, res, type.c_str(), plan.offset - bodyStart, plan.length);
}

void CastRelay::serveLivePlaylist(const httplib::Request &req, httplib::Response &res)
{
    UpstreamResponse upstream = m_upstream->open(std::nullopt);
    if (upstream.status >= 400) {
        upstream.body->cancel();
        // Upstream server errors are merged into 502, while client errors such as 404 pass through
        // unchanged.
        return reply(res, upstream.status >= 500 ? 502 : upstream.status, "Upstream error " + QByteArray::number(upstream.status));
    }
    QByteArray body;
    while (const auto chunk = upstream.body->nextChunk()) {
        body += *chunk;
        // a playlist is text of a few kilobytes; anything far larger is not one
        if (body.size() > 8 * 1024 * 1024)
            throw RelayUpstreamError("Live playlist too large");
    }
    QString out;
    QSet<QString> named;
    for (const QString &piece : QString::fromUtf8(body).split(QLatin1Char('\n'))) {
        // Trimming also removes the carriage return of playlists with CRLF line ends.
        QString line = piece.trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#'))) {
            // Relative names count from the address reached after redirects. The fully encoded
            // text is both stored and put in the link, so the later lookup compares equal strings.
            const QString absolute = upstream.finalUrl.resolved(QUrl(line)).toString(QUrl::FullyEncoded);
            named.insert(absolute);
            line = m_baseUrl + QStringLiteral("/seg?u=") + QString::fromLatin1(QUrl::toPercentEncoding(absolute));
        }
        out += line + QLatin1Char('\n');
    }
    {
        std::lock_guard lock(m_liveMutex);
        // Filled before the playlist is sent, so a client cannot ask for a segment the relay does
        // not know yet. The set is replaced, which also keeps it from growing during a long
        // broadcast.
        m_liveSegments = named;
    }
    replyBytes(req, res, kPlaylistType, out.toUtf8());
}

void CastRelay::proxyLiveSegment(const httplib::Request &req, httplib::Response &res)
{
    const QString target = req.has_param("u") ? QString::fromStdString(req.get_param_value("u")) : QString();
    bool allowed = false;
    {
        std::lock_guard lock(m_liveMutex);
        // The match is on the exact text; a missing parameter gives an empty target and is
        // refused.
        allowed = !target.isEmpty() && m_liveSegments.contains(target);
    }
    // the relay is no open proxy: only what the provider's playlist named is fetched
    if (!allowed)
        return reply(res, 404, "Not found");
    auto upstream = std::make_shared<UpstreamResponse>(m_upstream->open(std::nullopt, QUrl(target)));
    if (upstream->status >= 400) {
        upstream->body->cancel();
        return reply(res, upstream->status >= 500 ? 502 : upstream->status, "Upstream error " + QByteArray::number(upstream->status));
    }
    // The client's range is not passed upstream, so the segment goes out whole and, having no
    // length here, in chunks.
    res.status = 200;
    pipe(upstream, res, "video/mp2t", 0, std::nullopt);
}

} // namespace tavoro::relay
