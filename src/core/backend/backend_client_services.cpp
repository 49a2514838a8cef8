// Session ping, presence and remote playback, configuration, release information, support
// reports and AI suggestions: the remaining endpoints of TavoroBackendClient.
#include "backend_errors.h"
#include "tavoro_backend_client.h"

#include <QFileInfo>
#include <QJsonArray>

namespace tavoro {

// Unset optional fields are left out of the body instead of being sent as null, so a ping without
// a country has no "country" key at all. The request is built with jsonRequest and handed straight
// to _send, and the reply is dropped: a normal return only means that nothing was thrown.
QCoro::Task<> TavoroBackendClient::postSessionPing(SessionPing ping)
{
    QJsonObject body{{QStringLiteral("platform"), ping.platform}, {QStringLiteral("device_id"), ping.deviceId}};
    if (ping.appVersion)
        body.insert(QStringLiteral("app_version"), *ping.appVersion);
    if (ping.appBuild)
        body.insert(QStringLiteral("app_build"), *ping.appBuild);
    body.insert(QStringLiteral("language"), ping.language);
    if (ping.country)
        body.insert(QStringLiteral("country"), *ping.country);
    co_await _send(jsonRequest("POST", QStringLiteral("/session/ping"), body, false));
}

// All four fields go into the body even when they are empty. The reply is ignored, so a caller
// learns of trouble only through an exception.
QCoro::Task<> TavoroBackendClient::postRemotePresence(QString deviceId, QString profileId, QString kind, QString name)
{
    co_await _post(QStringLiteral("/remote/presence"), QJsonObject{{QStringLiteral("device_id"), deviceId},
                                                                   {QStringLiteral("profile_id"), profileId},
                                                                   {QStringLiteral("kind"), kind},
                                                                   {QStringLiteral("name"), name}});
}

QCoro::Task<QList<RemoteTarget>> TavoroBackendClient::getRemoteTargets(QString profileId, QString deviceId)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("profile_id"), profileId);
    // An empty device id is left out of the query altogether, while getRemoteActiveProfiles below
    // sends its device_id even when it is empty.
    if (!deviceId.isEmpty())
        query.addQueryItem(QStringLiteral("device_id"), deviceId);
    // The predicate is true only for a target with a non-empty device id, because sendRemotePlay
    // has nothing else to address a device by.
    co_return backendArrayRecords<RemoteTarget>(co_await _get(QStringLiteral("/remote/targets"), query), &RemoteTarget::fromJson,
                                                [](const RemoteTarget &t) { return !t.deviceId.isEmpty(); });
}

// The ids travel as one comma-joined value, so "a" and "b" become "a,b"; an id must therefore not
// contain a comma itself. An empty list still makes a request, with an empty value.
QCoro::Task<QSet<QString>> TavoroBackendClient::getRemoteActiveProfiles(QStringList profileIds, QString deviceId)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("profile_ids"), profileIds.join(QLatin1Char(',')));
    query.addQueryItem(QStringLiteral("device_id"), deviceId);
    const QJsonObject reply = backendObject(co_await _get(QStringLiteral("/remote/active-profiles"), query));
    QSet<QString> out;
    const QJsonValue ids = reply.value(QStringLiteral("profile_ids"));
    // A missing or non-array "profile_ids" counts as "nobody is active" and gives an empty set,
    // not a failure. Items that are not strings are skipped, and duplicates collapse in the set.
    if (ids.isArray()) {
        for (const QJsonValue &v : ids.toArray()) {
            if (v.isString())
                out.insert(v.toString());
        }
    }
    co_return out;
}

// The content object is nested unchanged under "content" and is not checked here, so the caller is
// responsible for its shape.
QCoro::Task<> TavoroBackendClient::sendRemotePlay(QString targetDeviceId, QString profileId, QJsonObject content)
{
    co_await _post(QStringLiteral("/remote/play"), QJsonObject{{QStringLiteral("target_device_id"), targetDeviceId},
                                                               {QStringLiteral("profile_id"), profileId},
                                                               {QStringLiteral("content"), content}});
}

QCoro::Task<QString> TavoroBackendClient::getTmdbApiKey()
{
    const QJsonObject reply = backendObject(co_await _get(QStringLiteral("/config/tmdb-key")));
    // Trimming turns a key made only of blanks into an empty string, so callers can test for a
    // missing key with isEmpty().
    co_return backendjson::readText(reply.value(QStringLiteral("tmdbApiKey"))).trimmed();
}

QCoro::Task<QList<ReleaseNote>> TavoroBackendClient::fetchReleaseNotes(QString languageCode)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("lang"), languageCode);
    co_return ReleaseNote::listFromJson(backendObject(co_await _get(QStringLiteral("/release-notes"), query, true)));
}

QCoro::Task<AppRelease> TavoroBackendClient::fetchAppRelease()
{
    co_return AppRelease::fromJson(backendObject(co_await _get(QStringLiteral("/app-version"), {}, true)));
}

QCoro::Task<QString> TavoroBackendClient::uploadSupportReport(QString logArchivePath, std::optional<QString> catalogArchivePath,
                                                              QString message)
{
    // The account answer is not used, but the call has to succeed first: when it throws, no
    // archive is sent. It stands outside the try block, so its failure reaches the caller as it is
    // and not as a SupportReportException.
    co_await getCurrentAccountInfo();
    fw::HttpRequest request = jsonRequest("POST", QStringLiteral("/support/report"), std::nullopt, false);
    // The archives are passed by path under fixed upload names, so the local file names do not
    // matter. The message part below carries its bytes directly instead.
    request.withPart({"log", {}, logArchivePath, QStringLiteral("log.txt.gz"), "application/gzip"});
    if (catalogArchivePath)
        request.withPart({"catalog", {}, *catalogArchivePath, QStringLiteral("catalog.jsonl.gz"), "application/gzip"});
    if (!message.isEmpty())
        request.withPart({"message", message.toUtf8(), {}, {}, {}});
    // Silence while the archives go up counts against the receive time-out in this HTTP layer.
    request.receiveTimeout = std::chrono::seconds(180);
    fw::HttpResponse response;
    try {
        response = co_await _send(std::move(request));
    } catch (const fw::HttpError &error) {
        // The status is optional, and an empty one equals none of these numbers. A 413 becomes
        // tooLarge, for example, while a 500 or a lost connection falls through to the bare throw
        // and keeps its original exception.
        const auto status = error.statusCode();
        if (status == 404 || status == 503)
            throw SupportReportException(SupportReportFailure::unavailable);
        if (status == 413)
            throw SupportReportException(SupportReportFailure::tooLarge);
        if (status == 429)
            throw SupportReportException(SupportReportFailure::rateLimited);
        throw;
    }
    // A reply without a report id counts as a failure even though the upload was answered, because
    // the caller would have nothing to quote. The exception carries the status of that reply.
    const QString reportId = backendjson::readText(backendObject(_readResponse(response), &response).value(QStringLiteral("report_id")));
    if (reportId.isEmpty())
        throw BackendApiException(QStringLiteral("Missing report_id"), response.statusCode);
    co_return reportId;
}

QCoro::Task<QList<AiSuggestion>> TavoroBackendClient::fetchAiSuggestions(QString prompt, QString locale, std::optional<int> previousKept,
                                                                         std::optional<int> previousReturned)
{
    QJsonObject body{{QStringLiteral("prompt"), prompt},
                     {QStringLiteral("scope"), QStringLiteral("all")},
                     {QStringLiteral("locale"), locale},
                     {QStringLiteral("limit"), 50}};
    // These tests ask whether a count is present, not whether it is non-zero: a count of 0 is
    // sent, an unset one is omitted.
    if (previousKept)
        body.insert(QStringLiteral("previous_kept"), *previousKept);
    if (previousReturned)
        body.insert(QStringLiteral("previous_returned"), *previousReturned);
    // Declared outside the try block so that only the request is covered by the handler; whatever
    // readAiSuggestions throws later is not translated.
    QJsonValue reply;
    try {
        // This call passes its own receive time-out, m_aiReceiveTimeout, where the other _post
        // calls here rely on the default.
        reply = co_await _post(QStringLiteral("/ai/suggestions"), body, m_aiReceiveTimeout);
    } catch (const fw::HttpError &error) {
        const auto status = error.statusCode();
        if (status == 404 || status == 503)
            throw AiUnavailableException();
        // The quota details are read from the body and headers, so a 429 without a stored response
        // cannot be described and is rethrown unchanged.
        if (status == 429 && error.response())
            throw aiQuotaExceededFrom(*error.response());
        throw;
    }
    co_return readAiSuggestions(backendObject(reply));
}

} // namespace tavoro
