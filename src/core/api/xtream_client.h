// XtreamClient: the only sender of requests to an Xtream-Codes panel ("/player_api.php" and
// "/xmltv.php"). Owns time-outs, the user-agent fallback, request numbers and failure log lines,
// answer caps, off-thread JSON decoding of large answers and the hooks into the account throttle.
#pragma once

#include "framework/http_client.h"
#include "xtream_byte_stream.h"
#include "xtream_errors.h"
#include "xtream_throttle.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>

namespace tavoro {

namespace fw {
class HttpNetworkClient;
}

// Query parameters in the order they go out.
using XtreamQuery = QList<std::pair<QString, QString>>;

enum class XtreamJsonShape { list, object };

struct XtreamJsonResponse {
    fw::HttpResponse response;
    // The decoded body when it has the asked-for shape.
    std::optional<QJsonValue> data;
};

namespace xtream_client {
inline constexpr auto userAgent = "VLC/3.0.18 LibVLC/3.0.18";
inline constexpr qsizetype backgroundJsonChars = 51200;
inline constexpr int fallbacksBeforeAgentOff = 3;
// Catalogue lists and the guide: a 300,000-film list weighs about 150 MB.
inline constexpr qint64 maxListBytes = qint64(512) << 20;
// Logins, category lists, details and short guides.
inline constexpr qint64 maxAnswerBytes = qint64(32) << 20;
// A large list on a slow line still arrives well within these; a trickling sender does not.
inline constexpr std::chrono::milliseconds answerDeadline{60 * 60 * 1000};
inline constexpr fw::HttpMinimumRate minimumRate{64 * 1024, std::chrono::milliseconds(60000)};
} // namespace xtream_client

// True for a 403 whose content type mentions html (a panel that refuses with a web page).
bool isXtreamHtmlForbidden(const std::exception &error);
// The diagnostic line of one failed request; none for a cancelled one.
std::optional<QString> xtreamFailureLogLine(const fw::HttpError &error, qint64 requestNumber,
                                            std::chrono::milliseconds elapsed);
// Parses a JSON text of any kind (lists, objects, scalars); throws XtreamJsonFormatError.
QJsonValue decodeXtreamJsonText(const QString &text);
// The same read from the body's bytes; a large answer is not also held as text and as UTF-8 again.
QJsonValue decodeXtreamJsonBytes(const QByteArray &body);
// The body bytes as trimmed text (UTF-8, malformed sequences replaced).
QString xtreamBodyText(const QByteArray &body);

struct XtreamClientOptions {
    std::chrono::milliseconds connectTimeout{15000};
    std::chrono::milliseconds receiveTimeout{30000};
    // Past these an answer fails with XtreamResponseTooLargeException (unit bytes).
    qint64 maxListBytes{xtream_client::maxListBytes};
    qint64 maxAnswerBytes{xtream_client::maxAnswerBytes};
    std::chrono::milliseconds answerDeadline{xtream_client::answerDeadline};
    fw::HttpMinimumRate minimumRate{xtream_client::minimumRate};
    // Where catalogue list answers wait on disk until they are complete, so an endless one costs
    // no memory; the user's cache folder when empty.
    QString spoolDir;
    std::shared_ptr<XtreamThrottle> throttle;
};

class XtreamClient {
public:
    explicit XtreamClient(const QString &baseUrl, XtreamClientOptions options = {});
    ~XtreamClient();
    XtreamClient(const XtreamClient &) = delete;
    XtreamClient &operator=(const XtreamClient &) = delete;

    QCoro::Task<XtreamJsonResponse> get(XtreamQuery query, XtreamJsonShape shape);
    // Trimmed text, none when empty; with maxChars a longer answer fails with XtreamResponseTooLargeException.
    QCoro::Task<std::optional<QString>> getRawText(XtreamQuery query, std::optional<qint64> maxChars = std::nullopt);
    // The raw body bytes of a "/player_api.php" answer (for decoders that run off the event loop).
    QCoro::Task<QByteArray> getRawBytes(XtreamQuery query, std::optional<qint64> maxChars = std::nullopt);
    QCoro::Task<std::shared_ptr<XtreamByteStream>> getCatalogByteStream(XtreamQuery query);
    // A catalogue list answer waited for in a private file (no larger than capBytes, failing with
    // XtreamResponseTooLargeException past it), then handed over as a stream read from that file.
    QCoro::Task<std::shared_ptr<XtreamByteStream>> getCatalogSpooledStream(XtreamQuery query, qint64 capBytes);
    // "/xmltv.php" as a stream; succeeds when the headers arrive.
    QCoro::Task<std::shared_ptr<XtreamByteStream>> getByteStream(XtreamQuery query);

    const std::shared_ptr<XtreamThrottle> &throttle() const { return m_options.throttle; }
    bool sendsUserAgent() const;
    int requestCount() const;
    // JSON answers decoded on a worker thread so far.
    int backgroundDecodes() const { return m_backgroundDecodes->load(); }

    struct State;

private:
    struct Attempt {
        QString path;
        XtreamQuery query;
        std::optional<fw::CancelToken> cancel{};
        std::function<void(qint64, qint64)> onReceiveProgress{};
        std::shared_ptr<XtreamByteStream> stream{};
        // a spooled answer's file is kept for the caller (response.filePath) instead of read
        bool keepSpool{false};
        std::optional<qint64> maxBytes{};
    };

    QCoro::Task<fw::HttpResponse> attempt(Attempt spec, bool withAgent);
    QCoro::Task<fw::HttpResponse> sendSpooled(fw::HttpRequest request, bool keep);
    QCoro::Task<fw::HttpResponse> getWithUserAgentFallback(Attempt spec);
    QCoro::Task<fw::HttpResponse> getPlain(Attempt spec, std::optional<qint64> maxChars);
    QCoro::Task<fw::HttpResponse> sendWithCaps(Attempt spec, std::optional<qint64> maxChars);
    [[noreturn]] void throwFailure(std::exception_ptr error);
    QCoro::Task<QJsonValue> decodeJsonPayload(QByteArray body);

    XtreamClientOptions m_options;
    std::shared_ptr<State> m_state;
    std::unique_ptr<fw::HttpNetworkClient> m_http;
    std::shared_ptr<std::atomic<int>> m_backgroundDecodes{std::make_shared<std::atomic<int>>(0)};
};

} // namespace tavoro
