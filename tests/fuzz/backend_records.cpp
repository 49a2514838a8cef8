// Answers of the account backend: the session and account, every record of its endpoints, the
// history, favourites and preferences it syncs, its error bodies, and the configuration file.

#include "core/backend/backend_configuration.h"
#include "core/backend/backend_errors.h"
#include "core/backend/backend_records.h"
#include "core/models/backend_session.h"
#include "core/models/backend_sync_records.h"
#include "fuzz_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

using namespace tavoro;

namespace {

// Offers one object to every reader, whichever record it resembles, and mostly drops the results:
// the point is that reading copes with wrong or missing fields. Only the release and credential
// steps may throw, and only the types caught here; any other exception escapes and ends the run as
// a failure.
void readBackendObject(const QJsonObject &o)
{
    BackendSession::fromJson(o);
    BackendAccountFlags::fromResponse(o);
    BackendAccountFlags::fromJson(o);
    BackendAccountInfo::fromJson(o);
    BackendHistoryEntry::fromJson(o);
    BackendFavorite::fromJson(o);
    BackendPreference::fromJson(o);
    BackendProfile::fromJson(o);
    BackendCredentials::fromJson(o);
    BackendSyncState::fromJson(o);
    DevicePairingStart::fromJson(o);
    RemoteTarget::fromJson(o);
    AiSuggestion::fromJson(o);
    try {
        AppRelease::fromJson(o);
    } catch (const BackendApiException &) {
    }
    ReleaseNote::listFromJson(o);
    // The conversion may refuse an account, but one it accepts must carry a strictly valid http or
    // https address with a host.
    try {
        const Credential synced = BackendCredentials::fromJson(o).toCredential();
        const QUrl server(synced.serverUrl, QUrl::StrictMode);
        fuzz::check(server.isValid() && (server.scheme() == QLatin1String("http") || server.scheme() == QLatin1String("https"))
                        && !server.host().isEmpty(),
                    "a synced account has a web address with a host");
    } catch (const CredentialFormatError &) {
    }
    // A missing token, or one that is not a string, arrives here as empty text.
    emailFromJwt(o.value(QStringLiteral("access_token")).toString());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray body = fuzz::bytes(data, size);
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (doc.isObject())
        readBackendObject(doc.object());
    // For an object document the array is empty, so only one of the two branches has work.
    // Elements that are not objects turn into empty ones, so the readers meet a record with no
    // fields as well.
    for (const QJsonValue &v : doc.array())
        readBackendObject(v.toObject());
    // The same bytes are then read as an error body, as a configuration file and as a bare token,
    // whether or not they were JSON.
    fw::HttpResponse response;
    response.statusCode = 400;
    response.body = body;
    backendMessageOf(response);
    parseDotEnv(body);
    emailFromJwt(QString::fromUtf8(body));
    return 0;
}
