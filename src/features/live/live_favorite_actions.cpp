/*
 * Runs the favourite and folder actions as coroutines that wait on a dialog and then write through
 * the favourites and folders notifiers. The functions in livefavorites hold the steps and reach
 * dialogs and toasts through liveFavoriteDialogsProvider; the implementation behind it here turns
 * each dialog's loose QVariant answer into a typed one. Adding a favourite and moving one share
 * askFolder, which can itself run the new-folder flow. The container is held by reference across
 * every wait, so it must outlive the flow, while names and ids are taken by value and live in the
 * coroutine.
 */
#include "live_favorite_actions.h"

#include "core/arrangement/selected_live_category.h"
#include "core/history/favorites_notifier.h"
#include "l10n/language_controller.h"
#include "live_category_scope.h"
#include "shared/dialog_service.h"
#include "shared/live_favorite_flows.h"
#include "shared/toast_service.h"

#include <QVariantMap>

namespace tavoro {

namespace {

// Used for the lookup key and for the writes alike, so that isLiveFavorite finds what setFavorite
// stored.
const QString kLive = QStringLiteral("live");

class HostedLiveFavoriteDialogs : public LiveFavoriteDialogs {
public:
    QCoro::Task<std::optional<LiveFolderPick>> pickFolder(QString channelName, std::optional<QString> currentFolderId,
                                                          QList<LiveFavoriteFolder> folders) override
    {
        QVariantList rows;
        for (const LiveFavoriteFolder &f : folders)
            rows.append(QVariantMap{{QStringLiteral("id"), f.id}, {QStringLiteral("name"), f.name}});
        // The dialog works with plain strings, so "no folder" goes in as "" and comes back as "".
        const QVariant answer = co_await DialogService::instance()->open(
            QStringLiteral("Live/LiveFolderPickerDialog.qml"),
            {{QStringLiteral("channelName"), channelName},
             {QStringLiteral("currentFolderId"), currentFolderId.value_or(QString())},
             {QStringLiteral("folders"), rows}});
        // An invalid answer is a dismissal and must stay distinct from "", which is a real choice:
        // outside every folder.
        if (!answer.isValid())
            co_return std::nullopt;
        // "" for no folder, "+" for a new one, else the folder's id
        const QString id = answer.toString();
        // For example "+" gives {none, true}, "" gives {none, false} and "f1" gives {"f1", false}.
        if (id == QLatin1String("+"))
            co_return LiveFolderPick{std::nullopt, true};
        co_return LiveFolderPick{id.isEmpty() ? std::nullopt : std::optional<QString>(id), false};
    }

    QCoro::Task<std::optional<QString>> askFolderName(QString titleKey, QString confirmKey, QString initialName,
                                                      QString errorKey) override
    {
        const QVariant answer = co_await DialogService::instance()->open(
            QStringLiteral("Live/LiveFolderNameDialog.qml"), {{QStringLiteral("titleKey"), titleKey},
                                                              {QStringLiteral("confirmKey"), confirmKey},
                                                              {QStringLiteral("initialName"), initialName},
                                                              {QStringLiteral("errorKey"), errorKey}});
        // the dialog answers with a name only after normalising it
        const QString name = answer.isValid() ? LiveFavoriteFolder::normalizeName(answer.toString()) : QString();
        // A name that normalises to nothing counts as cancelled, so the flows need no check for an
        // empty name.
        co_return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
    }

    QCoro::Task<bool> confirmDeletion(QString folderName) override
    {
        const QVariant answer =
            co_await DialogService::instance()->open(QStringLiteral("Live/LiveFolderDeleteDialog.qml"), {{QStringLiteral("folderName"), folderName}});
        // A dismissed dialog counts as a refusal; only a valid, true answer deletes.
        co_return answer.isValid() && answer.toBool();
    }

    void announce(QString messageKey, QVariantList values) override
    {
        ToastService::instance()->show({.text = LanguageController::instance()->message(messageKey, values)});
    }
};

std::shared_ptr<LiveFavoriteDialogs> dialogsOf(fw::ProviderContainer &cells)
{
    return cells.read(liveFavoriteDialogsProvider);
}

LiveFavoriteFoldersNotifier &folders(fw::ProviderContainer &cells)
{
    return cells.read(liveFavoriteFoldersProvider.notifier());
}

// Looks the folder up at the time of the message, so it shows the folder's current name. No folder
// id, or an id that is not in the record, gives the message for channels outside every folder.
void announceFiling(fw::ProviderContainer &cells, const QString &name, const std::optional<QString> &folderId)
{
    const auto folder = cells.read(liveFavoriteFoldersProvider).folderById(folderId);
    if (folder)
        dialogsOf(cells)->announce(QStringLiteral("favoriteFolderMoved"), {name, folder->name});
    else
        dialogsOf(cells)->announce(QStringLiteral("favoriteFolderMovedToRoot"), {name});
}

// The picker for a favourite, then the filing; "new folder" that is cancelled asks again.
QCoro::Task<> askFolder(fw::ProviderContainer &cells, bool announce, QString name, qint64 streamId, LiveViewShown shown)
{
    while (shown()) {
        // Read anew on each round, because folders can change while a dialog is open or the
        // new-folder flow runs.
        const LiveFavoriteFolders record = cells.read(liveFavoriteFoldersProvider);
        const std::optional<LiveFolderPick> pick =
            co_await dialogsOf(cells)->pickFolder(name, record.folderIdOfStream(streamId), record.folders);
        // Dismissing writes nothing: a moved channel keeps its folder, and one just added by the
        // toggle stays a favourite without a folder.
        if (!pick)
            co_return;
        std::optional<QString> target = pick->folderId;
        if (pick->createNew) {
            // The new folder's id becomes the target. No id leads back to the picker, or out of
            // the loop if the view has gone.
            target = co_await livefavorites::createLiveFavoriteFolder(cells, shown);
            if (!target)
                continue;
        }
        // Once a choice is made it is stored even if the view has gone; only the message depends
        // on shown(). An empty target files the channel outside every folder.
        folders(cells).assign(streamId, target);
        if (announce && shown())
            announceFiling(cells, name, target);
        co_return;
    }
}

class ScreenLiveFavoriteFlows : public LiveFavoriteFlows {
public:
    // The guard is constantly true because these callers have no view whose end should stop the
    // flow.
    QCoro::Task<> toggle(fw::ProviderContainer &cells, QString name, qint64 streamId) override
    {
        co_await livefavorites::toggleLiveFavoriteChannel(cells, name, streamId, [] { return true; });
    }
    QCoro::Task<> moveToFolder(fw::ProviderContainer &cells, QString name, qint64 streamId) override
    {
        co_await livefavorites::moveLiveFavoriteToFolder(cells, name, streamId, [] { return true; });
    }
};

} // namespace

std::shared_ptr<LiveFavoriteDialogs> makeHostedLiveFavoriteDialogs()
{
    return std::make_shared<HostedLiveFavoriteDialogs>();
}

std::shared_ptr<LiveFavoriteFlows> makeLiveFavoriteFlows()
{
    return std::make_shared<ScreenLiveFavoriteFlows>();
}

namespace livefavorites {

bool isLiveFavorite(fw::ProviderContainer &cells, qint64 streamId)
{
    return cells.read(favoritesProvider).contains(FavoritesNotifier::favoriteKey(kLive, streamId));
}

// Removing needs no dialog. Adding stores the favourite first and asks for a folder second, so the
// channel is a favourite whatever happens to the picker.
QCoro::Task<> toggleLiveFavoriteChannel(fw::ProviderContainer &cells, QString name, qint64 streamId, LiveViewShown shown)
{
    if (streamId <= 0)
        co_return;
    if (isLiveFavorite(cells, streamId)) {
        co_await cells.read(favoritesProvider.notifier()).setFavorite(kLive, streamId, false);
        // added again later, it starts outside every folder
        folders(cells).forget(streamId);
        co_return;
    }
    co_await cells.read(favoritesProvider.notifier()).setFavorite(kLive, streamId, true);
    // Without folders there is nothing to choose, so no picker opens. The false keeps the filing
    // silent, unlike a move, which announces it.
    if (!cells.read(liveFavoriteFoldersProvider).isEmpty() && shown())
        co_await askFolder(cells, false, name, streamId, shown);
}

QCoro::Task<> moveLiveFavoriteToFolder(fw::ProviderContainer &cells, QString name, qint64 streamId, LiveViewShown shown)
{
    if (streamId <= 0)
        co_return;
    co_await askFolder(cells, true, name, streamId, shown);
}

QCoro::Task<> assignLiveFavoriteToFolder(fw::ProviderContainer &cells, QString name, QString folderId, qint64 streamId,
                                         LiveViewShown shown)
{
    // Checked before the favourite is written, so a drop on an unknown folder does not leave the
    // channel as a new favourite.
    if (streamId <= 0 || !cells.read(liveFavoriteFoldersProvider).hasFolder(folderId))
        co_return;
    // A channel that is already a favourite skips this write and is only filed.
    if (!isLiveFavorite(cells, streamId))
        co_await cells.read(favoritesProvider.notifier()).setFavorite(kLive, streamId, true);
    folders(cells).assign(streamId, folderId);
    if (shown())
        announceFiling(cells, name, folderId);
}

QCoro::Task<std::optional<QString>> createLiveFavoriteFolder(fw::ProviderContainer &cells, LiveViewShown shown)
{
    // Both are empty for the first dialog; after a refused name they carry that name and the
    // reason into the next one.
    QString initial;
    QString error;
    while (shown()) {
        const std::optional<QString> name = co_await dialogsOf(cells)->askFolderName(
            QStringLiteral("favoriteFolderNew"), QStringLiteral("favoriteFolderCreate"), initial, error);
        if (!name)
            co_return std::nullopt;
        // A refused name yields no id and the dialog opens again, so the user can correct what was
        // typed instead of starting over.
        if (const std::optional<QString> id = folders(cells).createFolder(*name))
            co_return id;
        initial = *name;
        error = QStringLiteral("favoriteFolderNameTaken");
    }
    co_return std::nullopt;
}

QCoro::Task<> renameLiveFavoriteFolder(fw::ProviderContainer &cells, QString folderId, LiveViewShown shown)
{
    const auto folder = cells.read(liveFavoriteFoldersProvider).folderById(folderId);
    if (!folder)
        co_return;
    // The field starts with the current name, and after a refusal with the name last tried.
    QString initial = folder->name;
    QString error;
    while (shown()) {
        const std::optional<QString> name = co_await dialogsOf(cells)->askFolderName(
            QStringLiteral("favoriteFolderRenameTitle"), QStringLiteral("profilesSave"), initial, error);
        // Ends on cancel or on an accepted name. The order matters: *name may only be read once it
        // is known to be there.
        if (!name || folders(cells).renameFolder(folderId, *name))
            co_return;
        initial = *name;
        error = QStringLiteral("favoriteFolderNameTaken");
    }
}

QCoro::Task<> deleteLiveFavoriteFolder(fw::ProviderContainer &cells, QString folderId, LiveViewShown shown)
{
    const auto folder = cells.read(liveFavoriteFoldersProvider).folderById(folderId);
    if (!folder || !shown())
        co_return;
    // The view is checked again after the wait: if it went away while the question was open, even
    // a confirmed deletion is dropped.
    if (!co_await dialogsOf(cells)->confirmDeletion(folder->name) || !shown())
        co_return;
    // Read before the deletion, so the comparison below uses what was selected while the folder
    // still existed.
    const std::optional<QString> selected = cells.read(selectedLiveCategoryProvider);
    folders(cells).deleteFolder(folderId);
    if (LiveFavoriteScope::folderIdOf(selected) == folderId)
        cells.read(selectedLiveCategoryProvider.notifier()).select(livecategory::favorites);
}

} // namespace livefavorites

} // namespace tavoro
