#include "detail_page_parts.h"

#include "core/models/tmdb_image_host.h"

namespace tavoro {

QVariantMap detailCastItem(const QJsonObject &credit)
{
    const qint64 id = qint64(credit.value(QStringLiteral("id")).toDouble());
    const QString name = credit.value(QStringLiteral("name")).toString();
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
        if (names.size() >= count)
            break;
        const QString name = v.toMap().value(QStringLiteral("name")).toString().trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

} // namespace tavoro
