// Which provider stream a download fetches. Only this reference is kept while a download waits;
// the address (which carries the account's password) is rebuilt from the profile's credential
// when the transfer starts, and never stored.
#pragma once

#include "core/storage/local_storage_provider.h"
#include "framework/cells.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace tavoro {

struct OfflineStreamRef {
    QString kind; // "movie" or "series"
    qint64 streamId{0};
    QString ext;
    bool operator==(const OfflineStreamRef &) const = default;
};

// The stream's address for a profile; none when that profile has no credential.
using OfflineStreamUrlResolver = std::function<std::optional<QUrl>(const QString &profileId, const OfflineStreamRef &ref)>;

OfflineStreamUrlResolver buildOfflineStreamUrlResolver(fw::Ref &ref);
inline const auto offlineStreamUrlResolverProvider =
    fw::Provider<OfflineStreamUrlResolver>(&buildOfflineStreamUrlResolver, {.name = "offlineStreamUrlResolverProvider"});

} // namespace tavoro
