#include "http_request.h"

#include <QObject>
#include <QStringList>

namespace tavoro::fw {

QByteArray httpHeaderValue(const HttpHeaders &headers, const QByteArray &name)
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool httpHasHeader(const HttpHeaders &headers, const QByteArray &name)
{
    for (const auto &entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void httpRemoveHeader(HttpHeaders &headers, const QByteArray &name)
{
    headers.removeIf([&](const auto &entry) { return entry.first.compare(name, Qt::CaseInsensitive) == 0; });
}

void httpSetHeader(HttpHeaders &headers, const QByteArray &name, const QByteArray &value)
{
    httpRemoveHeader(headers, name);
    headers.append({name, value});
}

namespace {
HttpRequest httpRequestOf(QByteArray method, QUrl url)
{
    HttpRequest r;
    r.method = std::move(method);
    r.url = std::move(url);
    return r;
}
} // namespace

HttpRequest HttpRequest::get(QUrl url)
{
    return httpRequestOf("GET", std::move(url));
}

HttpRequest HttpRequest::head(QUrl url)
{
    return httpRequestOf("HEAD", std::move(url));
}

HttpRequest HttpRequest::post(QUrl url, QByteArray body, const QByteArray &contentType)
{
    return httpRequestOf("POST", std::move(url)).withBody(std::move(body), contentType);
}

HttpRequest HttpRequest::put(QUrl url, QByteArray body, const QByteArray &contentType)
{
    return httpRequestOf("PUT", std::move(url)).withBody(std::move(body), contentType);
}

HttpRequest HttpRequest::del(QUrl url)
{
    return httpRequestOf("DELETE", std::move(url));
}

HttpRequest &HttpRequest::withHeader(const QByteArray &name, const QByteArray &value)
{
    httpSetHeader(headers, name, value);
    return *this;
}

HttpRequest &HttpRequest::withQuery(const QString &key, const QString &value)
{
    query.addQueryItem(key, value);
    return *this;
}

HttpRequest &HttpRequest::withJson(const QJsonDocument &doc)
{
    return withBody(doc.toJson(QJsonDocument::Compact), "application/json");
}

HttpRequest &HttpRequest::withBody(QByteArray bytes, const QByteArray &contentType)
{
    body = std::move(bytes);
    if (!contentType.isEmpty())
        httpSetHeader(headers, "Content-Type", contentType);
    return *this;
}

HttpRequest &HttpRequest::withRange(qint64 from, std::optional<qint64> to)
{
    QByteArray value = "bytes=" + QByteArray::number(from) + '-';
    if (to)
        value += QByteArray::number(*to);
    return withHeader("Range", value);
}

HttpRequest &HttpRequest::withCancel(CancelToken token)
{
    cancel = std::move(token);
    return *this;
}

HttpRequest &HttpRequest::withContext(const QObject *owner)
{
    context = QPointer<const QObject>(owner);
    return *this;
}

HttpRequest &HttpRequest::withTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds receive)
{
    connectTimeout = connect;
    receiveTimeout = receive;
    return *this;
}

HttpRequest &HttpRequest::downloadTo(QString target, bool resumable)
{
    saveTo = std::move(target);
    resume = resumable;
    return *this;
}

HttpRequest &HttpRequest::withPart(HttpFormPart part)
{
    multipart.push_back(std::move(part));
    return *this;
}

void HttpRequest::dropHooks()
{
    onData = nullptr;
    flow.reset();
    onReceiveProgress = nullptr;
    onSendProgress = nullptr;
    onResponseHead = nullptr;
}

QUrl HttpRequest::effectiveUrl() const
{
    if (query.isEmpty())
        return url;
    QStringList parts;
    const QString existing = url.query(QUrl::FullyEncoded);
    if (!existing.isEmpty())
        parts << existing;
    // QUrlQuery leaves "+" as it is, which servers read as a space: encode every item ourselves
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
        parts << QString::fromLatin1(QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value));
    QUrl out = url;
    out.setQuery(parts.join(QLatin1Char('&')), QUrl::StrictMode);
    return out;
}

} // namespace tavoro::fw
