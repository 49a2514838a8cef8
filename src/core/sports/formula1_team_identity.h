// One identity per Formula 1 team whatever the standings call it (with or without a title
// sponsor, with or without an "F1 Team" ending): its badge image and two colours, and what its
// badge draws when the team is not one we know. Pure.
#pragma once

#include <QString>

#include <optional>

namespace tavoro {

struct Formula1TeamIdentity {
    QString key;
    // among the sports feature's assets
    QString logo;
    quint32 colour{0};     // ARGB
    quint32 darkColour{0}; // ARGB, the badge's background
    bool operator==(const Formula1TeamIdentity &) const = default;
};

// The name folded to letters and digits, without an "f1team" ending, through the alias table.
QString formula1TeamKey(const QString &team);
std::optional<Formula1TeamIdentity> formula1TeamIdentity(const QString &team);

// What a team's square badge draws: the identity's logo on its dark colour, or, for a team we
// do not know (and while a logo cannot be drawn), the first letter of its name.
struct Formula1TeamBadgeLook {
    std::optional<Formula1TeamIdentity> identity;
    QString letter; // empty for an empty name
};
Formula1TeamBadgeLook formula1TeamBadgeLook(const QString &team);

} // namespace tavoro
