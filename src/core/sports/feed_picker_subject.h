// What the feed picker's header says about a match: its title, the two sides with their crests
// when both are named, the line under the title (when and where it plays, or that it is on now),
// and whether it is live.
#pragma once

#include "core/models/display_labels.h"
#include "sports_payloads.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavoro {

class AppLocalizations;

struct FeedPickerSubject {
    QString title;
    QString home;
    QString away;
    QString homeCrest;
    QString awayCrest;
    QString detail;
    bool live{false};

    // Both sides are named: the header shows them with their crests instead of the title.
    bool sided() const { return !home.isEmpty() && !away.isEmpty(); }
};

// title: the card's or line's own title, else "home – away", else the competition. detail: an
// extra text for the line under it, else the competition. A replay is never live.
FeedPickerSubject sportsFeedPickerSubject(const AppLocalizations &messages, const DisplayContext &context, const SportsFixture &fixture,
                                          const QDateTime &now, const std::optional<QString> &title = std::nullopt,
                                          const std::optional<QString> &detail = std::nullopt, bool replay = false);

} // namespace tavoro
