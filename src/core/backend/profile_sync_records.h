// What a sync step did to one profile: the changes a pull or merge made locally, the result of
// a pull with the server's cursor, and the result of a playlist-credential reconcile.
#pragma once

#include "core/models/credential.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <optional>

namespace tavoro {

struct ProfileStateChanges {
    bool favoritesChanged{false};
    bool historyChanged{false};
    QSet<QString> preferenceKeys;

    ProfileStateChanges merge(const ProfileStateChanges &other) const
    {
        return {favoritesChanged || other.favoritesChanged, historyChanged || other.historyChanged,
                preferenceKeys | other.preferenceKeys};
    }
    bool isEmpty() const { return !favoritesChanged && !historyChanged && preferenceKeys.isEmpty(); }
    friend bool operator==(const ProfileStateChanges &, const ProfileStateChanges &) = default;
};

struct ProfileStateSyncResult {
    ProfileStateChanges changes;
    std::optional<QDateTime> syncedAt;
};

struct ProfileCredentialSyncResult {
    bool credentialChanged{false};
    bool credentialRemoved{false};
    std::optional<Credential> credential;
};

} // namespace tavoro
