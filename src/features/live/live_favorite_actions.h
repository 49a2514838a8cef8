// What the user does with live favourites and their folders: toggle a favourite (asking for a
// folder when there are some), move it to a folder, file a dragged channel in a folder, create,
// rename and delete folders. Each flow asks through LiveFavoriteDialogs, writes the favourites
// and the folders record in that order, and stops before any dialog or message once the view
// that started it is gone.
#pragma once

#include "core/arrangement/live_favorite_folders.h"
#include "framework/cells.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavoro {

// The folder picker's answer: a folder, no folder, or "make a new one first".
struct LiveFolderPick {
    std::optional<QString> folderId;
    bool createNew{false};
};

class LiveFavoriteDialogs {
public:
    virtual ~LiveFavoriteDialogs() = default;
    // None: dismissed.
    virtual QCoro::Task<std::optional<LiveFolderPick>> pickFolder(QString channelName, std::optional<QString> currentFolderId,
                                                                  QList<LiveFavoriteFolder> folders) = 0;
    // The normalised, non-empty name; none: cancelled. errorKey: message key shown under the field.
    virtual QCoro::Task<std::optional<QString>> askFolderName(QString titleKey, QString confirmKey, QString initialName,
                                                              QString errorKey) = 0;
    virtual QCoro::Task<bool> confirmDeletion(QString folderName) = 0;
    // A transient message (message key with its values).
    virtual void announce(QString messageKey, QVariantList values) = 0;
};

// The app's dialogs host and toast queue.
std::shared_ptr<LiveFavoriteDialogs> makeHostedLiveFavoriteDialogs();

class LiveFavoriteFlows;
// These flows for the other screens' channel cards and buttons (no view to outlive).
std::shared_ptr<LiveFavoriteFlows> makeLiveFavoriteFlows();

inline const auto liveFavoriteDialogsProvider = fw::Provider<std::shared_ptr<LiveFavoriteDialogs>>(
    [](fw::Ref &) { return makeHostedLiveFavoriteDialogs(); }, {.name = "liveFavoriteDialogsProvider"});

// False once the view that started a flow is gone.
using LiveViewShown = std::function<bool()>;

namespace livefavorites {

bool isLiveFavorite(fw::ProviderContainer &cells, qint64 streamId);
QCoro::Task<> toggleLiveFavoriteChannel(fw::ProviderContainer &cells, QString name, qint64 streamId, LiveViewShown shown);
QCoro::Task<> moveLiveFavoriteToFolder(fw::ProviderContainer &cells, QString name, qint64 streamId, LiveViewShown shown);
// A dropped channel: made a favourite when needed, filed, announced. A folder deleted meanwhile
// changes nothing.
QCoro::Task<> assignLiveFavoriteToFolder(fw::ProviderContainer &cells, QString name, QString folderId, qint64 streamId,
                                         LiveViewShown shown);
// The new folder's id; none when cancelled or the view is gone.
QCoro::Task<std::optional<QString>> createLiveFavoriteFolder(fw::ProviderContainer &cells, LiveViewShown shown);
QCoro::Task<> renameLiveFavoriteFolder(fw::ProviderContainer &cells, QString folderId, LiveViewShown shown);
// After the confirmation: the folder goes, its channels stay favourites outside any folder, and a
// selection showing it returns to all favourites.
QCoro::Task<> deleteLiveFavoriteFolder(fw::ProviderContainer &cells, QString folderId, LiveViewShown shown);

} // namespace livefavorites

} // namespace tavoro
