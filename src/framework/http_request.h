// One HTTP request as callers describe it: method, URL, headers, body or multipart parts, limits,
// cancellation and download target. Plain value; interceptors edit it before it goes out.
#pragma once

#include "cancel_token.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QObject;

namespace tavoro::fw {

struct HttpResponse;

using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

// Case-insensitive header lookup; empty when absent.
QByteArray httpHeaderValue(const HttpHeaders &headers, const QByteArray &name);
bool httpHasHeader(const HttpHeaders &headers, const QByteArray &name);
// Replaces every header of that name (any case) with one entry.
void httpSetHeader(HttpHeaders &headers, const QByteArray &name, const QByteArray &value);
void httpRemoveHeader(HttpHeaders &headers, const QByteArray &name);

// One part of a multipart/form-data upload: bytes in memory, or a file streamed from disk.
struct HttpFormPart {
    QByteArray name;
    QByteArray data;
    QString filePath;       // when set, the part's content is read from this file
    QString fileName;       // the part's filename="..." (none for plain fields)
    QByteArray contentType; // none for plain fields
};

// Holds a streamed body (onData) back while its reader is behind: while paused, no chunk is taken
// from the network (the transport's buffer fills and the sender waits) and the silence does not
// count as a receive time-out. Used on the thread that sends the request.
class HttpStreamFlow {
public:
    void pause() { m_paused = true; }
    void resume()
    {
        if (!std::exchange(m_paused, false))
            return;
        if (m_onResume)
            m_onResume();
    }
    bool isPaused() const { return m_paused; }
    // Set by the transport that honours the flow.
    void setOnResume(std::function<void()> fn) { m_onResume = std::move(fn); }

private:
    bool m_paused{false};
    std::function<void()> m_onResume;
};

// The slowest pace a body may arrive at: fewer than `bytes` within a `window` fails as a receive
// time-out. Catches a sender that trickles just often enough to keep the silence timer quiet;
// time the reader holds the body back (HttpStreamFlow) does not count.
struct HttpMinimumRate {
    qint64 bytes{0};
    std::chrono::milliseconds window{0};
};

struct HttpRequest {
    QByteArray method{"GET"};
    QUrl url;                   // absolute, or a path appended to the client's base URL
    QUrlQuery query;            // merged into the URL's query before the request goes out
    HttpHeaders headers;
    QByteArray body;
    std::vector<HttpFormPart> multipart; // non-empty: sent as multipart/form-data, `body` ignored
    QVariantMap extra;          // per-request values for interceptors; never sent

    // Unset: the client's options decide.
    std::optional<std::chrono::milliseconds> connectTimeout;
    std::optional<std::chrono::milliseconds> receiveTimeout; // longest silence while the exchange runs
    // Longest time for the whole exchange, first connect to last byte; counts as a receive time-out.
    std::optional<std::chrono::milliseconds> totalTimeout;
    std::optional<HttpMinimumRate> minimumRate;
    // Counted after any Content-Encoding is undone.
    std::optional<qint64> maxBodyBytes;

    std::optional<CancelToken> cancel;
    // The object whose code awaits the request. When it is destroyed first, the request is
    // aborted and the awaiting coroutine resumes with an HttpError of kind cancel, whatever the
    // answer was, so its frames unwind: code that catches it must not touch the owner. Without
    // it, results arrive even after the owner died.
    std::optional<QPointer<const QObject>> context;

    // Download to a file: the body goes to "<saveTo>.tmp" as it arrives and is moved onto
    // `saveTo` when complete. With `resume`, a kept .tmp is continued with a Range request
    // and a failed download keeps its .tmp for the next try.
    QString saveTo;
    bool resume{false};

    // Complete as soon as the status and headers arrive; the body is not read.
    bool headersOnly{false};

    // Streamed body: successful bodies go here chunk by chunk instead of into the response.
    std::function<void(const QByteArray &chunk)> onData;
    // Lets the reader of onData hold the body back; none: chunks come as fast as they arrive.
    std::shared_ptr<HttpStreamFlow> flow;
    // Bytes so far and expected total (-1 when unknown); a resumed download counts what it had.
    std::function<void(qint64 received, qint64 total)> onReceiveProgress;
    std::function<void(qint64 sent, qint64 total)> onSendProgress;
    // The final answer's status and headers (no body yet), before any body callback.
    std::function<void(const HttpResponse &head)> onResponseHead;

    static HttpRequest get(QUrl url);
    static HttpRequest head(QUrl url);
    static HttpRequest post(QUrl url, QByteArray body = {}, const QByteArray &contentType = {});
    static HttpRequest put(QUrl url, QByteArray body = {}, const QByteArray &contentType = {});
    static HttpRequest del(QUrl url);

    HttpRequest &withHeader(const QByteArray &name, const QByteArray &value);
    HttpRequest &withQuery(const QString &key, const QString &value);
    HttpRequest &withJson(const QJsonDocument &doc);
    HttpRequest &withBody(QByteArray bytes, const QByteArray &contentType);
    // "Range: bytes=from-[to]"
    HttpRequest &withRange(qint64 from, std::optional<qint64> to = std::nullopt);
    HttpRequest &withCancel(CancelToken token);
    HttpRequest &withContext(const QObject *owner);
    HttpRequest &withTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds receive);
    HttpRequest &downloadTo(QString target, bool resumable = false);
    HttpRequest &withPart(HttpFormPart part);
    // Drops the body, progress and head callbacks and the flow: what an answer or a failure keeps
    // of its request once the exchange is over. Kept, they kept their captures alive as long as
    // the answer, and an answer stored where a callback's captures reach (a stream's failure)
    // made a cycle that was never freed.
    void dropHooks();

    QByteArray header(const QByteArray &name) const { return httpHeaderValue(headers, name); }
    // The URL with `query` merged into its own query, every added item fully percent-encoded.
    QUrl effectiveUrl() const;
};

} // namespace tavoro::fw
