/*
 * Asks for the start of a stream address and classifies the answer by status and content type,
 * collecting the body only for an HTML page, whose text becomes the excerpt. The request's
 * callbacks and the coroutine share the head and body through shared pointers, and the callbacks
 * cancel the transfer as soon as enough is known. The remaining functions build the cache-busted
 * address and reduce HTML to text.
 */
#include "provider_error_page.h"

#include "framework/cancel_token.h"
#include "framework/clock.h"
#include "framework/http_network_client.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace tavoro {

namespace {
constexpr qint64 kProbeBytes = 4096;
constexpr std::chrono::milliseconds kProbeStep{6000};
} // namespace

QCoro::Task<StreamAddressAnswer> probeStreamAddress(QUrl uri)
{
    fw::HttpNetworkClient client;
    fw::CancelToken cancel;
    struct Head {
        int status{0};
        QByteArray contentType;
        std::optional<QString> cacheStatus;
    };
    // Stays empty until a response head arrives, which is how a failed connection is told from a
    // transfer cancelled on purpose.
    auto head = std::make_shared<std::optional<Head>>();
    auto collected = std::make_shared<QByteArray>();

    fw::HttpRequest request = fw::HttpRequest::get(uri);
    // Range ends are inclusive, so 0 to 4095 asks for 4096 bytes.
    request.withHeader("user-agent", "VLC/3.0.18 LibVLC/3.0.18").withRange(0, kProbeBytes - 1).withCancel(cancel);
    request.connectTimeout = kProbeStep;
    request.receiveTimeout = kProbeStep;
    request.totalTimeout = kProbeStep * 2;
    request.onResponseHead = [head, cancel](const fw::HttpResponse &response) {
        Head h{response.statusCode, response.header("content-type").toLower(), std::nullopt};
        const QByteArray cache = response.header("cf-cache-status");
        if (!cache.isEmpty())
            h.cacheStatus = QString::fromLatin1(cache);
        const bool page = h.status >= 200 && h.status <= 299 && h.contentType.startsWith("text/html");
        *head = h;
        if (!page)
            cancel.cancel(); // a media answer's body is never read
    };
    request.onData = [collected, head, cancel](const QByteArray &chunk) {
        // A server may ignore the range, so the size is counted here too. Whole chunks are kept:
        // two of 3000 bytes leave 6000 collected before the cancel.
        if (!*head || collected->size() >= kProbeBytes)
            return;
        collected->append(chunk);
        if (collected->size() >= kProbeBytes)
            cancel.cancel();
    };
    try {
        co_await client.send(std::move(request));
    } catch (const fw::HttpError &) {
        // a cancelled body, a status outside 2xx, a time-out: the head decides below
    } catch (...) {
        co_return StreamAnswerUnknown{};
    }
    if (!*head)
        co_return StreamAnswerUnknown{};
    const Head &h = **head;
    if (h.status < 200 || h.status > 299)
        co_return StreamAnswerUnknown{};
    if (h.contentType.startsWith("text/html"))
        co_return ProviderErrorPage{pageExcerpt(QString::fromUtf8(*collected)), h.cacheStatus};
    // Other text types prove neither page nor video. Whatever remains counts as media, an empty
    // content type included.
    if (h.contentType.startsWith("text/"))
        co_return StreamAnswerUnknown{};
    co_return StreamMedia{};
}

QUrl cacheBustedUri(const QUrl &uri)
{
    QUrl out = uri;
    QUrlQuery query(uri);
    // Drops an earlier value first, so repeated calls do not pile up parameters.
    query.removeAllQueryItems(QStringLiteral("_sbt"));
    query.addQueryItem(QStringLiteral("_sbt"), QString::number(fw::Clock::instance().nowMs()));
    out.setQuery(query);
    return out;
}

QString pageExcerpt(const QString &html)
{
    // Script and style blocks go with their contents before the tag pass, which would remove only
    // the tags and leave the code as text.
    static const QRegularExpression scripts(QStringLiteral(R"(<(script|style)[^>]*>[\s\S]*?</\1>)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    static const QRegularExpression space(QStringLiteral(R"(\s+)"));
    QString text = html;
    text.replace(scripts, QStringLiteral(" "));
    text.replace(tags, QStringLiteral(" "));
    // Entities are decoded after the tags are gone, so an escaped "&lt;b&gt;" survives as the
    // visible text "<b>".
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text = text.replace(space, QStringLiteral(" ")).trimmed();
    if (text.size() <= 240)
        return text;
    return text.left(240) + QStringLiteral("...");
}

} // namespace tavoro
