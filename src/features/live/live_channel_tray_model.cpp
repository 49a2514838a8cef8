/*
 * Feeds the player's channel tray: a row of category chips with counts and the channels of the
 * chip shown. Cell changes lead to rebuildChips or rebuildChannels, which read everything afresh
 * and hand new rows to the two row models. The first category is picked by a chain that runs from
 * start through onSelectedCategoryChannels and followCurrentStreamCategory to onRawCatalogue.
 * m_settled ends that chain once a category is decided, by the rules or by the user, and
 * showCategory is the one place that changes what is shown.
 */
#include "live_channel_tray_model.h"

#include "core/arrangement/category_visibility.h"
#include "core/arrangement/live_favorite_folders.h"
#include "core/arrangement/selected_live_category.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/catalog_state/category_item_counts.h"
#include "core/history/favorites_notifier.h"
#include "features/player/live_zap.h"
#include "framework/caught.h"
#include "framework/scrubber.h"
#include "l10n/language_controller.h"
#include "live_channel_cells.h"
#include "shared/router/player_locations.h"

#include <QTimer>

namespace tavoro {

namespace {

QString favoriteLiveKey(qint64 streamId) { return FavoritesNotifier::favoriteKey(QStringLiteral("live"), streamId); }

QString message(const char *key) { return LanguageController::instance()->message(QString::fromLatin1(key)); }

} // namespace

LiveTrayCounts liveTrayCounts(const QList<StreamItem> &channels, const QSet<QString> &favoriteKeys,
                              const LiveFavoriteFolders &folders)
{
    // The assignments are put in a hash first, so each channel needs one lookup. A channel
    // assigned to a folder counts there only while it is also a favourite: the favourite test
    // below skips the others.
    QHash<qint64, QString> folderOf;
    for (const auto &[stream, folder] : folders.assignments)
        folderOf.insert(stream, folder);
    LiveTrayCounts counts;
    counts.all = int(channels.size());
    for (const StreamItem &c : channels) {
        // Channels without a category are gathered under the empty key.
        counts.byCategory[c.categoryId.value_or(QString())] += 1;
        if (!favoriteKeys.contains(favoriteLiveKey(c.streamId)))
            continue;
        counts.favorites += 1;
        const auto folder = folderOf.constFind(c.streamId);
        if (folder != folderOf.constEnd())
            counts.byFolder[*folder] += 1;
    }
    return counts;
}

LiveChannelTrayModel::LiveChannelTrayModel(QObject *parent) : QObject(parent) {}

LiveChannelTrayModel::LiveChannelTrayModel(fw::ProviderContainer &container, QObject *parent) : LiveChannelTrayModel(parent)
{
    takeContainer(container);
}

void LiveChannelTrayModel::takeContainer(fw::ProviderContainer &container)
{
    // Set first, because the rebuilds and the rules read through it. The three bridges differ in
    // lifetime: m_cells keeps its bindings, m_shownCells is cleared at each change of category,
    // and m_ruleCells serves the choice of the first category.
    m_container = &container;
    m_cells.attach(container);
    m_shownCells.attach(container);
    m_ruleCells.attach(container);
    m_chipModel.keyRows<QList<LiveTrayChip>>(
        [](const LiveTrayChip &c) { return c.id; },
        {{"icon", [](const LiveTrayChip &c) { return QVariant(c.icon); }},
         {"chipId", [](const LiveTrayChip &c) { return QVariant(c.id); }},
         {"label", [](const LiveTrayChip &c) { return QVariant(c.label); }},
         {"count", [](const LiveTrayChip &c) { return QVariant(c.count); }},
         {"selected", [](const LiveTrayChip &c) { return QVariant(c.selected); }}});
    m_channelModel.keyRows<QList<LiveTrayChannel>>(
        [](const LiveTrayChannel &c) { return c.channel.streamId; },
        {{"streamId", [](const LiveTrayChannel &c) { return QVariant(c.channel.streamId); }},
         {"name", [](const LiveTrayChannel &c) { return QVariant(c.channel.name); }},
         {"logo", [](const LiveTrayChannel &c) { return QVariant(c.channel.streamIcon.value_or(QString())); }},
         {"currentProgram", [](const LiveTrayChannel &c) { return QVariant(c.channel.currentProgram.value_or(QString()).trimmed()); }},
         {"current", [](const LiveTrayChannel &c) { return QVariant(c.current); }}});
    const auto chipsChanged = [this](const auto &...) { rebuildChips(); };
    m_cells.bind(liveCategoriesProvider, chipsChanged);
    m_cells.bind(hiddenLiveCategoryIdsProvider, chipsChanged);
    // Counts depend on favourites, folders and the full channel list, so these three bindings drop
    // them. A change of categories or hidden ids only rebuilds the chips and reuses the counts.
    m_cells.bind(favoritesProvider, [this](const QSet<QString> &) {
        m_counts.reset();
        rebuildChips();
    });
    m_cells.bind(liveFavoriteFoldersProvider, [this](const LiveFavoriteFolders &) {
        m_counts.reset();
        rebuildChips();
    });
    m_cells.bind(liveStreamsForCategoryProvider(QString()), [this](const fw::AsyncValue<QList<StreamItem>> &) {
        m_counts.reset();
        rebuildChips();
    });
    rebuildChips();
    rebuildChannels();
    // the rules run once the playing channel is known (QML sets it after construction)
    QTimer::singleShot(0, this, [this] { start(); });
}

void LiveChannelTrayModel::setCurrentStreamId(qint64 id)
{
    if (id == m_current)
        return;
    m_current = id;
    // Only the marking of the playing row is renewed; the category shown stays, even when the new
    // channel is not in it.
    rebuildChannels();
}

void LiveChannelTrayModel::setMode(const QString &mode)
{
    if (mode == m_mode || (mode != QLatin1String("grid") && mode != QLatin1String("guide")))
        return;
    m_mode = mode;
    Q_EMIT changed();
}

void LiveChannelTrayModel::start()
{
    const std::optional<QString> selected = m_container->read(selectedLiveCategoryProvider);
    if (isLiveZapScope(selected)) {
        showCategory(selected->trimmed());
        // The binding serves a list that arrives later, the read below one that is loaded already.
        // If both deliver, m_settled and m_followStarted absorb the repeat.
        m_ruleCells.bind(
            liveStreamsForCategoryProvider(selected->trimmed()),
            [this](const fw::AsyncValue<QList<StreamItem>> &value) {
                if (const auto *list = value.valueOrNull())
                    onSelectedCategoryChannels(*list);
            });
        if (const auto *list = m_container->read(liveStreamsForCategoryProvider(selected->trimmed())).valueOrNull())
            onSelectedCategoryChannels(*list);
        return;
    }
    // With no category to start from, all channels show until the catalogue tells where the
    // playing channel belongs.
    showCategory(std::nullopt);
    followCurrentStreamCategory();
}

void LiveChannelTrayModel::onSelectedCategoryChannels(const QList<StreamItem> &channels)
{
    if (m_settled)
        return;
    for (const auto &c : channels) {
        // Stream id 0 means no channel is playing and matches nothing. When the playing channel is
        // in the list, the selected category stays and the search ends.
        if (m_current != 0 && c.streamId == m_current) {
            m_settled = true;
            return;
        }
    }
    // Kept for onRawCatalogue, which compares names in it. It has to be stored before the call
    // below, as that may reach onRawCatalogue at once.
    m_selectedCategoryChannels = channels;
    followCurrentStreamCategory();
}

void LiveChannelTrayModel::followCurrentStreamCategory()
{
    // The selected category's list can arrive several times; the flag keeps the catalogue from
    // being bound again for each.
    if (m_followStarted)
        return;
    m_followStarted = true;
    m_ruleCells.bind(liveStreamsCatalogRawProvider, [this](const fw::AsyncValue<QList<StreamItem>> &value) {
        if (const auto *raw = value.valueOrNull())
            onRawCatalogue(*raw);
    });
    try {
        if (const auto *raw = m_container->read(liveStreamsCatalogRawProvider).valueOrNull())
            onRawCatalogue(*raw);
    } catch (...) {
        // The failure is only logged: all rules stay open, and a catalogue delivered through the
        // binding can still settle the category.
        fw::logCaught("tavoro.live", "reading the channel list for the tray");
    }
}

void LiveChannelTrayModel::onRawCatalogue(const QList<StreamItem> &raw)
{
    // an empty list is the catalogue before its first load: all channels show meanwhile
    if (m_settled || raw.isEmpty())
        return;
    const QSet<QString> hidden = m_container->read(hiddenLiveCategoryIdsProvider);
    const StreamItem *playing = nullptr;
    for (const auto &c : raw) {
        if (m_current != 0 && c.streamId == m_current) {
            playing = &c;
            break;
        }
    }
    // The first catalogue with channels decides, whatever the outcome below, so later reloads do
    // not move the tray to another category.
    m_settled = true;
    // the live page's category carries the same channel under another stream id
    if (playing && !playing->name.isEmpty() && m_selectedCategoryChannels) {
        // If stream 40 "News" is playing and the selected category lists "News" as stream 12, the
        // tray stays on that category although the ids differ.
        for (const auto &c : std::as_const(*m_selectedCategoryChannels))
            if (c.name == playing->name)
                return;
    }
    const QString category = playing ? playing->categoryId.value_or(QString()).trimmed() : QString();
    // All channels are shown when the playing channel is not in the catalogue, has no category or
    // belongs to a hidden one.
    showCategory(category.isEmpty() || hidden.contains(category) ? std::nullopt : std::optional<QString>(category));
}

void LiveChannelTrayModel::chooseCategory(const QString &id)
{
    // Settled before showing, so that a catalogue loading later cannot replace the user's choice.
    m_settled = true;
    showCategory(id.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(id.trimmed()));
}

void LiveChannelTrayModel::showCategory(std::optional<QString> id)
{
    // m_shown changes before the rebuilds, which take the selected chip and the channel list from
    // it. Without a category the empty key is used, which stands for the whole merged catalogue.
    m_shown = std::move(id);
    // Drops the binding to the previous category, whose changes would otherwise go on rebuilding
    // the rows.
    m_shownCells.clear();
    m_shownCells.bind(liveStreamsForCategoryProvider(m_shown.value_or(QString())),
                      [this](const fw::AsyncValue<QList<StreamItem>> &) { rebuildChannels(); });
    rebuildChips();
    rebuildChannels();
}

void LiveChannelTrayModel::rebuildChips()
{
    QList<LiveTrayChip> chips;
    chips.append({QStringLiteral("apps"), QString(), message("all")});
    chips.append({QStringLiteral("star"), livescope::favorites, message("favorites")});
    const LiveFavoriteFolders &folders = m_container->read(liveFavoriteFoldersProvider);
    for (const auto &f : folders.folders)
        chips.append({QStringLiteral("folder"), livescope::favoritesFolder(f.id), f.name});
    m_categoriesLoading = false;
    m_categoriesFailed = false;
    try {
        const auto &categories = m_container->read(liveCategoriesProvider);
        // A list that is still there during a reload or after a failed one counts as neither
        // loading nor failed, and its chips stay.
        m_categoriesLoading = !categories.hasValue() && !categories.hasError();
        m_categoriesFailed = !categories.hasValue() && categories.hasError();
        const QSet<QString> hidden = m_container->read(hiddenLiveCategoryIdsProvider);
        if (const auto *list = categories.valueOrNull())
            for (const Category &c : *list) {
                const QString id = c.categoryId.trimmed();
                if (!id.isEmpty() && !hidden.contains(id))
                    chips.append({QStringLiteral("label"), id, c.categoryName});
            }
    } catch (...) {
        m_categoriesFailed = true;
        fw::logCaught("tavoro.live", "reading the live categories for the tray");
    }

    const auto &all = m_container->read(liveStreamsForCategoryProvider(QString()));
    // Counting walks the whole catalogue, so it is done only after a binding has dropped the
    // counts and once the full list has a value.
    if (!m_counts && all.hasValue())
        m_counts = liveTrayCounts(*all.valueOrNull(), m_container->read(favoritesProvider), folders);
    const QString shown = m_shown.value_or(QString());
    for (LiveTrayChip &chip : chips) {
        // The "all" chip has an empty id and so matches when no category is shown.
        chip.selected = chip.id == shown;
        if (!m_counts)
            continue;
        // A folder chip's id is the favourites scope, a slash and the folder id; cutting the
        // scope's length plus one leaves the folder id. A folder or category without channels has
        // no entry and counts 0.
        if (chip.id.isEmpty())
            chip.count = m_counts->all;
        else if (chip.id == livescope::favorites)
            chip.count = m_counts->favorites;
        else if (chip.id.startsWith(livescope::favorites + QLatin1Char('/')))
            chip.count = m_counts->byFolder.value(chip.id.mid(livescope::favorites.size() + 1));
        else
            chip.count = m_counts->byCategory.value(chip.id);
    }
    if (chips == m_chips)
        return;
    m_chips = chips;
    m_chipModel.setRows(m_chips);
    Q_EMIT changed();
}

void LiveChannelTrayModel::rebuildChannels()
{
    QList<LiveTrayChannel> rows;
    m_failure.clear();
    m_loading = false;
    try {
        const auto &value = m_container->read(liveStreamsForCategoryProvider(m_shown.value_or(QString())));
        // A value is taken before an error, so channels loaded earlier stay listed after a failed
        // reload. With no value the rows are empty, and either the failure text or the loading
        // flag says why.
        if (const auto *list = value.valueOrNull()) {
            for (const auto &c : *list)
                rows.append({c, m_current != 0 && c.streamId == m_current});
        } else if (value.hasError()) {
            m_failure = fw::scrubUrlsInText(value.errorMessage());
        } else {
            m_loading = true;
        }
    } catch (const std::exception &e) {
        m_failure = fw::scrubUrlsInText(QString::fromUtf8(e.what()));
    }
    m_channels = rows;
    m_channelModel.setRows(m_channels);
    Q_EMIT changed();
}

int LiveChannelTrayModel::selectedChip() const
{
    for (int i = 0; i < m_chips.size(); ++i)
        if (m_chips[i].selected)
            return i;
    // No chip is selected when the category shown has none, for instance after it was hidden.
    return -1;
}

int LiveChannelTrayModel::currentIndex() const
{
    for (int i = 0; i < m_channels.size(); ++i)
        if (m_channels[i].current)
            return i;
    // Also the result when the playing channel is listed under another stream id, since rows are
    // marked by id and not by name.
    return -1;
}

QString LiveChannelTrayModel::locationFor(int row) const
{
    // The row counts in the list as last rebuilt; one outside it gives an empty location.
    if (row < 0 || row >= m_channels.size())
        return {};
    return liveChannelPlayerLocation(m_channels[row].channel);
}

} // namespace tavoro
