/*
 * Drives a screen of category switches over three tabs, with search, dragging, bulk hiding and
 * copying to other profiles. Cells hold the real state; the object adds the tab, the search text
 * and, per tab, a snapshot of hidden ids used for pinning. A user action writes to a cell, and the
 * cell listeners emit changed, which rebuilds the rows from current values. The snapshot is
 * refreshed at chosen moments only, so a row does not jump away when its switch is flipped. The
 * copy runs as a coroutine guarded by an alive flag.
 */
#include "hidden_categories_view_model.h"

#include "core/arrangement/category_pinning.h"
#include "core/arrangement/category_visibility.h"
#include "core/arrangement/selected_live_category.h"
#include "core/catalog_state/category_item_counts.h"
#include "core/library/vod_library_cells.h"
#include "l10n/language_controller.h"
#include "shared/toast_service.h"
#include "shared/dialog_service.h"
#include "hidden_categories_propagation.h"
#include "core/backend/backend_profile_sync_poller.h"
#include "core/observability/report_error.h"
#include "core/storage/local_storage_provider.h"
#include "framework/scrubber.h"

namespace tavoro {

namespace {

// Tab numbers are 0 for vod, 1 for series and 2 for live, here and in the other switches. The
// default branch takes any other number as live, so callers keep the tab within 0 to 2, as
// setTab() and the loops do.
const fw::AsyncValue<QList<Category>> &categories(fw::ProviderContainer &cells, int tab)
{
    switch (tab) {
    case 0: return cells.read(vodCategoriesProvider);
    case 1: return cells.read(seriesCategoriesProvider);
    default: return cells.read(liveCategoriesProvider);
    }
}

HiddenCategoriesNotifier &hiddenNotifier(fw::ProviderContainer &cells, int tab)
{
    switch (tab) {
    case 0: return cells.read(hiddenVodCategoryIdsProvider.notifier());
    case 1: return cells.read(hiddenSeriesCategoryIdsProvider.notifier());
    default: return cells.read(hiddenLiveCategoryIdsProvider.notifier());
    }
}

CategoryOrderNotifier &orderNotifier(fw::ProviderContainer &cells, int tab)
{
    switch (tab) {
    case 0: return cells.read(vodCategoryOrderIdsProvider.notifier());
    case 1: return cells.read(seriesCategoryOrderIdsProvider.notifier());
    default: return cells.read(liveCategoryOrderIdsProvider.notifier());
    }
}

} // namespace

HiddenCategoriesViewModel::HiddenCategoriesViewModel(QObject *parent) : QObject(parent)
{
    // every change (the lists, the hidden ones, the tab, the search) reaches the rows as the
    // rows it changes
    connect(this, &HiddenCategoriesViewModel::changed, this, &HiddenCategoriesViewModel::showRows);
}

// Delegating first means changed is already connected to showRows() when takeContainer()
// subscribes to the cells.
HiddenCategoriesViewModel::HiddenCategoriesViewModel(fw::ProviderContainer &cells, QObject *parent)
    : HiddenCategoriesViewModel(parent)
{
    takeContainer(cells);
}

void HiddenCategoriesViewModel::takeContainer(fw::ProviderContainer &cells)
{
    m_cells = &cells;
    // Needs m_cells set above, and has to come before showRows(), which orders the rows and
    // decides on dragging by these snapshots.
    for (int t = 0; t < 3; ++t)
        m_pinned[t] = hiddenIds(t);
    // The parameter is generic because the six cells hold different types, and it is ignored
    // because showRows() reads the current values again.
    const auto bump = [this](const auto &) { Q_EMIT changed(); };
    m_subscriptions.push_back(m_cells->listen(vodCategoriesProvider, bump));
    m_subscriptions.push_back(m_cells->listen(seriesCategoriesProvider, bump));
    m_subscriptions.push_back(m_cells->listen(liveCategoriesProvider, bump));
    m_subscriptions.push_back(m_cells->listen(hiddenVodCategoryIdsProvider, bump));
    m_subscriptions.push_back(m_cells->listen(hiddenSeriesCategoryIdsProvider, bump));
    m_subscriptions.push_back(m_cells->listen(hiddenLiveCategoryIdsProvider, bump));
    // The first fill is done directly, so the rows do not wait for a cell to change.
    showRows();
}

// Tells a copy task still waiting on the network or the dialog that this object is gone; the task
// keeps its own share of the flag.
HiddenCategoriesViewModel::~HiddenCategoriesViewModel()
{
    *m_alive = false;
}

void HiddenCategoriesViewModel::setTab(int tab)
{
    if (tab < 0 || tab > 2 || tab == m_tab)
        return;
    m_tab = tab;
    // what was hidden here moves to the top when the user comes back
    repin(tab);
    // Sent after the tab and its pins are both updated, so a handler of either signal sees a
    // consistent state.
    Q_EMIT tabChanged();
    Q_EMIT changed();
}

void HiddenCategoriesViewModel::setSearch(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    Q_EMIT changed();
}

// "  Sport " becomes "sport", and a search of spaces alone becomes empty, which filtered() treats
// as no search.
QString HiddenCategoriesViewModel::query() const
{
    return m_search.trimmed().toLower();
}

QSet<QString> HiddenCategoriesViewModel::hiddenIds(int tab) const
{
    switch (tab) {
    case 0: return m_cells->read(hiddenVodCategoryIdsProvider);
    case 1: return m_cells->read(hiddenSeriesCategoryIdsProvider);
    default: return m_cells->read(hiddenLiveCategoryIdsProvider);
    }
}

// Keeps the list's order and matches anywhere in the name: "sport" finds "FR SPORTS". A list that
// has not loaded gives an empty result just like a search without matches; state() tells the two
// apart.
QList<Category> HiddenCategoriesViewModel::filtered(int tab) const
{
    const auto &value = categories(*m_cells, tab);
    const QList<Category> *list = value.valueOrNull();
    if (!list)
        return {};
    const QString q = query();
    if (q.isEmpty())
        return *list;
    QList<Category> out;
    for (const Category &c : *list)
        if (c.categoryName.toLower().contains(q))
            out.append(c);
    return out;
}

// Pins by the snapshot and not by the current hidden ids. A category hidden a moment ago is shown
// as checked in its old place until repin() runs for the tab.
QList<Category> HiddenCategoriesViewModel::displayed() const
{
    return pinHiddenCategoriesFirst(filtered(m_tab), m_pinned[m_tab]);
}

// The list is tested before the error, so a value that still has a list shows its rows, and
// "failed" appears only when there is none. "empty" means the provider's list has no entries,
// "noMatch" that the search left none.
QString HiddenCategoriesViewModel::state() const
{
    const auto &value = categories(*m_cells, m_tab);
    const QList<Category> *list = value.valueOrNull();
    if (!list)
        return value.hasError() ? QStringLiteral("failed") : QStringLiteral("loading");
    if (list->isEmpty())
        return QStringLiteral("empty");
    return filtered(m_tab).isEmpty() ? QStringLiteral("noMatch") : QStringLiteral("ready");
}

void HiddenCategoriesViewModel::showRows()
{
    // setSearch() emits changed even when no container has been taken yet; there is nothing to
    // read then.
    if (!m_cells)
        return;
    const QSet<QString> hidden = hiddenIds(m_tab);
    const bool drag = reorderable();
    QList<SettingsSwitchRow> rows;
    const QList<Category> shown = displayed();
    rows.reserve(shown.size());
    // checked means hidden and follows the current ids, while draggable also depends on the
    // snapshot. A pinned row switched back to visible is unchecked at once but stays undraggable
    // until the next repin().
    for (const Category &c : shown)
        rows.append({.id = c.categoryId,
                     .name = c.categoryName,
                     .checked = hidden.contains(c.categoryId),
                     .draggable = drag && !m_pinned[m_tab].contains(c.categoryId)});
    m_rows.setRows(std::move(rows));
}

// Looks at the rows matching the search, not at the whole tab, the same set toggleAll() acts on.
// An empty set answers false, although no visible category was found in it.
bool HiddenCategoriesViewModel::allHidden() const
{
    const QList<Category> list = filtered(m_tab);
    if (list.isEmpty())
        return false;
    const QSet<QString> hidden = hiddenIds(m_tab);
    for (const Category &c : list)
        if (!hidden.contains(c.categoryId))
            return false;
    return true;
}

void HiddenCategoriesViewModel::storeHidden(int tab, const QSet<QString> &ids)
{
    hiddenNotifier(*m_cells, tab).setHidden(ids);
}

// Takes the ids just hidden and drops the shared selection if it is one of them, so a screen does
// not stay on a category that is now hidden. Callers store the hidden ids first.
void HiddenCategoriesViewModel::clearSelectionIfHidden(int tab, const QSet<QString> &ids)
{
    // the series screen keeps no shared selection yet
    if (tab == 0) {
        const auto selected = m_cells->read(selectedVodCategoryProvider);
        if (selected && ids.contains(*selected))
            m_cells->read(selectedVodCategoryProvider.notifier()).select(std::nullopt);
    } else if (tab == 2) {
        const auto selected = m_cells->read(selectedLiveCategoryProvider);
        if (selected && ids.contains(*selected))
            m_cells->read(selectedLiveCategoryProvider.notifier()).select(std::nullopt);
    }
}

void HiddenCategoriesViewModel::repin(int tab)
{
    m_pinned[tab] = hiddenIds(tab);
}

void HiddenCategoriesViewModel::setHidden(const QString &categoryId, bool hidden)
{
    QSet<QString> ids = hiddenIds(m_tab);
    // Asking for the state a category already has ends here, without a write. Otherwise the whole
    // set is stored with this one id added or removed, and the pins are left alone so the row
    // keeps its place.
    if (ids.contains(categoryId) == hidden)
        return;
    if (hidden)
        ids.insert(categoryId);
    else
        ids.remove(categoryId);
    storeHidden(m_tab, ids);
    if (hidden)
        clearSelectionIfHidden(m_tab, {categoryId});
}

void HiddenCategoriesViewModel::toggleAll()
{
    const QList<Category> list = filtered(m_tab);
    if (list.isEmpty())
        return;
    QSet<QString> ids;
    for (const Category &c : list)
        ids.insert(c.categoryId);
    const QSet<QString> current = hiddenIds(m_tab);
    // Shows the matches again only if all of them are hidden; otherwise it hides the rest. Hidden
    // ids outside the search survive both ways: with matches {a, b} and hidden {a, x}, the first
    // call stores {a, b, x} and the second stores {x}.
    const bool showAll = current.contains(ids);
    storeHidden(m_tab, showAll ? current - ids : current + ids);
    if (!showAll)
        clearSelectionIfHidden(m_tab, ids);
    // A bulk change does regroup the rows. The pins are renewed after the store, and changed is
    // emitted again because rows built before this line used the old pins.
    repin(m_tab);
    Q_EMIT changed();
}

// Covers all three tabs whatever the current tab or search, and skips a tab whose list has not
// loaded. The toast is shown even when nothing was added, and the number returned is the total of
// newly hidden categories.
int HiddenCategoriesViewModel::hideAdult()
{
    int count = 0;
    for (int t = 0; t < 3; ++t) {
        const QList<Category> *list = categories(*m_cells, t).valueOrNull();
        if (!list)
            continue;
        QSet<QString> ids = hiddenIds(t);
        // The copy is needed because the next call adds to ids in place. If {4} grows to {4, 7,
        // 9}, the count rises by 2 and only 7 and 9 are checked against the selection.
        const QSet<QString> before = ids;
        const int added = addAdultCategoryIds(*list, ids);
        if (added == 0)
            continue;
        count += added;
        storeHidden(t, ids);
        clearSelectionIfHidden(t, ids - before);
    }
    if (count > 0) {
        for (int t = 0; t < 3; ++t)
            repin(t);
        Q_EMIT changed();
    }
    const auto *l10n = LanguageController::instance();
    ToastService::instance()->show({.text = count == 0 ? l10n->message(QStringLiteral("hiddenCategoriesAdultNone"))
                                                       : l10n->message(QStringLiteral("hiddenCategoriesAdultHidden"), {count})});
    return count;
}

// from and to are positions in the rows on screen, where pinned categories come first, so the
// helper also gets the unpinned order and the pins to work out the order to store. An empty answer
// stores nothing.
void HiddenCategoriesViewModel::moveRow(int from, int to)
{
    if (!reorderable() || from == to)
        return;
    const QStringList order = reorderDisplayedCategories(displayed(), filtered(m_tab), m_pinned[m_tab], from, to);
    if (!order.isEmpty())
        orderNotifier(*m_cells, m_tab).setOrder(order);
}

void HiddenCategoriesViewModel::applyToOtherProfiles()
{
    if (m_applying)
        return;
    // The object goes in as a parameter, which the coroutine's frame keeps; a capture would be
    // lost with the temporary lambda at the end of the statement.
    [](HiddenCategoriesViewModel *self) -> QCoro::Task<> { co_await self->applyToOtherProfilesTask(); }(this);
}

QCoro::Task<> HiddenCategoriesViewModel::applyToOtherProfilesTask()
{
    // m_applying is set before the first await, so a second call made while this one is suspended
    // ends here.
    if (m_applying)
        co_return;
    const auto alive = m_alive;
    // Tests the alive flag before any member, so it can be called after any await, and emits only
    // on a real change.
    const auto setApplying = [this, alive](bool on) {
        if (!*alive || m_applying == on)
            return;
        m_applying = on;
        Q_EMIT applyingChanged();
    };
    const auto toast = [](const QString &key, const QVariantList &args = {}) {
        ToastService::instance()->show({.text = LanguageController::instance()->message(key, args)});
    };
    setApplying(true);
    try {
        HiddenCategoriesPropagation propagation(m_cells->read(localStorageProvider), accountSyncService(*m_cells));
        const QList<ViewerProfile> candidates = co_await propagation.profilesSharingActivePlaylist();
        // The object may be destroyed during any of the three awaits, so each is followed by this
        // check before members or toasts are used.
        if (!*alive)
            co_return;
        if (candidates.isEmpty()) {
            toast(QStringLiteral("hiddenCategoriesApplyNoProfile"));
            setApplying(false);
            co_return;
        }
        QVariantList offered;
        for (const ViewerProfile &p : candidates)
            offered.append(QVariantMap{{QStringLiteral("id"), p.id}, {QStringLiteral("name"), p.name}});
        const QVariant answer = co_await DialogService::instance()->open(QStringLiteral("Settings/ApplyToProfilesDialog.qml"),
                                                                        {{QStringLiteral("profiles"), offered}});
        if (!*alive)
            co_return;
        // A dialog closed without a usable answer gives an empty map, hence empty lists, and ends
        // in the cancelled branch below.
        const QVariantMap chosen = answer.toMap();
        const QStringList ids = chosen.value(QStringLiteral("profiles")).toStringList();
        const QStringList settingNames = chosen.value(QStringLiteral("settings")).toStringList();
        QList<ViewerProfile> selected;
        // Picks from the candidates and not from the returned ids, so an id that was not offered
        // is ignored and the candidates' order is kept.
        for (const ViewerProfile &p : candidates)
            if (ids.contains(p.id))
                selected.append(p);
        QSet<PropagatedProfileSetting> settings;
        if (settingNames.contains(QStringLiteral("hiddenCategories")))
            settings.insert(PropagatedProfileSetting::hiddenCategories);
        if (settingNames.contains(QStringLiteral("liveChannelArrangement")))
            settings.insert(PropagatedProfileSetting::liveChannelArrangement);
        if (selected.isEmpty() || settings.isEmpty()) {
            // cancelled
            setApplying(false);
            co_return;
        }
        const HiddenCategoriesPropagationResult result = co_await propagation.applyActiveSettings(selected, settings);
        if (!*alive)
            co_return;
        // The partial message gets successes and total: three chosen profiles with one failure
        // give 2 and 3.
        if (result.failed == 0)
            toast(QStringLiteral("hiddenCategoriesApplyDone"), {result.applied});
        else
            toast(QStringLiteral("hiddenCategoriesApplyPartial"), {result.applied, int(selected.size())});
    } catch (const std::exception &e) {
        // Exception text can carry details of the request, so it passes through the scrubber
        // before being shown.
        if (*alive)
            toast(QStringLiteral("errorWithMessage"), {fw::scrubSensitiveText(QString::fromUtf8(e.what()))});
    }
    // Reached after success and after a caught exception; the early exits above reset the flag
    // themselves while the object is alive.
    setApplying(false);
}

} // namespace tavoro
