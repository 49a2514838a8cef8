// The live screen's favourites side: the folder bar's pills while a favourites scope is shown
// (all favourites, each folder, favourites outside any folder, new folder), whether channels can
// be dragged onto a folder, the folder actions, and the channel menu with its favourite, folder,
// pin, unpin and hide entries. A folder that is gone never stays selected.
#pragma once

#include "framework/qml_cell_bridge.h"
#include "framework/qml_container.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace tavoro {

class LiveFavoritesViewModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // a favourites scope is shown: the folder bar is there
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // [{kind: "all" | "folder" | "root" | "new", id, name, labelKey, selected}]
    Q_PROPERTY(QVariantList pills READ pills NOTIFY changed)
    Q_PROPERTY(bool dragEnabled READ dragEnabled NOTIFY changed)

public:
    explicit LiveFavoritesViewModel(QObject *parent = nullptr);
    explicit LiveFavoritesViewModel(fw::ProviderContainer &container, QObject *parent = nullptr);

    bool shown() const { return m_shown; }
    QVariantList pills() const { return m_pills; }
    bool dragEnabled() const { return m_dragEnabled; }

    // Selects the pill's scope; "new" asks for a name and then shows the new, empty folder.
    Q_INVOKABLE void choosePill(int index);
    Q_INVOKABLE void createFolder();
    Q_INVOKABLE void renameFolder(const QString &folderId);
    Q_INVOKABLE void deleteFolder(const QString &folderId);
    // Moves a folder one place towards the end (step 1) or the start (step -1); the pill index
    // it now has, or -1 when it did not move.
    Q_INVOKABLE int stepFolder(const QString &folderId, int step);
    // A folder dragged onto another takes that folder's place.
    Q_INVOKABLE void moveFolderOnto(const QString &folderId, const QString &targetFolderId);

    Q_INVOKABLE bool isFavorite(qint64 streamId) const;
    Q_INVOKABLE void toggleFavorite(qint64 streamId, const QString &name);
    Q_INVOKABLE void moveToFolder(qint64 streamId, const QString &name);
    // The dragged channel as it was when the drag began, whatever row shows it now.
    Q_INVOKABLE void dropOnFolder(qint64 streamId, const QString &name, const QString &folderId);

    // [{action, labelKey, label, icon, iconAsset, destructive, extraIndex}], decided now.
    Q_INVOKABLE QVariantList channelMenu(qint64 streamId, const QString &name, const QString &logo);
    // A discovery tile's menu: no arrangement entries; on the recent rail it ends with "Remove
    // from Recently watched" (action "remove", left to the rail).
    Q_INVOKABLE QVariantList discoveryMenu(qint64 streamId, const QString &name, const QString &logo, bool recent);
    Q_INVOKABLE void chooseChannelEntry(const QVariantMap &entry, qint64 streamId, const QString &name, const QString &logo);

Q_SIGNALS:
    void changed();

private:
    void takeContainer(fw::ProviderContainer &container) override;
    void start();
    void refresh();
    fw::ProviderContainer &container() const { return m_cells.container(); }
    std::function<bool()> shownGuard();

    fw::QmlCellBridge m_cells;
    bool m_shown{false};
    bool m_dragEnabled{false};
    QVariantList m_pills;
    // the menu's arrangement actions as offered when it opened
    QList<int> m_offered;
};

} // namespace tavoro
