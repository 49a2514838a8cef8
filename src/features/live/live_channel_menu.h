// The live channel menu: its entries (favourite, move to a folder, pin or unpin and hide inside a
// provider category, then the shared send, cast and external-player entries) and the pin, unpin
// and hide actions on the profile's channel arrangement.
#pragma once

#include "framework/cells.h"
#include "shared/media_card_menu.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavoro {

enum class LiveArrangeAction { pin, unpin, hide };

struct LiveMenuChannel {
    qint64 streamId{0};
    QString name;
    QString logo;
};

namespace livechannelmenu {

// The selected category when channels can be pinned and hidden in it (read, not watched).
std::optional<QString> arrangeableCategory(fw::ProviderContainer &cells);
// Unpin or pin, then hide; none outside a provider category or before its channels are loaded.
std::vector<LiveArrangeAction> arrangeActions(fw::ProviderContainer &cells, qint64 streamId);
// Does nothing once the category is no longer arrangeable.
void applyArrangeAction(fw::ProviderContainer &cells, const LiveMenuChannel &channel, LiveArrangeAction action);

QString arrangeLabelKey(LiveArrangeAction action);
QString arrangeIcon(LiveArrangeAction action);

MediaCardMenuTarget menuTarget(const LiveMenuChannel &channel);
// The entries in order; an extra entry's extraIndex is the index of its arrangement action.
std::vector<MediaCardMenuEntry> menuEntries(fw::ProviderContainer &cells, const LiveMenuChannel &channel,
                                            const std::vector<LiveArrangeAction> &actions);

} // namespace livechannelmenu

} // namespace tavoro
