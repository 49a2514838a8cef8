// How the hub draws a competition or a sport as a one-colour mark: whether a competition has an
// emblem, the note beside an emblem that already spells the name, the glyph's asset and box, the
// ink recolouring of an emblem's pixels, and which outside image addresses may be loaded at all.
// Pure.
#pragma once

#include "sports_interests.h"

#include <QString>

#include <array>
#include <optional>

namespace tavoro {

// The app's emblem of the competition, or a non-empty address from the backend.
bool sportsHubLeagueMarkHas(const QString &competition, const QString &emblemAddress);
// The note without the competition's name at its start when the emblem beside it spells that
// name; none when nothing is left.
std::optional<QString> sportsHubLeagueMarkNoteBeside(const QString &competition, const QString &note);

// The sport's icon name in the rounded icon font.
QString sportsHubSportIcon(SportKind sport);

// A sport in the hub's header and menu: its league's emblem at that emblem's own proportions,
// or the sport's icon (empty asset).
struct SportsHubGlyph {
    QString asset;   // among the sports feature's assets; empty: draw `icon`
    QString icon;
    double width{0}; // of the emblem
    double height{0};
};
SportsHubGlyph sportsHubSportGlyph(SportKind sport, double size);

// The emblem's width in the league mark: wide for a wordmark when the caller allows it.
double sportsHubLeagueMarkWidth(const QString &competition, double size, bool wide);

// The ink filter's 4 x 5 colour matrix, rows R, G, B, A; channels 0..255.
std::array<double, 20> emblemInkMatrix(quint32 ink);
// One unpremultiplied ARGB pixel through that matrix: the ink's colour, with the alpha of the
// pixel's darkness; light and white areas become transparent.
quint32 emblemInkPixel(quint32 pixel, const std::array<double, 20> &matrix);

// A competition drawn without an emblem: one to three capital letters, "?" for a name with no
// letters ("Premier League" PL, "NBA" NBA, "Bundesliga" BU, "U.S. Open" US).
QString competitionMonogram(const QString &name);
// A crest, flag or emblem address from outside as an image source: http and https with a host
// only (file:, qrc:, data:, javascript: and the like give an empty address).
QString sportsWebImageAddress(const QString &address);

} // namespace tavoro
