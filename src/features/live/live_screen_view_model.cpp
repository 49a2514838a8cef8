#include "live_screen_view_model.h"

#include "core/arrangement/category_visibility.h"
#include "core/arrangement/recent_items.h"
#include "core/arrangement/selected_live_category.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/catalog_state/category_item_counts.h"
#include "core/prefs/appearance_preferences.h"
#include "core/search/search_query_state.h"
#include "live_category_scope.h"
#include "live_channel_cells.h"
#include "shared/router/player_locations.h"

#include "framework/background_job.h"
#include "framework/worker_pool.h"

#include <QPointer>
#include <QTimer>

#include <utility>

namespace tavoro {

LiveScreenViewModel::LiveScreenViewModel(QObject *parent) : QObject(parent) {}

LiveScreenViewModel::LiveScreenViewModel(fw::ProviderContainer &container, QObject *parent) : LiveScreenViewModel(parent)
{
    takeContainer(container);
}

void LiveScreenViewModel::takeContainer(fw::ProviderContainer &container)
{
    m_cells.attach(container);
    m_channelCells.attach(container);
    start();
}

LiveScreenViewModel::~LiveScreenViewModel() = default;

void LiveScreenViewModel::start()
{
    resetRows();

    // a catalogue cell that waits out the first download rebuilds only while someone listens,
    // and the channel cells wait on it
    m_cells.bind(liveStreamsCatalogRawProvider, [](const auto &) {});
    m_cells.bind(liveStreamsCatalogProvider, [](const auto &) {});
    // the catalogue is read for the category lists on a worker as soon as it is there, so a
    // category opened later groups its channels at once
    m_cells.bind(liveCatalogueIndexProvider, [](const auto &) {});
    m_cells.bind(liveCategoriesProvider, [this](const auto &) { readCategories(); });
    m_cells.bind(hiddenLiveCategoryIdsProvider, [this](const QSet<QString> &hidden) {
        readCategories();
        onHiddenChanged(hidden);
    });
    m_cells.bind(recentLiveCategoryIdsProvider, this, &LiveScreenViewModel::categoriesChanged);
    m_cells.bind(liveSortModeProvider, this, &LiveScreenViewModel::sortModeChanged);
    m_cells.bind(selectedLiveCategoryProvider, [this](const auto &) { readSelection(); });
    m_cells.bind(debouncedCatalogSearchQueryProvider, [this](const auto &) { readSelection(); });
    readCategories();
    m_selected = m_cells.readOr(selectedLiveCategoryProvider, std::optional<QString>());
    m_query = m_cells.readOr(debouncedCatalogSearchQueryProvider, QString());
    bindChannels();

    m_now = fw::Clock::instance().now();
    m_tick.setNow(m_now);
    m_clock.startPeriodic(livescreen::kClockTick, [this] {
        m_now = fw::Clock::instance().now();
        m_tick.setNow(m_now);
        Q_EMIT nowChanged();
    });
}

void LiveScreenViewModel::resetRows()
{
    m_rows.keyRows<QList<LiveChannelRow>>(
        [](const LiveChannelRow &r) { return r.channel().streamId; },
        {{"streamId", [](const LiveChannelRow &r) { return QVariant(r.channel().streamId); }},
         {"name", [](const LiveChannelRow &r) { return QVariant(r.channel().name); }},
         {"logo", [](const LiveChannelRow &r) { return QVariant(r.channel().streamIcon.value_or(QString()).trimmed()); }},
         {"currentProgram", [](const LiveChannelRow &r) { return QVariant(r.channel().currentProgram.value_or(QString())); }},
         {"hasCatchup", [](const LiveChannelRow &r) { return QVariant(r.channel().hasCatchup()); }},
         {"pinned", [](const LiveChannelRow &r) { return QVariant(r.pinned); }}});
}

void LiveScreenViewModel::readCategories()
{
    const auto &categories = m_cells.readOr(liveCategoriesProvider, fw::AsyncValue<QList<Category>>());
    const QSet<QString> hidden = m_cells.readOr(hiddenLiveCategoryIdsProvider, QSet<QString>());
    QVariantList visible;
    if (const QList<Category> *list = categories.valueOrNull()) {
        for (const Category &c : *list) {
            if (!hidden.contains(c.categoryId))
                visible.append(QVariantMap{{QStringLiteral("id"), c.categoryId}, {QStringLiteral("name"), c.categoryName}});
        }
    }
    m_categories = visible;
    m_categoriesFailed = categories.hasError() && !categories.hasValue();
    m_categoriesLoading = categories.isLoading() && !categories.hasValue();
    Q_EMIT categoriesChanged();
}

void LiveScreenViewModel::onHiddenChanged(const QSet<QString> &hidden)
{
    if (!m_selected || LiveFavoriteScope::isFavorites(m_selected) || !hidden.contains(*m_selected))
        return;
    // after the frame, so the cell is not written while its readers rebuild
    QPointer<LiveScreenViewModel> self(this);
    const QString gone = *m_selected;
    QTimer::singleShot(0, this, [self, gone] {
        if (self && self->m_selected == gone)
            self->container().read(selectedLiveCategoryProvider.notifier()).select(std::nullopt);
    });
}

QStringList LiveScreenViewModel::recentIds() const
{
    return m_cells.readOr(recentLiveCategoryIdsProvider, QStringList());
}

bool LiveScreenViewModel::discovery() const
{
    return selectedId().trimmed().isEmpty() && m_query.trimmed().isEmpty();
}

bool LiveScreenViewModel::favoritesSelected() const
{
    return LiveFavoriteScope::isFavorites(m_selected);
}

bool LiveScreenViewModel::folderSelected() const
{
    return LiveFavoriteScope::folderIdOf(m_selected).has_value();
}

bool LiveScreenViewModel::folderEmptyShown() const
{
    return folderSelected() && m_query.trimmed().isEmpty();
}

bool LiveScreenViewModel::sortable() const
{
    return isLiveSortableCategory(m_selected) && m_query.trimmed().isEmpty();
}

QString LiveScreenViewModel::sortMode() const
{
    return catalogSortModeName(m_cells.readOr(liveSortModeProvider, CatalogSortMode::provider));
}

void LiveScreenViewModel::setViewMode(const QString &mode)
{
    const QString next = mode == QLatin1String("guide") ? mode : QStringLiteral("logos");
    if (next == m_viewMode)
        return;
    m_viewMode = next;
    Q_EMIT viewModeChanged();
}

void LiveScreenViewModel::readSelection()
{
    const std::optional<QString> selected = m_cells.readOr(selectedLiveCategoryProvider, std::optional<QString>());
    const QString query = m_cells.readOr(debouncedCatalogSearchQueryProvider, QString());
    const bool selectionMoved = selected != m_selected;
    const bool queryMoved = query != m_query;
    if (!selectionMoved && !queryMoved)
        return;
    m_selected = selected;
    m_query = query;
    if (selectionMoved) {
        // the rows of the new selection are in place before its view is chosen, so a view made
        // for it makes tiles for its own rows only
        bindChannels();
        Q_EMIT selectionChanged();
    } else {
        Q_EMIT selectionChanged();
        // a new search shares few rows with the last: the view starts over
        showRows(true);
    }
}

void LiveScreenViewModel::bindChannels()
{
    m_channelCells.clear();
    // another selection's rows share nothing with these: the view starts over (keeping its
    // delegates for reuse) instead of matching thousands of rows one by one
    m_items.reset();
    m_startOver = true;
    const QString key = selectedId();
    m_channelCells.bind(liveStreamsProvider(key), [this](const auto &) { readChannels(); });
    if (isLiveSortableCategory(key))
        m_channelCells.bind(liveCategoryChannelsProvider(key.trimmed()), [this](const auto &) { readChannels(); });
    readChannels();
}

void LiveScreenViewModel::readChannels()
{
    const QString key = selectedId();
    const auto &value = m_channelCells.readOr(liveStreamsProvider(key), fw::AsyncValue<QList<StreamItem>>());
    const std::shared_ptr<const QList<StreamItem>> itemsBefore = m_items;
    const QSet<qint64> pinnedBefore = std::exchange(m_pinned, {});
    if (isLiveSortableCategory(key)) {
        const auto &arranged = m_channelCells.readOr(liveCategoryChannelsProvider(key.trimmed()), fw::AsyncValue<LiveCategoryChannels>());
        if (const LiveCategoryChannels *c = arranged.valueOrNull())
            for (auto it = c->pinnedGroups.cbegin(); it != c->pinnedGroups.cend(); ++it)
                m_pinned.insert(it.key());
    }
    const bool loading = !value.hasValue() && !value.hasError();
    const bool failed = value.hasError() && !value.hasValue();
    if (const QList<StreamItem> *list = value.valueOrNull()) {
        if (!m_items || m_items->constData() != list->constData() || m_items->size() != list->size()) {
            m_items = std::make_shared<const QList<StreamItem>>(*list);
            indexItems();
        }
    } else if (!value.isLoading()) {
        m_items.reset();
    }
    if (loading != m_loading || failed != m_failed) {
        m_loading = loading;
        m_failed = failed;
        Q_EMIT channelsStateChanged();
    }
    // both cells of a category report its arranged channels: the second finds them shown, and
    // matching thousands of rows against themselves would delay the first frame of them
    if (m_items && m_items == itemsBefore && m_pinned == pinnedBefore && !m_startOver)
        return;
    showRows();
}

void LiveScreenViewModel::showRows(bool startOver)
{
    QList<LiveChannelRow> rows;
    if (m_items) {
        const bool pins = isLiveSortableCategory(m_selected) && !m_pinned.isEmpty();
        auto rowOf = [&](qsizetype i) { return LiveChannelRow{m_items, i, pins && m_pinned.contains(m_items->at(i).streamId)}; };
        if (m_query.trimmed().isEmpty()) {
            rows.reserve(m_items->size());
            for (qsizetype i = 0; i < m_items->size(); ++i)
                rows.append(rowOf(i));
        } else if (m_index) {
            const std::vector<FuzzyScanHit> hits = m_index->search(m_query, livescreen::kSearchLimit);
            rows.reserve(qsizetype(hits.size()));
            for (const FuzzyScanHit &hit : hits)
                rows.append(rowOf(hit.index));
        } else {
            // the index is on its way: the rows shown stay until it is there
            return;
        }
    }
    // the rows shown before (a category's thousands) are freed off the event loop's thread once
    // the model has let go of them
    QList<LiveChannelRow> previous = std::exchange(m_shown, std::move(rows));
    if (startOver) {
        // a new search holds many of the last one's rows in another order (moves would be
        // hundreds, and a reset makes every tile again): the matches take the places of the rows
        // shown, and only the tiles whose channel changed are bound to their new one
        Q_EMIT searchStartingOver();
        m_rows.replaceRows(m_shown, livescreen::kSearchRebindsAPass);
    } else if (m_startOver) {
        // another selection's rows take the places of the rows shown, so the view rebinds the
        // tiles it has; rows past the shorter list leave or arrive below the screen, as the
        // view went back to the top first
        Q_EMIT rowsStartingOver();
        m_rows.replaceRows(m_shown);
    } else {
        m_rows.setRows(m_shown);
    }
    fw::releaseOnWorker(std::move(previous));
    // the new selection has started over once its rows are in place
    m_startOver = m_startOver && !m_items;
    if (m_empty != m_shown.isEmpty()) {
        m_empty = m_shown.isEmpty();
        Q_EMIT channelsStateChanged();
    }
}

void LiveScreenViewModel::indexItems()
{
    const quint64 generation = ++m_indexGeneration;
    m_index.reset();
    if (!m_items)
        return;
    QStringList names;
    names.reserve(m_items->size());
    for (const StreamItem &s : *m_items)
        names.append(s.name);
    if (m_items->size() < livescreen::kBackgroundIndexFrom) {
        m_index = std::make_shared<const FuzzySearchIndex>(FuzzySearchIndex::fromRawTexts(names));
        return;
    }
    // a large list is put in search form off the event loop, so a category opens at once
    [](QPointer<LiveScreenViewModel> self, QStringList names, quint64 generation) -> QCoro::Task<> {
        auto building = fw::runInBackground(fw::WorkerPool::shared(), std::move(names),
                                            [](const QStringList &texts) { return FuzzySearchIndex::fromRawTexts(texts); });
        FuzzySearchIndex index = co_await building;
        if (!self || self->m_indexGeneration != generation)
            co_return;
        self->m_index = std::make_shared<const FuzzySearchIndex>(std::move(index));
        if (!self->m_query.trimmed().isEmpty())
            self->showRows(true);
    }(QPointer<LiveScreenViewModel>(this), std::move(names), generation);
}

void LiveScreenViewModel::selectDiscovery()
{
    container().read(selectedLiveCategoryProvider.notifier()).select(std::nullopt);
}

void LiveScreenViewModel::selectFavorites()
{
    container().read(selectedLiveCategoryProvider.notifier()).select(livecategory::favorites);
}

void LiveScreenViewModel::selectCategory(const QString &categoryId)
{
    if (categoryId.trimmed().isEmpty())
        return;
    container().read(selectedLiveCategoryProvider.notifier()).select(categoryId);
}

void LiveScreenViewModel::recordRecent(const QString &categoryId)
{
    container().read(recentLiveCategoryIdsProvider.notifier()).record(categoryId);
}

void LiveScreenViewModel::chooseSortMode(const QString &mode)
{
    container().read(liveSortModeProvider.notifier()).select(catalogSortModeFromName(mode));
}

void LiveScreenViewModel::retry()
{
    container().invalidate(liveStreamsProvider(selectedId()));
}

QVariantMap LiveScreenViewModel::categoryCounts() const
{
    QVariantMap out;
    const auto &counts = m_cells.readOr(liveCategoryItemCountsProvider, fw::AsyncValue<CategoryItemCounts>());
    if (const CategoryItemCounts *c = counts.valueOrNull())
        for (auto it = c->cbegin(); it != c->cend(); ++it)
            out.insert(it.key(), it.value());
    return out;
}

int LiveScreenViewModel::categoryCount(const QString &categoryId) const
{
    const auto raw = m_cells.readOr(liveStreamsCatalogRawProvider, fw::AsyncValue<QList<StreamItem>>());
    const QList<StreamItem> *catalogue = raw.valueOrNull();
    if (!catalogue)
        return -1;
    // the catalogue's index, read on a worker when the screen starts, holds each category's
    // channels; until it is there one category is counted here. The pills' counts would be
    // built on this thread over every category.
    const auto indexed = m_cells.readOr(liveCatalogueIndexProvider, fw::AsyncValue<std::shared_ptr<const LiveCatalogueIndex>>());
    if (const auto *index = indexed.valueOrNull();
        index && *index && (*index)->raw.constData() == catalogue->constData() && (*index)->raw.size() == catalogue->size()) {
        const auto at = (*index)->byCategory.constFind(categoryId);
        return at == (*index)->byCategory.cend() ? -1 : int(at->size());
    }
    int count = 0;
    for (const StreamItem &channel : *catalogue)
        count += channel.categoryId && *channel.categoryId == categoryId ? 1 : 0;
    return count > 0 ? count : -1;
}

QString LiveScreenViewModel::openLocation(int row)
{
    if (row < 0 || row >= m_shown.size())
        return {};
    m_lastOpened = m_shown.at(row).channel().streamId;
    return liveChannelPlayerLocation(m_shown.at(row).channel());
}

} // namespace tavoro
