/*
 * Edits the active catalogue preferences and runs the clearing of the watch history. The language
 * list is never kept here: each edit reads it from the preferences cell, changes a copy and stores
 * the whole list back, and position 0 marks the main language. Clearing is a coroutine that may
 * outlast the panel, so it holds a shared alive flag and checks it before touching members again.
 */
#include "content_panel_view_model.h"

#include "core/catalog_state/watch_history_notifier.h"
#include "core/home/history_derived_rows.h"
#include "core/models/catalog_language.h"
#include "core/prefs/appearance_preferences.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "core/observability/report_error.h"
#include "shared/toast_service.h"

namespace tavoro {

namespace {
QString catalogueName(const QString &tag)
{
    // A stored tag missing from the supported list falls back to the tag itself, so its row still
    // has a name and can be moved or removed.
    for (const CatalogLanguage &l : supportedCatalogLanguages())
        if (l.tag == tag)
            return l.displayName;
    return tag;
}
} // namespace

ContentPanelViewModel::ContentPanelViewModel(QObject *parent) : SettingsPanelViewModel(parent) {}

ContentPanelViewModel::ContentPanelViewModel(fw::ProviderContainer &cells, QObject *parent) : SettingsPanelViewModel(parent)
{
    takeContainer(cells);
}

void ContentPanelViewModel::watchCells()
{
    watch(catalogProfilePreferencesProvider);
    watch(incognitoModeProvider);
}

// A running clear task holds its own copy of this shared flag, so it can still read it after the
// object is gone.
ContentPanelViewModel::~ContentPanelViewModel()
{
    *m_alive = false;
}

QStringList ContentPanelViewModel::tags() const
{
    return m_cells->read(catalogProfilePreferencesProvider).preferredLanguages;
}

void ContentPanelViewModel::store(const QStringList &tags)
{
    m_cells->read(catalogProfilePreferencesProvider.notifier()).setPreferredLanguages(tags);
}

QVariantList ContentPanelViewModel::languages() const
{
    QVariantList out;
    const QStringList list = tags();
    for (int i = 0; i < list.size(); ++i)
        out.append(QVariantMap{{QStringLiteral("tag"), list.at(i)}, {QStringLiteral("name"), catalogueName(list.at(i))}, {QStringLiteral("primary"), i == 0}});
    return out;
}

// Both positions refer to the list before the move. With [fr, en, es], move(2, 0) stores [es, fr,
// en], which also makes es the main language.
void ContentPanelViewModel::move(int from, int to)
{
    QStringList list = tags();
    if (from < 0 || from >= list.size() || to < 0 || to >= list.size() || from == to)
        return;
    list.move(from, to);
    store(list);
}

void ContentPanelViewModel::removeAt(int index)
{
    QStringList list = tags();
    // The size check keeps at least one language in the list. Removing index 0 from [fr, en] is
    // allowed and promotes en to main language.
    if (list.size() <= 1 || index < 0 || index >= list.size())
        return;
    list.removeAt(index);
    store(list);
}

QVariantList ContentPanelViewModel::addableLanguages() const
{
    const QStringList list = tags();
    QVariantList out;
    for (const CatalogLanguage &l : supportedCatalogLanguages())
        if (!list.contains(l.tag))
            out.append(option(l.tag, l.displayName));
    return out;
}

void ContentPanelViewModel::add(const QString &tag)
{
    QStringList list = tags();
    // Accepts a tag only in its normalized form: one the normalizer rejects, or would rewrite, is
    // ignored, so the same language cannot enter twice under two spellings. The empty result is
    // tested before it is dereferenced. Appending leaves the main language of a non-empty list as
    // it is.
    if (list.contains(tag) || !normalizeCatalogLanguageTag(tag) || *normalizeCatalogLanguageTag(tag) != tag)
        return;
    list.append(tag);
    store(list);
}

bool ContentPanelViewModel::isOn(const QString &row) const
{
    if (row == QLatin1String("rawSources"))
        return m_cells->read(catalogProfilePreferencesProvider).showRawIptvSources;
    if (row == QLatin1String("incognito"))
        return m_cells->read(incognitoModeProvider);
    return false;
}

void ContentPanelViewModel::setOn(const QString &row, bool on)
{
    if (on == isOn(row))
        return;
    if (row == QLatin1String("rawSources"))
        m_cells->read(catalogProfilePreferencesProvider.notifier()).setShowRawIptvSources(on);
    else if (row == QLatin1String("incognito"))
        m_cells->read(incognitoModeProvider.notifier()).setEnabled(on);
}

void ContentPanelViewModel::clearWatchHistory()
{
    if (m_clearing)
        return;
    // The object is passed as a parameter because the lambda is a temporary that is gone once this
    // statement ends; a parameter is copied into the coroutine's frame, a capture is not.
    [](ContentPanelViewModel *self) -> QCoro::Task<> { co_await self->clearWatchHistoryTask(); }(this);
}

QCoro::Task<> ContentPanelViewModel::clearWatchHistoryTask()
{
    const auto alive = m_alive;
    fw::ProviderContainer &cells = *m_cells;
    m_clearing = true;
    Q_EMIT clearingChanged();
    // The exception is kept instead of handled in the catch block, so success and failure share
    // the same alive check and the same reset of m_clearing.
    std::exception_ptr failure;
    try {
        const std::optional<QString> profileId = cells.read(activeProfileIdProvider);
        // Without an active profile this step is skipped and the history is still cleared. If it
        // throws, clearAll() does not run and the history stays.
        if (profileId && !profileId->isEmpty())
            co_await clearHistoryDerivedHomeRows(cells, *profileId);
        co_await cells.read(watchHistoryProvider.notifier()).clearAll();
    } catch (...) {
        failure = std::current_exception();
    }
    // The panel may have been destroyed during the awaits; from here on members and signals are
    // used, so this check has to come first.
    if (!*alive)
        co_return;
    m_clearing = false;
    Q_EMIT clearingChanged();
    if (failure) {
        // the steps that ran stay done; nothing claims the history was cleared
        reportException(failure, {}, QStringLiteral("clear_watch_history"));
        co_return;
    }
    // Runs after a successful clear, so the rows are reloaded from the emptied history and not
    // from the old one.
    reloadHistoryDerivedHomeRows(cells);
    ToastService::instance()->show({.text = text(QStringLiteral("watchHistoryCleared"))});
}

} // namespace tavoro
