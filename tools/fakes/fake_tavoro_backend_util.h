// Small helpers shared by the fake backend's route files.
#pragma once

#include "fake_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tavoro::fakes::backendfake {

// An array or object is written in compact form. Any other value becomes "{}", because toObject()
// gives an empty object for a string, number or null.
inline FakeReply jsonReply(const QJsonValue &value, int status = 200)
{
    const QByteArray body = value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                            : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    FakeReply reply = FakeReply::json(body, status);
    // Set after FakeReply::json() so that this type, with its charset, is the one sent.
    reply.contentType = "application/json; charset=utf-8";
    return reply;
}

inline FakeReply errorReply(int status, const QString &error)
{
    return jsonReply(QJsonObject{{QStringLiteral("error"), error}}, status);
}

inline FakeReply okReply()
{
    return jsonReply(QJsonObject{{QStringLiteral("ok"), true}});
}

inline FakeReply htmlReply(const QString &title, const QString &body, int status = 200)
{
    // Title and body go into the page unescaped, so a caller that wants a literal "<" must pass
    // "&lt;".
    FakeReply reply = FakeReply::text(("<!doctype html><html><head><meta charset=\"utf-8\"><title>" + title +
                                       "</title></head><body>" + body + "</body></html>")
                                          .toUtf8(),
                                      status);
    reply.contentType = "text/html; charset=utf-8";
    return reply;
}

inline FakeReply redirectTo(const QString &location)
{
    // A 302 with an empty body; the client learns the target from the Location header alone.
    FakeReply reply = FakeReply::text({}, 302);
    reply.withHeader("Location", location.toUtf8());
    return reply;
}

// The JSON object of a request body; empty for anything else.
inline QJsonObject bodyObject(const FakeRequest &request)
{
    const QJsonDocument doc = QJsonDocument::fromJson(request.body);
    return doc.isObject() ? doc.object() : QJsonObject();
}

inline QString isoTime(const QDateTime &t)
{
    // Converting to UTC first makes the text end in "Z": 14:30 at UTC+2 comes out as
    // "T12:30:00.000Z". An invalid time gives an empty string.
    return t.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace tavoro::fakes::backendfake
