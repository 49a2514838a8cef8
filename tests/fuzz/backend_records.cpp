// Answers of the account backend: the session, and the history, favourites and preferences it
// syncs.

#include "core/backend/backend_session.h"
#include "core/backend/backend_sync_records.h"
#include "fuzz_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace tavoro;

namespace {

void readBackendObject(const QJsonObject &o)
{
    BackendSession::fromJson(o);
    BackendHistoryEntry::fromJson(o);
    BackendFavorite::fromJson(o);
    BackendPreference::fromJson(o);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QJsonDocument doc = QJsonDocument::fromJson(fuzz::bytes(data, size));
    if (doc.isObject())
        readBackendObject(doc.object());
    for (const QJsonValue &v : doc.array())
        readBackendObject(v.toObject());
    return 0;
}
