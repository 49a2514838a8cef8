/*
 * Turns the selected live category and the folders record into the folder bar's pills, and turns
 * clicks, drags and menu choices back into writes. Both cells are bound to refresh(), which
 * rebuilds the pills and signals only on a difference, so most actions just write and let the
 * binding update the bar. Flows with dialogs run in livefavorites with a guard that turns false
 * when this object is destroyed. Opening a channel menu records the arrangement actions it
 * offered, and chooseChannelEntry resolves the chosen entry against that record, so a menu has to
 * be built before its entry is chosen.
 */
#include "live_favorites_view_model.h"

#include "core/arrangement/live_favorite_folders.h"
#include "core/arrangement/selected_live_category.h"
#include "core/history/favorites_notifier.h"
#include "live_category_scope.h"
#include "live_channel_menu.h"
#include "live_favorite_actions.h"
#include "shared/media_card_menu_actions.h"

#include <QPointer>
#include <QTimer>

namespace tavoro {

namespace {

// Folder pills carry a name and the fixed pills a labelKey; the other one stays empty. Only folder
// pills have an id, which is how stepFolder finds one among them.
QVariantMap pill(const QString &kind, const QString &id, const QString &name, const QString &labelKey, bool selected)
{
    return {{QStringLiteral("kind"), kind},
            {QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("labelKey"), labelKey},
            {QStringLiteral("selected"), selected}};
}

} // namespace

LiveFavoritesViewModel::LiveFavoritesViewModel(QObject *parent) : QObject(parent) {}

LiveFavoritesViewModel::LiveFavoritesViewModel(fw::ProviderContainer &container, QObject *parent) : LiveFavoritesViewModel(parent)
{
    takeContainer(container);
}

// The bridge must be attached first, since start() binds and reads cells through it.
void LiveFavoritesViewModel::takeContainer(fw::ProviderContainer &container)
{
    m_cells.attach(container);
    start();
}

void LiveFavoritesViewModel::start()
{
    m_cells.bind(selectedLiveCategoryProvider, [this](const auto &) { refresh(); });
    m_cells.bind(liveFavoriteFoldersProvider, [this](const auto &) { refresh(); });
    // Fills the state for the first time, without relying on a change in either cell.
    refresh();
}

// The QPointer becomes null when this object is destroyed, so a flow that resumes after a dialog
// can ask without touching a dead object. It tells destroyed from alive, not visible from hidden.
std::function<bool()> LiveFavoritesViewModel::shownGuard()
{
    return [self = QPointer<LiveFavoritesViewModel>(this)] { return !self.isNull(); };
}

// Builds the whole list anew each time. With folders A and B the pills are all, A, B, root, new;
// with no folders only "new" remains, as there is nothing to filter by. Outside a favourites scope
// the list is empty.
void LiveFavoritesViewModel::refresh()
{
    const std::optional<QString> scope = m_cells.readOr(selectedLiveCategoryProvider, std::optional<QString>());
    const LiveFavoriteFolders folders = m_cells.readOr(liveFavoriteFoldersProvider, LiveFavoriteFolders());
    const bool shown = LiveFavoriteScope::isFavorites(scope);
    QVariantList pills;
    if (shown) {
        const std::optional<QString> folderId = LiveFavoriteScope::folderIdOf(scope);
        if (!folders.isEmpty())
            pills.append(pill(QStringLiteral("all"), {}, {}, QStringLiteral("favoriteFolderAll"), scope == livecategory::favorites));
        for (const LiveFavoriteFolder &f : folders.folders)
            pills.append(pill(QStringLiteral("folder"), f.id, f.name, {}, folderId == f.id));
        if (!folders.isEmpty())
            pills.append(pill(QStringLiteral("root"), {}, {}, QStringLiteral("favoriteFolderRoot"), LiveFavoriteScope::isRoot(scope)));
        pills.append(pill(QStringLiteral("new"), {}, {}, QStringLiteral("favoriteFolderNew"), false));

        // a folder deleted here or by a sync pull: back to all favourites after this frame,
        // so the cell is not written while its readers rebuild
        if (folderId && !folders.hasFolder(*folderId)) {
            QPointer<LiveFavoritesViewModel> self(this);
            // Copied, because scope is gone by the time the timer fires.
            const QString gone = *scope;
            QTimer::singleShot(0, this, [self, gone] {
                if (!self)
                    return;
                auto &selected = self->container().read(selectedLiveCategoryProvider.notifier());
                // Both conditions are tested again when the timer fires: the user may have
                // selected something else, or the folder may be back, and then the selection must
                // stay as it is.
                if (selected.state() == gone && !self->container().read(liveFavoriteFoldersProvider).hasFolder(
                                                    LiveFavoriteScope::folderIdOf(gone).value_or(QString())))
                    selected.select(livecategory::favorites);
            });
        }
    }
    // Dragging needs at least one folder as a target.
    const bool drag = shown && !folders.isEmpty();
    // Both bindings and stepFolder lead here, so an unchanged result stops before the signal and
    // the bar is not rebuilt for nothing.
    if (shown == m_shown && drag == m_dragEnabled && pills == m_pills)
        return;
    m_shown = shown;
    m_dragEnabled = drag;
    m_pills = pills;
    Q_EMIT changed();
}

void LiveFavoritesViewModel::choosePill(int index)
{
    // The index comes from the view and may be older than the present list, so one outside it is
    // ignored.
    if (index < 0 || index >= m_pills.size())
        return;
    // A copy, because selecting a scope can run refresh() and replace m_pills.
    const QVariantMap p = m_pills.at(index).toMap();
    const QString kind = p.value(QStringLiteral("kind")).toString();
    auto &selected = container().read(selectedLiveCategoryProvider.notifier());
    if (kind == QLatin1String("all"))
        selected.select(livecategory::favorites);
    else if (kind == QLatin1String("folder"))
        selected.select(LiveFavoriteScope::categoryIdFor(p.value(QStringLiteral("id")).toString()));
    else if (kind == QLatin1String("root"))
        selected.select(LiveFavoriteScope::categoryIdFor(livecategory::rootFolder));
    else if (kind == QLatin1String("new"))
        createFolder();
}

void LiveFavoritesViewModel::createFolder()
{
    // The lambda captures nothing and takes its values as parameters: parameters are kept in the
    // coroutine, while captures would die with the temporary lambda at the first wait.
    [](fw::ProviderContainer &cells, std::function<bool()> shown) -> QCoro::Task<> {
        const std::optional<QString> id = co_await livefavorites::createLiveFavoriteFolder(cells, shown);
        // the new, empty folder is shown at once
        if (id && shown())
            cells.read(selectedLiveCategoryProvider.notifier()).select(LiveFavoriteScope::categoryIdFor(*id));
    }(container(), shownGuard());
}

void LiveFavoritesViewModel::renameFolder(const QString &folderId)
{
    // The task is not awaited; a new name reaches the pills through the folders binding.
    livefavorites::renameLiveFavoriteFolder(container(), folderId, shownGuard());
}

void LiveFavoritesViewModel::deleteFolder(const QString &folderId)
{
    livefavorites::deleteLiveFavoriteFolder(container(), folderId, shownGuard());
}

// The position is looked up in the folders record, but the result is an index into the pills,
// which also count "all". With A, B, C, stepping A by 1 moves it from 0 to 1, giving B, A, C, and
// returns 2. Any positive step counts as one place forward and any negative one as one place back.
int LiveFavoritesViewModel::stepFolder(const QString &folderId, int step)
{
    auto &folders = container().read(liveFavoriteFoldersProvider.notifier());
    const auto &list = folders.state().folders;
    const auto it = std::find_if(list.begin(), list.end(), [&](const LiveFavoriteFolder &f) { return f.id == folderId; });
    if (it == list.end() || step == 0)
        return -1;
    // The first folder stepped back asks for -1 and the last stepped forward for the list's size;
    // the range is left to moveFolder, whose refusal is reported as -1.
    if (!folders.moveFolder(folderId, int(it - list.begin()) + (step > 0 ? 1 : -1)))
        return -1;
    // Run directly so that m_pills is sure to have the new order before it is searched.
    refresh();
    for (int i = 0; i < m_pills.size(); ++i)
        if (m_pills[i].toMap().value(QStringLiteral("id")).toString() == folderId)
            return i;
    // Reached when the folder moved but no pills are shown, as outside a favourites scope.
    return -1;
}

// The target's index before the move is passed on. With A, B, C, dropping A onto C asks for index
// 2; an unknown target changes nothing.
void LiveFavoritesViewModel::moveFolderOnto(const QString &folderId, const QString &targetFolderId)
{
    auto &folders = container().read(liveFavoriteFoldersProvider.notifier());
    const auto &list = folders.state().folders;
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].id == targetFolderId) {
            folders.moveFolder(folderId, i);
            return;
        }
    }
}

bool LiveFavoritesViewModel::isFavorite(qint64 streamId) const
{
    return livefavorites::isLiveFavorite(container(), streamId);
}

void LiveFavoritesViewModel::toggleFavorite(qint64 streamId, const QString &name)
{
    livefavorites::toggleLiveFavoriteChannel(container(), name, streamId, shownGuard());
}

void LiveFavoritesViewModel::moveToFolder(qint64 streamId, const QString &name)
{
    livefavorites::moveLiveFavoriteToFolder(container(), name, streamId, shownGuard());
}

void LiveFavoritesViewModel::dropOnFolder(qint64 streamId, const QString &name, const QString &folderId)
{
    // The flow takes the folder id before the stream id, the reverse of this method's order.
    livefavorites::assignLiveFavoriteToFolder(container(), name, folderId, streamId, shownGuard());
}

namespace {

QVariantList menuRows(const std::vector<MediaCardMenuEntry> &entries)
{
    QVariantList out;
    for (const MediaCardMenuEntry &e : entries) {
        // Indexed by the enum's value, so the names must keep the order of MediaCardMenuAction and
        // cover each of its values. chooseChannelEntry compares against these same strings.
        static const char *const names[] = {"showDetail", "favorite", "moveToFolder", "extra",
                                            "sendToTv", "cast", "openExternalPlayer", "remove"};
        out.append(QVariantMap{{QStringLiteral("action"), QString::fromLatin1(names[int(e.action)])},
                               {QStringLiteral("labelKey"), e.labelKey},
                               {QStringLiteral("label"), e.label},
                               {QStringLiteral("icon"), e.icon},
                               {QStringLiteral("iconAsset"), e.iconAsset},
                               {QStringLiteral("destructive"), e.destructive},
                               {QStringLiteral("extraIndex"), e.extraIndex}});
    }
    return out;
}

} // namespace

// The offered actions are kept in the order handed to menuEntries, so that an entry's extraIndex
// can be looked up in m_offered later. Each call replaces the record of the menu before.
QVariantList LiveFavoritesViewModel::channelMenu(qint64 streamId, const QString &name, const QString &logo)
{
    const std::vector<LiveArrangeAction> actions = livechannelmenu::arrangeActions(container(), streamId);
    m_offered.clear();
    for (LiveArrangeAction a : actions)
        m_offered.append(int(a));
    return menuRows(livechannelmenu::menuEntries(container(), {streamId, name, logo}, actions));
}

QVariantList LiveFavoritesViewModel::discoveryMenu(qint64 streamId, const QString &name, const QString &logo, bool recent)
{
    // This menu offers no arrangement actions; clearing keeps an index from an earlier channel
    // menu from matching anything.
    m_offered.clear();
    std::vector<MediaCardMenuEntry> entries = livechannelmenu::menuEntries(container(), {streamId, name, logo}, {});
    if (recent) {
        MediaCardMenuEntry remove{MediaCardMenuAction::remove, QStringLiteral("liveDiscoveryRecentRemove"), {},
                                  QStringLiteral("delete_outline"), {}};
        // Marked destructive for the view; it is appended last, after the shared entries.
        remove.destructive = true;
        entries.push_back(remove);
    }
    return menuRows(entries);
}

// Dispatches on the action's name. Names handled nowhere below, such as "remove" and "showDetail",
// do nothing here and are left to the caller.
void LiveFavoritesViewModel::chooseChannelEntry(const QVariantMap &entry, qint64 streamId, const QString &name, const QString &logo)
{
    const QString action = entry.value(QStringLiteral("action")).toString();
    if (action == QLatin1String("favorite")) {
        toggleFavorite(streamId, name);
    } else if (action == QLatin1String("moveToFolder")) {
        moveToFolder(streamId, name);
    } else if (action == QLatin1String("extra")) {
        const int index = entry.value(QStringLiteral("extraIndex")).toInt();
        // Taken from the recorded list and not worked out again, so the action applied is the one
        // the user saw, even if the channel's arrangement changed while the menu was open.
        if (index >= 0 && index < m_offered.size())
            livechannelmenu::applyArrangeAction(container(), {streamId, name, logo}, LiveArrangeAction(m_offered.at(index)));
    } else {
        // Only these three go on to the shared menu code, with the guard since the action may
        // outlast this object.
        static const QHash<QString, MediaCardMenuAction> shared{{QStringLiteral("sendToTv"), MediaCardMenuAction::sendToTv},
                                                                {QStringLiteral("cast"), MediaCardMenuAction::cast},
                                                                {QStringLiteral("openExternalPlayer"),
                                                                 MediaCardMenuAction::openExternalPlayer}};
        if (const auto it = shared.constFind(action); it != shared.cend())
            performMediaCardMenuAction(container(), *it, livechannelmenu::menuTarget({streamId, name, logo}), shownGuard());
    }
}

} // namespace tavoro
