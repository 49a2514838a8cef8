/*
 * Builds the variant maps behind the cast cards and action bar entries. The action functions start
 * from detailBarAction(), which sets the keys common to them all, and add picture keys where they
 * have one. detailStarringNames() reads the "name" key that detailCastItem() writes, so the two
 * must agree on it.
 */
#include "detail_page_parts.h"

#include "core/models/tmdb_image_host.h"

namespace tavoro {

QVariantMap detailCastItem(const QJsonObject &credit)
{
    // A missing or non-numeric id becomes 0, which leaves the card unselectable below.
    const qint64 id = qint64(credit.value(QStringLiteral("id")).toDouble());
    const QString name = credit.value(QStringLiteral("name")).toString();
    // Appended as it is, so it must bring its own leading slash: "/a.jpg" gives "/t/p/w185/a.jpg"
    // after the base URL.
    const QString path = credit.value(QStringLiteral("profile_path")).toString();
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("character"), credit.value(QStringLiteral("character")).toString()},
            {QStringLiteral("photo"), path.isEmpty() ? QString() : tmdbImageBaseUrl() + QStringLiteral("/t/p/w185") + path},
            {QStringLiteral("selectable"), id > 0 && !name.isEmpty()}};
}

QStringList detailStarringNames(const QVariantList &cast, int count)
{
    QStringList names;
    for (const QVariant &v : cast) {
        // Blank names do not use up the count: "A", " ", "B", "C" with a count of 3 gives A, B and
        // C.
        if (names.size() >= count)
            break;
        const QString name = v.toMap().value(QStringLiteral("name")).toString().trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

QVariantMap detailBarAction(const QString &id, const QString &labelKey, const QString &icon, bool showsLabel)
{
    // Callers change these defaults with insert(), which replaces the value of a key already
    // present.
    return {{QStringLiteral("id"), id},
            {QStringLiteral("labelKey"), labelKey},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("showsLabel"), showsLabel},
            {QStringLiteral("busy"), false},
            {QStringLiteral("enabled"), true}};
}

QVariantMap detailFavoriteAction(bool favourite)
{
    QVariantMap action = detailBarAction(QStringLiteral("favorite"),
                                         favourite ? QStringLiteral("removeFromFavorites") : QStringLiteral("addToFavorites"),
                                         favourite ? QStringLiteral("favorite") : QStringLiteral("favorite_border"));
    action.insert(QStringLiteral("iconAsset"), favourite ? QStringLiteral("assets/icons/category/heart_filled.svg")
                                                         : QStringLiteral("assets/icons/category/heart.svg"));
    return action;
}

QVariantMap detailExternalPlayerAction()
{
    QVariantMap action = detailBarAction(QStringLiteral("external-player"), QStringLiteral("actionOpenExternalPlayer"),
                                         QStringLiteral("open_in_new"));
    action.insert(QStringLiteral("iconAsset"), QStringLiteral("assets/icons/player/player_externallink.svg"));
    action.insert(QStringLiteral("iconAssetScale"), 1.18);
    action.insert(QStringLiteral("iconAssetOffsetY"), -1.5);
    return action;
}

QVariantMap detailCopyLinkAction()
{
    return detailBarAction(QStringLiteral("copy-link"), QStringLiteral("actionCopyLink"), QStringLiteral("link"));
}

} // namespace tavoro
