// What film and show detail pages show alike: a cast member's card from a TMDB credit, the few
// leading names of the cast, and the action bar's entries both pages have.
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

// An action bar entry: {id, labelKey, icon, showsLabel, busy: false, enabled: true}.
QVariantMap detailBarAction(const QString &id, const QString &labelKey, const QString &icon, bool showsLabel = false);
// Add to or remove from favourites, with the heart picture for its state.
QVariantMap detailFavoriteAction(bool favourite);
// Open in an external player, with its picture.
QVariantMap detailExternalPlayerAction();
// "Copy the stream link", only ever run by the user's own press.
QVariantMap detailCopyLinkAction();

} // namespace tavoro
