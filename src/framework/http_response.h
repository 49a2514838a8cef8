// What came back for one HTTP request: status, headers and body (or the file it went to).
// Plain value; an error answer travels inside HttpError with the same shape.
#pragma once

#include "http_request.h"
#include "utf8_data.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QString>
#include <QUrl>

namespace tavoro::fw {

struct HttpResponse {
    int statusCode{0};
    QByteArray reasonPhrase;
    HttpHeaders headers;
    QByteArray body;      // empty when the body was streamed to onData or to a file
    QUrl url;             // final address after redirects
    QString filePath;     // the download target when the request had saveTo
    qint64 bytesReceived{0};
    HttpRequest request;  // the request as it went out (after interceptors)

    QByteArray header(const QByteArray &name) const { return httpHeaderValue(headers, name); }
    bool isSuccess() const { return statusCode >= 200 && statusCode <= 299; }
    QString text() const { return QString::fromUtf8(body); }
    QJsonDocument json(QJsonParseError *error = nullptr) const { return parseJsonData(body, error); }
};

} // namespace tavoro::fw
