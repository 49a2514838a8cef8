/*
 * Decides which arrangement actions a live channel offers, carries them out and turns them into
 * menu entries. The list from arrangeActions goes into menuEntries, and the chosen action comes
 * back through applyArrangeAction. Nothing is kept between these calls: the selected category and
 * its channels are read from the cells each time, so an action works on the category selected when
 * it is applied.
 */
#include "live_channel_menu.h"

#include "core/arrangement/live_channel_arrangement.h"
#include "core/arrangement/selected_live_category.h"
#include "core/catalog_state/category_item_counts.h"
#include "live_category_scope.h"
#include "live_channel_cells.h"
#include "shared/media_card_menu_actions.h"

namespace tavoro::livechannelmenu {

namespace {

// Null while the category's channels have no value. The category must be trimmed, as
// arrangeableCategory returns it, to reach the same cell as the channel lists.
const LiveCategoryChannels *loadedChannels(fw::ProviderContainer &cells, const QString &category)
{
    return cells.read(liveCategoryChannelsProvider(category)).valueOrNull();
}

} // namespace

std::optional<QString> arrangeableCategory(fw::ProviderContainer &cells)
{
    const std::optional<QString> selected = cells.read(selectedLiveCategoryProvider);
    if (!isLiveSortableCategory(selected))
        return std::nullopt;
    return selected->trimmed();
}

std::vector<LiveArrangeAction> arrangeActions(fw::ProviderContainer &cells, qint64 streamId)
{
    const std::optional<QString> category = arrangeableCategory(cells);
    if (!category)
        return {};
    const LiveCategoryChannels *channels = loadedChannels(cells, *category);
    if (!channels)
        return {};
    // isPinned knows a merged channel by its representative's id only, so another stream id of a
    // pinned group would be offered pin.
    return {channels->isPinned(streamId) ? LiveArrangeAction::unpin : LiveArrangeAction::pin, LiveArrangeAction::hide};
}

void applyArrangeAction(fw::ProviderContainer &cells, const LiveMenuChannel &channel, LiveArrangeAction action)
{
    const std::optional<QString> category = arrangeableCategory(cells);
    if (!category || channel.streamId <= 0)
        return;
    // a pinned channel merged from several sources is pinned by every one of them
    QList<qint64> slots{channel.streamId};
    // With channel 10 pinned and merged from 10 and 11, unpin and hide receive both ids; a channel
    // that is not pinned passes just its own.
    if (const LiveCategoryChannels *channels = loadedChannels(cells, *category); channels && channels->isPinned(channel.streamId))
        slots = channels->pinnedGroups.value(channel.streamId);
    auto &arrangement = cells.read(liveChannelArrangementProvider.notifier());
    switch (action) {
    case LiveArrangeAction::pin:
        arrangement.pin(*category, channel.streamId);
        return;
    case LiveArrangeAction::unpin:
        arrangement.unpin(*category, slots);
        return;
    case LiveArrangeAction::hide: {
        // The name stays empty when the category list has not loaded or holds no match; the
        // channel is hidden all the same.
        QString categoryName;
        if (const QList<Category> *list = cells.read(liveCategoriesProvider).valueOrNull()) {
            for (const Category &c : *list) {
                if (c.categoryId == *category) {
                    categoryName = c.categoryName;
                    break;
                }
            }
        }
        arrangement.hide({*category, categoryName, channel.streamId, channel.name}, slots);
        return;
    }
    }
}

QString arrangeLabelKey(LiveArrangeAction action)
{
    switch (action) {
    case LiveArrangeAction::pin:
        return QStringLiteral("livePinChannel");
    case LiveArrangeAction::unpin:
        return QStringLiteral("liveUnpinChannel");
    case LiveArrangeAction::hide:
        return QStringLiteral("liveHideChannel");
    }
    return {};
}

QString arrangeIcon(LiveArrangeAction action)
{
    switch (action) {
    case LiveArrangeAction::pin:
    case LiveArrangeAction::unpin:
        // the rounded icon set has one push pin; the label tells the two apart
        return QStringLiteral("push_pin");
    case LiveArrangeAction::hide:
        return QStringLiteral("visibility_off");
    }
    return {};
}

MediaCardMenuTarget menuTarget(const LiveMenuChannel &channel)
{
    MediaCardMenuTarget target;
    target.kind = QStringLiteral("live");
    target.id = channel.streamId;
    target.name = channel.name;
    // Without a logo the poster keeps its default instead of becoming an empty string.
    if (!channel.logo.isEmpty())
        target.poster = channel.logo;
    return target;
}

std::vector<MediaCardMenuEntry> menuEntries(fw::ProviderContainer &cells, const LiveMenuChannel &channel,
                                            const std::vector<LiveArrangeAction> &actions)
{
    const MediaCardMenuTarget target = menuTarget(channel);
    MediaCardMenuContext context = mediaCardMenuContextFor(cells, target);
    // Labels and icons are appended in step, so index i in both lists stands for actions[i]. An
    // extraIndex can therefore be looked up in the same actions list, which must keep its order.
    for (LiveArrangeAction a : actions) {
        context.extraLabels.append(arrangeLabelKey(a));
        context.extraIcons.append(arrangeIcon(a));
    }
    std::vector<MediaCardMenuEntry> entries = mediaCardMenuEntries(target, context);
    for (MediaCardMenuEntry &e : entries) {
        // the arrangement entries are message keys, shown in the interface language
        if (e.action == MediaCardMenuAction::extra && e.extraIndex >= 0) {
            // The key moves out of label, leaving one of the two fields filled.
            e.labelKey = e.label;
            e.label.clear();
        }
    }
    return entries;
}

} // namespace tavoro::livechannelmenu
