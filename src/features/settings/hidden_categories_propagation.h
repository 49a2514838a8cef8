// Copying the active profile's hidden categories and live channel arrangement to other profiles of
// the account that read the same playlist: finding those profiles, then per profile a pull of its
// account state, the write and a push, one profile after another.
#pragma once

#include "core/models/credential.h"
#include "core/models/viewer_profile.h"

#include <QList>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavoro {

class BackendSyncService;
class LocalStorage;

enum class PropagatedProfileSetting { hiddenCategories, liveChannelArrangement };

struct HiddenCategoriesPropagationResult {
    int applied{0};
    int failed{0};
};

// Equal for two credentials exactly when they name the same playlist (the password aside);
// none without a usable address.
std::optional<QString> playlistIdentityKey(const std::optional<Credential> &credential);

class HiddenCategoriesPropagation {
public:
    HiddenCategoriesPropagation(std::shared_ptr<LocalStorage> storage, std::shared_ptr<BackendSyncService> sync);

    // The other linked profiles whose playlist is the active profile's, in stored order.
    QCoro::Task<QList<ViewerProfile>> profilesSharingActivePlaylist();
    // Never throws for one profile: it is counted as failed and the others go on.
    QCoro::Task<HiddenCategoriesPropagationResult> applyActiveSettings(QList<ViewerProfile> profiles,
                                                                       QSet<PropagatedProfileSetting> settings);

private:
    std::shared_ptr<LocalStorage> m_storage;
    std::shared_ptr<BackendSyncService> m_sync;
};

} // namespace tavoro
