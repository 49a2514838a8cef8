// What film and show detail pages show alike: a cast member's card from a TMDB credit, and the
// few leading names of the cast.
#pragma once

#include <QJsonObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace tavoro {

// {id, name, character, photo (the 185-pixel TMDB profile picture, or ""), selectable (has an
// id and a name, so it opens the person's page)}
QVariantMap detailCastItem(const QJsonObject &credit);
// The first names of the cast cards that have one, at most count.
QStringList detailStarringNames(const QVariantList &cast, int count = 3);

} // namespace tavoro
